// The layout of every fuzz input: fields one after another, single bytes and texts that end at a
// zero byte (or at the input's end), the last field taking whatever remains. The seed generator
// writes the same layout with CSeedWriter, so seeds reach past the first fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qaxutils {

class CFuzzInput {
public:
    CFuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    // 0 once the input is used up.
    std::uint8_t TakeByte() {
        if (m_rest.empty()) {
            return 0;
        }
        const auto value = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }

    std::string TakeText() {
        const std::size_t end = std::min(m_rest.find('\0'), m_rest.size());
        std::string text(m_rest.substr(0, end));
        m_rest.remove_prefix(std::min(end + 1, m_rest.size()));
        return text;
    }

    bool AtEnd() const { return m_rest.empty(); }

    std::string_view TakeRest() { return std::exchange(m_rest, std::string_view()); }

private:
    std::string_view m_rest;
};

class CSeedWriter {
public:
    CSeedWriter& AddByte(std::uint8_t value) {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    CSeedWriter& AddText(std::string_view text) {
        m_bytes.append(text).push_back('\0');
        return *this;
    }
    CSeedWriter& AddRest(std::string_view bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The layout of the profile fuzzers: an operation byte, the section, key and value texts, then
// the file's bytes.
struct CProfileFuzzInput {
    std::uint8_t m_operation = 0;
    std::string m_section;
    std::string m_key;
    std::string m_value;
    std::string_view m_file;

    static CProfileFuzzInput Take(const std::uint8_t* data, std::size_t size) {
        CFuzzInput input(data, size);
        CProfileFuzzInput fields;
        fields.m_operation = input.TakeByte();
        fields.m_section = input.TakeText();
        fields.m_key = input.TakeText();
        fields.m_value = input.TakeText();
        fields.m_file = input.TakeRest();
        return fields;
    }

    std::string Seed() const {
        return CSeedWriter()
            .AddByte(m_operation)
            .AddText(m_section)
            .AddText(m_key)
            .AddText(m_value)
            .AddRest(m_file)
            .Bytes();
    }
};

} // namespace qaxutils
