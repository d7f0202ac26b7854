# The Linux release program: built with the compiler and libraries of the Debian 11 root
# that setup makes (scripts/makers/linux-build-root.sh: glibc 2.31, so it runs on every
# desktop Linux with that or newer), against the SDL2 family built there. The
# archive carries those libraries in lib/, which the program finds through $ORIGIN/lib.
get_filename_component(_repo ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(ZEMBRA_LINUX_ROOT ${_repo}/build/deps/linux-build-root)
set(ZEMBRA_BUNDLE_DIR ${ZEMBRA_LINUX_ROOT}/opt/varnholt/bundle/lib)
# setup links build/deps/linux-build-root only to a root that is made
if(NOT EXISTS ${ZEMBRA_BUNDLE_DIR}/libSDL2-2.0.so.0)
    message(FATAL_ERROR "no Debian 11 build root with its libraries at ${ZEMBRA_LINUX_ROOT}: run scripts/setup.sh")
endif()

set(CMAKE_C_COMPILER ${_repo}/scripts/linux-build-root/cc)
set(CMAKE_CXX_COMPILER ${_repo}/scripts/linux-build-root/c++)

# Headers and libraries from the root only; programs (pkg-config, python) from the host.
set(CMAKE_FIND_ROOT_PATH ${ZEMBRA_LINUX_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE x86_64-linux-gnu)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZEMBRA_LINUX_ROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${ZEMBRA_LINUX_ROOT}/opt/varnholt/lib/pkgconfig:${ZEMBRA_LINUX_ROOT}/usr/lib/x86_64-linux-gnu/pkgconfig:${ZEMBRA_LINUX_ROOT}/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# The JPEG decoder linked in: one library fewer to find and relocate at start.
set(JPEG_LIBRARY_RELEASE ${ZEMBRA_LINUX_ROOT}/usr/lib/x86_64-linux-gnu/libjpeg.a CACHE FILEPATH "")
set(JPEG_INCLUDE_DIR ${ZEMBRA_LINUX_ROOT}/usr/include CACHE PATH "")

set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/lib")
