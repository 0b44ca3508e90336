// libFuzzer target of the sort-order reader: the input is a sort-order file's bytes, read as
// the loader reads them (the list itself is left alone: it only grows). Whatever the bytes,
// the reader must answer, and a sort order it accepts must compare, search, fold, expand and
// convert within the buffers it is given.
#include "CDbCollation.h"
#include "DbSortOrders.h"
#include "DbWideText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

const char* const kTexts[] = {
    "", "A", "abc", "Rue-du-Pont", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC" "x", "\xE2\x82", "\x80\xBF\xFF",
    "Main\tSt\x10" "N", "\xF0\x9F\x98\x80", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
};

void Exercise(const CDbCollation& collation)
{
    for (const char* a : kTexts) {
        for (const char* b : kTexts) {
            // A table may weigh a character like the end of a text, so the order need not be
            // antisymmetric; the answer is still a sign.
            const int sign = collation.Compare(a, b, false);
            Check(sign >= -1 && sign <= 1);
            collation.CompareN(a, b, 3, true);
            collation.Find(a, b, false);
        }
        char narrow[8];
        size_t bytes = 0;
        collation.CopyPrefix(a, 100, narrow, sizeof narrow, &bytes, true, false);
        Check(bytes < sizeof narrow && narrow[bytes] == '\0');
        char expanded[9];
        if (ExpandText(collation, a, expanded, sizeof expanded)) {
            Check(std::memchr(expanded, 0, sizeof expanded) != nullptr);
        }
        char16_t wide[6];
        Check(NarrowToWideExpanded(collation, a, wide, 6, true, 0) < 6);
        FoldWide(collation, wide, true, true, 0);
        char back[6];
        WideToNarrow(collation, wide, back, sizeof back, 0);
        Check(std::memchr(back, 0, sizeof back) != nullptr);
        char text[64];
        std::strncpy(text, a, sizeof text - 1);
        text[sizeof text - 1] = '\0';
        FoldText(collation, text, false, false, wide, 6, 0);
        collation.GetLetterIndex(static_cast<uint8_t>(a[0]));
        collation.ConvertByte(static_cast<uint8_t>(a[0]), true, true);
    }
    uint32_t next = 0;
    collation.NextWeightChar('A', &next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSortOrderEntry entry;
    if (!ParseSortOrder(data, size, "fuzz", entry)) {
        return 0;
    }
    CDbCollation collation;
    collation.BuildFromSortOrder(kDbFirstLoadedCollation, entry);
    Exercise(collation);
    return 0;
}
