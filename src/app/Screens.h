#pragma once
// The program's two screens, made in the order the program needs: the splash screen
// first, so that it is the main form and its creation handler registers the fonts before
// the options screen's captions are made; then the options screen, hidden, which the
// splash screen opens when Space is held.

#include "platform/toolkit/toolkit.h"

void CreateScreens(TApplication& application);
