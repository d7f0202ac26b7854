# cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P WriteCountdownFigures.cmake
# Builds cmake/countdown_figures.cpp with the host's C++ compiler and writes what it prints to
# FILE. The host's compiler, not the build's: a cross build's programs do not run here, and
# the figures are plain constants, the same for every target.
find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(program "${OUTPUT}.program")
execute_process(
    COMMAND "${HOST_CXX}" -std=c++17 "-I${SOURCE_DIR}/src" -o "${program}"
            "${SOURCE_DIR}/cmake/countdown_figures.cpp"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not build ${program} with ${HOST_CXX}")
endif()
execute_process(COMMAND "${program}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${program} failed: ${failed}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${program}")
