# shellcheck shell=bash disable=SC2034  # targets is read by the sourcing script
# The fuzz targets (tests/fuzz/CMakeLists.txt), built in the preset "fuzz", for run.sh and
# explore.sh; run from the repository's top folder.
targets=(profile_fuzz flag_fuzz command_line_fuzz)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]}"
