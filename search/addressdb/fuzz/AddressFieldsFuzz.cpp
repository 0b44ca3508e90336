// libFuzzer target of the address database's record readers: name texts read across records,
// zip records turned into texts and compared, number formats parsed, shown and typed back, and
// house-number field lists with schemes decoded, all over records the input supplies through
// a record-serving double of the database calls. Whatever the bytes, every read must stay in
// its buffers and every text must end.
#include "AddressFieldsFuzzInput.h"
#include "FuzzBytes.h"
#include "CAddressRange.h"
#include "ZipCityTbl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace cvnAddressFuzz;

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

constexpr int32_t kZipType = 10000;
constexpr int32_t kNameType = 10001;

// Serves the input's records: file 0 zip records, file 1 name-text records.
class RecordServer final : public IEngDbCalls {
public:
    std::vector<std::string> zips;
    std::vector<std::string> names;

    int32_t OpenTask(EngDbTask*, void*) override { return -1; }
    int32_t CloseTask(EngDbTask) override { return 0; }
    int32_t Open(const char*, const char*, EngDbTask) override { return -1; }
    int32_t Close(EngDbTask) override { return 0; }
    int32_t Clone(EngDbTask*, EngDbTask) override { return -1; }
    int32_t DbNum(const char*, EngDbTask) override { return kEngDbUnknownName; }
    int32_t SetDb(int32_t, EngDbTask) override { return 0; }
    int32_t Internals(EngDbTask, int32_t, int32_t, int32_t, void*, size_t) override { return -1; }
    int32_t RecFirst(int32_t, EngDbTask, int32_t) override { return -1; }
    int32_t RecLast(int32_t type, EngDbTask, int32_t) override
    {
        const std::vector<std::string>* set = Set(type == kZipType ? 0 : type == kNameType ? 1 : -1);
        if (set == nullptr || set->empty()) {
            return -1;
        }
        m_last = static_cast<uint32_t>((type == kZipType ? 0u : 1u) << 24 | set->size());
        return 0;
    }
    int32_t RecNext(EngDbTask, int32_t) override { return -1; }
    int32_t RecRead(void*, size_t, EngDbTask, int32_t) override { return -1; }
    int32_t CrGet(uint32_t* address, EngDbTask, int32_t) override
    {
        *address = m_last;
        return 0;
    }
    int32_t BeginRecordAt(int32_t, uint32_t file, uint32_t slot, EngDbTask) override
    {
        const std::vector<std::string>* set = Set(static_cast<int>(file));
        if (set == nullptr || slot == 0 || slot > set->size()) {
            return -1;
        }
        m_current = &(*set)[slot - 1];
        return 0;
    }
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask) override
    {
        if (m_current == nullptr || m_current->size() > size) {
            return -1;
        }
        std::memcpy(buffer, m_current->data(), m_current->size());
        return 0;
    }
    int32_t End(EngDbTask) override
    {
        m_current = nullptr;
        return 0;
    }

private:
    const std::vector<std::string>* Set(int file) const
    {
        return file == 0 ? &zips : file == 1 ? &names : nullptr;
    }
    const std::string* m_current = nullptr;
    uint32_t m_last = 0;
};

using Reader = FuzzBytes;

class FieldList final : public IAddressFieldList {
public:
    bool ReadAllFields(uint32_t) override { return true; }
    uint32_t SlotCount() const override { return static_cast<uint32_t>(slots.size()); }
    const CAddressFieldSlot* Slot(uint32_t i) const override { return i < slots.size() ? &slots[i] : nullptr; }
    std::vector<CAddressFieldSlot> slots;
};

void CheckEnded(const char* text, size_t room)
{
    Check(std::memchr(text, '\0', room) != nullptr);
}

uint32_t Word(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, 4);
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordServer server;
    EngSetDbCalls(&server);
    Reader in(data, size);
    const uint8_t flags = in.Byte();
    const size_t zipCount = std::min<size_t>(in.Byte(), kMaxZips);
    server.zips.clear();
    server.names.clear();
    for (size_t i = 0; i < zipCount; ++i) {
        std::string record = in.Bytes(kZipRecordBytes);
        record.resize(kZipRecordBytes, '\0');
        server.zips.push_back(record);
    }
    std::string format = in.Bytes(in.Byte());
    const std::string typed = in.Bytes(in.Byte());
    const std::string fieldBytes = in.Bytes(in.Byte());
    const std::string text = in.Rest();
    for (size_t at = 0; at < text.size(); at += CNameTable::kTextBytes) {
        std::string record = text.substr(at, CNameTable::kTextBytes);
        record.resize(CNameTable::kTextBytes, '\0');
        server.names.push_back(record);
    }

    CDbRecordCache cache;
    ZipCityTbl table;
    table.Bind(nullptr, &cache);
    table.Init(0, 0, kZipType, 1, kNameType, flags & 1);
    table.SetPlainNumber((flags >> 1) & 1);
    table.SetSortOrder((flags >> 2) & 3);
    for (uint32_t slot = 0; slot <= zipCount + 1; ++slot) {
        CZipCityRecord record;
        if (table.ReadRecord(slot, record)) {
            for (uint16_t i = 0; i < CZipCityRecord::kMaxAlternates + 1; ++i) {
                if (const char* city = record.GetCity(i)) {
                    Check(std::strlen(city) <= record.city.size());
                }
                record.GetSettlement(i);
            }
        }
        CZipPlaceFields a;
        CZipPlaceFields b;
        if (table.ReadRawRecord(slot, a) && table.ReadRawRecord(zipCount + 1 - slot, b)) {
            const int ab = table.CompareRecords(a, b);
            Check(ab >= -1 && ab <= 1);
            char zip[8];
            table.FormatZip(a.zip, zip, sizeof zip, nullptr);
            CheckEnded(zip, sizeof zip);
            char name[40];
            char* piece = nullptr;
            if (table.ReadNameText(a.city, name, sizeof name, true, static_cast<uint16_t>(b.zip & 0xF), &piece)) {
                Check(piece != nullptr && piece >= name && piece < name + sizeof name);
                CheckEnded(name, sizeof name);
            }
        }
    }
    for (size_t at = 0; at + 4 <= text.size() && at < 64; at += 4) {
        char small[9];
        table.Names().GetText(Word(text, at), small, sizeof small, (at & 4) != 0, (at & 8) != 0);
        CheckEnded(small, sizeof small);
    }

    FieldList fields;
    for (size_t at = 0; at + kFieldBytes <= fieldBytes.size() && fields.slots.size() < 256; at += kFieldBytes) {
        CAddressFieldSlot slot;
        slot.typeCode = static_cast<uint16_t>(static_cast<uint8_t>(fieldBytes[at]) << 8 |
                                              static_cast<uint8_t>(fieldBytes[at + 1]));
        std::memcpy(slot.value, fieldBytes.data() + at + 2, kFieldBytes - 2);
        if (slot.typeCode >> 12 == 15) {
            auto scheme = std::make_shared<CHouseScheme>();
            for (int s = 0; s < 2; ++s) {
                scheme->sides[s].start = static_cast<uint16_t>(slot.Unit(s));
                scheme->sides[s].end = static_cast<uint16_t>(slot.Unit(s + 2));
                for (size_t p = 0; p < 3; ++p) {
                    scheme->sides[s].points.push_back({static_cast<int8_t>(slot.value[p + 3 * s]),
                                                       static_cast<uint16_t>(slot.value[p] << 8),
                                                       static_cast<uint8_t>(slot.value[p + 1] & 3)});
                }
            }
            slot.scheme = scheme;
        }
        fields.slots.push_back(slot);
    }
    CAddressRange range(&fields, &table);
    for (uint32_t value : {Word(fieldBytes, 0) & 0x7FFFFFFFu, Word(fieldBytes, 0) | 0x80000000u}) {
        range.Clear();
        range.SetRecord(value, 1);
        range.ReadFull(nullptr);
        range.Normalize();
        for (int s = 0; s < 2; ++s) {
            CheckEnded(range.GetSide(s).firstText, CAddressRange::kTextRoom);
            std::vector<CHouseSubRange> list;
            range.GetSideList(list, s);
        }
        int side = 0;
        double position = 0;
        char nearest[12];
        range.FindNumber(typed.c_str(), &side, &position, nearest, sizeof nearest);
        CheckEnded(nearest, sizeof nearest);
        Check(side >= 0 && side <= 3);
    }
    for (bool cut : {false, true}) {
        std::string copy = format;
        range.ParseNumbers(copy.data(), cut);
        range.FormatSide(0);
        range.FormatSide(1);
        for (int s = 0; s < 2; ++s) {
            CheckEnded(range.SideFormatText(s), CAddressRange::kTextRoom);
            const CAddressRange::Format& f = range.GetFormat(s);
            CheckEnded(f.prefix, sizeof f.prefix);
            CheckEnded(f.middle, sizeof f.middle);
            CheckEnded(f.separator, sizeof f.separator);
            char shown[CAddressRange::kTextRoom];
            range.FormatNumber(s, static_cast<int32_t>(Word(fieldBytes, 4)), shown);
            CheckEnded(shown, sizeof shown);
        }
        range.SetSide(0, kParityMixed, 0, 1000000);
        range.SetSide(1, kParityOdd, 1, 99);
        int side = 0;
        double position = 0;
        char nearest[CAddressRange::kTextRoom];
        range.FindNumber(typed.c_str(), &side, &position, nearest, sizeof nearest);
        CheckEnded(nearest, sizeof nearest);
    }
    EngSetDbCalls(nullptr);
    return 0;
}
