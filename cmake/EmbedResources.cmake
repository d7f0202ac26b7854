# Writes a C++ file that builds the pictures and the icon into the program as byte arrays,
# for the platforms that have no resource section. Runs as a script:
#   cmake -DASSETS=<dir> -DOUTPUT=<file> -P EmbedResources.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

set(resources ${ZEMBRA_PICTURES} ${ZEMBRA_EMBEDDED_ICON})
set(body "")
set(table "")
set(index 0)
list(LENGTH resources count)
while(index LESS count)
    list(GET resources ${index} name)
    math(EXPR fileIndex "${index} + 1")
    list(GET resources ${fileIndex} file)
    file(READ "${ASSETS}/${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const std::uint8_t ${name}[] = {${bytes}};\n")
    string(APPEND table "    {\"${name}\", ${name}, sizeof(${name})},\n")
    math(EXPR index "${index} + 2")
endwhile()

file(WRITE "${OUTPUT}.tmp" "// Generated from assets/ at build time.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include \"platform/toolkit/backend.h\"

namespace {
${body}
struct Entry {
    const char* name;
    const std::uint8_t* data;
    std::size_t size;
};
const Entry Entries[] = {
${table}};
}  // namespace

backend::ResourceBytes backend::LoadResourceData(const std::string& name) {
    for (const Entry& entry : Entries) {
        if (name == entry.name) return {entry.data, entry.size};
    }
    throw Exception(\"Resource not found: \" + name);
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
