# shellcheck shell=bash disable=SC2034  # the names are read by scenario-lib.sh
# Where things sit on the launcher's two 640 x 480 screens, in client pixels,
# and the options screen's rows: the switch names in row order. The program's
# own copy is src/app/ScreenLayout.h (and src/core/switches.h);
# tests/layout/check_layout.py checks that they agree. No side effects.

STRIP=(18 437 462 27)   # x y w h, the progress strip at its full width
VERSION=(444 400 96 13) # the version text

SWITCHES='NoStartup NoMusic NoTerrainSound NoSound NormalMouse AutoMpSave MFill MSync NoSC'
ROW_COUNT=9
FIRST_ROW_TOP=96
ROW_PITCH=32
OFF_BOX_X=96
ON_BOX_X=97

BUTTON_Y=410
BUTTON_W=115
BUTTON_AREA_H=33
OK_LEFT=122
