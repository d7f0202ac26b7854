# SDL backend: the native Linux build, made of three parts. SDL2 for windows, input and the
# loop, SDL2_ttf with fontconfig for text, SDL2_mixer for music (src/platform/sdl); processes,
# files, atomic writes and reports on Unix (src/platform/unix); Xlib and XInput2 for keys held
# or toggled while another program has the focus (src/platform/x11). The icon reader
# (src/platform/icon) is plain C++.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ZEMBRA_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf fontconfig x11 xi)
# SDL2_mixer only for its header: the program loads the library on the first media open.
pkg_check_modules(ZEMBRA_MIXER REQUIRED SDL2_mixer>=2.6)
target_sources(zembra_toolkit PRIVATE
    src/platform/icon/icon_image.cpp
    src/platform/unix/ansi_text.cpp
    src/platform/unix/atomic_file.cpp
    src/platform/unix/files.cpp
    src/platform/unix/game_fonts.cpp
    src/platform/unix/letter_case.cpp
    src/platform/unix/process.cpp
    src/platform/unix/report.cpp
    src/platform/x11/desktop_scale.cpp
    src/platform/x11/key_state.cpp
    src/platform/x11/x_errors.cpp
    src/platform/sdl/error_icon.cpp
    src/platform/sdl/sdl_app.cpp
    src/platform/sdl/sdl_canvas.cpp
    src/platform/sdl/sdl_error_box.cpp
    src/platform/sdl/sdl_fonts.cpp
    src/platform/sdl/sdl_keys.cpp
    src/platform/sdl/sdl_media.cpp
    src/platform/sdl/sdl_mixer_library.cpp
    src/platform/sdl/sdl_session_end.cpp
    src/platform/sdl/sdl_state.cpp
    src/platform/sdl/sdl_window_icon.cpp
)
target_include_directories(zembra_toolkit PRIVATE ${ZEMBRA_MIXER_INCLUDE_DIRS})
target_link_libraries(zembra_toolkit PUBLIC PkgConfig::ZEMBRA_SDL Threads::Threads ${CMAKE_DL_LIBS})
# The C++ runtime linked in: the start then neither maps nor relocates all of the shared
# libstdc++ for the little the program uses.
target_link_options(zembra_toolkit INTERFACE -static-libstdc++ -static-libgcc)
zembra_embed_pictures(zembra_toolkit)
