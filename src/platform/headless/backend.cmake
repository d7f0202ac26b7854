# Headless backend: no window system; tests drive it through headless.h.
find_package(Threads REQUIRED)
target_sources(zembra_toolkit PRIVATE
    src/platform/headless/headless_app.cpp
    src/platform/headless/headless_media.cpp
    src/platform/headless/headless_os.cpp
    src/platform/headless/headless_reset.cpp
    src/platform/headless/headless_threads.cpp
)
target_link_libraries(zembra_toolkit PUBLIC Threads::Threads)
zembra_embed_pictures(zembra_toolkit)
