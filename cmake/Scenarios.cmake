# zembra_scenarios(OUT TABLE): the names of the end-to-end scenarios of TABLE (every
# function scenario_NAME() of tests/e2e/scenarios.sh), in their order there. A new or
# renamed scenario reconfigures the project.
function(zembra_scenarios out table)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} lines REGEX "^scenario_[a-z0-9_]+\\(\\)")
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^scenario_([a-z0-9_]+)\\(\\).*" "\\1" name "${line}")
        list(APPEND names ${name})
    endforeach()
    if(NOT names)
        message(FATAL_ERROR "no scenario_* functions found in ${table}")
    endif()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# The scenarios that run again on a high-DPI desktop (E2E_DESKTOP_SCALE): those whose result
# is the window's size and place, its pixels or a click on it.
set(ZEMBRA_SCALED_SCENARIOS splash_geometry_and_strip options_rows_and_ok)
