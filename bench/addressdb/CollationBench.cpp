// ns per key compare: "COMPOSITE_KEY" by primary weights only and with the secondary pass,
// and a UTF-8 sort order's 16-bit tables, against ICU's ucol_strcoll at primary and secondary
// strength on the same Latin names; then a key-cursor search over 10^6 sorted names with
// letter ranges, counting compares per search.
#include "CDbCollation.h"
#include "CDbKeyCursor.h"
#include "DbSortOrders.h"
#include "DbWideText.h"
#include "cvnBenchRatios.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kNames = 4096;
constexpr size_t kSortedNames = 1000000;

const char* const kSyllables[] = {"ber", "g\xE9", "m\xFC", "ller", "stra", "\xDF" "e", "wald", "ch\xE2", "teau",
                                  "san", "ta", "Mar", "\xEF", "a", "Sch", "\xF6n", "br", "\xFC" "ck", "d", "el"};

std::string RandomName(std::mt19937& rng)
{
    std::string name;
    const int parts = 2 + static_cast<int>(rng() % 4);
    for (int i = 0; i < parts; ++i) {
        name += kSyllables[rng() % std::size(kSyllables)];
    }
    name[0] = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 32 : name[0]);
    return name;
}

struct Names {
    std::vector<std::string> narrow;   // Windows-1252
    std::vector<std::string> utf8;
    std::vector<std::u16string> wide;
};

const Names& TheNames()
{
    static const Names names = [] {
        Names n;
        std::mt19937 rng(140);
        const CDbCollation& composite = DbCompositeKeyCollation();
        for (size_t i = 0; i < kNames; ++i) {
            n.narrow.push_back(RandomName(rng));
        }
        // Sorted, so that neighbours share prefixes as keys do late in a binary search.
        std::sort(n.narrow.begin(), n.narrow.end(), [&composite](const std::string& a, const std::string& b) {
            return composite.Compare(a.c_str(), b.c_str(), true) < 0;
        });
        for (size_t i = 0; i < kNames; ++i) {
            char16_t wide[64];
            NarrowToWide(composite, n.narrow[i].c_str(), SIZE_MAX, wide, 64, 0);
            n.wide.emplace_back(wide);
            std::string utf8(256, '\0');
            char* cursor = utf8.data();
            Utf8Encode(wide, cursor, false, nullptr);
            utf8.resize(static_cast<size_t>(cursor - utf8.data()));
            n.utf8.push_back(utf8);
        }
        return n;
    }();
    return names;
}

// A UTF-8 sort order over the Latin-1 range with the built-in weights as 16-bit values.
const CDbCollation& Utf8Order()
{
    static CSortOrderEntry entry;
    static CDbCollation collation = [] {
        std::string file;
        const auto put16 = [&file](uint16_t v) {
            file.push_back(static_cast<char>(v & 0xFF));
            file.push_back(static_cast<char>(v >> 8));
        };
        file += std::string("\0\1", 2);
        put16(0x8000 | 0x4000 | 0x2000);
        put16(256);
        put16(0);
        const CDbCollation& composite = DbCompositeKeyCollation();
        for (int b = 0; b < 256; ++b) {
            put16(composite.ByteToUnicode(static_cast<uint8_t>(b)));
        }
        for (const IDbWeightTable* table : {composite.PrimaryTable(), composite.SecondaryTable()}) {
            for (int b = 0; b < 256; ++b) {
                put16(table->ByteWeights()[b]);
            }
        }
        ParseSortOrder(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "bench", entry);
        CDbCollation c;
        c.BuildFromSortOrder(kDbFirstLoadedCollation, entry);
        return c;
    }();
    return collation;
}

// Each name against its sorted neighbour.
template <typename Compare>
void RunPairs(benchmark::State& state, Compare compare)
{
    const Names& names = TheNames();
    size_t i = 0;
    int sink = 0;
    for (auto _ : state) {
        sink += compare(names, i, (i + 1) % kNames);
        i = (i + 1) % kNames;
    }
    benchmark::DoNotOptimize(sink);
}

void BM_CompositeKeyPrimary(benchmark::State& state)
{
    const CDbCollation& c = DbCompositeKeyCollation();
    RunPairs(state, [&c](const Names& n, size_t a, size_t b) { return c.Compare(n.narrow[a].c_str(), n.narrow[b].c_str(), true); });
}

void BM_CompositeKeySecondary(benchmark::State& state)
{
    const CDbCollation& c = DbCompositeKeyCollation();
    RunPairs(state, [&c](const Names& n, size_t a, size_t b) { return c.Compare(n.narrow[a].c_str(), n.narrow[b].c_str(), false); });
}

void BM_Utf8WordTablesSecondary(benchmark::State& state)
{
    const CDbCollation& c = Utf8Order();
    RunPairs(state, [&c](const Names& n, size_t a, size_t b) { return c.Compare(n.utf8[a].c_str(), n.utf8[b].c_str(), false); });
}

void RunIcu(benchmark::State& state, UColAttributeValue strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("en", &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ucol_open failed");
        return;
    }
    ucol_setStrength(collator, strength);
    RunPairs(state, [collator](const Names& n, size_t a, size_t b) {
        const std::u16string& x = n.wide[a];
        const std::u16string& y = n.wide[b];
        return static_cast<int>(ucol_strcoll(collator, reinterpret_cast<const UChar*>(x.data()), static_cast<int32_t>(x.size()),
                                             reinterpret_cast<const UChar*>(y.data()), static_cast<int32_t>(y.size())));
    });
    ucol_close(collator);
}

void BM_IcuPrimary(benchmark::State& state)
{
    RunIcu(state, UCOL_PRIMARY);
}

void BM_IcuSecondary(benchmark::State& state)
{
    RunIcu(state, UCOL_SECONDARY);
}

// Sorted names as rows 1..n, with the compares a search asks for counted.
class SortedRows final : public IDbTextProvider {
public:
    int GetText(uint32_t record, char* buffer, uint32_t size, int, int) override
    {
        ++reads;
        const std::string& text = rows[record - 1];
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = '\0';
        return 1;
    }
    std::vector<std::string> rows;
    uint64_t reads = 0;
};

class LetterRanges final : public IDbLetterRangeSource {
public:
    const CDbLetterRange* GetLetterIndex(const void*) override { return table.data(); }
    std::array<CDbLetterRange, kDbLetterPositions> table{};
};

void BM_FindInAMillionNames(benchmark::State& state)
{
    static SortedRows rows;
    static LetterRanges letters;
    const CDbCollation& collation = DbCompositeKeyCollation();
    if (rows.rows.empty()) {
        std::mt19937 rng(121);
        for (size_t i = 0; i < kSortedNames; ++i) {
            rows.rows.push_back(RandomName(rng));
        }
        std::sort(rows.rows.begin(), rows.rows.end(), [&collation](const std::string& a, const std::string& b) {
            return collation.Compare(a.c_str(), b.c_str(), true) < 0;
        });
        for (uint32_t r = 1; r <= kSortedNames; ++r) {
            CDbLetterRange& pair = letters.table[collation.GetLetterIndex(static_cast<uint8_t>(rows.rows[r - 1][0]))];
            pair.first = pair.first == 0 ? r : pair.first;
            pair.last = r;
        }
    }
    CDbKeyCursor cursor;
    cursor.SetProvider(&rows);
    cursor.SetCollation(collation);
    cursor.SetLetterRanges(&letters, &letters);
    cursor.SetRange(1, static_cast<uint32_t>(kSortedNames));
    cursor.SetIterator(new CDbRecordRangeIterator);
    const Names& keys = TheNames();
    size_t i = 0;
    rows.reads = 0;
    uint64_t finds = 0;
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(cursor.Find(keys.narrow[i].c_str(), &status));
        i = (i + 1) % kNames;
        ++finds;
    }
    state.counters["compares/find"] = static_cast<double>(rows.reads) / static_cast<double>(finds);
}

BENCHMARK(BM_CompositeKeyPrimary);
BENCHMARK(BM_IcuPrimary);
BENCHMARK(BM_CompositeKeySecondary);
BENCHMARK(BM_IcuSecondary);
BENCHMARK(BM_Utf8WordTablesSecondary);
BENCHMARK(BM_FindInAMillionNames);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"primary / ICU primary", "BM_CompositeKeyPrimary", "BM_IcuPrimary"},
                                       {"secondary / ICU secondary", "BM_CompositeKeySecondary", "BM_IcuSecondary"},
                                       {"UTF-8 16-bit / ICU secondary", "BM_Utf8WordTablesSecondary", "BM_IcuSecondary"}});
}
