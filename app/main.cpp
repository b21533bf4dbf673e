/*
 * Runs the application's start-up with the window builder and exits with its result.
 */
#include "program/Program.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"

int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv);
    return Startup::run(app, Program::CreateWindows);
}
