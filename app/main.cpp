#include "shell/VestaraApplication.h"

int main(int argc, char **argv)
{
    TVestaraApplication app(argc, argv);
    return app.exec();
}
