#include "core/profile_text.h"

#include <optional>
#include <vector>

#include "core/ascii.h"
#include "core/profile_encoding.h"

namespace {

// A line that holds a NUL is matched by its text up to the NUL, as the system functions
// see it, but written back as it was found, every byte of it, until its value changes.
struct Entry {
    std::string name;
    std::optional<std::string> value;  // none: the line had no "="
    std::string verbatim;              // the whole line when it holds a NUL
};

struct Section {
    std::string name;  // empty for the lines before the first header
    std::vector<Entry> entries;
    std::string verbatimHeader;  // the whole header line when it holds a NUL
};

struct Document {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::vector<Section> sections;
};

bool IsBlank(char c) { return (c >= 0x09 && c <= 0x0d) || c == 0x1a || c == ' '; }

// The system functions take C strings: nothing after a NUL exists for them.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string VerbatimIfNul(std::string_view line) {
    return line.find('\0') == std::string_view::npos ? std::string() : std::string(line);
}

Document Parse(std::string_view fileText) {
    Document document;
    ProfileFileText decoded = DecodeProfileFile(fileText);
    document.encoding = decoded.encoding;
    const std::string_view text = decoded.text;
    document.sections.push_back({});
    const Entry* previous = nullptr;
    std::size_t next = 0;
    while (next < text.size()) {
        const std::size_t start = next;
        while (next < text.size() && text[next] != '\n' && text[next] != '\r') ++next;
        const std::string verbatim = VerbatimIfNul(text.substr(start, next - start));
        // A run of line ends, blank lines included, ends this line.
        while (next < text.size() && (text[next] == '\n' || text[next] == '\r')) ++next;
        std::string_view line = Trim(text.substr(start, next - start));
        if (line.empty()) continue;

        if (line.front() == '[') {
            std::size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                document.sections.push_back({std::string(UpToNul(Trim(line.substr(1, close - 1)))), {}, verbatim});
                previous = nullptr;
                continue;
            }
            // Without a closing bracket the line is an ordinary entry.
        }

        std::string_view name = line;
        std::optional<std::string_view> value;
        if (std::size_t equals = line.find('='); equals != std::string_view::npos) {
            name = TrimRight(line.substr(0, equals));
            value = TrimLeft(line.substr(equals + 1));
        }
        // Of consecutive entries without a name only the first is kept.
        if (!name.empty() || !previous || !previous->name.empty() || !verbatim.empty()) {
            Entry entry{std::string(UpToNul(name)), std::nullopt, verbatim};
            if (value) entry.value = std::string(UpToNul(*value));
            auto& entries = document.sections.back().entries;
            entries.push_back(std::move(entry));
            previous = &entries.back();
        }
    }
    return document;
}

std::string Serialise(const Document& document) {
    std::string text;
    for (const Section& section : document.sections) {
        if (!section.verbatimHeader.empty()) {
            text += section.verbatimHeader + "\r\n";
        } else if (!section.name.empty()) {
            text += "[" + section.name + "]\r\n";
        }
        for (const Entry& entry : section.entries) {
            if (!entry.verbatim.empty()) {
                text += entry.verbatim;
            } else {
                text += entry.name;
                if (entry.value) text += "=" + *entry.value;
            }
            text += "\r\n";
        }
    }
    return EncodeProfileFile(document.encoding, text);
}

Section* FindSection(Document& document, std::string_view name) {
    for (Section& section : document.sections) {
        if (AsciiEqualIgnoringCase(section.name, name)) return &section;
    }
    return nullptr;
}

Entry* FindEntry(Section& section, std::string_view name) {
    for (Entry& entry : section.entries) {
        if (AsciiEqualIgnoringCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

}  // namespace

namespace {

// One pair of matching quotes around the value is dropped. The closing one is found by its
// place in the whole value, so a value cut by the buffer keeps its opening quote stripped
// but may lose a character at the end instead of the closing quote.
std::string UnquotedAndCut(std::string_view value, std::size_t bufferSize) {
    bool quoted = false;
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::string result(value.substr(0, bufferSize - 1));
    if (quoted && bufferSize >= value.size() && !result.empty()) result.pop_back();
    return result;
}

}  // namespace

std::optional<std::string> ProfileFind(std::string_view fileText, std::string_view section, std::string_view key,
                                       std::size_t bufferSize) {
    if (bufferSize == 0) return std::string();
    Document document = Parse(fileText);
    Section* found = FindSection(document, Trim(UpToNul(section)));
    if (!found) return std::nullopt;
    Entry* entry = FindEntry(*found, Trim(UpToNul(key)));
    if (!entry || !entry->value) return std::nullopt;
    return UnquotedAndCut(*entry->value, bufferSize);
}

std::string ProfileRead(std::string_view fileText, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    if (std::optional<std::string> found = ProfileFind(fileText, section, key, bufferSize)) return *found;
    defaultValue = UpToNul(defaultValue);
    // Trailing spaces (code 32 only) go, but never the first character.
    while (defaultValue.size() > 1 && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
    return UnquotedAndCut(defaultValue, bufferSize);
}

std::string ProfileWrite(std::string_view fileText, std::string_view section, std::string_view key,
                         std::string_view value) {
    Document document = Parse(fileText);
    // Names are matched trimmed but created with only their leading blanks dropped.
    const std::string_view sectionName = TrimLeft(UpToNul(section));
    const std::string_view keyName = TrimLeft(UpToNul(key));
    value = TrimLeft(UpToNul(value));

    Section* target = FindSection(document, TrimRight(sectionName));
    if (!target) {
        document.sections.push_back({std::string(sectionName), {}, {}});
        target = &document.sections.back();
    }
    Entry* entry = FindEntry(*target, TrimRight(keyName));
    if (!entry) {
        target->entries.push_back({std::string(keyName), std::nullopt, {}});
        entry = &target->entries.back();
    } else if (entry->value && *entry->value == value) {
        return std::string(fileText);
    }
    entry->value = std::string(value);
    entry->verbatim.clear();
    return Serialise(document);
}
