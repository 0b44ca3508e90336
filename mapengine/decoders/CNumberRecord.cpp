#include "CNumberRecord.h"

#include "EngMemory.h"

#include <cstring>

namespace {

// Flags byte.
constexpr uint8_t kHasA = 0x80;
constexpr uint8_t kHasB = 0x40;
constexpr uint8_t kHasC = 0x20;
constexpr uint8_t kHasD = 0x10;
constexpr uint8_t kPairAC = 0x08;
constexpr uint8_t kPairBD = 0x04;
constexpr uint8_t kSecondListShares = 0x02;   // same count; list 1 takes list 0's values
constexpr uint8_t kSecondListCopies = 0x01;

// List header: bit 15 the list, bits 0-14 its count.
constexpr uint16_t kHeaderList = 0x8000;
constexpr uint16_t kHeaderCount = 0x7FFF;

// Value word: bits 15 and 14 the entry's flag bits 0 and 1, bit 13 a second word follows,
// bits 0-12 a signed 13-bit number.
constexpr uint16_t kValueFlag0 = 0x8000;
constexpr uint16_t kValueFlag1 = 0x4000;
constexpr uint16_t kValueExtended = 0x2000;
constexpr uint16_t kValueNumber = 0x1FFF;
constexpr int32_t kValueSign = 0x1000;

class Reader {
public:
    Reader(INumberRecordStream& stream, uint32_t& position) : stream_(stream), position_(position) {}

    bool Byte(uint8_t& value)
    {
        if (!stream_.ReadByte(position_, value)) {
            return false;
        }
        ++position_;
        return true;
    }
    bool Word(uint16_t& value)
    {
        uint8_t high = 0;
        uint8_t low = 0;
        if (!Byte(high) || !Byte(low)) {
            return false;
        }
        value = static_cast<uint16_t>(high << 8 | low);
        return true;
    }
    // Whether count words can still follow: a count from the file never sizes an allocation
    // the stream could not fill.
    bool Holds(uint32_t words) const { return stream_.Remaining(position_) / 2 >= words; }

private:
    INumberRecordStream& stream_;
    uint32_t& position_;
};

CNumberEntry* NewList(int32_t count)
{
    auto* entries = static_cast<CNumberEntry*>(EngAlloc(sizeof(CNumberEntry) * static_cast<size_t>(count)));
    if (entries != nullptr) {
        std::memset(entries, 0, sizeof(CNumberEntry) * static_cast<size_t>(count));
    }
    return entries;
}

void FreeList(CNumberRecord& record, int which)
{
    EngFree(record.list[which]);
    record.list[which] = nullptr;
    record.count[which] = 0;
}

// Allocates list `which` with count entries and reads their words.
bool ReadWords(Reader& in, CNumberRecord& record, int which, uint16_t count)
{
    FreeList(record, which);
    if (count == 0) {
        return true;
    }
    if (!in.Holds(count)) {
        return false;
    }
    CNumberEntry* entries = NewList(count);
    if (entries == nullptr) {
        return false;
    }
    record.list[which] = entries;
    record.count[which] = count;
    for (uint16_t i = 0; i < count; ++i) {
        if (!in.Word(entries[i].word)) {
            return false;
        }
    }
    return true;
}

bool ReadValues(Reader& in, CNumberRecord& record, int which)
{
    for (int32_t i = 0; i < record.count[which]; ++i) {
        uint16_t v = 0;
        if (!in.Word(v)) {
            return false;
        }
        CNumberEntry& entry = record.list[which][i];
        entry.flags = static_cast<uint8_t>(((v & kValueFlag0) != 0 ? 1 : 0) | ((v & kValueFlag1) != 0 ? 2 : 0));
        const int32_t s = (static_cast<int32_t>(v & kValueNumber) ^ kValueSign) - kValueSign;
        if ((v & kValueExtended) != 0) {
            uint16_t low = 0;
            if (!in.Word(low)) {
                return false;
            }
            entry.value = static_cast<int32_t>(static_cast<uint32_t>(s) << 16 | low);
        } else {
            entry.value = s;
        }
    }
    return true;
}

} // namespace

CNumberRecord::~CNumberRecord()
{
    EngFree(list[0]);
    EngFree(list[1]);
}

int CNumberRecord::Decode(INumberRecordStream& stream, uint32_t& position)
{
    Reader in(stream, position);
    uint8_t f = 0;
    if (!in.Byte(f)) {
        return 0;
    }
    if (((f & kHasA) != 0 && !in.Word(numberA)) || ((f & kHasB) != 0 && !in.Word(numberB)) ||
        ((f & kHasC) != 0 && !in.Word(numberC)) || ((f & kHasD) != 0 && !in.Word(numberD))) {
        return 0;
    }
    if ((f & kPairAC) != 0) {
        if ((f & (kHasA | kHasC)) == kHasA) {
            numberC = numberA;
        } else if ((f & (kHasA | kHasC)) == kHasC) {
            numberA = numberC;
        }
    }
    if ((f & kPairBD) != 0) {
        if ((f & (kHasB | kHasD)) == kHasB) {
            numberD = numberB;
        } else if ((f & (kHasB | kHasD)) == kHasD) {
            numberB = numberD;
        }
    }

    uint16_t header = 0;
    if (!in.Word(header)) {
        return 0;
    }
    const int first = (header & kHeaderList) != 0 ? 1 : 0;
    const int other = 1 - first;
    if (!ReadWords(in, *this, first, static_cast<uint16_t>(header & kHeaderCount))) {
        return 0;
    }
    if ((f & kSecondListCopies) != 0) {
        FreeList(*this, other);
        if (count[first] > 0) {
            list[other] = NewList(count[first]);
            if (list[other] == nullptr) {
                return 0;
            }
            std::memcpy(list[other], list[first], sizeof(CNumberEntry) * static_cast<size_t>(count[first]));
            count[other] = count[first];
        }
    } else if ((f & kSecondListShares) != 0) {
        if (!ReadWords(in, *this, other, static_cast<uint16_t>(count[first]))) {
            return 0;
        }
    } else {
        if (!in.Word(header)) {
            return 0;
        }
        // A second header naming the list already read would drop its words: a damaged record.
        if (((header & kHeaderList) != 0 ? 1 : 0) != other) {
            return 0;
        }
        if (!ReadWords(in, *this, other, static_cast<uint16_t>(header & kHeaderCount))) {
            return 0;
        }
    }

    if (!ReadValues(in, *this, 0)) {
        return 0;
    }
    if ((f & kSecondListShares) == 0) {
        return ReadValues(in, *this, 1) ? 1 : 0;
    }
    const int32_t shared = count[0] < count[1] ? count[0] : count[1];
    for (int32_t i = 0; i < shared; ++i) {
        list[1][i].value = list[0][i].value;
        list[1][i].flags = static_cast<uint8_t>((list[1][i].flags & ~3) | (list[0][i].flags & 3));
    }
    return 1;
}
