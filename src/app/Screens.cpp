/*
 * Has the application create both forms, then hands the options form to the main one.
 */
#include "app/Screens.h"

#include "app/MainGorm.h"
#include "app/OptionsForm.h"

void CreateScreens(TApplication& application) {
    TfrmMain* main = application.CreateForm<TfrmMain>();
    TfrmAdditional* options = application.CreateForm<TfrmAdditional>();
    main->ConnectOptions(*options);
}
