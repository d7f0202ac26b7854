// Our private-profile rules on the batch format of win32_profile_tool.c, over the same
// kind of files: FILE is a path here, read and rewritten whole.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/profile_text.h"

namespace {

// Inverse of Hex: "4142" gives "AB". The "-" is needed because main splits fields on whitespace,
// where an empty field would vanish.
std::string Unhex(const std::string& text) {
    std::string out;
    if (text == "-") return out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

std::string Hex(const std::string& bytes) {
    if (bytes.empty()) return "-";
    std::string out;
    char pair[3];
    // The unsigned type matters: as a negative char, byte e9 would format as ffffffe9 and be cut
    // to "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

// A file that cannot be opened reads as empty text, so main probes separately to tell missing from
// empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: profile_text_tool BATCH\n";
        return 2;
    }
    std::ifstream batch(argv[1]);
    std::string line;
    while (std::getline(batch, line)) {
        std::istringstream fields(line);
        std::string op, f, s, k, v;
        // A line with fewer than five fields is skipped and gets no answer line.
        if (!(fields >> op >> f >> s >> k >> v)) continue;
        const std::string file = Unhex(f);
        if (op == "R") {
            std::cout << Hex(ProfileRead(ReadFile(file), Unhex(s), Unhex(k), Unhex(v))) << "\n";
        } else {
            std::ifstream probe(file, std::ios::binary);
            const std::string before = probe ? ReadFile(file) : std::string();
            const std::string after = ProfileWrite(before, Unhex(s), Unhex(k), Unhex(v));
            // A missing file is created even when the result is empty; an unchanged one is left
            // untouched. The temporary stream closes here, so the next request reads the new text.
            if (!probe || after != before) std::ofstream(file, std::ios::binary) << after;
            std::cout << "ok\n";
        }
    }
    return 0;
}
