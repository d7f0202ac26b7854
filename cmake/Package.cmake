# Release archive of this build, made by CPack (scripts/package.sh runs it for every build):
#   Varnholt-Launcher-<version>-windows-x86.zip     zembra.exe (32-bit) and the player's guide
#   Varnholt-Launcher-<version>-windows-x64.zip     the same with the 64-bit exe
#   Varnholt-Launcher-<version>-linux-x86_64.tar.gz zembra, the guide, the icon as PNG, its
#                                                   desktop entry, and lib/ with the libraries
# The files sit at the archive's top, so it unpacks straight into the game's folder. No
# zembra.ini, Fonts or Music: the launcher makes those itself. The version is project()'s.

if(ZEMBRA_BACKEND STREQUAL "win32")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(_package_system windows-x64)
    else()
        set(_package_system windows-x86)
    endif()
    set(_guide_style windows)
    set(CPACK_GENERATOR ZIP)
else()
    set(_package_system linux-${CMAKE_SYSTEM_PROCESSOR})
    set(_guide_style unix)
    set(CPACK_GENERATOR TGZ)
endif()

# The player's guide as plain text, with the version under its title.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_guide_source ${CMAKE_SOURCE_DIR}/docs/player-guide.md)
set(_guide_text ${CMAKE_BINARY_DIR}/package/player-guide.txt)
add_custom_command(OUTPUT ${_guide_text}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/guide_text.py
            ${_guide_source} ${_guide_text} ${PROJECT_VERSION} ${_guide_style}
    DEPENDS ${_guide_source} ${CMAKE_SOURCE_DIR}/cmake/guide_text.py
    COMMENT "Writing the player's guide as plain text")
add_custom_target(player_guide ALL DEPENDS ${_guide_text})

install(TARGETS zembra RUNTIME DESTINATION .)
install(FILES ${_guide_text} DESTINATION .)
if(NOT ZEMBRA_BACKEND STREQUAL "win32")
    install(FILES ${CMAKE_SOURCE_DIR}/assets/zembra.png ${CMAKE_SOURCE_DIR}/assets/zembra.desktop DESTINATION .)
endif()
# The release build (cmake/linux-release.cmake) carries the libraries a desktop does not
# promise, with the sound font and their licences, in lib/.
if(ZEMBRA_BUNDLE_DIR)
    install(DIRECTORY ${ZEMBRA_BUNDLE_DIR}/ DESTINATION lib USE_SOURCE_PERMISSIONS)
endif()

set(CPACK_PACKAGE_NAME "Varnholt Launcher")
set(CPACK_PACKAGE_VENDOR "Varnholt Launcher")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "Varnholt-Launcher-${PROJECT_VERSION}-${_package_system}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_SOURCE_GENERATOR "")
# CPack adds files in the order the file system lists them and with their own times; the
# archive is written again in name order, with every time SOURCE_DATE_EPOCH.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/ReproducibleArchive.cmake)
set(CPACK_ZEMBRA_SOURCE_DIR ${CMAKE_SOURCE_DIR})
include(CPack)
