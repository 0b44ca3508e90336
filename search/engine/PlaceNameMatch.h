// Tests of a place's name against a typed text: from the start, at a word start (flag 0x2) or
// anywhere (flag 0x4), each also in a loose form that ignores separators on both sides.
// Characters compare under the layer's collation, one byte each, or by UTF-8 lengths for code
// page 65001.
#pragma once

#include "CDbCollation.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPlaceNameWordStart = 0x2;
constexpr uint32_t kPlaceNameAnywhere = 0x4;

// Letters, digits, '&', '#' and every byte from 0x80.
bool IsSearchWordChar(uint8_t byte);
// Blank, '-', '_', '+', '/', '|', tab, newline, apostrophe, double quote, backslash.
bool IsLooseSeparator(uint8_t byte);
// text begins name when separators are skipped on both sides.
bool LooseStartsWith(const CDbCollation& collation, const char* name, const char* text);

class CPlaceNameTest {
public:
    static constexpr size_t kTextBytes = 100;

    // The typed text (cut to 100 bytes at a character boundary) and the match flags.
    void Set(const CDbCollation& collation, const char* text, uint32_t flags);
    // Empty names and names that begin with 0x0E or 0xA0 never match.
    bool Test(const char* name) const;
    bool MatchWordStart(const char* name) const;

    const char* Text() const { return m_text; }
    size_t TextChars() const { return m_chars; }

private:
    bool MatchesAt(const char* p) const;

    const CDbCollation* m_collation = &DbNoCaseCollation();
    char m_text[kTextBytes + 1] = {};
    size_t m_chars = 0;
    uint32_t m_flags = 0;
};
