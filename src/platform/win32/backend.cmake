# Win32 backend: the product. Windows, or mingw-w64 with cmake/mingw-i686.cmake (32-bit, the
# exe players get first) or cmake/mingw-x86_64.cmake (64-bit); the exe is linked statically
# and imports only system DLLs.
enable_language(RC)

target_sources(zembra_toolkit PRIVATE
    src/platform/win32/win32_app.cpp
    src/platform/win32/win32_window.cpp
    src/platform/win32/win32_dpi.cpp
    src/platform/win32/win32_start_marks.cpp
    src/platform/win32/win32_os.cpp
    src/platform/win32/win32_media.cpp
    src/platform/win32/win32_text.cpp
    src/platform/win32/win32_winmm.cpp
)
# Windows headers only in the backend's own files: toolkit.h and os.h stay portable.
target_compile_definitions(zembra_toolkit PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# winmm.dll (the timer's precision, the media player) is loaded when first called, after
# the first frame (win32_winmm.cpp): imported at start, it and the DLLs it brings cost
# about 5 ms under wine before main.
target_link_libraries(zembra_toolkit PUBLIC gdi32 user32 kernel32)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Small: unused code dropped, symbols stripped, no runtime DLLs.
    target_compile_options(zembra_toolkit PRIVATE -ffunction-sections -fdata-sections)
    # No link time in the PE header (ld writes SOURCE_DATE_EPOCH or the clock there
    # otherwise): the same sources give the same exe, so release archives are reproducible.
    target_link_options(zembra_toolkit INTERFACE -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)
endif()

# Resources: the icon, the pictures, the version record and the manifest.
include(${CMAKE_SOURCE_DIR}/cmake/Resources.cmake)
set(_zembra_rc ${CMAKE_CURRENT_LIST_DIR}/zembra.rc)
# The manifest names the exe's own architecture.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ZEMBRA_MANIFEST_ARCH amd64)
else()
    set(ZEMBRA_MANIFEST_ARCH x86)
endif()
set(_zembra_generated ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zembra.manifest.in ${_zembra_generated}/zembra.manifest @ONLY)
set(_zembra_rc_inputs ${CMAKE_SOURCE_DIR}/assets/zembra.ico ${_zembra_generated}/zembra.manifest)
# One RCDATA line a picture, from the list the other backends embed too.
set(_zembra_pictures_rc "")
set(_zembra_picture_name "")
foreach(item IN LISTS ZEMBRA_PICTURES)
    if(item MATCHES "\\.jpg$")
        list(APPEND _zembra_rc_inputs ${CMAKE_SOURCE_DIR}/assets/${item})
        string(APPEND _zembra_pictures_rc "${_zembra_picture_name} RCDATA \"${item}\"\n")
    else()
        set(_zembra_picture_name ${item})
    endif()
endforeach()
file(CONFIGURE OUTPUT ${_zembra_generated}/pictures.rc CONTENT "${_zembra_pictures_rc}")
list(APPEND _zembra_rc_inputs ${_zembra_generated}/pictures.rc)
# The version record's numbers come from project(VERSION); missing parts count as 0.
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} MATCHES "^[0-9]+$")
        set(ZEMBRA_VERSION_${part} ${PROJECT_VERSION_${part}})
    else()
        set(ZEMBRA_VERSION_${part} 0)
    endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${_zembra_generated}/version.h @ONLY)
list(APPEND _zembra_rc_inputs ${_zembra_generated}/version.h)
set_source_files_properties(${_zembra_rc} PROPERTIES
    INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/assets;${_zembra_generated};${CMAKE_CURRENT_LIST_DIR}"
    OBJECT_DEPENDS "${_zembra_rc_inputs}")
set(ZEMBRA_PROGRAM_SOURCES ${_zembra_rc})
