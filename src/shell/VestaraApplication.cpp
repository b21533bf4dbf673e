#include "VestaraApplication.h"

#include "Language.h"

VestaraApplication::VestaraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Before any window: every window, dialog and calendar takes the locale and Qt's texts from here.
    Language::install(*this);
}
