// The additional-fields table of an address database: byte stream A holds the typed address
// field lists of street records, stream B the field descriptions, texts and house-number
// schemes, and the field-type records say per field index its type code and where its
// description lies in stream B. A field list decodes into value slots that the house-number
// range reads. One table per database and per clone; a table belongs to one thread.
#pragma once

#include "CAddressRange.h"
#include "CFieldTable.h"
#include "MainLayRecord.h"
#include "CNumberRecord.h"
#include "CValueStore.h"
#include "EngDbCalls.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Stream positions (block in bits 0-23, offset in bits 24-31) as the running byte numbers the
// flag-coded record reads: block 1 offset 0 is byte 0.
class CStreamNumberSource final : public INumberRecordStream {
public:
    explicit CStreamNumberSource(CValueStore& stream) : m_stream(stream) {}

    static uint32_t ToLinear(uint32_t position);
    // 0xFFFFFFFF when the byte number lies beyond what positions can name.
    static uint32_t ToPosition(uint32_t linear);

    bool ReadByte(uint32_t position, uint8_t& value) override;
    uint32_t Remaining(uint32_t position) const override;

private:
    CValueStore& m_stream;
};

// Decodes the value of one field kind from stream A into a slot's value buffer. Its
// description in stream B is a label of 1 to 60 printable characters and its zero byte.
class CAddressFieldDecoder {
public:
    static constexpr uint32_t kDescriptionBytes = 61;
    // Value bytes a decoder may fill; the slot keeps one more for a text's zero byte.
    static constexpr uint32_t kValueRoom = CAddressFieldSlot::kValueBytes - 1;

    CAddressFieldDecoder(CValueStore* streamA, CValueStore* streamB, uint32_t byteCount)
        : m_a(streamA), m_b(streamB), m_bytes(byteCount)
    {
    }
    virtual ~CAddressFieldDecoder() = default;
    CAddressFieldDecoder(const CAddressFieldDecoder&) = delete;
    CAddressFieldDecoder& operator=(const CAddressFieldDecoder&) = delete;

    // Reads the description at its stream-B position; false when it cannot be read or is no
    // label.
    virtual bool ReadDescription(uint32_t position);
    // The value at position into value (kValueRoom bytes and a zero byte, cleared first);
    // position moves past it. False when a byte cannot be read.
    virtual bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>& scheme) = 0;

    // The value is a text (else numbers or a scheme).
    virtual bool IsText() const { return false; }
    const char* Label() const { return m_label; }
    uint32_t ByteCount() const { return m_bytes; }

protected:
    // m_bytes bytes at position as a big-endian byte string into out (room for 16).
    bool ReadRaw(uint32_t& position, uint8_t* out);

    CValueStore* m_a;
    CValueStore* m_b;
    uint32_t m_bytes;
    char m_label[kDescriptionBytes] = {};
};

// The decoder of a type code: kinds 10 to 15 here, the others through the attribute
// interpreters (whose value is their text; a text list's texts follow its description in
// stream B). Null for a code without a decoder and when memory runs out.
CAddressFieldDecoder* CreateAddressFieldDecoder(uint16_t typeCode, CValueStore* streamA, CValueStore* streamB);

class AddFieldsDiversity final : public ILayerAddFields {
public:
    static constexpr uint32_t kMaxSlots = 256;
    static constexpr uint8_t kListEnd = 255;

    // Where one of the three record sets lies.
    struct Part {
        int16_t file = -1;
        int32_t type = -1;
    };

    AddFieldsDiversity() { Reset(); }
    explicit AddFieldsDiversity(EngDbTask task) : AddFieldsDiversity() { m_owner.task = task; }
    ~AddFieldsDiversity() override = default;
    AddFieldsDiversity(const AddFieldsDiversity&) = delete;
    AddFieldsDiversity& operator=(const AddFieldsDiversity&) = delete;

    // No parts, no streams or table, no slots in use (slots already made stay for reuse).
    void Reset();
    // Opens both streams and loads the field-type table; with other, from other's counts and
    // entries (a clone). While the start-up cache is being read and holds a 164-byte record,
    // the counts and entries come from it and the cache moves on by one record. True when
    // IsComplete.
    bool Init(int32_t database, Part streamA, Part streamB, Part fieldTypes, const AddFieldsDiversity* other);
    bool IsComplete() const;
    // The other's parts over the task; false when a part of the clone is not ready. A table
    // that was never opened (its database has no additional fields) clones as such: true.
    bool CloneFrom(const AddFieldsDiversity& other, EngDbTask task);

    // IAddressFieldList: the list at position, at most 256 fields; true when every field
    // decoded and the list ended with 255. The slots hold the fields decoded up to a failure.
    bool ReadAllFields(uint32_t position) override;
    uint32_t SlotCount() const override { return m_used; }
    const CAddressFieldSlot* Slot(uint32_t i) const override { return i < m_used ? m_slots[i].get() : nullptr; }

    // The value of the first field of that kind (out gets at most room bytes, a text ends
    // within them); false and out empty when the list has none or a field fails first.
    bool ReadFieldOfKind(uint32_t position, uint32_t kind, char* out, size_t room);
    // The label of slot i's field; null beyond the slots.
    const char* SlotLabel(uint32_t i) const;

    // ILayerAddFields: a record's additional-fields value (a field-list reference) decoded into
    // items that stay while the slots are reused by the range. Fields other than texts have an
    // empty item text. False when the list fails; the items decoded before stay.
    void ClearItems() override { m_itemCount = 0; }
    bool DecodeItems(uint32_t value) override;
    uint32_t ItemCount() const override { return m_itemCount; }
    const char* ItemText(uint32_t item) const override;
    const char* ItemLabel(uint32_t item) const override;

    CValueStore* StreamA() { return m_a.get(); }
    CValueStore* StreamB() { return m_b.get(); }
    const CFieldTable* FieldTypes() const { return m_table.get(); }
    int32_t Database() const { return m_database; }

private:
    // Decodes the field of entry index into slot; false for an index without an entry, a
    // decoder that cannot be made or described, or a failed read.
    bool DecodeField(uint8_t index, uint32_t& position, CAddressFieldSlot& slot);

    CDbStoreOwner m_owner{};
    int32_t m_database = 0;
    Part m_parts[3]{};
    std::unique_ptr<CValueStore> m_a;
    std::unique_ptr<CValueStore> m_b;
    std::unique_ptr<CFieldTable> m_table;
    std::vector<std::unique_ptr<CAddressFieldDecoder>> m_decoders;   // one per table entry
    std::vector<std::unique_ptr<CAddressFieldSlot>> m_slots;
    std::vector<const CAddressFieldDecoder*> m_slotDecoders;
    uint32_t m_used = 0;
    struct Item {
        char text[CAddressFieldSlot::kValueBytes] = {};
        const char* label = nullptr;
    };
    std::vector<Item> m_items;
    uint32_t m_itemCount = 0;
};
