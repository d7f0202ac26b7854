# zembra_wine_timeout(OUT FLAVOUR SECONDS): the time limit of a test that runs FLAVOUR's
# wine (win32 or win64). Where wine32 runs emulated by qemu-user (a host that runs 64-bit
# code only: build/deps/win32-runs, written by scripts/setup.sh), its programs start and
# react several times slower, and the test's own waits last longer to match
# (E2E_WAIT_SCALE in scripts/e2e-env.sh): its limit is then four times SECONDS.
function(zembra_wine_timeout out flavour seconds)
    set(runs "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../build/deps/win32-runs")
    set(value ${seconds})
    if(flavour STREQUAL "win32" AND EXISTS "${runs}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${runs}")
        file(STRINGS "${runs}" how LIMIT_COUNT 1)
        if(how MATCHES "^emulated")
            math(EXPR value "${seconds} * 4")
        endif()
    endif()
    set(${out} ${value} PARENT_SCOPE)
endfunction()
