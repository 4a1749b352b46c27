// Program entry: the usual wx entry point, which checks that the library matches the
// build before the application object is created.
#include "MainApp.h"

wxIMPLEMENT_APP(MainApp);
