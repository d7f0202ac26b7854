"""Where things sit on the launcher's two 640 x 480 screens, in client pixels.

The program's own copy is src/app/ScreenLayout.h, the end-to-end scenarios'
tests/e2e/screen-layout.sh; tests/layout/check_layout.py checks that the three
agree. The names here are the ones all three use.
"""

SCREEN_W, SCREEN_H = 640, 480

# The splash screen (x, y, w, h).
STRIP = (18, 437, 462, 27)            # progress strip, at its full width
VERSION = (444, 400, 96, 13)          # "V E R S I O N   1 . 0" text

# The options screen: one row per switch (src/core/switches.h).
HEADING = (96, 24, 457, 49)
ROW_COUNT = 9
FIRST_ROW_TOP, ROW_PITCH = 96, 32
CHECK = 25
OFF_BOX_X, ON_BOX_X = 96, 97          # the On box sits one pixel to the right
CAPTION_X, CAPTION_W = 128, 415
ROW_AREA_W = 449                      # a row's click area: the box and the caption

# The three buttons: a face picture, and over it a click area 4 pixel rows shorter.
BUTTON_Y, BUTTON_W, BUTTON_FACE_H, BUTTON_AREA_H = 410, 115, 37, 33
OK_LEFT, CANCEL_LEFT, CLOSE_LEFT = 122, 262, 402

ROWS_Y = [FIRST_ROW_TOP + ROW_PITCH * i for i in range(ROW_COUNT)]
