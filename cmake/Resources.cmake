# The pictures built into the program: resource name, then file under assets/.
set(ZEMBRA_PICTURES
    MAIN_BACKGROUND     main_background.jpg
    PROGRESS            progress.jpg
    OPTIONS_BACKGROUND  options_background.jpg
    CHECK_ON            check_on.jpg
    CHECK_OFF           check_off.jpg
    BTN_OK              btn_ok.jpg
    BTN_CANCEL          btn_cancel.jpg
    BTN_CLOSE           btn_close.jpg
)
# The icon, for the backends without a resource section that give their windows the
# icon themselves (the Windows exe carries it as its own icon resource, zembra.rc).
set(ZEMBRA_EMBEDDED_ICON APP_ICON zembra.ico)
