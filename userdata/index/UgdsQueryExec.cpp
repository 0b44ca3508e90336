#include "UgdsQueryExec.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsKmlShapes.h"
#include "UgdsMediaPoints.h"
#include "UgdsNearest.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsQuery.h"
#include "UgdsRouteStore.h"
#include "UgdsSortedList.h"
#include "UgdsStripWords.h"
#include "UgdsTrackStore.h"
#include "UgdsTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

using namespace UgdsQuery;
using UgdsManager::UgdsID_t;

struct UgdsQueryState {
    UgdsQueryParser parser;
    UgdsQueryResult result;
    UgdsGrowBuffer ids;  // the result's array, grown and never shrunk
};

namespace {

struct Filter {
    int32_t code = 0;
    std::vector<int32_t> values;
    std::u16string Text() const
    {
        std::u16string out;
        for (int32_t v : values)
            out.push_back(static_cast<char16_t>(v));
        return out;
    }
};

bool FlagOnly(int32_t code)
{
    return code == kFromFavorites || code == kMdlsOnly || code == kHomeFirst || code == kPrevDests ||
           code == kDailyTrips || code == kAddresses || code == kLogbook;
}

bool OneWord(int32_t code)
{
    return code == kStatus || code == kSize || code == kTerrain || code == kDifficulty || code == kMediaType;
}

// The encoded list back into filters; false for a list the parser cannot have made.
bool ReadFilters(const std::vector<int32_t>& list, std::vector<Filter>& out)
{
    for (size_t i = 0; i < list.size();) {
        Filter f;
        f.code = list[i++];
        if (FlagOnly(f.code)) {
        } else if (OneWord(f.code)) {
            if (i >= list.size())
                return false;
            f.values.push_back(list[i++]);
        } else {
            while (i < list.size() && list[i] != 0)
                f.values.push_back(list[i++]);
            if (i >= list.size())
                return false;
            ++i;
        }
        out.push_back(std::move(f));
    }
    return true;
}

// Distance-sort inclusion bytes of a query kind.
void IncludeTypes(UgdsNearest::Inclusion& flags, std::initializer_list<int> types)
{
    std::memset(flags, 0, sizeof flags);
    for (int t : types)
        flags[t] = 1;
}

class Executor {
public:
    Executor(UGDS& engine, const UgdsParsedQuery& query, const std::vector<Filter>& filters)
        : e_(engine), s_(engine.Strips()), q_(query), filters_(filters)
    {
    }

    // False when the query fails; out holds the identifiers in order otherwise.
    bool Run(std::vector<uint32_t>& out)
    {
        switch (q_.kinds) {
        case 0x1: return Waypoints(out) && StorageOne(out);
        case 0x2: return Geocaches(out) && StorageOne(out);
        case 0x4: return MediaPoints(out) && StorageOne(out);
        case 0x8: return SpeedTraps(out);
        case 0x10: return CustomPois(out);
        case 0x20: return Children(out) && StorageOne(out);
        case 0x80: return Slots(out, true);
        case 0x100: return Slots(out, false);
        case 0x200: return AddressBook(out);
        case 0x400: return Categories(out);
        case 0x1000: return Shapes(out, UGDS_Object_e::Polyline);
        case 0x2000: return Shapes(out, UGDS_Object_e::Polygon);
        default:
            // Two kinds at once: nothing is listed.
            return true;
        }
    }

private:
    // Candidates.

    // The set in any order, without duplicates: it becomes the candidate list or narrows it.
    void Narrow(std::vector<uint32_t> set)
    {
        if (all_) {
            Replace(std::move(set));
            return;
        }
        const int n = UgdsLists::IntersectUnsorted(set.data(), static_cast<int>(set.size()), candidates_.data(),
                                                   static_cast<int>(candidates_.size()));
        candidates_.resize(static_cast<size_t>(n));
    }
    void Replace(std::vector<uint32_t> set)
    {
        std::sort(set.begin(), set.end());
        all_ = false;
        candidates_ = std::move(set);
    }
    // An ascending range joined to an ascending set.
    static void Unite(std::vector<uint32_t>& set, const uint32_t* range, size_t count)
    {
        if (count == 0)
            return;
        std::vector<uint32_t> joined(set.size() + count);
        joined.resize(static_cast<size_t>(UgdsLists::MergeSorted(set.data(), static_cast<int>(set.size()), range,
                                                                 static_cast<int>(count), joined.data())));
        set.swap(joined);
    }
    void Empty()
    {
        all_ = false;
        candidates_.clear();
        empty_ = true;
    }

    bool StripIds(int strip, std::vector<uint32_t>& out)
    {
        out.clear();
        const int length = s_.StripGetLength(strip);
        if (length < 0 || s_.EntrySize(strip) != 4)
            return false;
        if (length == 0)
            return true;
        const void* data = s_.StripGetConst(strip);
        if (data == nullptr)
            return false;
        out.resize(static_cast<size_t>(length));
        std::memcpy(out.data(), data, 4 * out.size());
        s_.StripFree(data);
        return true;
    }
    bool StripWords(int strip, std::vector<uint32_t>& out) { return UgdsStripWords::Read(s_, strip, out); }

    // The union of the sections whose bits are set, of a table whose section ends are words;
    // each section ascends.
    bool Sections(int endsStrip, int idStrip, uint32_t bits, std::vector<uint32_t>& out)
    {
        std::vector<uint32_t> ends, ids;
        if (!StripWords(endsStrip, ends) || !StripIds(idStrip, ids))
            return false;
        uint32_t from = 0;
        for (size_t k = 0; k < ends.size() && k < 32; ++k) {
            const uint32_t to = std::min<uint32_t>(ends[k], static_cast<uint32_t>(ids.size()));
            if ((bits >> k & 1) && from < to)
                Unite(out, ids.data() + from, to - from);
            from = std::max(from, to);
        }
        return true;
    }
    // The identifiers of the sections with that key, of a table with (key, end) pairs, joined
    // to out.
    bool KeyedSection(int sectionStrip, int idStrip, uint32_t key, std::vector<uint32_t>& out)
    {
        std::vector<uint32_t> pairs, ids;
        if (!StripWords(sectionStrip, pairs) || !StripIds(idStrip, ids))
            return false;
        uint32_t from = 0;
        for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
            const uint32_t to = std::min<uint32_t>(pairs[k + 1], static_cast<uint32_t>(ids.size()));
            if (pairs[k] == key && from < to)
                Unite(out, ids.data() + from, to - from);
            from = std::max(from, to);
        }
        return true;
    }
    // The identifiers whose names match, sorted and joined to out.
    bool NameRange(int table, const std::u16string& value, std::vector<uint32_t>& out)
    {
        uint32_t* ids = nullptr;
        const int n = s_.TM3_GetRange(table, value.c_str(), nullptr, ids);
        if (n < 0)
            return false;
        std::sort(ids, ids + n);
        Unite(out, ids, static_cast<size_t>(n));
        UgdsHeap::Free(ids);
        return true;
    }

    // Orders.

    bool ByStrip(int strip, bool reversed, std::vector<uint32_t>& out)
    {
        std::vector<uint32_t> order;
        if (!StripIds(strip, order))
            return false;
        if (all_) {
            out = std::move(order);
        } else if (!candidates_.empty()) {
            out.resize(candidates_.size());
            const int n = UgdsLists::OrderBy(order.data(), static_cast<int>(order.size()), candidates_.data(),
                                             static_cast<int>(candidates_.size()), out.data());
            if (n < static_cast<int>(candidates_.size()))
                return false;  // a candidate the order strip lacks
        }
        if (reversed)
            UgdsLists::ReverseList(out.data(), static_cast<int>(out.size()));
        return true;
    }
    bool Nearest(std::initializer_list<int> types, std::vector<uint32_t>& out)
    {
        UgdsNearest::Inclusion flags;
        IncludeTypes(flags, types);
        if (!all_ && candidates_.empty())
            return true;
        const uint32_t* list = all_ ? nullptr : candidates_.data();
        const int count = static_cast<int>(candidates_.size());
        return CP_PrepareCPListByNearest(e_, q_.reference.lon, q_.reference.lat, out, list, count, flags) >= 0;
    }

    struct Sorts {
        int date = 0;
        bool dateReversed = true;
        int name = 0;
        int type = 0;
        int gcId = 0;
        int favPoints = 0;
        int nearestType = -1;
    };
    // The common sort step; a key the kind does not list gives an empty result.
    bool Sort(const Sorts& sorts, std::vector<uint32_t>& out)
    {
        if (empty_)
            return true;
        switch (q_.sortKey) {
        case kSortDate: return sorts.date == 0 || ByStrip(sorts.date, sorts.dateReversed, out);
        case kSortName: return sorts.name == 0 || ByStrip(sorts.name, false, out);
        case kSortType: return sorts.type == 0 || ByStrip(sorts.type, false, out);
        case kSortGcId: return sorts.gcId == 0 || ByStrip(sorts.gcId, false, out);
        case kSortFavPoints: return sorts.favPoints == 0 || ByStrip(sorts.favPoints, true, out);
        case kSortNearest: return sorts.nearestType < 0 || Nearest({sorts.nearestType}, out);
        default: return true;
        }
    }

    // Objects whose files lie on storage 1 leave the result while it is not mounted.
    bool StorageOne(std::vector<uint32_t>& out)
    {
        if (e_.MountedStorages() & 2)
            return true;
        std::vector<uint32_t> hidden;
        if (!StripIds(94, hidden))
            return false;
        if (hidden.empty() || out.empty())
            return true;
        const int n = UgdsLists::KeepUnlisted(out.data(), static_cast<int>(out.size()), hidden.data(),
                                              static_cast<int>(hidden.size()));
        out.resize(static_cast<size_t>(n));
        return true;
    }

    // Kinds.

    bool Waypoints(std::vector<uint32_t>& out)
    {
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            if (f.code == kFromFavorites) {
                if (!StripIds(9, set))
                    return false;
                Narrow(std::move(set));
            } else if (f.code == kName) {
                if (!NameRange(3, f.Text(), set))
                    return false;
                Narrow(std::move(set));
            }
        }
        return Sort({13, true, 15, 11, 0, 0, 0}, out);
    }

    bool Geocaches(std::vector<uint32_t>& out)
    {
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            const uint32_t bits = f.values.empty() ? 0 : static_cast<uint32_t>(f.values[0]);
            bool ok = true;
            switch (f.code) {
            case kFromFavorites: ok = StripIds(21, set); break;
            case kType:
                for (int32_t number : f.values)
                    ok = ok && KeyedSection(24, 25, static_cast<uint32_t>(number), set);
                break;
            case kStatus: {
                if ((bits & 0xF) == 0xF)
                    continue;
                // Bits 0x1 not found, 0x2 not attempted, 0x4 found, 0x8 needs maintenance:
                // sections 0 to 3 in that order.
                ok = Sections(3, 26, bits & 0xF, set);
                std::vector<uint32_t> more;
                if (ok && (bits & 0x10) && (ok = StripIds(22, more)))
                    Unite(set, more.data(), more.size());
                if (ok && (bits & 0x20) && (ok = StripIds(23, more)))
                    Unite(set, more.data(), more.size());
                break;
            }
            case kSize:
                if (bits == 0x7F)
                    continue;
                ok = Sections(4, 27, bits, set);
                break;
            case kDifficulty:
                if (bits == 0x1FF)
                    continue;
                ok = Sections(5, 28, bits, set);
                break;
            case kTerrain:
                if (bits == 0x1FF)
                    continue;
                ok = Sections(6, 29, bits, set);
                break;
            case kName: ok = NameRange(20, f.Text(), set) && NameRange(21, f.Text(), set); break;
            case kNameOrId: {
                if (e_.AddU32(UgdsPointWords::kGeocacheCount) == 0) {
                    Empty();
                    continue;
                }
                UgdsID_t found = 0;
                if (!FindBySuffix(f.Text(), found))
                    return false;
                if (found == 0)
                    Empty();
                else
                    Replace({found});
                continue;
            }
            default: continue;
            }
            if (!ok)
                return false;
            Narrow(std::move(set));
        }
        return Sort({31, true, 35, 25, 37, 33, 1}, out);
    }

    // The geocache whose code agrees with the value from the third character on: codes of
    // different origins share their number behind a two-letter prefix.
    bool FindBySuffix(const std::u16string& value, UgdsID_t& found)
    {
        const char16_t* suffix = value.size() >= 2 ? value.c_str() + 2 : u"";
        std::vector<uint32_t> positions, ids;
        if (!StripIds(36, positions) || !StripIds(37, ids) || positions.size() != ids.size())
            return false;
        const uint16_t* table = LanguageSortTable::Default();
        char16_t code[kUgdsCpNameUnits];
        for (size_t i = 0; i < positions.size(); ++i) {
            if (!s_.NameAt(positions[i], code, kUgdsCpNameUnits))
                return false;
            if (code[0] != 0 && code[1] != 0 && LanguageSortTable::Compare(table, code + 2, suffix) == 0) {
                found = ids[i];
                return true;
            }
        }
        return true;
    }

    bool MediaPoints(std::vector<uint32_t>& out)
    {
        for (const Filter& f : filters_) {
            if (f.code != kMediaType)
                continue;
            const uint32_t bits = f.values.empty() ? 0 : static_cast<uint32_t>(f.values[0]);
            if (bits == 0) {
                Empty();
                continue;
            }
            if ((bits & 0x7) == 0x7)
                continue;
            std::vector<uint32_t> set;
            if (!Sections(7, 16, bits, set))
                return false;
            Narrow(std::move(set));
        }
        if (q_.sortKey != kSortNearest || empty_)
            return Sort({18, false, 20, 0, 0, 0, -1}, out);
        if (!Nearest({2}, out))
            return false;
        // Then the points without a position, in name order.
        std::vector<uint32_t> byName, placed(out);
        if (!StripIds(20, byName))
            return false;
        std::sort(placed.begin(), placed.end());
        for (uint32_t id : byName) {
            if ((all_ || std::binary_search(candidates_.begin(), candidates_.end(), id)) &&
                !std::binary_search(placed.begin(), placed.end(), id))
                out.push_back(id);
        }
        return true;
    }

    bool SpeedTraps(std::vector<uint32_t>& out)
    {
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            if (f.code != kName)
                continue;
            if (!NameRange(24, f.Text(), set))
                return false;
            Narrow(std::move(set));
        }
        return Sort({41, true, 43, 39, 0, 0, 3}, out);
    }

    bool CustomPois(std::vector<uint32_t>& out)
    {
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            if (f.code == kName) {
                if (!NameRange(27, f.Text(), set))
                    return false;
            } else if (f.code == kParentCategoryId) {
                if (f.values.size() != 1)
                    return false;
                if (!KeyedSection(50, 51, static_cast<uint32_t>(f.values[0]), set))
                    return false;
                std::erase_if(set, [](uint32_t id) {
                    const UGDS_Object_e kind = UgdsIds::KindOf(id);
                    return kind != UGDS_Object_e::CustomPoi && kind != UGDS_Object_e::Polyline &&
                           kind != UGDS_Object_e::Polygon;
                });
            } else {
                continue;
            }
            Narrow(std::move(set));
        }
        if (q_.sortKey == kSortNearest && !empty_)
            return Nearest({4, 12, 13}, out);
        return Sort({47, true, 49, 45, 0, 0, -1}, out);
    }

    bool Children(std::vector<uint32_t>& out)
    {
        const uint16_t* table = LanguageSortTable::Default();
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            if (f.code == kName) {
                if (!NameRange(6, f.Text(), set))
                    return false;
                Narrow(std::move(set));
            } else if (f.code == kChildOf) {
                if (e_.AddU32(UgdsPointWords::kChildCount) == 0)
                    continue;
                const std::u16string value = f.Text();
                const char16_t* suffix = value.size() >= 2 ? value.c_str() + 2 : u"";
                std::vector<uint32_t> byName;
                if (!StripIds(102, byName))
                    return false;
                for (uint32_t id : byName) {
                    UgdsCellPoint point;
                    if (CP_GetShortInfo(e_, id, point) != 1)
                        break;
                    if (point.name[0] != 0 && point.name[1] != 0 && point.name[2] != 0 &&
                        LanguageSortTable::Compare(table, point.name + 2, suffix) == 0)
                        set.push_back(id);
                }
                Replace(std::move(set));
            }
        }
        return Sort({100, true, 102, 98, 0, 0, 5}, out);
    }

    // The four lists of the address book; the marker the parser put first chooses one.
    struct AbList {
        int32_t marker;
        uint32_t subType;  // as the entries' flags give it
        int date, name, type, nameTable;
    };
    static constexpr AbList kAbLists[] = {
        {kAddresses, 0, 63, 65, 85, 36},
        {kPrevDests, 1, 67, 69, 87, 39},
        {kDailyTrips, 2, 71, 73, 89, 42},
        {kLogbook, 3, 75, 77, 91, 45},
    };
    static constexpr UgdsID_t kHome = 0x19;

    // The list an entry belongs to by its flags (bit 0 previous destination, 1 itinerary,
    // 2 logbook, none the address book); -1 when it has no entry.
    int ListOf(UgdsID_t entryId)
    {
        CSmart_IDT_Entry entry(e_, entryId, true);
        if (!entry.Ok() || entry.Word(2) == 0)
            return -1;
        const uint32_t flags = entry.Word(3) & 0xFFFF;
        return (flags & 1) ? 1 : (flags & 2) ? 2 : (flags & 4) ? 3 : 0;
    }

    static std::u16string PhoneKey(const std::u16string& value)
    {
        std::u16string digits;
        for (size_t i = 2; i < value.size() && digits.size() < 32; ++i)
            if (value[i] >= u'0' && value[i] <= u'9')
                digits.push_back(value[i]);
        return digits.size() >= 8 ? digits.substr(digits.size() - 7) : digits;
    }

    // The index of the name record holding the name (language order), or -1.
    int FindNameRecord(const std::u16string& name)
    {
        constexpr uint32_t kRecordBytes = 256, kRecordCountWord = UgdsFormat::kAddLimits + 4 * 15;
        const uint16_t* table = LanguageSortTable::Default();
        const uint32_t count = std::min<uint32_t>(e_.AddU32(kRecordCountWord), 16);
        const uint32_t blockSize = e_.Blocks().BlockSize();
        for (uint32_t r = 0; r < count; ++r) {
            uint8_t* record = s_.TableRequest(68, r * kRecordBytes);
            if (record == nullptr)
                return -1;
            char16_t stored[kRecordBytes / 2];
            std::memcpy(stored, record, sizeof stored);
            e_.Blocks().BlockRelease(record - (r * kRecordBytes) % blockSize);
            stored[kRecordBytes / 2 - 1] = 0;
            if (stored[0] != 0 && LanguageSortTable::Compare(table, stored, name.c_str()) == 0)
                return static_cast<int>(r);
        }
        return -1;
    }

    // The logbook's driver and time filters, the rest of the list from there: the result is
    // built at once, newest first.
    bool Logbook(size_t from, const AbList& list, std::vector<uint32_t>& out)
    {
        std::vector<uint32_t> byTime, times;
        if (!StripIds(list.date, byTime) || byTime.empty() || !StripIds(list.date - 1, times) ||
            times.size() != byTime.size())
            return false;
        bool driver = false, hasBegin = false, hasEnd = false;
        std::u16string name;
        uint32_t begin = 0, end = 0xFFFFFFFFu;
        for (size_t i = from; i < filters_.size(); ++i) {
            const Filter& f = filters_[i];
            if (f.code == kDriverName) {
                driver = true;
                name = f.Text();
            } else if (f.code == kTimeBegin && !f.values.empty()) {
                hasBegin = true;
                begin = static_cast<uint32_t>(f.values[0]);
            } else if (f.code == kTimeEnd && !f.values.empty()) {
                hasEnd = true;
                end = static_cast<uint32_t>(f.values[0]);
            }
        }
        std::vector<uint32_t> entries;
        if (driver) {
            const int record = FindNameRecord(name);
            std::vector<uint32_t> points;
            if (record < 0 || !Sections(8, 92, 1u << record, points))
                return false;
            for (uint32_t point : points) {
                uint32_t owner = 0;
                {
                    CSmart_IDT_Entry entry(e_, point, true);
                    if (!entry.Ok())
                        continue;
                    owner = entry.Word(4);
                }
                if (owner != 0 && ListOf(owner) == static_cast<int>(list.subType) &&
                    (all_ || std::binary_search(candidates_.begin(), candidates_.end(), owner)) &&
                    std::find(entries.begin(), entries.end(), owner) == entries.end())
                    entries.push_back(owner);
            }
        } else {
            // Without a driver every entry of the list (or of the earlier filters) is a candidate.
            entries = byTime;
            std::sort(entries.begin(), entries.end());
            if (!all_) {
                const int n = UgdsLists::IntersectSorted(entries.data(), static_cast<int>(entries.size()),
                                                         candidates_.data(), static_cast<int>(candidates_.size()));
                entries.resize(static_cast<size_t>(n));
            }
        }
        if (hasBegin && hasEnd && end < begin)
            return false;
        if (!hasBegin && !hasEnd) {
            std::reverse(entries.begin(), entries.end());
            out = std::move(entries);
            return true;
        }
        std::sort(entries.begin(), entries.end());
        for (size_t i = 0; i < byTime.size(); ++i)
            if (begin <= times[i] && times[i] <= end && std::binary_search(entries.begin(), entries.end(), byTime[i]))
                out.push_back(byTime[i]);
        if (out.empty())
            return false;
        std::reverse(out.begin(), out.end());
        return true;
    }

    bool AddressBook(std::vector<uint32_t>& out)
    {
        const AbList* list = nullptr;
        for (const AbList& l : kAbLists)
            if (!filters_.empty() && filters_[0].code == l.marker)
                list = &l;
        if (list == nullptr)
            return true;
        bool homeFirst = false, narrowed = false;
        for (const Filter& f : filters_) {
            std::vector<uint32_t> set;
            switch (f.code) {
            case kName: {
                const std::u16string value = f.Text();
                uint32_t* ids = nullptr;
                // "[@x,y]": the names from x up to y.
                int n = 0;
                if (value.size() == 5 && value[0] == u'[' && value[1] == u'@' && value[4] == u']') {
                    const std::u16string from(1, value[2]), to(1, value[3]);
                    n = s_.TM3_GetRange(list->nameTable, from.c_str(), to.c_str(), ids);
                } else {
                    n = s_.TM3_GetRange(list->nameTable, value.c_str(), nullptr, ids);
                }
                if (n < 0)
                    return false;
                set.assign(ids, ids + n);
                UgdsHeap::Free(ids);
                break;
            }
            case kPhone: {
                const std::u16string value = f.Text();
                const char16_t first = value.empty() ? u' ' : value[0];
                const int table = (first == u'H' || first == u'h') ? 47 : (first == u'W' || first == u'w') ? 48 : 49;
                if (!NameRange(table, PhoneKey(value), set))
                    return false;
                break;
            }
            case kCategory: {
                if (narrowed)
                    continue;  // only as the first narrowing filter
                const int at = s_.TM3_Find(56, f.Text().c_str());
                std::vector<uint32_t> categories;
                if (at < 0 || !StripIds(57, categories) || static_cast<size_t>(at) >= categories.size()) {
                    Empty();
                    continue;
                }
                if (!KeyedSection(54, 55, categories[static_cast<size_t>(at)], set))
                    return false;
                break;
            }
            case kMdlsOnly:
                if (!StripIds(61, set))
                    return false;
                break;
            case kHomeFirst: homeFirst = true; continue;
            case kDriverName:
            case kTimeBegin:
            case kTimeEnd:
                return Logbook(static_cast<size_t>(&f - filters_.data()), *list, out);
            default: continue;
            }
            narrowed = true;
            Narrow(std::move(set));
        }
        // A category or phone section lists entries of every list: keep this list's.
        if (!all_ && !empty_) {
            std::vector<uint32_t> members;
            if (!StripIds(list->date, members))
                return false;
            Narrow(std::move(members));
        }
        if (q_.sortKey == kSortNearest && !empty_) {
            if (e_.AddU32(UgdsPointWords::kAddressPointCount) == 0)
                return false;
            std::vector<uint32_t> points;
            UgdsNearest::Inclusion flags;
            IncludeTypes(flags, {6});
            if (CP_PrepareCPListByNearest(e_, q_.reference.lon, q_.reference.lat, points, nullptr, 0, flags) < 0)
                return false;
            // Each entry once, at the place of its nearest address.
            std::vector<uint32_t> seen;
            for (uint32_t point : points) {
                uint32_t owner = 0;
                {
                    CSmart_IDT_Entry entry(e_, point, true);
                    if (!entry.Ok())
                        continue;
                    owner = entry.Word(4);
                }
                if (owner == 0 || std::find(seen.begin(), seen.end(), owner) != seen.end())
                    continue;
                seen.push_back(owner);
                if (ListOf(owner) == static_cast<int>(list->subType) &&
                    (all_ || std::binary_search(candidates_.begin(), candidates_.end(), owner)))
                    out.push_back(owner);
            }
        } else if (!Sort({list->date, true, list->name, list->type, 0, 0, -1}, out)) {
            return false;
        }
        if (homeFirst) {
            const auto home = std::find(out.begin(), out.end(), kHome);
            if (home != out.end())
                std::rotate(out.begin(), home, home + 1);
        }
        return true;
    }

    // Categories, entry by entry. Every number up to the identifier counter is looked at: a
    // deleted category lowers the count, and the categories numbered above it would be lost.
    bool Categories(std::vector<uint32_t>& out)
    {
        std::u16string name;
        bool named = false, parented = false;
        uint32_t parent = 0;
        for (const Filter& f : filters_) {
            if (f.code == kName) {
                name = f.Text();
                named = true;
            } else if (f.code == kParentCategoryId) {
                if (f.values.size() != 1)
                    return false;
                parent = static_cast<uint32_t>(f.values[0]);
                parented = true;
            }
        }
        if (q_.sortKey != kSortName)
            return true;
        const uint16_t* table = LanguageSortTable::Default();
        uint32_t counter = 0, chain = 0, entrySize = 0;
        if (!UGDS::KindTableOf(UGDS_Object_e::Category, counter, chain, entrySize))
            return false;
        const uint32_t last = e_.AddU32(counter);
        std::vector<uint32_t> kept;
        for (uint32_t n = 1; n <= last; ++n) {
            const UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Category, n);
            uint32_t reference = 0, flags = 0, owner = 0, file = 0;
            {
                CSmart_IDT_Entry entry(e_, id, true);
                if (!entry.Ok()) {
                    UGDS_Trace("MCS Internal error #1");
                    return false;
                }
                reference = entry.Word(0);
                file = entry.Word(2) >> 20;
                owner = entry.Word(3);
                flags = entry.Word(4) & 0xFFFF;
            }
            if (reference == 0 || !(e_.MountedStorages() >> (flags >> 3 & 3) & 1) || (parented && owner != parent))
                continue;
            // A category read from a data file is listed while that file is selected; one made
            // on the device has no file and always is.
            if (file != 0 && !UGDS_FileSelected(e_, file))
                continue;
            if (named) {
                char16_t stored[kUgdsCpNameUnits];
                if (!s_.NameAt(reference, stored, kUgdsCpNameUnits) ||
                    LanguageSortTable::CompareText(table, stored, name.c_str()) != 0)
                    continue;
            }
            kept.push_back(id);
        }
        if (kept.empty())
            return true;
        Replace(std::move(kept));
        return ByStrip(53, false, out);
    }

    // KML polylines and polygons: no filters, every shape with geometry, nearest by the
    // centre of its box or in identifier order.
    bool Shapes(std::vector<uint32_t>& out, UGDS_Object_e kind)
    {
        if (!filters_.empty())
            return true;
        uint32_t counter = 0, chain = 0, entrySize = 0;
        if (!UGDS::KindTableOf(kind, counter, chain, entrySize))
            return false;
        const uint32_t last = e_.AddU32(counter);
        std::vector<std::pair<uint32_t, uint32_t>> kept;
        for (uint32_t n = 1; n <= last; ++n) {
            const UgdsID_t id = UgdsIds::Make(kind, n);
            CSmart_IDT_Entry entry(e_, id, true);
            if (!entry.Ok()) {
                UGDS_Trace("MCS: We can't be here anyway!");
                return false;
            }
            // Only the shapes of the selected files are listed.
            if (entry.Word(4) == 0 || !UGDS_FileSelected(e_, entry.Word(5)))
                continue;
            const uint32_t key = q_.sortKey != kSortNearest
                                     ? 0
                                     : UGDS_StoreDistance(q_.reference.lon, q_.reference.lat,
                                                          entry.Word(0) / 2 + entry.Word(2) / 2,
                                                          entry.Word(1) / 2 + entry.Word(3) / 2);
            kept.emplace_back(key, id);
        }
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& k : kept)
            out.push_back(k.second);
        return true;
    }

    // Tracks and routes, header by header.
    bool Slots(std::vector<uint32_t>& out, bool tracks)
    {
        bool favourites = false;
        std::u16string name;
        bool named = false;
        for (const Filter& f : filters_) {
            if (f.code == kFromFavorites)
                favourites = true;
            if (f.code == kName)
                name = f.Text(), named = true;
        }
        const uint16_t* table = LanguageSortTable::Default();
        if (tracks) {
            TrackHeader active;
            if (TRKI_ReadHeader(e_, UgdsIds::kActiveTrack, active, false) == 1 && active.count > 0)
                out.push_back(UgdsIds::kActiveTrack);
        }
        struct Keyed {
            uint32_t key = 0;
            std::u16string name;
            uint32_t id = 0;
        };
        std::vector<Keyed> kept;
        const uint32_t high = tracks ? UgdsTracks::HighWater(e_) : UgdsRoutes::HighWater(e_);
        for (uint32_t slot = 2; slot < high; ++slot) {
            if (!(tracks ? UgdsTracks::SlotUsed(e_, slot) : UgdsRoutes::SlotUsed(e_, slot)))
                continue;
            // The two headers share the fields read here.
            const char16_t* headerName = nullptr;
            uint32_t minX = 0, minY = 0, maxX = 0, maxY = 0, created = 0, colour = 0;
            uint8_t flags = 0;
            TrackHeader th;
            RouteHeader rh;
            const uint32_t id = tracks ? (slot << 4 | UgdsTrackFormat::kTrackKind) : UgdsRoutes::IdOf(slot);
            if (tracks ? TRKI_ReadHeader(e_, id, th, true) != 1 : RTEI_ReadHeader(e_, id, rh) != 1) {
                e_.SetError(UGDS_ERR_INCONSISTENT, 0);
                return false;
            }
            if (tracks) {
                th.name[119] = 0;
                headerName = th.name;
                minX = th.minPt[0], minY = th.minPt[1], maxX = th.maxPt[0], maxY = th.maxPt[1];
                created = th.creationTime, colour = th.color, flags = th.flags;
            } else {
                rh.name[119] = 0;
                headerName = rh.name;
                minX = rh.minPt[0], minY = rh.minPt[1], maxX = rh.maxPt[0], maxY = rh.maxPt[1];
                created = rh.creationTime, flags = rh.flags;
            }
            if (favourites && !(flags & TrackHeaderFlags::kFavourite))
                continue;
            if (named && LanguageSortTable::CompareText(table, headerName, name.c_str()) != 0)
                continue;
            if (!(e_.MountedStorages() >> ((flags & TrackHeaderFlags::kStorageMask) >> 3) & 1))
                continue;
            Keyed k;
            k.id = id;
            switch (q_.sortKey) {
            case kSortNearest:
                k.key = UGDS_StoreDistance(q_.reference.lon, q_.reference.lat, minX / 2 + maxX / 2,
                                           minY / 2 + maxY / 2);
                break;
            case kSortDate: k.key = ~created; break;
            case kSortName: k.name = headerName; break;
            case kSortType: k.key = tracks ? colour : 0; break;
            default: break;  // no key: slot order
            }
            kept.push_back(std::move(k));
        }
        if (q_.sortKey == kSortName)
            std::stable_sort(kept.begin(), kept.end(), [&](const Keyed& a, const Keyed& b) {
                return UGDS::CompareNames(table, a.name.c_str(), b.name.c_str()) < 0;
            });
        else
            std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        for (const Keyed& k : kept)
            out.push_back(k.id);
        return true;
    }

    UGDS& e_;
    UgdsStrips& s_;
    const UgdsParsedQuery& q_;
    const std::vector<Filter>& filters_;
    bool all_ = true;
    bool empty_ = false;
    std::vector<uint32_t> candidates_;
};

UgdsQueryState& State(UGDS& engine)
{
    auto& state = engine.QueryState();
    if (!state)
        state = std::make_shared<UgdsQueryState>();
    return *state;
}

}  // namespace

UgdsQueryResult* UGDS_Query(UGDS& engine, const char16_t* text)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    // Also refused from inside the distance sort's callback, whose query is still running.
    if (engine.Flags() & (UGDS::kFlagQueryHeld | UGDS::kFlagNearestCallback)) {
        engine.SetError(UGDS_ERR_BUSY, 0);
        return nullptr;
    }
    try {
        UgdsQueryState& state = State(engine);
        UgdsParsedQuery parsed;
        if (state.parser.ParseQuery(text, parsed) != 1) {
            engine.SetError(UGDS_ERR_QUERY_SYNTAX, state.parser.ErrorPosition());
            return nullptr;
        }
        std::vector<Filter> filters;
        if (!ReadFilters(parsed.filters, filters)) {
            engine.SetError(UGDS_ERR_QUERY_SYNTAX, 0);
            return nullptr;
        }
        std::vector<uint32_t> ids;
        if (!Executor(engine, parsed, filters).Run(ids))
            return nullptr;
        if (!state.ids.Grow(4 * std::max<size_t>(ids.size(), 1), 0)) {
            engine.SetError(UGDS_ERR_MEMORY, static_cast<int>(4 * ids.size()));
            return nullptr;
        }
        if (!ids.empty())
            std::memcpy(state.ids.data, ids.data(), 4 * ids.size());
        state.result.count = static_cast<int32_t>(ids.size());
        state.result.ids = reinterpret_cast<UgdsID_t*>(state.ids.data);
        engine.SetError(UGDS_OK, 0);
        engine.SetFlag(UGDS::kFlagQueryHeld, true);
        // The result's hold, until it is freed.
        cvnOS_EnterCS(&engine.Lock());
        return &state.result;
    } catch (const std::bad_alloc&) {
        engine.SetError(UGDS_ERR_MEMORY, 0);
        return nullptr;
    }
}

void UGDS_FreeQueryResult(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    // Inside the distance sort's callback no result is held yet.
    if (engine.Initialised() && (engine.Flags() & UGDS::kFlagQueryHeld) &&
        !(engine.Flags() & UGDS::kFlagNearestCallback)) {
        engine.SetFlag(UGDS::kFlagQueryHeld, false);
        cvnOS_LeaveCS(&engine.Lock());
    }
}

const char* UGDS_GetGeocachesSummaryXml(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    constexpr size_t kRoom = 348;
    char* out = reinterpret_cast<char*>(engine.GetOutputBuffer(kRoom));
    if (out == nullptr)
        return nullptr;
    uint32_t e[4] = {};
    const int sections = engine.Strips().StripGetLength(3);
    const void* ends = sections >= 4 ? engine.Strips().StripGetConst(3) : nullptr;
    if (ends != nullptr) {
        std::memcpy(e, ends, sizeof e);
        engine.Strips().StripFree(ends);
    }
    const int n = std::snprintf(out, kRoom,
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnGCsSummary>\r\n   <total>%i</total>\r\n"
                                "   <found>%i</found>\r\n   <not_found>%i</not_found>\r\n"
                                "   <not_attempted>%i</not_attempted>\r\n   <need_repair>%i</need_repair>\r\n"
                                "</cvnGCsSummary>",
                                static_cast<int>(engine.AddU32(UgdsPointWords::kGeocacheCount)),
                                static_cast<int>(e[2] - e[1]), static_cast<int>(e[0]), static_cast<int>(e[1] - e[0]),
                                static_cast<int>(e[3] - e[2]));
    engine.GetOutputBuffer(static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kRoom) - 1)) + 1);
    return out;
}
