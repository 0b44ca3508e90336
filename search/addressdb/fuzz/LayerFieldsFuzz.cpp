// libFuzzer target of the layer table reader's record texts: attribute fields of any type,
// length and flags laid out, read and converted into the text slots with zip references,
// house-number ranges and additional-field items, then shown, labelled and located on, over a
// record that the input supplies through a record-serving double of the database calls.
// Whatever the bytes, every text must end within its slot.
#include "LayerFieldsFuzzInput.h"
#include "FuzzBytes.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace cvnLayerFuzz;

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

constexpr int32_t kLayerType = 10000;
constexpr int32_t kNameType = 10002;
constexpr int32_t kZipType = 10003;
constexpr int32_t kZipNameType = 10004;

// File 0 holds the one layer record (fields 0-3 fixed, 4 and up the input's), file 1 nothing,
// files 2 and 4 the name texts, file 3 the zip records.
class RecordServer final : public IEngDbCalls {
public:
    std::vector<std::string> fields;   // attribute fields' bytes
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
        const size_t count = type == kLayerType ? 1 : type == kZipType ? zips.size()
                                                 : type == kNameType || type == kZipNameType ? names.size() : 0;
        if (count == 0) {
            return -1;
        }
        m_last = static_cast<uint32_t>(count);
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
        m_file = -1;
        const size_t count = file == 0 ? 1 : file == 3 ? zips.size() : file == 2 || file == 4 ? names.size() : 0;
        if (slot == 0 || slot > count) {
            return -1;
        }
        m_file = static_cast<int>(file);
        m_slot = slot;
        return 0;
    }
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask) override
    {
        const std::string* record = m_file == 3 ? &zips[m_slot - 1] : m_file == 2 || m_file == 4 ? &names[m_slot - 1] : nullptr;
        if (record == nullptr || record->size() > size) {
            return -1;
        }
        std::memcpy(buffer, record->data(), record->size());
        return 0;
    }
    int32_t ReadField(int32_t field, void* buffer, size_t size, EngDbTask) override
    {
        return m_file == 0 ? Field(field, buffer, size) : -1;
    }
    int32_t CrRead(int32_t field, void* buffer, size_t size, EngDbTask, int32_t) override
    {
        return Field(field, buffer, size);
    }
    int32_t End(EngDbTask) override { return 0; }

private:
    // As the engine: the field's whole length, or a failure when the buffer is shorter.
    int32_t Field(int32_t field, void* buffer, size_t size) const
    {
        static const std::string kFixed[4] = {std::string("\x01\0\0\0", 4), std::string("\x05\0\0\0", 4),
                                              std::string("\x01\0", 2), std::string(1, '\0')};
        const std::string* bytes = field >= 0 && field < 4 ? &kFixed[field]
                                   : field >= 4 && static_cast<size_t>(field - 4) < fields.size()
                                       ? &fields[static_cast<size_t>(field - 4)]
                                       : nullptr;
        if (bytes == nullptr || bytes->size() > size || buffer == nullptr) {
            return -1;
        }
        std::memcpy(buffer, bytes->data(), bytes->size());
        return 0;
    }

    int m_file = -1;
    uint32_t m_slot = 0;
    uint32_t m_last = 0;
};

using Reader = FuzzBytes;

class Items final : public ILayerAddFields {
public:
    bool ReadAllFields(uint32_t) override { return false; }
    uint32_t SlotCount() const override { return 0; }
    const CAddressFieldSlot* Slot(uint32_t) const override { return nullptr; }
    void ClearItems() override { texts.clear(); }
    bool DecodeItems(uint32_t value) override
    {
        for (uint32_t i = 0; i < count; ++i) {
            texts.push_back(std::to_string(value + i));
        }
        return true;
    }
    uint32_t ItemCount() const override { return static_cast<uint32_t>(texts.size()); }
    const char* ItemText(uint32_t i) const override { return i < texts.size() ? texts[i].c_str() : nullptr; }
    const char* ItemLabel(uint32_t i) const override { return i % 2 == 0 ? ItemText(i) : nullptr; }

    uint32_t count = 0;
    std::vector<std::string> texts;
};

void CheckText(const char* text, const CLayerHandleParts& handle)
{
    if (text == nullptr) {
        return;
    }
    for (const std::vector<char>& slot : handle.texts) {
        if (text >= slot.data() && text < slot.data() + slot.size()) {
            Check(std::memchr(text, '\0', static_cast<size_t>(slot.data() + slot.size() - text)) != nullptr);
            return;
        }
    }
    Check(std::strlen(text) < 4096);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordServer server;
    EngSetDbCalls(&server);
    Reader in(data, size);
    const uint8_t flags = in.Byte();
    const size_t fieldCount = std::min<size_t>(in.Byte(), kMaxFields);
    std::vector<CLayerFieldDesc> fields(fieldCount);
    for (size_t i = 0; i < fieldCount; ++i) {
        fields[i].number = static_cast<int32_t>(4 + i);
        fields[i].type = static_cast<char>(in.Byte());
        fields[i].length = static_cast<uint16_t>(std::min<size_t>(in.Byte(), kMaxFieldLength));
        fields[i].flags = in.Byte();
    }
    const uint16_t zipField = in.Byte();
    const uint16_t rangeField = in.Byte();
    const uint16_t addField = in.Byte();
    Items items;
    items.count = in.Byte() % 9;
    const size_t zipCount = std::min<size_t>(in.Byte(), kMaxZips);
    server.zips.clear();
    for (size_t i = 0; i < zipCount; ++i) {
        std::string record = in.Bytes(kZipRecordBytes);
        record.resize(kZipRecordBytes, '\0');
        server.zips.push_back(record);
    }
    server.fields.clear();
    for (const CLayerFieldDesc& field : fields) {
        std::string bytes = in.Bytes(field.length);
        bytes.resize(field.length, '\0');
        server.fields.push_back(bytes);
    }
    const std::string typed = in.Bytes(in.Byte());
    const std::string text = in.Rest();
    server.names.clear();
    for (size_t at = 0; at < text.size(); at += CNameTable::kTextBytes) {
        std::string record = text.substr(at, CNameTable::kTextBytes);
        record.resize(CNameTable::kTextBytes, '\0');
        server.names.push_back(record);
    }

    CLayerHandleParts handle;
    CDbRecordCache zipCache;
    ZipCityTbl zip;
    zip.Bind(nullptr, &zipCache);
    zip.Init(0, 3, kZipType, 4, kZipNameType, flags & 1);
    CNameGroupTable group;
    group.addressInfo = (flags >> 4) & 1;
    MainLayRecord reader(&handle, 0);
    reader.Init(0, 0, kLayerType, 0, 3, 1, 2, 1, 10001, kNameType, 2, nullptr);
    if ((flags & 2) != 0) {
        reader.SetZipLink(&zip, nullptr, zipField);
    }
    if ((flags & 8) != 0) {
        reader.SetAddFieldsLink(&items, addField);
    }
    if ((flags & 4) != 0) {
        reader.SetRangeField(rangeField);
    }
    uint32_t largest = 0;
    size_t textSize = 0;
    reader.SetFields(fields.data(), static_cast<uint32_t>(fields.size()), &largest, &textSize);
    handle.AllocateTexts(largest, textSize);
    reader.SetNameGroup(&group);
    reader.SetSimpleAddressFields(0, 1);

    char buffer[MainLayRecord::kRecordBufferSize];
    std::vector<CDbRowItem> references;
    if (reader.ReadRecord(1, buffer, &references, true)) {
        Check(std::memchr(buffer, '\0', MainLayRecord::kNameRoom) != nullptr);
    }
    const uint32_t view = reader.GetViewCount();
    for (uint32_t p = 0; p <= view; ++p) {
        CheckText(reader.GetFieldText(p), handle);
        CheckText(reader.GetDisplayText(p), handle);
        CheckText(reader.GetFieldLabel(p), handle);
        reader.IsFieldShown(p);
    }
    reader.ComputeNumberIndexes();
    const std::string number = typed.substr(0, typed.find('\0'));
    int kind = 0;
    double fraction = 0.0;
    char located[12];
    reader.LocateNumber(number.c_str(), &kind, &fraction, located, sizeof located);
    Check(std::memchr(located, '\0', sizeof located) != nullptr);
    if (reader.Range() == nullptr) {
        Check(fraction >= 0.0 && fraction <= 1.0);
    }
    CLayerSide one;
    CLayerSide two;
    int second = 0;
    if (reader.GetSideRecords(&one, &two, &second, true)) {
        CheckText(one.first, handle);
        CheckText(one.city, handle);
        CheckText(two.zip, handle);
    }
    reader.HasNoNumbers();
    EngSetDbCalls(nullptr);
    return 0;
}
