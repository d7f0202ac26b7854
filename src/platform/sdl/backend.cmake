# SDL backend: the native Linux build. SDL2 for windows, input and the loop, SDL2_ttf with
# fontconfig for text, SDL2_mixer for music, Xlib and XInput2 for keys held or toggled
# while another program has the focus.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ZEMBRA_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer fontconfig x11 xi)
target_sources(zembra_toolkit PRIVATE
    src/platform/sdl/atomic_file.cpp
    src/platform/sdl/linux_files.cpp
    src/platform/sdl/linux_process.cpp
    src/platform/sdl/sdl_app.cpp
    src/platform/sdl/sdl_canvas.cpp
    src/platform/sdl/sdl_fonts.cpp
    src/platform/sdl/sdl_keys.cpp
    src/platform/sdl/sdl_media.cpp
    src/platform/sdl/windows_command_line.cpp
    src/platform/sdl/x11_key_state.cpp
)
target_link_libraries(zembra_toolkit PUBLIC PkgConfig::ZEMBRA_SDL Threads::Threads)
zembra_embed_pictures(zembra_toolkit)
