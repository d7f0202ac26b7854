// libFuzzer target: the private-profile rules on any file text and any names and values.
// Beyond not crashing: reads stay within the buffer, writing the same value again changes
// nothing (for names and values that survive being written as a line, in a file whose
// mark the first write did not bring about), and a write of plain names and values
// into a plain file reads back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/profile_encoding.h"
#include "core/profile_text.h"

namespace {

bool IsPlain(const std::string& text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    for (unsigned char c : text) {
        if (c < 0x21 && c != ' ') return false;
        if (c == '[' || c == ']' || c == '=' || c == ';' || c == '"' || c == '\'' || c == 0x7f) return false;
    }
    return true;
}

bool IsBlank(char c) { return (c >= 0x09 && c <= 0x0d) || c == 0x1a || c == ' '; }

// Text that comes back as the same name or value once written as a "key=value" line:
// no line break, a key neither split at "=" nor taken for a section header, no trailing
// blank that reading would trim away, no name starting with the bytes of a UTF-8 mark
// (at the top of the file they would be taken for one).
bool SurvivesAsLine(const std::string& section, const std::string& key, const std::string& value) {
    for (const std::string* text : {&section, &key, &value}) {
        if (text->find_first_of("\r\n") != std::string::npos) return false;
        if (text != &value && text->find("\xEF\xBB\xBF") != std::string::npos) return false;
    }
    std::string valueUpToNul = value.substr(0, value.find('\0'));
    if (!valueUpToNul.empty() && IsBlank(valueUpToNul.back())) return false;
    std::string keyUpToNul = key.substr(0, key.find('\0'));
    std::size_t first = keyUpToNul.find_first_not_of(" \t\v\f\x1a");
    return keyUpToNul.find('=') == std::string::npos && (first == std::string::npos || keyUpToNul[first] != '[');
}

// Which byte-order mark, if any, opens the text (UTF-8, UTF-16 LE, UTF-16 BE).
int MarkOf(const std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) return 1;
    if (text.rfind("\xFF\xFE", 0) == 0) return 2;
    if (text.rfind("\xFE\xFF", 0) == 0) return 3;
    return 0;
}

// Text that a UTF-16 file holds as it is: bytes that are no UTF-8 become U+FFFD there.
bool SurvivesUtf16(const std::string& text) {
    return DecodeProfileFile(EncodeProfileFile(ProfileEncoding::Utf16Le, text)).text == text;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(4096);
    const std::size_t buffer = input.ConsumeIntegralInRange<std::size_t>(0, 4100);
    const std::string file = input.ConsumeRemainingBytesAsString();

    const std::string read = ProfileRead(file, section, key, value, buffer);
    Require(read.size() < std::max<std::size_t>(buffer, 1));

    const std::string written = ProfileWrite(file, section, key, value);
    // In a UTF-16 file, names and values that are no UTF-8 are not kept as they are.
    const bool keptByEncoding =
        MarkOf(file) < 2 || (SurvivesUtf16(section) && SurvivesUtf16(key) && SurvivesUtf16(value));
    // A NUL in the file ends a name for the system before the blanks before it are trimmed.
    // A write drops a first line's leading blanks; when the bytes of a UTF-8 mark follow
    // them (or those of a UTF-16 mark), the written file opens with a mark and is read
    // differently from then on, by the system's own functions too, so a second write may
    // change it again.
    if (SurvivesAsLine(section, key, value) && file.find('\0') == std::string::npos &&
        MarkOf(written) == MarkOf(file) && keptByEncoding) {
        Require(ProfileWrite(written, section, key, value) == written);
    }

    // A lone write of plain text into a file of plain lines is found again as written.
    if (IsPlain(section) && IsPlain(key) && IsPlain(value) && IsPlain(file) && keptByEncoding) {
        Require(ProfileRead(written, section, key, "?", 8192) == value);
    }
    return 0;
}
