#include "DbBuiltinTables.h"

#include <array>

namespace {

struct Tables {
    std::array<uint16_t, 256> codePage{};
    std::array<DbCodePair, 256> reverse{};
    std::array<uint8_t, 256> primary{};
    std::array<uint8_t, 256> secondary{};
    std::array<uint8_t, 256> conversion{};
    std::array<uint8_t, 256> letterIndex{};
};

// Windows-1252 0x80-0x9F; its five unassigned bytes keep their own value.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The forms of each letter in secondary order, upper case before lower case; 0 ends a list.
constexpr uint8_t kLetterForms[26][17] = {
    {'A', 'a', 0xC0, 0xE0, 0xC1, 0xE1, 0xC2, 0xE2, 0xC3, 0xE3, 0xC4, 0xE4, 0xC5, 0xE5, 0xC6, 0xE6},
    {'B', 'b'},
    {'C', 'c', 0xC7, 0xE7},
    {'D', 'd', 0xD0, 0xF0},
    {'E', 'e', 0xC8, 0xE8, 0xC9, 0xE9, 0xCA, 0xEA, 0xCB, 0xEB},
    {'F', 'f'},
    {'G', 'g'},
    {'H', 'h'},
    {'I', 'i', 0xCC, 0xEC, 0xCD, 0xED, 0xCE, 0xEE, 0xCF, 0xEF},
    {'J', 'j'},
    {'K', 'k'},
    {'L', 'l'},
    {'M', 'm'},
    {'N', 'n', 0xD1, 0xF1},
    {'O', 'o', 0xD2, 0xF2, 0xD3, 0xF3, 0xD4, 0xF4, 0xD5, 0xF5, 0xD6, 0xF6, 0xD8, 0xF8, 0x8C, 0x9C},
    {'P', 'p'},
    {'Q', 'q'},
    {'R', 'r'},
    {'S', 's', 0x8A, 0x9A, 0xDF},
    {'T', 't', 0xDE, 0xFE},
    {'U', 'u', 0xD9, 0xF9, 0xDA, 0xFA, 0xDB, 0xFB, 0xDC, 0xFC},
    {'V', 'v'},
    {'W', 'w'},
    {'X', 'x'},
    {'Y', 'y', 0xDD, 0xFD, 0x9F, 0xFF},
    {'Z', 'z', 0x8E, 0x9E},
};
constexpr uint8_t kFirstLetterWeight = 67;
constexpr uint8_t kFirstLetterPosition = 12;
constexpr uint8_t kAfterLettersPosition = 38;

constexpr Tables Build()
{
    Tables t;
    for (int b = 0; b < 256; ++b) {
        t.codePage[b] = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<uint16_t>(b);
        t.conversion[b] = static_cast<uint8_t>(b);
    }

    // Primary weights of everything but the letters.
    auto& w = t.primary;
    for (int b = 0; b <= 0x20; ++b) {
        w[b] = static_cast<uint8_t>(b);
    }
    w['-'] = 32;
    for (int b = 0x21; b <= 0x2C; ++b) {
        w[b] = static_cast<uint8_t>(b + 1);
    }
    w['.'] = 46;
    w['/'] = 47;
    w[0xD7] = 48;
    w[0xF7] = 49;
    for (int b = '0'; b <= 0x40; ++b) {
        w[b] = static_cast<uint8_t>(50 + b - '0');
    }
    int next = 188;
    for (int b : {0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F}) {
        w[b] = static_cast<uint8_t>(next++);
    }
    for (int b = 0x80; b <= 0xBF; ++b) {
        if (b != 0x8A && b != 0x8C && b != 0x8E && b != 0x9A && b != 0x9C && b != 0x9E && b != 0x9F) {
            w[b] = static_cast<uint8_t>(next++);
        }
    }
    t.secondary = t.primary;
    t.secondary['-'] = 33;

    // Letters: all forms share their base letter's primary weight, and count up from it in
    // the secondary table.
    int weight = kFirstLetterWeight;
    for (int letter = 0; letter < 26; ++letter) {
        const int base = weight;
        for (int i = 0; i < 17 && kLetterForms[letter][i] != 0; ++i) {
            const uint8_t form = kLetterForms[letter][i];
            t.primary[form] = static_cast<uint8_t>(base);
            t.secondary[form] = static_cast<uint8_t>(weight++);
            t.conversion[form] = static_cast<uint8_t>('A' + letter);
            t.letterIndex[form] = static_cast<uint8_t>(kFirstLetterPosition + letter);
        }
    }
    const uint8_t zWeight = t.primary['Z'];
    for (int b = 0; b < 256; ++b) {
        if (b >= '0' && b <= '9') {
            t.letterIndex[b] = static_cast<uint8_t>(1 + b - '0');
        } else if (b > '9' && b < 'A') {
            t.letterIndex[b] = 11;
        } else if (t.letterIndex[b] == 0 && t.primary[b] > zWeight) {
            t.letterIndex[b] = kAfterLettersPosition;
        }
    }
    for (int b : {0x01, 0x02, 0x03, 0x09, 0x10, 0x11}) {
        t.conversion[b] = 0;
    }
    t.conversion['-'] = ' ';

    // Reverse table: insertion sort by the signed value, byte order among equals.
    for (int b = 0; b < 256; ++b) {
        DbCodePair pair{t.codePage[b], static_cast<uint8_t>(b)};
        int at = b;
        while (at > 0 && static_cast<int16_t>(t.reverse[at - 1].unicode) > static_cast<int16_t>(pair.unicode)) {
            t.reverse[at] = t.reverse[at - 1];
            --at;
        }
        t.reverse[at] = pair;
    }
    return t;
}

constexpr Tables kTables = Build();

}  // namespace

const uint16_t* DbBuiltinCodePage()
{
    return kTables.codePage.data();
}

const DbCodePair* DbBuiltinReverseCodePage()
{
    return kTables.reverse.data();
}

const uint8_t* DbBuiltinLetterIndex()
{
    return kTables.letterIndex.data();
}

DbWeightTableRef DbBuiltinPrimaryRef()
{
    static const DbWeightTableRef table = std::make_shared<CByteWeightTable>(kTables.primary.data(), false);
    return table;
}

DbWeightTableRef DbBuiltinSecondaryRef()
{
    static const DbWeightTableRef table = std::make_shared<CByteWeightTable>(kTables.secondary.data(), false);
    return table;
}

DbWeightTableRef DbBuiltinConversionRef()
{
    static const DbWeightTableRef table = std::make_shared<CByteWeightTable>(kTables.conversion.data(), false);
    return table;
}

const IDbWeightTable* DbBuiltinPrimary()
{
    return DbBuiltinPrimaryRef().get();
}

const IDbWeightTable* DbBuiltinSecondary()
{
    return DbBuiltinSecondaryRef().get();
}

const IDbWeightTable* DbBuiltinConversion()
{
    return DbBuiltinConversionRef().get();
}
