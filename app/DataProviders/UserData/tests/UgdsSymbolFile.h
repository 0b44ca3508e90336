// The user symbol file as the store reads it, built from rows, for the tests that load one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace UgdsManagerTesting {

// One record of the symbol file: name, category, display name (empty: the name), id.
struct SymbolRow {
    std::string name;
    std::string category;
    std::string display;
    uint16_t id;
};

inline void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The six tables in the file's layout: counts, text-area offset, 16-byte records, texts.
inline std::string SymbolFile(const std::vector<std::vector<SymbolRow>>& tables)
{
    size_t records = 0;
    for (const auto& table : tables)
        records += table.size();
    const size_t textStart = 28 + 16 * records;
    std::string bytes(textStart, '\0');
    std::string texts(1, '\0');  // offset 0: the empty text
    auto add = [&texts](const std::string& text) -> uint32_t {
        if (text.empty())
            return 0;
        const auto at = static_cast<uint32_t>(texts.size());
        texts += text;
        texts += '\0';
        return at;
    };
    size_t at = 28;
    for (size_t t = 0; t < 6; ++t) {
        const std::vector<SymbolRow> none;
        const std::vector<SymbolRow>& table = t < tables.size() ? tables[t] : none;
        PutU32(bytes, 4 * t, static_cast<uint32_t>(table.size()));
        for (const SymbolRow& row : table) {
            PutU32(bytes, at, add(row.name));
            PutU32(bytes, at + 4, add(row.category));
            PutU32(bytes, at + 8, add(row.display));
            bytes[at + 12] = static_cast<char>(row.id & 0xFF);
            bytes[at + 13] = static_cast<char>(row.id >> 8);
            at += 16;
        }
    }
    PutU32(bytes, 24, static_cast<uint32_t>(textStart));
    return bytes + texts;
}

}  // namespace UgdsManagerTesting
