#pragma once
// An in-memory settings file that records every write in order, counts the saves (each
// WriteStrings is one) and can refuse them.

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"

class FakeProfile : public Profile {
public:
    struct Write {
        std::string section, key, value;
        bool operator==(const Write& other) const {
            return section == other.section && key == other.key && value == other.value;
        }
    };

    // Names are compared exactly, so a misspelt section or key reads as missing.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        values_[{section, key}] = value;
    }

    // From here on every save throws and writes nothing.
    void RefuseWrites() { refused_ = true; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        auto it = values_.find({section, key});
        return it == values_.end() ? defaultValue : it->second;
    }

    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        WriteStrings({{section, key, value}});
    }

    void WriteStrings(const std::vector<ProfileEntry>& entries) override {
        ++saves_;
        if (refused_) throw std::runtime_error("write refused");
        for (const ProfileEntry& entry : entries) {
            writes_.push_back({entry.section, entry.key, entry.value});
            values_[{entry.section, entry.key}] = entry.value;
        }
    }

    const std::vector<Write>& Writes() const { return writes_; }
    int Saves() const { return saves_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::vector<Write> writes_;
    int saves_ = 0;
    bool refused_ = false;
};

inline void PrintTo(const FakeProfile::Write& write, std::ostream* out) {
    *out << "[" << write.section << "] " << write.key << "=" << write.value;
}
