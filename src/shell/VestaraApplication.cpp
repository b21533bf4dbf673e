#include "VestaraApplication.h"

TVestaraApplication::TVestaraApplication(int &argc, char **argv) : QApplication(argc, argv) {}
