#pragma once
// An in-memory settings file that records every write in order and can refuse one of them.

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

    // The write with this 1-based number throws; 0 refuses none.
    void RefuseWrite(int number) { refusedWrite_ = number; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        auto it = values_.find({section, key});
        return it == values_.end() ? defaultValue : it->second;
    }

    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        ++attempts_;
        if (attempts_ == refusedWrite_) throw std::runtime_error("write refused");
        writes_.push_back({section, key, value});
        values_[{section, key}] = value;
    }

    const std::vector<Write>& Writes() const { return writes_; }
    int Attempts() const { return attempts_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::vector<Write> writes_;
    int attempts_ = 0;
    int refusedWrite_ = 0;
};

inline void PrintTo(const FakeProfile::Write& write, std::ostream* out) {
    *out << "[" << write.section << "] " << write.key << "=" << write.value;
}
