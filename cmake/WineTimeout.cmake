# zembra_wine_timeout(OUT FLAVOUR SECONDS): the time limit of a test that runs FLAVOUR's
# wine (win32 or win64): SECONDS times the flavour's wait scale (flavour_wait_scale in
# scripts/windows-flavours.sh: wine32 emulated by qemu-user starts and reacts several times
# slower, and the test's own waits last longer to match).
function(zembra_wine_timeout out flavour seconds)
    set(repo "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
    if(EXISTS "${repo}/build/deps/win32-runs")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${repo}/build/deps/win32-runs")
    endif()
    execute_process(
        COMMAND bash -c "source scripts/windows-flavours.sh && flavour_wait_scale ${flavour}"
        WORKING_DIRECTORY "${repo}" OUTPUT_VARIABLE scale OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR value "${seconds} * ${scale}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()
