// Entry point: the application, the splash screen, then the options screen, then the loop.
// Command-line arguments are ignored; the exit code is always 0.
// The file bears the program's name (zembra) in capitals.

#include "platform/toolkit/toolkit.h"
#include "app/Screens.h"

int main() {
    TApplication application;
    Application = &application;
    Application->Title = "Varnholt Launcher";
    Application->Initialize();
    CreateScreens(*Application);
    Application->Run();
    Application = nullptr;
    return 0;
}
