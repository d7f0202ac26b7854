# Shared part of the mingw-w64 cross toolchains (mingw-i686.cmake, mingw-x86_64.cmake):
# they set _mingw_triple and CMAKE_SYSTEM_PROCESSOR, then include this file.
#
# Executables link libgcc and libstdc++ statically and import only system
# DLLs. The compiler is the default (win32 thread model): no std::thread.
# Libraries are looked up in the mingw sysroot and in the static libjpeg-turbo
# that scripts/setup.sh builds for this triple (override with -DZEMBRA_MINGW_DEPS=DIR).

set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${_mingw_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_mingw_triple}-g++)
set(CMAKE_RC_COMPILER ${_mingw_triple}-windres)
set(CMAKE_AR ${_mingw_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw_triple}-ranlib CACHE FILEPATH "")

# This file is read again for every try_compile, where cache values are not
# set; the default depends only on where this file lives.
if(NOT ZEMBRA_MINGW_DEPS)
  get_filename_component(ZEMBRA_MINGW_DEPS
    "${CMAKE_CURRENT_LIST_DIR}/../build/deps/libjpeg-${_mingw_triple}" ABSOLUTE)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEMBRA_MINGW_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triple} ${ZEMBRA_MINGW_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Host .pc files describe Linux libraries; only the cross-built ones apply.
set(ENV{PKG_CONFIG_LIBDIR} "${ZEMBRA_MINGW_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
