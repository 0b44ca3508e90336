#include "UgdsStrips.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsHeap.h"
#include "UgdsSortedList.h"
#include "UgdsTrace.h"
#include "cvnCTextBuffer.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace UgdsFormat;

namespace {

struct StripInfo {
    uint32_t start;   // start-block word
    uint32_t length;  // length word
    uint32_t entry;   // entry bytes
    uint32_t stamp;   // sorting-table stamp word, 0 for none
};

// Strips 9 .. 102.
constexpr StripInfo kStripInfo[] = {
    {676, 672, 4, 0}, {432, 428, 8, 0}, {436, 216, 4, 0}, {332, 216, 4, 0},
    {336, 216, 4, 0}, {804, 216, 4, 816}, {808, 216, 4, 816}, {716, 224, 4, 0},
    {348, 224, 4, 0}, {352, 224, 4, 0}, {852, 224, 4, 864}, {856, 224, 4, 864},
    {684, 680, 4, 0}, {692, 688, 4, 0}, {700, 696, 4, 0}, {444, 440, 8, 0},
    {448, 220, 4, 0}, {588, 220, 4, 0}, {564, 220, 4, 0}, {628, 220, 4, 0},
    {668, 220, 4, 0}, {340, 220, 4, 0}, {344, 220, 4, 0}, {420, 220, 4, 0},
    {424, 220, 4, 0}, {820, 220, 4, 832}, {824, 220, 4, 832}, {836, 220, 4, 848},
    {840, 220, 4, 848}, {456, 452, 8, 0}, {460, 228, 4, 0}, {356, 228, 4, 0},
    {360, 228, 4, 0}, {868, 228, 4, 880}, {872, 228, 4, 880}, {468, 464, 8, 0},
    {472, 232, 4, 0}, {364, 232, 4, 0}, {368, 232, 4, 0}, {884, 256, 4, 896},
    {888, 256, 4, 896}, {1136, 1140, 8, 0}, {1144, 1148, 4, 0}, {916, 240, 4, 928},
    {920, 240, 4, 928}, {1152, 1156, 8, 0}, {1160, 1164, 4, 0}, {932, 244, 4, 944},
    {936, 244, 4, 944}, {1168, 260, 4, 0}, {1172, 260, 4, 0}, {792, 788, 4, 0},
    {800, 796, 4, 0}, {388, 264, 4, 0}, {392, 264, 4, 0}, {980, 264, 4, 992},
    {984, 264, 4, 992}, {396, 268, 4, 0}, {400, 268, 4, 0}, {996, 268, 4, 1008},
    {1000, 268, 4, 1008}, {404, 272, 4, 0}, {408, 272, 4, 0}, {1012, 272, 4, 1024},
    {1016, 272, 4, 1024}, {412, 276, 4, 0}, {416, 276, 4, 0}, {1028, 276, 4, 1040},
    {1032, 276, 4, 1040}, {1044, 1060, 4, 1056}, {1048, 1060, 4, 1056}, {1064, 1080, 4, 1076},
    {1068, 1080, 4, 1076}, {1084, 1100, 4, 1096}, {1088, 1100, 4, 1096}, {492, 488, 8, 0},
    {496, 264, 4, 0}, {504, 500, 8, 0}, {508, 268, 4, 0}, {516, 512, 8, 0},
    {520, 272, 4, 0}, {528, 524, 8, 0}, {532, 276, 4, 0}, {784, 280, 4, 0},
    {1104, 1120, 4, 0}, {1108, 1124, 4, 0}, {1112, 1128, 4, 0}, {1116, 1132, 4, 0},
    {480, 476, 8, 0}, {484, 236, 4, 0}, {372, 236, 4, 0}, {376, 236, 4, 0},
    {900, 236, 4, 912}, {904, 236, 4, 912},
};
static_assert(sizeof(kStripInfo) / sizeof(kStripInfo[0]) == 94);

// Strips 3 .. 8: word arrays inside the additional header.
struct FixedStrip {
    uint32_t offset;
    uint32_t words;
};
constexpr FixedStrip kFixed[] = {{568, 5}, {536, 7}, {592, 9}, {632, 9}, {704, 3}, {720, 16}};

const StripInfo& InfoOf(int strip)
{
    return kStripInfo[strip - 9];
}

uint32_t Get32(const uint8_t* data, size_t index)
{
    uint32_t value;
    std::memcpy(&value, data + 4 * index, 4);
    return value;
}

void Set32(uint8_t* data, size_t index, uint32_t value)
{
    std::memcpy(data + 4 * index, &value, 4);
}

// Name pools and range keys.
constexpr uint32_t kSlotChain = 1184;
constexpr uint32_t kSlotBitmap = 1188;
constexpr uint32_t kSlotBitmapBytes = 256;
constexpr uint32_t kSlotCount = 1180;
constexpr uint32_t kSlotLimit = 40;
constexpr uint32_t kSlotBytes = UgdsXmlSlotAccess::kSlotBytes;
constexpr uint32_t kCellEntry = 16;

std::string Utf8(const char16_t* text)
{
    cvnCTextBuffer buffer;
    return buffer.ToUtf8(text ? text : u"");
}

}  // namespace

// The strips and the kind of order of one table.
struct UgdsStrips::Table {
    enum Family { Values, Sectioned, Keys, Names } family;
    int number;
    int first;   // section, key or name strip; the single strip of sorted values
    int second;  // identifier strip (0 for sorted values)
    bool indexed = false;
    uint32_t pool = 0;  // name pairs: the next-name word
};

struct UgdsStrips::Prepared {
    uint8_t* first = nullptr;
    uint32_t* ids = nullptr;
    uint32_t firstLength = 0;
    uint32_t idLength = 0;
};

namespace {

struct TableRow {
    int family;
    int number;
    int first;
    int second;
    uint32_t pool;
};

enum { kValues, kSectioned, kKeys, kNames };

constexpr TableRow kTables[] = {
    {kValues, 0, 9, 0, 0},     {kValues, 10, 21, 0, 0},   {kValues, 11, 22, 0, 0},   {kValues, 12, 23, 0, 0},
    {kValues, 33, 60, 0, 0},   {kValues, 34, 61, 0, 0},   {kValues, 51, 93, 0, 0},   {kValues, 52, 94, 0, 0},
    {kValues, 53, 95, 0, 0},   {kValues, 54, 96, 0, 0},
    {kSectioned, 1, 10, 11, 0}, {kSectioned, 4, 97, 98, 0}, {kSectioned, 7, 7, 16, 0}, {kSectioned, 13, 24, 25, 0},
    {kSectioned, 14, 3, 26, 0}, {kSectioned, 15, 4, 27, 0}, {kSectioned, 16, 5, 28, 0}, {kSectioned, 17, 6, 29, 0},
    {kSectioned, 22, 38, 39, 0}, {kSectioned, 25, 44, 45, 0}, {kSectioned, 28, 50, 51, 0},
    {kSectioned, 30, 54, 55, 0}, {kSectioned, 37, 84, 85, 0}, {kSectioned, 40, 86, 87, 0},
    {kSectioned, 43, 88, 89, 0}, {kSectioned, 46, 90, 91, 0}, {kSectioned, 50, 8, 92, 0},
    {kKeys, 2, 12, 13, 0},   {kKeys, 5, 99, 100, 0},  {kKeys, 8, 17, 18, 0},   {kKeys, 18, 30, 31, 0},
    {kKeys, 19, 32, 33, 0},  {kKeys, 23, 40, 41, 0},  {kKeys, 26, 46, 47, 0},  {kKeys, 32, 58, 59, 0},
    {kKeys, 35, 62, 63, 0},  {kKeys, 38, 66, 67, 0},  {kKeys, 41, 70, 71, 0},  {kKeys, 44, 74, 75, 0},
    {kNames, 3, 14, 15, 812},   {kNames, 6, 101, 102, 908}, {kNames, 9, 19, 20, 860},   {kNames, 20, 34, 35, 828},
    {kNames, 21, 36, 37, 844},  {kNames, 24, 42, 43, 876},  {kNames, 27, 48, 49, 892},  {kNames, 29, 52, 53, 924},
    {kNames, 31, 56, 57, 940},  {kNames, 36, 64, 65, 988},  {kNames, 39, 68, 69, 1004}, {kNames, 42, 72, 73, 1020},
    {kNames, 45, 76, 77, 1036}, {kNames, 47, 78, 79, 1052}, {kNames, 48, 80, 81, 1072}, {kNames, 49, 82, 83, 1092},
};

constexpr int kFindableNameStrips[] = {14, 19, 36, 48, 52, 56, 78, 80, 82};

// Table requests 55 .. 70: the chain word and its record size.
struct Request {
    int number;
    uint32_t chain;
};
constexpr Request kRequests[] = {
    {55, 284}, {56, 288}, {57, 292}, {58, 296}, {59, 300}, {60, 304}, {61, 308}, {62, 324},
    {63, 328}, {64, 312}, {70, 316}, {69, 320}, {65, kSlotChain}, {66, 1704}, {67, 1840}, {68, 1176},
};

}  // namespace

UgdsStrips::UgdsStrips(UGDS& engine) : engine_(engine) {}

UgdsStrips::~UgdsStrips()
{
    FreeAll();
}

int UgdsStrips::EntrySize(int strip) const
{
    if (strip == kCellStrip)
        return static_cast<int>(kCellEntry);
    if (Fixed(strip))
        return 4;
    if (strip >= 9 && strip <= kStrips)
        return static_cast<int>(InfoOf(strip).entry);
    return 0;
}

uint32_t UgdsStrips::LengthOf(int strip) const
{
    if (strip == kCellStrip)
        return engine_.AddU32(kAddCellCount);
    if (Fixed(strip))
        return kFixed[strip - 3].words;
    return engine_.AddU32(InfoOf(strip).length);
}

void UgdsStrips::SetLength(int strip, uint32_t length)
{
    if (strip >= 9 && strip <= kStrips)
        engine_.SetAddU32(InfoOf(strip).length, length);
}

uint32_t UgdsStrips::MaxEntries(int strip) const
{
    // A length read from the file can name no more entries than the file can hold.
    const uint64_t bytes = static_cast<uint64_t>(engine_.Blocks().TotalBlocks()) * engine_.Blocks().BlockSize();
    return static_cast<uint32_t>(std::min<uint64_t>(bytes / static_cast<uint32_t>(EntrySize(strip)), 0x7FFFFFF));
}

uint8_t* UgdsStrips::DataOf(int strip)
{
    if (strip == kCellStrip)
        return engine_.CellTableData();
    if (Fixed(strip))
        return engine_.AddHeaderData() + kFixed[strip - 3].offset;
    return strips_[strip].data;
}

void UgdsStrips::Replace(int strip, uint8_t* now, size_t capacity)
{
    Strip& s = strips_[strip];
    uint8_t* old = s.data;
    s.data = now;
    s.capacity = capacity;
    if (old != now) {
        // The queue may still hold the old buffer for a write from an earlier session.
        engine_.Blocks().ReplaceQueuedBuffer(static_cast<uint32_t>(strip) + 2, old, now);
        UgdsHeap::Free(old);
    }
}

void UgdsStrips::MarkChanged(int strip)
{
    if (strip == kCellStrip) {
        engine_.MarkTableChanged(2);
    } else if (Fixed(strip)) {
        engine_.MarkTableChanged(1);
    }
    strips_[strip].changed = true;
}

int UgdsStrips::StripLoad(int strip, int extra)
{
    if (!Known(strip) || extra < 0)
        return 0;
    if (strip == 1 || strip == kCellStrip || Fixed(strip))
        return 1;
    Strip& s = strips_[strip];
    const StripInfo& info = InfoOf(strip);
    const uint32_t length = LengthOf(strip);
    if (length > MaxEntries(strip)) {
        UGDS_Trace("Can't read strip %i, start sector %08X", strip, engine_.AddU32(info.start));
        engine_.SetError(UGDS_ERR_INCONSISTENT, strip);
        return 0;
    }
    const size_t want = static_cast<size_t>(length) + static_cast<size_t>(extra);
    if (s.data == nullptr) {
        uint8_t* data = static_cast<uint8_t*>(UgdsHeap::Alloc(info.entry * std::max<size_t>(want, 1)));
        if (data == nullptr) {
            UGDS_Trace("Can't find place for strip %i.", strip);
            engine_.SetError(UGDS_ERR_MEMORY2, strip);
            return 0;
        }
        if (length > 0 && engine_.Blocks().ChainRead(data, info.entry * length, engine_.AddU32(info.start)) != 1) {
            UGDS_Trace("Can't read strip %i, start sector %08X", strip, engine_.AddU32(info.start));
            UgdsHeap::Free(data);
            return 0;
        }
        s.data = data;
        s.capacity = std::max<size_t>(want, 1);
    } else if (s.capacity < want) {
        // Kind Parts raise shared length words; the room always covers the length. A strip
        // that grows by an entry an add grows by half, so that a run of adds does not copy it
        // each time; where the store's heap has no room for that, by what is asked.
        const size_t roomy = std::min<size_t>(std::max(want, s.capacity + s.capacity / 2), MaxEntries(strip) + size_t{1});
        size_t room = std::max(want, roomy);
        uint8_t* grown = static_cast<uint8_t*>(UgdsHeap::Alloc(info.entry * room));
        if (grown == nullptr && room > want) {
            room = want;
            grown = static_cast<uint8_t*>(UgdsHeap::Alloc(info.entry * room));
        }
        if (grown == nullptr) {
            UGDS_Trace("Can't find place for strip %i.", strip);
            engine_.SetError(UGDS_ERR_MEMORY2, strip);
            return 0;
        }
        std::memcpy(grown, s.data, info.entry * s.capacity);
        std::memset(grown + info.entry * s.capacity, 0, info.entry * (room - s.capacity));
        // The old buffer may be queued from an earlier session: the queue moves with it.
        Replace(strip, grown, room);
    }
    if (info.stamp != 0 && engine_.AddU32(info.stamp) != engine_.SortingStamp())
        engine_.SetAddU32(info.stamp, engine_.SortingStamp());
    return 1;
}

int UgdsStrips::StripGetLength(int strip)
{
    if (!Known(strip)) {
        UGDS_Trace("StripGetLength unknown strip: %i.", strip);
        return -1;
    }
    if (strip == 1)
        return 1;
    return static_cast<int>(LengthOf(strip));
}

const void* UgdsStrips::StripGetConst(int strip)
{
    if (!Known(strip) || strip == 1) {
        UGDS_Trace("StripGetConst unknown strip: %i.", strip);
        return nullptr;
    }
    if (!StripLoad(strip, 0))
        return nullptr;
    ++strips_[strip].borrows;
    return DataOf(strip);
}

void UgdsStrips::StripFree(const void*& data)
{
    if (data == nullptr)
        return;
    for (int strip = 2; strip <= kStrips; ++strip) {
        if (DataOf(strip) != data)
            continue;
        Strip& s = strips_[strip];
        if (s.borrows == 0)
            UGDS_Trace("Try to release released strip: %i !", strip);
        else
            --s.borrows;
        s.tableChanged = false;
        data = nullptr;
        return;
    }
    UGDS_Trace("Try to release strip by Wrong address: %08X!",
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
    data = nullptr;
}

void* UgdsStrips::StripGetCopy2Edit(int strip, int extra)
{
    if (!Known(strip) || strip <= kCellStrip || extra < 0) {
        UGDS_Trace("StripGetCopy2Edit unknown strip: %i.", strip);
        return nullptr;
    }
    Strip& s = strips_[strip];
    if (s.copy != nullptr) {
        UGDS_Trace("Try StripGetCopy2Edit twice!  Strip: %i.", strip);
        return nullptr;
    }
    if (!StripLoad(strip, 0))
        return nullptr;
    const uint32_t entry = static_cast<uint32_t>(EntrySize(strip));
    const size_t length = LengthOf(strip);
    const size_t room = std::max<size_t>(length + static_cast<size_t>(extra), 1);
    uint8_t* copy = static_cast<uint8_t*>(UgdsHeap::Alloc(entry * room));
    if (copy == nullptr) {
        UGDS_Trace("Can't find place for table %i.", strip);
        engine_.SetError(UGDS_ERR_MEMORY2, strip);
        return nullptr;
    }
    std::memcpy(copy, DataOf(strip), entry * length);
    std::memset(copy + entry * length, 0, entry * (room - length));
    s.copy = copy;
    s.copyCapacity = room;
    return copy;
}

int UgdsStrips::StripSaveCopy2Edit(int strip, int newLength)
{
    if (!Known(strip) || strip <= kCellStrip) {
        UGDS_Trace("StripSaveCopy2Edit unknown strip: %i.", strip);
        return 0;
    }
    Strip& s = strips_[strip];
    if (s.tableChanged) {
        UGDS_Trace("Unable to save copy of strip (%i), changed inside TM-function (such Add/ReIndex/Remove entry)!",
                   strip);
        return 0;
    }
    if (s.copy == nullptr) {
        UGDS_Trace("Try to save copy of strip, not given for edit (%i)!", strip);
        return 0;
    }
    if (newLength < 0 || static_cast<size_t>(newLength) > s.copyCapacity ||
        (Fixed(strip) && static_cast<uint32_t>(newLength) != kFixed[strip - 3].words))
        return 0;
    if (Fixed(strip)) {
        std::memcpy(DataOf(strip), s.copy, 4 * kFixed[strip - 3].words);
        UgdsHeap::Free(s.copy);
    } else {
        Replace(strip, s.copy, s.copyCapacity);
        SetLength(strip, static_cast<uint32_t>(newLength));
    }
    s.copy = nullptr;
    s.copyCapacity = 0;
    MarkChanged(strip);
    s.tableChanged = false;
    return 1;
}

void UgdsStrips::ThrowCopy2Edit(void*& copy)
{
    if (copy == nullptr)
        return;
    for (int strip = 3; strip <= kStrips; ++strip) {
        if (strips_[strip].copy == copy) {
            UgdsHeap::Free(strips_[strip].copy);
            strips_[strip].copy = nullptr;
            strips_[strip].copyCapacity = 0;
            break;
        }
    }
    copy = nullptr;
}

int UgdsStrips::StripClear(int strip)
{
    if (strip < 3 || strip > kStrips) {
        UGDS_Trace("StripSaveCopy2Edit unknown strip: %i.", strip);
        return 0;
    }
    if (Fixed(strip)) {
        std::memset(DataOf(strip), 0, 4 * kFixed[strip - 3].words);
    } else {
        Replace(strip, nullptr, 0);
        SetLength(strip, 0);
    }
    MarkChanged(strip);
    return 1;
}

int UgdsStrips::StripCopyOut(int strip, void* buffer)
{
    if (!Known(strip) || strip == 1 || buffer == nullptr || !StripLoad(strip, 0))
        return 0;
    std::memcpy(buffer, DataOf(strip), static_cast<size_t>(EntrySize(strip)) * LengthOf(strip));
    return 1;
}

bool UgdsStrips::QueueStrip(int strip)
{
    UgdsBlockFile& blocks = engine_.Blocks();
    if (!blocks.SessionOpen()) {
        UGDS_Trace("Write outside of Session?? (internal error of the store)\n");
        return false;
    }
    const StripInfo& info = InfoOf(strip);
    const uint32_t length = std::min<uint32_t>(LengthOf(strip), static_cast<uint32_t>(strips_[strip].capacity));
    const uint32_t bytes = info.entry * length;
    const int32_t start = blocks.FragmentedDataWrite(engine_.AddU32(info.start), bytes, kBatEnd);
    if (start < 0)
        return false;
    engine_.SetAddU32(info.start, static_cast<uint32_t>(start));
    blocks.QueueWriteBack(static_cast<uint32_t>(strip) + 2, strips_[strip].data, bytes, start, false, false);
    return true;
}

int UgdsStrips::SessionEnd()
{
    for (int strip = 1; strip <= kStrips; ++strip) {
        Strip& s = strips_[strip];
        if (s.borrows > 0)
            UGDS_Trace("Internal control - someone forgot to call StripFree after using StripGetConst.");
        if (s.copy != nullptr) {
            UGDS_Trace("Internal control - someone forgot to call StripSave/ThrowCopy2Edit after using "
                       "StripGetCopy2Edit.");
            UgdsHeap::Free(s.copy);
            s.copy = nullptr;
            s.copyCapacity = 0;
        }
        s.borrows = 0;
    }
    int result = 1;
    for (int strip = 2; strip <= kStrips; ++strip) {
        Strip& s = strips_[strip];
        if (!s.changed)
            continue;
        engine_.MarkTableChanged(1);
        if (strip >= 9 && !QueueStrip(strip))
            result = 0;
        s.changed = false;
        s.tableChanged = false;
    }
    return result;
}

bool UgdsStrips::Validate() const
{
    const uint32_t total = engine_.Blocks().TotalBlocks();
    for (int strip = 9; strip <= kStrips; ++strip) {
        const StripInfo& info = InfoOf(strip);
        const uint32_t length = LengthOf(strip);
        const uint32_t start = engine_.AddU32(info.start);
        if (length > MaxEntries(strip) || start >= total)
            return false;
    }
    for (const TableRow& row : kTables) {
        if (row.pool != 0 && engine_.AddU32(row.pool) / engine_.Blocks().BlockSize() >= total)
            return false;
    }
    for (const Request& r : kRequests) {
        if (engine_.AddU32(r.chain) >= total)
            return false;
    }
    return engine_.AddU32(kSlotCount) <= kSlotBitmapBytes * 8;
}

void UgdsStrips::FreeAll()
{
    for (Strip& s : strips_) {
        UgdsHeap::Free(s.data);
        UgdsHeap::Free(s.copy);
        s = Strip{};
    }
}

// Tables.


bool UgdsStrips::Prepare(const Table& table, bool adding, Prepared& out, const char* usedMessage)
{
    const int strips[2] = {table.first, table.second};
    for (int strip : strips) {
        if (strip != 0 && strips_[strip].borrows > 0) {
            UGDS_Trace(usedMessage, table.number, strip);
            return false;
        }
    }
    // A keyed section strip may get a new section, so it needs room for one as well.
    const bool firstRoom = adding && !table.indexed;
    if (!StripLoad(table.first, firstRoom ? 1 : 0))
        return false;
    if (table.second != 0 && !StripLoad(table.second, adding ? 1 : 0))
        return false;
    out.first = DataOf(table.first);
    out.firstLength = LengthOf(table.first);
    if (table.second != 0) {
        out.ids = reinterpret_cast<uint32_t*>(DataOf(table.second));
        out.idLength = LengthOf(table.second);
    }
    return true;
}


bool UgdsStrips::LookupTable(int number, int family, Table& out)
{
    for (const TableRow& row : kTables) {
        if (row.number != number || row.family != family)
            continue;
        out.family = static_cast<Table::Family>(family);
        out.number = number;
        out.first = row.first;
        out.second = row.second;
        out.indexed = Fixed(row.first);
        out.pool = row.pool;
        return true;
    }
    return false;
}

void UgdsStrips::TableChanged(const Table& table)
{
    for (int strip : {table.first, table.second}) {
        if (strip == 0)
            continue;
        MarkChanged(strip);
        strips_[strip].tableChanged = true;
    }
}

// Sorted values.

int UgdsStrips::TM0_Add(int table, uint32_t value)
{
    Table t;
    if (!LookupTable(table, Table::Values, t)) {
        UGDS_Trace("Try to add entry to unknown table0: %i.", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, true, p, "Try to add entry to used table: %i"))
        return -1;
    uint32_t* list = reinterpret_cast<uint32_t*>(p.first);
    const int at = UgdsLists::EntryAddToStrip(list, static_cast<int>(p.firstLength), value, true);
    if (at < 0)
        return -1;
    SetLength(t.first, p.firstLength + 1);
    TableChanged(t);
    return at;
}

int UgdsStrips::TM0_Remove(int table, uint32_t value)
{
    Table t;
    if (!LookupTable(table, Table::Values, t)) {
        UGDS_Trace("Try to remove entry from unknown table0: %i.", table);
        return 0;
    }
    Prepared p;
    if (!Prepare(t, false, p, "Try to remove entry from used table: %i"))
        return 0;
    uint32_t* list = reinterpret_cast<uint32_t*>(p.first);
    if (UgdsLists::FindSorted(value, list, static_cast<int>(p.firstLength)) < 0) {
        UGDS_Trace("Try to RemoveFromStrip absented ID %08X from strip %i.", value, t.first);
        return 0;
    }
    UgdsLists::RemoveFromStrip(list, static_cast<int>(p.firstLength), value, false);
    SetLength(t.first, p.firstLength - 1);
    TableChanged(t);
    return 1;
}

// Sectioned tables: section k covers [end of k - 1, end of k) of the identifier strip.

namespace {

int IndexedSection(int table, uint32_t value, uint32_t sections)
{
    int section = -1;
    if (table == 7) {
        section = value == 1 ? 0 : value == 2 ? 1 : value == 4 ? 2 : -1;
    } else if (table == 14) {
        switch (value & 0xE000) {
        case 0: section = 2; break;
        case 0x2000: section = 0; break;
        case 0x4000: section = 1; break;
        case 0x8000: section = 3; break;
        default: section = 4; break;
        }
    } else if (value < sections) {
        section = static_cast<int>(value);
    }
    return section < static_cast<int>(sections) ? section : -1;
}

}  // namespace

uint32_t UgdsStrips::SectionEnd(const Table& table, const Prepared& p, int k) const
{
    if (k < 0)
        return 0;
    return table.indexed ? Get32(p.first, static_cast<size_t>(k)) : Get32(p.first, 2 * static_cast<size_t>(k) + 1);
}

void UgdsStrips::ShiftSectionEnds(const Table& table, Prepared& p, int k, int delta)
{
    for (uint32_t j = static_cast<uint32_t>(k); j < p.firstLength; ++j) {
        const size_t at = table.indexed ? j : 2 * j + 1;
        Set32(p.first, at, Get32(p.first, at) + static_cast<uint32_t>(delta));
    }
}

bool UgdsStrips::SectionsValid(const Table& table, const Prepared& p) const
{
    uint32_t previous = 0;
    for (uint32_t k = 0; k < p.firstLength; ++k) {
        const uint32_t end = SectionEnd(table, p, static_cast<int>(k));
        if (end < previous || end > p.idLength)
            return false;
        previous = end;
    }
    return true;
}

int UgdsStrips::FindSection(const Table& table, const Prepared& p, uint32_t value) const
{
    if (table.indexed)
        return IndexedSection(table.number, value, p.firstLength);
    for (uint32_t k = 0; k < p.firstLength; ++k) {
        if (Get32(p.first, 2 * k) == value)
            return static_cast<int>(k);
    }
    return -1;
}

bool UgdsStrips::PrepareSections(const Table& table, bool adding, Prepared& p)
{
    if (!Prepare(table, adding, p, "Try modify used table: %i::%i"))
        return false;
    if (!SectionsValid(table, p)) {
        UGDS_Trace("Try modify unknown table1: %i.", table.number);
        engine_.SetError(UGDS_ERR_INCONSISTENT, table.number);
        return false;
    }
    return true;
}

int UgdsStrips::SectionedAdd(const Table& table, Prepared& p, uint32_t value, uint32_t id)
{
    int k = FindSection(table, p, value);
    if (k < 0 && table.indexed) {
        UGDS_Trace("Try modify unknown table1: %i.", table.number);
        return -1;
    }
    const uint32_t start = k >= 0 ? SectionEnd(table, p, k - 1) : 0;
    const uint32_t end = k >= 0 ? SectionEnd(table, p, k) : 0;
    const int found = UgdsLists::FindSorted(id, p.ids + start, static_cast<int>(end - start));
    if (found >= 0) {
        UGDS_Trace("Index %i::%i in table %i twice!", static_cast<int>(value), static_cast<int>(id), table.number);
        return -1;
    }
    if (k < 0) {
        // A new key: a section after the last one, empty so far.
        const uint32_t last = SectionEnd(table, p, static_cast<int>(p.firstLength) - 1);
        Set32(p.first, 2 * static_cast<size_t>(p.firstLength), value);
        Set32(p.first, 2 * static_cast<size_t>(p.firstLength) + 1, last);
        k = static_cast<int>(p.firstLength);
        ++p.firstLength;
        SetLength(table.first, p.firstLength);
        return SectionedAdd(table, p, value, id);
    }
    const uint32_t at = start + static_cast<uint32_t>(-found - 1);
    std::memmove(p.ids + at + 1, p.ids + at, 4 * static_cast<size_t>(p.idLength - at));
    p.ids[at] = id;
    ShiftSectionEnds(table, p, k, 1);
    TableChanged(table);
    return static_cast<int>(at);
}

int UgdsStrips::SectionedRemove(const Table& table, Prepared& p, uint32_t value, uint32_t id)
{
    const int k = FindSection(table, p, value);
    if (k < 0) {
        UGDS_Trace("Try to remove ID from absent section %i::%i in table1 %i.", static_cast<int>(value),
                   static_cast<int>(id), table.number);
        return 0;
    }
    const uint32_t start = SectionEnd(table, p, k - 1);
    const uint32_t end = SectionEnd(table, p, k);
    const int found = UgdsLists::FindSorted(id, p.ids + start, static_cast<int>(end - start));
    if (found < 0) {
        UGDS_Trace("Remove not founded %i::%i from table %i.", static_cast<int>(value), static_cast<int>(id),
                   table.number);
        return 0;
    }
    const uint32_t at = start + static_cast<uint32_t>(found);
    std::memmove(p.ids + at, p.ids + at + 1, 4 * static_cast<size_t>(p.idLength - at - 1));
    ShiftSectionEnds(table, p, k, -1);
    TableChanged(table);
    return 1;
}

int UgdsStrips::TM1_Add(int table, uint32_t section, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Sectioned, t)) {
        UGDS_Trace("Try modify unknown table1: %i.", table);
        return -1;
    }
    Prepared p;
    if (!PrepareSections(t, true, p))
        return -1;
    return SectionedAdd(t, p, section, id);
}

int UgdsStrips::TM1_Remove(int table, uint32_t section, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Sectioned, t)) {
        UGDS_Trace("Try modify unknown table1: %i.", table);
        return 0;
    }
    Prepared p;
    if (!PrepareSections(t, false, p))
        return 0;
    return SectionedRemove(t, p, section, id);
}

int UgdsStrips::TM1_Move(int table, uint32_t oldSection, uint32_t newSection, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Sectioned, t)) {
        UGDS_Trace("Try modify unknown table1: %i.", table);
        return -1;
    }
    Prepared p;
    if (!PrepareSections(t, true, p) || !SectionedRemove(t, p, oldSection, id))
        return -1;
    // The add sees the list one shorter, as it is after the remove.
    --p.idLength;
    return SectionedAdd(t, p, newSection, id);
}

// Key pairs.

int UgdsStrips::PairAdd(const Table& t, Prepared& p, uint32_t key, uint32_t id)
{
    uint32_t* keys = reinterpret_cast<uint32_t*>(p.first);
    const int found = UgdsLists::FindPair(key, id, keys, p.ids, static_cast<int>(p.idLength));
    if (found >= 0) {
        UGDS_Trace("Index %i::%i in table %i is already added!", static_cast<int>(key), static_cast<int>(id), t.number);
        return -1;
    }
    const uint32_t at = static_cast<uint32_t>(-found - 1);
    const size_t moved = 4 * static_cast<size_t>(p.idLength - at);
    std::memmove(keys + at + 1, keys + at, moved);
    std::memmove(p.ids + at + 1, p.ids + at, moved);
    keys[at] = key;
    p.ids[at] = id;
    TableChanged(t);
    return static_cast<int>(at);
}

int UgdsStrips::PairRemove(const Table& t, Prepared& p, uint32_t key, uint32_t id)
{
    uint32_t* keys = reinterpret_cast<uint32_t*>(p.first);
    const int count = static_cast<int>(p.idLength);
    const int at = key == 0xFFFFFFFF ? UgdsLists::FindLast(id, p.ids, count) : UgdsLists::FindPair(key, id, keys, p.ids, count);
    if (at < 0) {
        UGDS_Trace("Remove not founded %i::%i from table %i.", static_cast<int>(key), static_cast<int>(id), t.number);
        return 0;
    }
    const size_t moved = 4 * static_cast<size_t>(count - at - 1);
    std::memmove(keys + at, keys + at + 1, moved);
    std::memmove(p.ids + at, p.ids + at + 1, moved);
    TableChanged(t);
    return 1;
}

int UgdsStrips::TM2_Add(int table, uint32_t key, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Keys, t)) {
        UGDS_Trace("Try modify unknown table2: %i.", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, true, p, "Try modify used table: %i::%i"))
        return -1;
    return PairAdd(t, p, key, id);
}

int UgdsStrips::TM2_Remove(int table, uint32_t key, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Keys, t)) {
        UGDS_Trace("Try modify unknown table2: %i.", table);
        return 0;
    }
    Prepared p;
    if (!Prepare(t, false, p, "Try modify used table: %i::%i"))
        return 0;
    return PairRemove(t, p, key, id);
}

int UgdsStrips::TM2_Move(int table, uint32_t oldKey, uint32_t newKey, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Keys, t)) {
        UGDS_Trace("Try modify unknown table2: %i.", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, true, p, "Try modify used table: %i::%i") || !PairRemove(t, p, oldKey, id))
        return -1;
    --p.idLength;
    return PairAdd(t, p, newKey, id);
}

// Name pairs. Names live in one-block pools; an entry of the name strip is the absolute byte
// position of its name.

bool UgdsStrips::NameAt(uint32_t position, char16_t* out, size_t units)
{
    UgdsBlockFile& blocks = engine_.Blocks();
    const uint32_t size = blocks.BlockSize();
    if (size == 0 || units == 0)
        return false;
    const uint32_t block = position / size;
    const uint32_t offset = position % size;
    if (block == 0 || block >= blocks.TotalBlocks() || (offset & 1) != 0) {
        UGDS_Trace("Wrong name position %08X.", position);
        engine_.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(position));
        return false;
    }
    uint8_t* buffer = blocks.BlockGet(block);
    if (buffer == nullptr)
        return false;
    // A name never leaves its block; one without its terminator there is damage.
    const size_t room = (size - offset) / 2;
    bool ended = false;
    size_t i = 0;
    for (; i < room; ++i) {
        char16_t c;
        std::memcpy(&c, buffer + offset + 2 * i, 2);
        if (i < units - 1)
            out[i] = c;
        if (c == 0) {
            ended = true;
            break;
        }
    }
    out[std::min(i, units - 1)] = 0;
    blocks.BlockRelease(buffer);
    if (!ended) {
        UGDS_Trace("Wrong name position %08X.", position);
        engine_.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(position));
    }
    return ended;
}

int UgdsStrips::NameInsertion(const uint32_t* positions, int count, const char16_t* name, bool& equal)
{
    const uint16_t* table = LanguageSortTable::Default();
    char16_t stored[kNameUnits];
    int lo = 0, hi = count;
    // The comparison at hi once a probe has set it: the search ends there, so the name found
    // is not read again.
    int atHi = 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!NameAt(positions[mid], stored, kNameUnits))
            return -1;
        const int c = LanguageSortTable::Compare(table, stored, name);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
            atHi = c;
        }
    }
    equal = lo < count && atHi == 0;
    return lo;
}

int32_t UgdsStrips::StoreName(const Table& t, const char16_t* name)
{
    UgdsBlockFile& blocks = engine_.Blocks();
    const uint32_t size = blocks.BlockSize();
    const size_t units = std::char_traits<char16_t>::length(name) + 1;
    const uint32_t bytes = static_cast<uint32_t>(2 * units);
    if (units > kNameUnits || bytes > size)
        return -1;
    uint32_t next = engine_.AddU32(t.pool);
    if (next != 0 && (next / size == 0 || next / size >= blocks.TotalBlocks() || (next & 1) != 0)) {
        UGDS_Trace("Wrong name position %08X.", next);
        engine_.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(next));
        return -1;
    }
    if (next == 0 || size - next % size < bytes) {
        const int32_t block = blocks.FragmentedDataWrite(0, size, kTagNamePool);
        if (block <= 0)
            return -1;
        next = static_cast<uint32_t>(block) * size;
    }
    uint8_t* buffer = blocks.BlockGet(next / size);
    if (buffer == nullptr)
        return -1;
    std::memcpy(buffer + next % size, name, bytes);
    if (blocks.BlockPut(buffer, true) != 1) {
        blocks.BlockRelease(buffer);
        return -1;
    }
    const uint32_t position = next;
    next += bytes;
    // A block filled exactly: the next name opens a new one.
    engine_.SetAddU32(t.pool, next % size == 0 ? 0 : next);
    return static_cast<int32_t>(position);
}

int UgdsStrips::NameAdd(const Table& t, Prepared& p, const char16_t* name, uint32_t id)
{
    uint32_t* positions = reinterpret_cast<uint32_t*>(p.first);
    const int count = static_cast<int>(p.idLength);
    bool equal = false;
    const int lb = NameInsertion(positions, count, name, equal);
    if (lb < 0)
        return -1;
    int at = lb;
    int32_t position = 0;
    if (equal) {
        position = static_cast<int32_t>(positions[lb]);
        // Equal names share their pool entry; identifiers ascend within them.
        const uint16_t* table = LanguageSortTable::Default();
        char16_t stored[kNameUnits];
        while (at < count) {
            if (positions[at] != static_cast<uint32_t>(position)) {
                if (!NameAt(positions[at], stored, kNameUnits))
                    return -1;
                if (LanguageSortTable::Compare(table, stored, name) != 0)
                    break;
            }
            if (p.ids[at] == id)
                return -1;
            if (p.ids[at] > id)
                break;
            ++at;
        }
    } else {
        position = StoreName(t, name);
        if (position < 0)
            return -1;
    }
    const size_t moved = 4 * static_cast<size_t>(count - at);
    std::memmove(positions + at + 1, positions + at, moved);
    std::memmove(p.ids + at + 1, p.ids + at, moved);
    positions[at] = static_cast<uint32_t>(position);
    p.ids[at] = id;
    TableChanged(t);
    return position;
}

int UgdsStrips::NameRemove(const Table& t, Prepared& p, const char16_t* name, uint32_t id)
{
    uint32_t* positions = reinterpret_cast<uint32_t*>(p.first);
    const int count = static_cast<int>(p.idLength);
    int at = -1;
    if (name == nullptr) {
        at = UgdsLists::FindLast(id, p.ids, count);
    } else {
        bool equal = false;
        int i = NameInsertion(positions, count, name, equal);
        const uint16_t* table = LanguageSortTable::Default();
        char16_t stored[kNameUnits];
        for (; equal && i >= 0 && i < count; ++i) {
            if (!NameAt(positions[i], stored, kNameUnits) || LanguageSortTable::Compare(table, stored, name) != 0)
                break;
            if (p.ids[i] == id) {
                at = i;
                break;
            }
        }
    }
    if (at < 0) {
        UGDS_Trace("Remove not founded \"%s\"::%i from table %i.", Utf8(name).c_str(), static_cast<int>(id), t.number);
        return 0;
    }
    const size_t moved = 4 * static_cast<size_t>(count - at - 1);
    std::memmove(positions + at, positions + at + 1, moved);
    std::memmove(p.ids + at, p.ids + at + 1, moved);
    TableChanged(t);
    return 1;
}

int UgdsStrips::TM3_Add(int table, const char16_t* name, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Names, t) || name == nullptr) {
        UGDS_Trace("Try modify unknown table3: %i.", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, true, p, "Try modify used table: %i::%i"))
        return -1;
    return NameAdd(t, p, name, id);
}

int UgdsStrips::TM3_Remove(int table, const char16_t* name, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Names, t)) {
        UGDS_Trace("Try modify unknown table3: %i.", table);
        return 0;
    }
    Prepared p;
    if (!Prepare(t, false, p, "Try modify used table: %i::%i"))
        return 0;
    return NameRemove(t, p, name, id);
}

int UgdsStrips::TM3_Move(int table, const char16_t* oldName, const char16_t* newName, uint32_t id)
{
    Table t;
    if (!LookupTable(table, Table::Names, t) || newName == nullptr) {
        UGDS_Trace("Try modify unknown table3: %i.", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, true, p, "Try modify used table: %i::%i") || !NameRemove(t, p, oldName, id))
        return -1;
    --p.idLength;
    return NameAdd(t, p, newName, id);
}

int UgdsStrips::TM3_Find(int nameStrip, const char16_t* name)
{
    const int* end = std::end(kFindableNameStrips);
    int table = -1;
    if (std::find(std::begin(kFindableNameStrips), end, nameStrip) != end) {
        for (const TableRow& row : kTables) {
            if (row.family == kNames && row.first == nameStrip)
                table = row.number;
        }
    }
    Table t;
    if (table < 0 || name == nullptr || !LookupTable(table, Table::Names, t)) {
        UGDS_Trace("Try to find in unknown table3: %i", nameStrip);
        return -1;
    }
    if (!StripLoad(nameStrip, 0))
        return -1;
    bool equal = false;
    const int at = NameInsertion(reinterpret_cast<const uint32_t*>(DataOf(nameStrip)),
                                 static_cast<int>(LengthOf(t.second)), name, equal);
    if (at < 0)
        return -1;
    return equal ? at : -(at + 1);
}

int UgdsStrips::RangeIndex(const uint32_t* positions, int count, const uint16_t* key, size_t keyLength, bool& exact)
{
    const uint16_t* table = LanguageSortTable::Default();
    char16_t stored[kNameUnits];
    // -1, 0, 1 of the stored name's weights against the key.
    auto compare = [&](const char16_t* name) {
        for (size_t i = 0;; ++i) {
            const bool nameEnded = name[i] == 0;
            const bool keyEnded = i >= keyLength;
            if (nameEnded || keyEnded)
                return nameEnded && keyEnded ? 0 : nameEnded ? -1 : 1;
            const uint16_t w = table[name[i]];
            if (w != key[i])
                return w < key[i] ? -1 : 1;
        }
    };
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!NameAt(positions[mid], stored, kNameUnits))
            return -1;
        const int c = compare(stored);
        if (c == 0)
            exact = true;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int UgdsStrips::TM3_GetRange(int table, const char16_t* prefix, const char16_t* endText, uint32_t*& ids)
{
    Table t;
    if (!LookupTable(table, Table::Names, t)) {
        UGDS_Trace("Try to find in unknown table3: %i", table);
        return -1;
    }
    Prepared p;
    if (!Prepare(t, false, p, "Try modify used table: %i::%i"))
        return -1;
    const uint16_t* weights = LanguageSortTable::Default();
    auto keyOf = [&](const char16_t* text) {
        std::vector<uint16_t> key;
        for (const char16_t* c = text; c && *c && key.size() < kNameUnits; ++c)
            key.push_back(weights[*c]);
        return key;
    };
    const uint32_t* positions = reinterpret_cast<const uint32_t*>(p.first);
    const int count = static_cast<int>(p.idLength);
    bool exact = false;
    int first = 0;
    std::vector<uint16_t> low = keyOf(prefix);
    if (!low.empty()) {
        --low.back();
        low.push_back(0xFFFF);
        first = RangeIndex(positions, count, low.data(), low.size(), exact);
    }
    std::vector<uint16_t> high = keyOf(endText ? endText : prefix);
    high.push_back(0xFFFF);
    const int after = first < 0 ? -1 : RangeIndex(positions, count, high.data(), high.size(), exact);
    if (first < 0 || after < 0)
        return -1;
    if (exact)
        UGDS_Trace("Wrong point-name found in list! List may be less, than should be.");
    const int found = std::max(0, after - first);
    if (ids == nullptr) {
        const size_t bytes = 4 * static_cast<size_t>(std::max(found, 1));
        ids = static_cast<uint32_t*>(UgdsHeap::Alloc(bytes));
        if (ids == nullptr) {
            UGDS_Trace("Memory allocation error (0x%08X bytes);\n", static_cast<uint32_t>(bytes));
            engine_.SetError(UGDS_ERR_MEMORY, static_cast<int>(bytes));
            return -1;
        }
    }
    std::memcpy(ids, p.ids + first, 4 * static_cast<size_t>(found));
    return found;
}

// Chains of the additional header.

uint8_t* UgdsStrips::TableRequest(int request, uint32_t offset)
{
    for (const Request& r : kRequests) {
        if (r.number != request)
            continue;
        const uint32_t start = engine_.AddU32(r.chain);
        if (start == 0 || start >= engine_.Blocks().TotalBlocks()) {
            engine_.SetError(UGDS_ERR_INCONSISTENT, request);
            return nullptr;
        }
        return engine_.Blocks().BlockGetByOffsetF(start, offset);
    }
    UGDS_Trace("Unknown table request %i.", request);
    return nullptr;
}

// Data-file slots: a bitmap of used slots and a high-water mark in the additional header, the
// 1024-byte slots in their chain.

uint32_t UgdsStrips::XmlSlotCount() const
{
    const uint32_t limit = std::min(engine_.AddU32(kAddLimits + 8), kSlotBitmapBytes * 8);
    return std::min(engine_.AddU32(kSlotCount), limit);
}

uint32_t UgdsStrips::XmlSlotAlloc()
{
    // The limit comes from the file: never past the bitmap.
    const uint32_t limit = std::min(engine_.AddU32(kAddLimits + 8), kSlotBitmapBytes * 8);
    uint8_t* bitmap = engine_.AddHeaderData() + kSlotBitmap;
    for (uint32_t byte = 0; byte < limit / 8; ++byte) {
        if (bitmap[byte] == 0xFF)
            continue;
        uint32_t bit = 0;
        while (bitmap[byte] & (1u << bit))
            ++bit;
        const uint32_t n = byte * 8 + bit;
        const uint32_t high = engine_.AddU32(kSlotCount);
        if (n >= high) {
            const uint32_t perBlock = engine_.Blocks().BlockSize() / kSlotBytes;
            if (perBlock == 0)
                return 0;
            if (n % perBlock == 0 || engine_.AddU32(kSlotChain) == 0) {
                const int32_t start = engine_.Blocks().FragmentedDataWrite(
                    engine_.AddU32(kSlotChain), (n / perBlock + 1) * engine_.Blocks().BlockSize(), kBatEnd);
                if (start <= 0)
                    return 0;
                engine_.SetAddU32(kSlotChain, static_cast<uint32_t>(start));
            }
            engine_.SetAddU32(kSlotCount, n + 1);
        }
        bitmap[byte] = static_cast<uint8_t>(bitmap[byte] | (1u << bit));
        engine_.MarkTableChanged(1);
        return n + 1;
    }
    engine_.SetError(UGDS_ERR_NO_FILE_SLOT, 0);
    UGDS_Trace("No free XML slots.");
    return 0;
}

int UgdsStrips::XmlSlotFree(uint32_t slot)
{
    if (slot == 0)
        return 0;
    // No file for new objects is looked for in a freed slot: it is made again when next asked for.
    for (uint32_t& cached : engine_.PathState().defaultSlots)
        if (cached == slot)
            cached = 0;
    if (slot > XmlSlotCount())
        return 0;
    uint8_t* bitmap = engine_.AddHeaderData() + kSlotBitmap;
    const uint32_t n = slot - 1;
    const uint8_t bit = static_cast<uint8_t>(1u << (n % 8));
    if ((bitmap[n / 8] & bit) == 0)
        return 0;
    bitmap[n / 8] = static_cast<uint8_t>(bitmap[n / 8] & ~bit);
    engine_.MarkTableChanged(1);
    return 1;
}

uint32_t UgdsStrips::XmlSlotNext(uint32_t index)
{
    const uint8_t* bitmap = engine_.AddHeaderData() + kSlotBitmap;
    const uint32_t count = XmlSlotCount();
    for (uint32_t slot = std::max<uint32_t>(index, 1); slot <= count; ++slot) {
        if (bitmap[(slot - 1) / 8] & (1u << ((slot - 1) % 8)))
            return slot;
    }
    return 0;
}

uint32_t UgdsStrips::XmlSlotFind(const char16_t* path)
{
    if (path == nullptr)
        return 0;
    const uint16_t* table = LanguageSortTable::Default();
    for (uint32_t slot = XmlSlotNext(1); slot != 0; slot = XmlSlotNext(slot + 1)) {
        uint8_t* data = TableRequest(65, (slot - 1) * kSlotBytes);
        if (data == nullptr)
            return 0;
        char16_t stored[(kSlotBytes - UgdsXmlSlotAccess::kPathOffset) / 2];
        std::memcpy(stored, data + UgdsXmlSlotAccess::kPathOffset, sizeof(stored));
        stored[std::size(stored) - 1] = 0;
        engine_.Blocks().BlockRelease(data - (slot - 1) * kSlotBytes % engine_.Blocks().BlockSize());
        if (LanguageSortTable::Compare(table, stored, path) == 0)
            return slot;
    }
    return 0;
}

// Identifier-table entries.

CSmart_IDT_Entry::CSmart_IDT_Entry(UGDS& engine, UgdsManager::UgdsID_t id, bool quiet) : engine_(engine)
{
    if (id < 16) {
        UGDS_Trace("CSmart_IDT_Entry: Wrong ID given: %08X", id);
        return;
    }
    uint32_t counter = 0, chain = 0, size = 0;
    const uint32_t number = UgdsIds::NumberOf(id);
    if (!UGDS::KindTableOf(UgdsIds::KindOf(id), counter, chain, size) || number > engine.AddU32(counter)) {
        if (!quiet)
            UGDS_Trace("CSmart_IDT_Entry: Retrieve deleted or damaged item: %08X).", id);
        return;
    }
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t start = engine.AddU32(chain);
    const uint32_t offset = (number - 1) * size;
    if (start == 0 || start >= blocks.TotalBlocks() || blocks.BlockSize() % size != 0) {
        engine.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(id));
        return;
    }
    uint8_t* entry = blocks.BlockGetByOffsetF(start, offset);
    if (entry == nullptr)
        return;
    block_ = entry - offset % blocks.BlockSize();
    entry_ = entry;
    size_ = size;
}

CSmart_IDT_Entry::~CSmart_IDT_Entry()
{
    if (block_ == nullptr)
        return;
    if (!changed_ || engine_.Blocks().BlockPut(block_, true) != 1)
        engine_.Blocks().BlockRelease(block_);
}

uint32_t CSmart_IDT_Entry::Word(uint32_t index) const
{
    return entry_ != nullptr && 4 * index + 4 <= size_ ? Get32(entry_, index) : 0;
}

void CSmart_IDT_Entry::SetWord(uint32_t index, uint32_t value)
{
    if (entry_ != nullptr && 4 * index + 4 <= size_) {
        Set32(entry_, index, value);
        changed_ = true;
    }
}

// Data-file slot access.

UgdsXmlSlotAccess::UgdsXmlSlotAccess(UGDS& engine, uint32_t slot, bool keep) : engine_(engine), slot_(slot), keep_(keep)
{
    UgdsStrips& strips = engine.Strips();
    if (slot == 0 || slot > strips.XmlSlotCount() || strips.XmlSlotNext(slot) != slot)
        return;
    uint8_t* data = strips.TableRequest(65, (slot - 1) * kSlotBytes);
    if (data == nullptr)
        return;
    data_ = data;
    block_ = data - (slot - 1) * kSlotBytes % engine.Blocks().BlockSize();
}

void UgdsXmlSlotAccess::RemoveEntry()
{
    if (data_ == nullptr)
        return;
    uint32_t live = 0;
    std::memcpy(&live, data_ + 8, 4);
    if (live > 0) {
        --live;
        std::memcpy(data_ + 8, &live, 4);
        removed_ = true;
    }
    changed_ = true;
}

void UgdsXmlSlotAccess::Release()
{
    if (block_ == nullptr)
        return;
    UgdsBlockFile& blocks = engine_.Blocks();
    if (!changed_) {
        blocks.BlockRelease(block_);
    } else {
        uint32_t files = 0, size = 0;
        std::memcpy(&files, data_ + 572, 4);
        std::memcpy(&size, data_ + 8, 4);
        if (removed_ && !keep_ && files < 0x10000 && size == 0) {
            char16_t path[(kSlotBytes - kPathOffset) / 2];
            std::memcpy(path, data_ + kPathOffset, sizeof(path));
            path[std::size(path) - 1] = 0;
            engine_.Strips().XmlSlotFree(slot_);
            cvnOS_DeleteFile(path);
        }
        if (blocks.BlockPut(block_, true) != 1)
            blocks.BlockRelease(block_);
    }
    block_ = nullptr;
    data_ = nullptr;
}
