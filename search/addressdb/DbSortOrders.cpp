#include "DbSortOrders.h"

#include "CDbCollation.h"
#include "EngFileStream.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Sort-order files are a few kilobytes; a UTF-8 one for every 16-bit code stays below 600 KB.
constexpr int32_t kMaxFileBytes = 4 << 20;
constexpr size_t kTableBytes = 256;
constexpr size_t kPrimaryAt = 1;
constexpr size_t kCodePageTableAt = 769;
constexpr size_t kCodePageNumberAt = 1281;
constexpr size_t kExpansionAt = 1285;

constexpr uint16_t kUtf8Required = 0x8000;
constexpr uint16_t kUtf8Primary = 0x4000;
constexpr uint16_t kUtf8Secondary = 0x2000;
constexpr uint16_t kUtf8Conversion = 0x1000;
constexpr size_t kUtf8HeaderBytes = 8;

// The list: entries live until the process ends, so pointers into them stay valid. The lock
// guards only the list's own growth against a collation built meanwhile.
struct SortOrderList {
    std::mutex lock;
    std::vector<std::unique_ptr<CSortOrderEntry>> entries;
};

SortOrderList& List()
{
    static SortOrderList* list = new SortOrderList;   // never destroyed: collations outlive statics
    return *list;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

bool ParseByteForm(const uint8_t* data, size_t size, CSortOrderEntry& entry)
{
    const size_t n = data[0];
    static constexpr size_t kNeeded[] = {0, 257, 513, 769, 1281};
    if (size < kNeeded[std::min<size_t>(n, 4)]) {
        return false;
    }
    std::shared_ptr<CCharExpansionTable> expansion;
    if (n >= 5) {
        if (size <= kExpansionAt) {
            return false;
        }
        expansion = std::make_shared<CCharExpansionTable>();
        if (expansion->Read(data + kExpansionAt, size - kExpansionAt) == 0) {
            return false;
        }
    }
    entry.primary = std::make_shared<CByteWeightTable>(data + kPrimaryAt, true);
    if (n >= 2) {
        entry.secondary = std::make_shared<CByteWeightTable>(data + kPrimaryAt + kTableBytes, true);
    }
    if (!BuildLetterIndex(entry)) {
        entry.letterIndex.fill(0);
    }
    if (n >= 3) {
        entry.conversion = std::make_shared<CByteWeightTable>(data + kPrimaryAt + 2 * kTableBytes, true);
    }
    if (n >= 4) {
        auto table = std::make_shared<std::array<uint16_t, 256>>();
        for (size_t b = 0; b < 256; ++b) {
            (*table)[b] = Le16(data + kCodePageTableAt + 2 * b);
        }
        entry.codePage = table;
        BuildReverseCodePage(entry);
        if (size >= kExpansionAt) {
            entry.codePageNumber = static_cast<int32_t>(Le32(data + kCodePageNumberAt));
        }
    }
    entry.expansion = expansion;
    entry.tableCount = static_cast<uint16_t>(n);
    return true;
}

bool ParseUtf8Form(const uint8_t* data, size_t size, CSortOrderEntry& entry)
{
    if (size < kUtf8HeaderBytes || data[1] > 1) {
        return false;
    }
    const uint16_t flags = Le16(data + 2);
    const uint64_t n = Le32(data + 4);
    if (n == 0 || (flags & kUtf8Required) == 0) {
        return false;
    }
    const uint16_t present[] = {kUtf8Primary, kUtf8Secondary, kUtf8Conversion};
    uint64_t tables = 0;
    for (uint16_t flag : present) {
        tables += (flags & flag) != 0 ? 1 : 0;
    }
    // 64 bits: n is a 32-bit count from the file.
    if (kUtf8HeaderBytes + 2 * n * (1 + tables) > size) {
        return false;
    }
    std::vector<uint16_t> codes(n);
    std::vector<uint16_t> values(n);
    for (uint64_t i = 0; i < n; ++i) {
        codes[i] = Le16(data + kUtf8HeaderBytes + 2 * i);
    }
    DbWeightTableRef* targets[] = {&entry.primary, &entry.secondary, &entry.conversion};
    const uint8_t* at = data + kUtf8HeaderBytes + 2 * n;
    uint16_t built = 0;
    for (int t = 0; t < 3; ++t) {
        if ((flags & present[t]) == 0) {
            continue;
        }
        for (uint64_t i = 0; i < n; ++i) {
            values[i] = Le16(at + 2 * i);
        }
        at += 2 * n;
        *targets[t] = std::make_shared<CWordWeightTable>(codes.data(), values.data(), n);
        ++built;
    }
    entry.codePageNumber = kDbCodePageUtf8;
    entry.tableCount = built;
    entry.letterIndex.fill(0);
    return true;
}

// The whole file, or empty when it cannot be read or is too large to be a sort order.
std::vector<uint8_t> ReadWhole(const char* path)
{
    std::vector<uint8_t> bytes;
    CEngineStream stream;
    if (EngFileOpen(path, &stream) == 0) {
        return bytes;
    }
    if (EngFileMap(&stream) != 0) {
        const int32_t size = EngFileSeek(&stream, 2, 0);
        if (size > 0 && size <= kMaxFileBytes) {
            bytes.resize(static_cast<size_t>(size));
            if (EngFileReadExact(&stream, 0, 0, size, bytes.data()) != size) {
                bytes.clear();
            }
        }
    }
    EngFileCloseLocked(&stream);
    return bytes;
}

}  // namespace

bool ParseSortOrder(const uint8_t* data, size_t size, const char* name, CSortOrderEntry& entry)
{
    entry = CSortOrderEntry();
    if (data == nullptr || size == 0) {
        return false;
    }
    bool parsed = false;
    try {
        const auto form = static_cast<int8_t>(data[0]);
        parsed = form > 0 ? ParseByteForm(data, size, entry) : ParseUtf8Form(data, size, entry);
    } catch (const std::bad_alloc&) {
        parsed = false;
    }
    if (!parsed) {
        entry = CSortOrderEntry();
        return false;
    }
    entry.name = name != nullptr ? name : "";
    return true;
}

uint16_t LoadSortOrder(const char* path)
{
    if (path == nullptr) {
        return kDbNoCollation;
    }
    SortOrderList& list = List();
    {
        const std::lock_guard<std::mutex> hold(list.lock);
        for (size_t i = 0; i < list.entries.size(); ++i) {
            if (list.entries[i]->name == path) {
                return static_cast<uint16_t>(kDbFirstLoadedCollation + i);
            }
        }
    }
    const std::vector<uint8_t> bytes = ReadWhole(path);
    auto entry = std::make_unique<CSortOrderEntry>();
    if (!ParseSortOrder(bytes.data(), bytes.size(), path, *entry)) {
        return kDbNoCollation;
    }
    const std::lock_guard<std::mutex> hold(list.lock);
    if (list.entries.size() + kDbFirstLoadedCollation >= kDbNoCollation) {
        return kDbNoCollation;
    }
    list.entries.push_back(std::move(entry));
    return static_cast<uint16_t>(kDbFirstLoadedCollation + list.entries.size() - 1);
}

const CSortOrderEntry* DbSortOrderAt(uint16_t index)
{
    if (index < kDbFirstLoadedCollation) {
        return nullptr;
    }
    SortOrderList& list = List();
    const std::lock_guard<std::mutex> hold(list.lock);
    const size_t position = index - kDbFirstLoadedCollation;
    return position < list.entries.size() ? list.entries[position].get() : nullptr;
}

size_t DbSortOrderCount()
{
    SortOrderList& list = List();
    const std::lock_guard<std::mutex> hold(list.lock);
    return list.entries.size();
}

bool BuildLetterIndex(CSortOrderEntry& entry)
{
    if (entry.primary == nullptr || entry.primary->ByteWeights() == nullptr) {
        return false;
    }
    const uint8_t* w = entry.primary->ByteWeights();
    for (uint8_t c = '0'; c < '9'; ++c) {
        if (w[c] >= w[c + 1]) {
            return false;
        }
    }
    for (uint8_t c = 'A'; c < 'Z'; ++c) {
        if (w[c] >= w[c + 1]) {
            return false;
        }
    }
    if (w['9'] >= w['A']) {
        return false;
    }
    for (int c = 0; c < 256; ++c) {
        const uint8_t x = w[c];
        uint8_t position = 0;
        if (x < w['0']) {
            position = 0;
        } else if (x <= w['9']) {
            position = 10;
            for (int d = 0; d < 9; ++d) {
                if (x < w['0' + d + 1]) {
                    position = static_cast<uint8_t>(1 + d);
                    break;
                }
            }
        } else if (x < w['A']) {
            position = 11;
        } else if (x > w['Z']) {
            position = 38;
        } else {
            position = 37;
            for (int l = 0; l < 25; ++l) {
                if (x < w['A' + l + 1]) {
                    position = static_cast<uint8_t>(12 + l);
                    break;
                }
            }
        }
        entry.letterIndex[c] = position;
    }
    return true;
}

void BuildReverseCodePage(CSortOrderEntry& entry)
{
    const uint16_t* table = entry.codePage != nullptr ? entry.codePage->data() : DbBuiltinCodePage();
    auto reverse = std::make_shared<std::array<DbCodePair, 256>>();
    for (int b = 0; b < 256; ++b) {
        (*reverse)[b] = {table[b], static_cast<uint8_t>(b)};
    }
    std::stable_sort(reverse->begin(), reverse->end(), [](const DbCodePair& x, const DbCodePair& y) {
        return static_cast<int16_t>(x.unicode) < static_cast<int16_t>(y.unicode);
    });
    entry.reverseCodePage = reverse;
}

namespace {

uint32_t WeightAt(const IDbWeightTable& table, uint32_t code)
{
    if (const uint16_t* words = table.WordWeights()) {
        return words[code & 0xFFFF];
    }
    return code < 256 ? table.ByteWeights()[code] : 0xFFFF;
}

bool SameShape(const IDbWeightTable& a, const IDbWeightTable& b)
{
    return a.Size() == b.Size() && a.FirstCode() == b.FirstCode() && a.LastCode() == b.LastCode();
}

constexpr uint32_t kUnsetWord = 0xFFFF;

}  // namespace

uint32_t ValidateSortOrder(CDbCollation& collation, uint16_t index)
{
    const uint16_t former = collation.Mode();
    collation.Build(index);
    uint32_t flags = 0;
    const IDbWeightTable* primary = collation.PrimaryTable();
    const IDbWeightTable* secondary = collation.SecondaryTable();
    const IDbWeightTable* conversion = collation.ConversionTable();
    if (primary != nullptr && primary->FirstCode() <= primary->LastCode()) {
        const uint32_t first = primary->FirstCode();
        const uint32_t last = std::min(primary->LastCode(), primary->Size() - 1);
        const bool words = primary->WordWeights() != nullptr;
        if (secondary != nullptr) {
            if (!SameShape(*primary, *secondary)) {
                flags |= 1;
            } else if (words) {
                for (uint32_t c = first; c <= last; ++c) {
                    if ((WeightAt(*primary, c) == kUnsetWord) != (WeightAt(*secondary, c) == kUnsetWord)) {
                        flags |= 1;
                        break;
                    }
                }
            }
            std::vector<bool> seen(words ? 65536 : 256, false);
            for (uint32_t c = first; c <= last; ++c) {
                const uint32_t w = WeightAt(*secondary, c);
                if (words && w == kUnsetWord) {
                    continue;
                }
                if (seen[w]) {
                    flags |= 2;
                    break;
                }
                seen[w] = true;
            }
        }
        if (conversion != nullptr) {
            if (!SameShape(*primary, *conversion)) {
                flags |= 4;
            } else {
                std::map<uint32_t, uint32_t> foldOfWeight;
                for (uint32_t c = first; c <= last && (flags & 4) == 0; ++c) {
                    const uint32_t w = WeightAt(*primary, c);
                    // Separators fold to 0 by design (flag 8 checks them).
                    if ((words && w == kUnsetWord) || DbIsSeparator(c)) {
                        continue;
                    }
                    const uint32_t folded = WeightAt(*conversion, c);
                    const auto [it, added] = foldOfWeight.emplace(w, folded);
                    if ((!added && it->second != folded) || folded < first || folded > last ||
                        WeightAt(*primary, folded) != w) {
                        flags |= 4;
                    }
                }
            }
        }
    }
    if (conversion != nullptr) {
        for (uint32_t separator : {0x01u, 0x02u, 0x03u, 0x09u, 0x10u, 0x11u}) {
            if (separator < conversion->Size() && WeightAt(*conversion, separator) != 0) {
                flags |= 8;
                break;
            }
        }
    }
    collation.Build(former);
    return flags;
}
