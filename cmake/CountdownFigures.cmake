# The countdown's figures for the scripts that check or measure it (tests/e2e, bench): every
# build writes countdown-figures into its binary folder, "TICK_MS LENGTH_MS", from
# src/core/countdown.h as this build compiles it (see WriteCountdownFigures.cmake).
set(_countdown_figures ${CMAKE_BINARY_DIR}/countdown-figures)
add_custom_command(OUTPUT ${_countdown_figures}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${_countdown_figures}
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteCountdownFigures.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/src/core/countdown.h
            ${CMAKE_CURRENT_LIST_DIR}/countdown_figures.cpp
            ${CMAKE_CURRENT_LIST_DIR}/WriteCountdownFigures.cmake
    COMMENT "Writing the countdown's figures for the scripts")
add_custom_target(countdown_figures ALL DEPENDS ${_countdown_figures})
