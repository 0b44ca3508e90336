// The rows that the row keyboards share key for key under their own object names: the digit
// row, the three symbol rows with the page key, the control row, and the whole English page.
// Each is written here once; a keyboard passes its names and gets constant records.
#pragma once

#include <cstddef>

#include "KeyboardFaces.h"
#include "KeyboardRows.h"

namespace cvnKeyboards {

// A fixed-size run of key records filled at compile time.
template <std::size_t N>
struct KeyTable {
    KeyRecord keys[N]{};
    std::size_t count = 0;

    constexpr void Add(const KeyRecord& key) { keys[count++] = key; }
};

// "1" to "9" then "0"; the zero is drawn larger.
template <std::size_t N>
constexpr void AddDigitRow(KeyTable<N>& table, const char* const (&names)[10])
{
    constexpr const char* kDigits[10] = {CVN_KEY_TEXT("1"), CVN_KEY_TEXT("2"), CVN_KEY_TEXT("3"), CVN_KEY_TEXT("4"),
                                         CVN_KEY_TEXT("5"), CVN_KEY_TEXT("6"), CVN_KEY_TEXT("7"), CVN_KEY_TEXT("8"),
                                         CVN_KEY_TEXT("9"), CVN_KEY_TEXT("0")};
    for (std::size_t i = 0; i < 10; ++i)
        table.Add(CharacterKey(names[i], i == 9 ? kArial16Bold : kArial14Bold, &kKeyFaces, kDigits[i]));
}

struct SymbolRowNames {
    const char* first[10];
    const char* second[10];
    const char* pageKey;
    const char* third[8];
};

// The two rows of ten symbols, then the page key and eight punctuation keys. The round brackets
// stand on the keys named after braces.
template <std::size_t N>
constexpr void AddSymbolRows(KeyTable<N>& table, const SymbolRowNames& names, const char* pageLabel,
                             const char* pageTarget)
{
    constexpr const char* kFirst[10] = {CVN_KEY_TEXT("!"), CVN_KEY_TEXT("@"), CVN_KEY_TEXT("#"), CVN_KEY_TEXT("$"),
                                        CVN_KEY_TEXT("%"), CVN_KEY_TEXT("^"), CVN_KEY_TEXT("&"), CVN_KEY_TEXT("*"),
                                        CVN_KEY_TEXT("("), CVN_KEY_TEXT(")")};
    constexpr const char* kSecond[10] = {CVN_KEY_TEXT("+"), CVN_KEY_TEXT("-"), CVN_KEY_TEXT("="), CVN_KEY_TEXT("~"),
                                         CVN_KEY_TEXT("'"), CVN_KEY_TEXT("<"), CVN_KEY_TEXT(">"), CVN_KEY_TEXT("|"),
                                         CVN_KEY_TEXT("["), CVN_KEY_TEXT("]")};
    constexpr const char* kThird[8] = {CVN_KEY_TEXT(","), CVN_KEY_TEXT("."), CVN_KEY_TEXT(";"), CVN_KEY_TEXT(":"),
                                       CVN_KEY_TEXT("\""), CVN_KEY_TEXT("/"), CVN_KEY_TEXT("\\"), CVN_KEY_TEXT("?")};
    for (std::size_t i = 0; i < 10; ++i)
        table.Add(CharacterKey(names.first[i], i == 6 ? kArial16Bold : kArial14Bold, &kKeyFaces, kFirst[i]));
    for (std::size_t i = 0; i < 10; ++i)
        table.Add(CharacterKey(names.second[i], i == 4 ? kArial16Bold : kArial14Bold, &kKeyFaces, kSecond[i]));
    table.Add(PagingKey(names.pageKey, kPlain14, &kPageFaces, pageLabel, pageTarget, 35));
    for (std::size_t i = 0; i < 8; ++i)
        table.Add(CharacterKey(names.third[i], i >= 6 ? kArial16Bold : kArial14Bold, &kKeyFaces, kThird[i]));
}

// The left and right arrows (named the other way round by the keyboards), the preset and the OK
// key. The arrows' keys text is cleared by retranslation; the preset and OK keys are left alone.
template <std::size_t N>
constexpr void AddControlRow(KeyTable<N>& table, const char* const (&names)[4])
{
    table.Add(ControlKey(names[0], kBold14, &kLeftArrowFaces, Qt::Key_Left));
    table.Add(ControlKey(names[1], kBold14, &kRightArrowFaces, Qt::Key_Right));
    table.Add(ControlKey(names[2], kBold14, &kPresetFaces, kNoKey, ""));
    table.Add(ControlKey(names[3], kBold14, &kOkFaces, Qt::Key_Enter, ""));
}

// The symbol rows (ten, ten, nine with the page key) and the control row with its spacer.
constexpr RowRecord ControlRow(const char* name)
{
    RowRecord row = Row(name, 4);
    row.spacerBefore = 2;
    row.spacerWidth = 110;
    row.spacerHeight = 20;
    return row;
}

// The English page of a row keyboard, which types Latin letters, eleven of them with Latin-1
// variants offered after a long press.
struct EnglishPageNames {
    const char* page;
    const char* layout;
    const char* rows[8];
    const char* digits[10];
    const char* qRow[10];
    const char* aRow[9];
    // The shift key, the seven letters z to m, the space key.
    const char* shiftRow[9];
    SymbolRowNames symbols;
    const char* controls[4];
    // The page key's label and the page it leads back to.
    const char* pageLabel;
    const char* pageTarget;
};

constexpr std::size_t kEnglishPageKeys = 71;

struct EnglishPage {
    KeyTable<kEnglishPageKeys> keys;
    RowRecord rows[8];

    constexpr PageRecord Record(const char* name, const char* layout) const
    {
        return {name, layout, rows, 8, keys.keys, keys.count};
    }
};

constexpr EnglishPage MakeEnglishPage(const EnglishPageNames& n)
{
    EnglishPage page{};
    KeyTable<kEnglishPageKeys>& t = page.keys;
    AddDigitRow(t, n.digits);

    t.Add(TranslatedLetter(n.qRow[0], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("Q"), CVN_KEY_TEXT("q")));
    t.Add(TranslatedLetter(n.qRow[1], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("W"), CVN_KEY_TEXT("w")));
    t.Add(VariantsLetter(n.qRow[2], kArial16Bold, &kKeyFaces, CVN_KEY_TEXT("e"), "EÈÉÊË", "eèéêë"));
    t.Add(TranslatedLetter(n.qRow[3], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("R"), CVN_KEY_TEXT("r")));
    t.Add(VariantsLetter(n.qRow[4], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("t"), "TÞ", "tþ"));
    t.Add(VariantsLetter(n.qRow[5], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("y"), "YÝ", "yýÿ"));
    t.Add(VariantsLetter(n.qRow[6], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("u"), "UÙÚÛÜ", "uùúûü"));
    t.Add(VariantsLetter(n.qRow[7], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("i"), "IÌÍÎÏ", "iìíîï"));
    t.Add(VariantsLetter(n.qRow[8], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("o"), "OÒÓÔÕÖØ", "oòóôõöø"));
    t.Add(TranslatedLetter(n.qRow[9], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("P"), CVN_KEY_TEXT("p")));

    t.Add(VariantsLetter(n.aRow[0], kArial16Bold, &kKeyFaces, CVN_KEY_TEXT("a"), "AÀÁÂÃÄÅÆ", "aàáâãäåæ"));
    t.Add(VariantsLetter(n.aRow[1], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("s"), "S", "sß"));
    t.Add(VariantsLetter(n.aRow[2], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("d"), "DÐ", "dð"));
    t.Add(TranslatedLetter(n.aRow[3], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("F"), CVN_KEY_TEXT("f")));
    t.Add(TranslatedLetter(n.aRow[4], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("G"), CVN_KEY_TEXT("g")));
    t.Add(TranslatedLetter(n.aRow[5], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("H"), CVN_KEY_TEXT("h")));
    t.Add(TranslatedLetter(n.aRow[6], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("J"), CVN_KEY_TEXT("j")));
    t.Add(TranslatedLetter(n.aRow[7], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("K"), CVN_KEY_TEXT("k")));
    t.Add(TranslatedLetter(n.aRow[8], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("L"), CVN_KEY_TEXT("l")));

    t.Add(ControlKey(n.shiftRow[0], kBold14, &kShiftFaces, Qt::Key_Shift));
    t.Add(TranslatedLetter(n.shiftRow[1], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("Z"), CVN_KEY_TEXT("z")));
    t.Add(TranslatedLetter(n.shiftRow[2], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("X"), CVN_KEY_TEXT("x")));
    t.Add(VariantsLetter(n.shiftRow[3], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("c"), "CÇ", "cç"));
    t.Add(TranslatedLetter(n.shiftRow[4], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("V"), CVN_KEY_TEXT("v")));
    t.Add(TranslatedLetter(n.shiftRow[5], kArial16Bold, &kKeyFaces, CVN_KEY_TEXT("B"), CVN_KEY_TEXT("b")));
    t.Add(VariantsLetter(n.shiftRow[6], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("n"), "NÑ", "nñ"));
    t.Add(TranslatedLetter(n.shiftRow[7], kArial14Bold, &kKeyFaces, CVN_KEY_TEXT("M"), CVN_KEY_TEXT("m")));
    t.Add(ControlKey(n.shiftRow[8], kBold14, &kSpaceFaces, Qt::Key_Space, nullptr, Qt::Key_Return,
                     Strings::Cleared));

    AddSymbolRows(t, n.symbols, n.pageLabel, n.pageTarget);
    AddControlRow(t, n.controls);

    page.rows[0] = Row(n.rows[0], 10);
    page.rows[1] = Row(n.rows[1], 10);
    page.rows[2] = RowWithMargins(n.rows[2], 9, 10, kUnset, 10, kUnset);
    // The letters widen with the row; the shift and space keys keep their width.
    page.rows[3] = Row(n.rows[3], 9);
    page.rows[3].stretchFirst = 1;
    page.rows[3].stretchLast = 7;
    page.rows[4] = Row(n.rows[4], 10);
    page.rows[5] = Row(n.rows[5], 10);
    page.rows[6] = RowWithMargins(n.rows[6], 9, 0, kUnset, 10, kUnset);
    page.rows[7] = ControlRow(n.rows[7]);
    return page;
}

}  // namespace cvnKeyboards
