#include "AddFieldsDiversity.h"

#include "CFastCacheCursor.h"
#include "FieldInterpreters.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kBlockBytes = CValueStore::kRecordDataBytes;
constexpr uint32_t kRawRoom = 16;
constexpr uint32_t kStatisticsSize = CFastCacheCursor::kDatabaseRecordSize;

uint32_t BigEndian(const uint8_t* bytes, uint32_t count)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Slot numbers are 16-bit units in host order, 32-bit ones high unit first.
void PutUnit(uint8_t* value, size_t i, uint32_t unit)
{
    value[2 * i] = static_cast<uint8_t>(unit & 0xFF);
    value[2 * i + 1] = static_cast<uint8_t>(unit >> 8 & 0xFF);
}

void PutWord(uint8_t* value, size_t i, uint32_t word)
{
    PutUnit(value, 2 * i, word >> 16);
    PutUnit(value, 2 * i + 1, word & 0xFFFF);
}

// Kind 10: the packed range value of up to 4 bytes.
class CRangeDecoder final : public CAddressFieldDecoder {
public:
    using CAddressFieldDecoder::CAddressFieldDecoder;
    bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>&) override
    {
        uint8_t raw[kRawRoom] = {};
        if (!ReadRaw(position, raw)) {
            return false;
        }
        PutWord(value, 0, BigEndian(raw, std::min<uint32_t>(m_bytes, 4)));
        return true;
    }
};

// Kind 11: the wide range, two big-endian 32-bit words (bytes beyond 8 are skipped).
class CWideRangeDecoder final : public CAddressFieldDecoder {
public:
    using CAddressFieldDecoder::CAddressFieldDecoder;
    bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>&) override
    {
        uint8_t raw[kRawRoom] = {};
        if (!ReadRaw(position, raw)) {
            return false;
        }
        PutWord(value, 0, BigEndian(raw, 4));
        PutWord(value, 1, BigEndian(raw + 4, 4));
        return true;
    }
};

// Kinds 12 and 13: a zip/city reference, 16-bit or 32-bit.
class CZipReferenceDecoder final : public CAddressFieldDecoder {
public:
    CZipReferenceDecoder(CValueStore* a, CValueStore* b, uint32_t bytes, bool wide)
        : CAddressFieldDecoder(a, b, bytes), m_wide(wide)
    {
    }
    bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>&) override
    {
        uint8_t raw[kRawRoom] = {};
        if (!ReadRaw(position, raw)) {
            return false;
        }
        const uint32_t number = BigEndian(raw, m_bytes);
        if (m_wide) {
            PutWord(value, 0, number);
        } else {
            PutUnit(value, 0, number & 0xFFFF);
        }
        return true;
    }

private:
    bool m_wide;
};

// Kind 14: the stream-B position of a number-format text (at most 85 bytes kept).
class CFormatTextDecoder final : public CAddressFieldDecoder {
public:
    using CAddressFieldDecoder::CAddressFieldDecoder;
    bool IsText() const override { return true; }
    bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>&) override
    {
        uint8_t raw[kRawRoom] = {};
        if (!ReadRaw(position, raw) || m_b == nullptr) {
            return false;
        }
        // The read stops after the zero byte; a longer text is cut to the room.
        if (m_b->ReadBytes(BigEndian(raw, m_bytes), value, kValueRoom, 0) == 0) {
            value[0] = 0;
            return false;
        }
        value[kValueRoom] = 0;
        return true;
    }
};

// Kind 15: the stream-B position (4 bytes) of a flag-coded house-number scheme: numbers A and
// B are side 1's start and end, C and D side 2's; list 0 holds side 1's points, list 1 side 2's.
class CSchemeDecoder final : public CAddressFieldDecoder {
public:
    using CAddressFieldDecoder::CAddressFieldDecoder;
    bool Read(uint32_t& position, uint8_t*, std::shared_ptr<CHouseScheme>& scheme) override
    {
        uint8_t raw[kRawRoom] = {};
        if (!ReadRaw(position, raw) || m_b == nullptr) {
            return false;
        }
        uint32_t at = CStreamNumberSource::ToLinear(BigEndian(raw, 4));
        CStreamNumberSource source(*m_b);
        CNumberRecord record;
        if (record.Decode(source, at) == 0) {
            return false;
        }
        std::shared_ptr<CHouseScheme> decoded(new (std::nothrow) CHouseScheme);
        if (decoded == nullptr) {
            return false;
        }
        decoded->sides[0].start = record.numberA;
        decoded->sides[0].end = record.numberB;
        decoded->sides[1].start = record.numberC;
        decoded->sides[1].end = record.numberD;
        for (int s = 0; s < 2; ++s) {
            for (int32_t i = 0; i < record.count[s]; ++i) {
                const CNumberEntry& entry = record.list[s][i];
                decoded->sides[s].points.push_back({entry.value, entry.word, entry.flags});
            }
        }
        scheme = std::move(decoded);
        return true;
    }
};

// Kinds below 10: the attribute interpreter's text of the value.
class CInterpretedDecoder final : public CAddressFieldDecoder {
public:
    CInterpretedDecoder(CValueStore* a, CValueStore* b, CFieldInterpreter* interpreter)
        : CAddressFieldDecoder(a, b, 0), m_interpreter(interpreter)
    {
    }
    bool ReadDescription(uint32_t position) override
    {
        if (!CAddressFieldDecoder::ReadDescription(position)) {
            return false;
        }
        const uint32_t after = m_b->Advance(position, static_cast<uint32_t>(std::strlen(m_label)) + 1);
        return after != 0xFFFFFFFFu && m_interpreter->Prepare(after) != 0;
    }
    bool Read(uint32_t& position, uint8_t* value, std::shared_ptr<CHouseScheme>&) override
    {
        uint32_t bytes = 0;
        uint8_t stop = IFieldByteSource::kNoStopByte;
        m_interpreter->GetBuffer(bytes, stop);
        uint8_t probe[kRawRoom] = {};
        const uint32_t next = m_a->Advance(position, bytes);
        // The interpreter answers 0 for a value it shows as "No value" too: only a value that
        // cannot be read fails the field.
        if (next == 0xFFFFFFFFu || bytes > kRawRoom || (bytes != 0 && m_a->ReadBytes(position, probe, bytes) == 0)) {
            return false;
        }
        m_interpreter->SetOutput(reinterpret_cast<char*>(value), kValueRoom + 1);
        m_interpreter->Interpret(position);
        position = next;
        return true;
    }
    bool IsText() const override { return true; }

private:
    std::unique_ptr<CFieldInterpreter> m_interpreter;
};

}  // namespace

uint32_t CStreamNumberSource::ToLinear(uint32_t position)
{
    const uint32_t block = position & 0x00FFFFFFu;
    const uint32_t offset = position >> 24;
    // Block 0 and offsets past a block name no byte: they map beyond every stream.
    if (block == 0 || offset >= kBlockBytes) {
        return 0xFFFFFFFFu;
    }
    return (block - 1) * kBlockBytes + offset;
}

uint32_t CStreamNumberSource::ToPosition(uint32_t linear)
{
    const uint32_t block = linear / kBlockBytes + 1;
    if (block > 0x00FFFFFFu) {
        return 0xFFFFFFFFu;
    }
    return (linear % kBlockBytes) << 24 | block;
}

bool CStreamNumberSource::ReadByte(uint32_t position, uint8_t& value)
{
    const uint32_t at = ToPosition(position);
    return at != 0xFFFFFFFFu && m_stream.ReadBytes(at, &value, 1) != 0;
}

uint32_t CStreamNumberSource::Remaining(uint32_t position) const
{
    const uint64_t total = static_cast<uint64_t>(m_stream.count) * kBlockBytes;
    return position < total ? static_cast<uint32_t>(std::min<uint64_t>(total - position, 0xFFFFFFFFu)) : 0;
}

bool CAddressFieldDecoder::ReadDescription(uint32_t position)
{
    char text[kDescriptionBytes] = {};
    if (m_b == nullptr || m_b->ReadBytes(position, reinterpret_cast<uint8_t*>(text), kDescriptionBytes, 0) == 0) {
        return false;
    }
    const size_t length = strnlen(text, kDescriptionBytes);
    if (length == 0 || length == kDescriptionBytes) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x20) {
            return false;
        }
    }
    std::memcpy(m_label, text, length + 1);
    return true;
}

bool CAddressFieldDecoder::ReadRaw(uint32_t& position, uint8_t* out)
{
    if (m_a == nullptr || m_bytes == 0 || m_bytes > kRawRoom) {
        return false;
    }
    const uint32_t next = m_a->Advance(position, m_bytes);
    if (next == 0xFFFFFFFFu || m_a->ReadBytes(position, out, m_bytes) == 0) {
        return false;
    }
    position = next;
    return true;
}

CAddressFieldDecoder* CreateAddressFieldDecoder(uint16_t typeCode, CValueStore* streamA, CValueStore* streamB)
{
    const uint32_t kind = typeCode >> 12;
    uint32_t bytes = typeCode >> 8 & 0xF;
    switch (kind) {
    case 10:
        return bytes == 0 || bytes > 4 ? nullptr : new (std::nothrow) CRangeDecoder(streamA, streamB, bytes);
    case 11:
        return new (std::nothrow) CWideRangeDecoder(streamA, streamB, bytes < 4 ? 4 : bytes);
    case 12:
    case 13:
    case 14:
        bytes = bytes == 8 ? 4 : bytes;
        if (bytes == 0 || bytes > 4) {
            return nullptr;
        }
        if (kind == 14) {
            return new (std::nothrow) CFormatTextDecoder(streamA, streamB, bytes);
        }
        return new (std::nothrow) CZipReferenceDecoder(streamA, streamB, bytes, kind == 13);
    case 15:
        return new (std::nothrow) CSchemeDecoder(streamA, streamB, 4);
    default: {
        CFieldInterpreter* interpreter = CreateFieldInterpreter(typeCode, streamA, streamB);
        if (interpreter == nullptr) {
            return nullptr;
        }
        auto* decoder = new (std::nothrow) CInterpretedDecoder(streamA, streamB, interpreter);
        if (decoder == nullptr) {
            delete interpreter;
        }
        return decoder;
    }
    }
}

void AddFieldsDiversity::Reset()
{
    for (Part& part : m_parts) {
        part = Part{};
    }
    m_a.reset();
    m_b.reset();
    m_table.reset();
    m_decoders.clear();
    m_itemCount = 0;
    for (auto& slot : m_slots) {
        *slot = CAddressFieldSlot{};
    }
    m_used = 0;
}

bool AddFieldsDiversity::Init(int32_t database, Part streamA, Part streamB, Part fieldTypes,
                              const AddFieldsDiversity* other)
{
    m_database = database;
    m_parts[0] = streamA;
    m_parts[1] = streamB;
    m_parts[2] = fieldTypes;
    m_decoders.clear();
    m_used = 0;
    m_itemCount = 0;
    m_a.reset(new (std::nothrow) CValueStore);
    m_b.reset(new (std::nothrow) CValueStore);
    m_table.reset(new (std::nothrow) CFieldTable(&m_owner));
    if (m_a == nullptr || m_b == nullptr || m_table == nullptr) {
        return false;
    }
    // A clone takes its counts from the other table, never from the cache being read.
    const uint8_t* entry = other == nullptr && EngFastCacheCursor.Holds(kStatisticsSize)
                               ? EngFastCacheCursor.Peek(kStatisticsSize)
                               : nullptr;
    m_owner.cacheBlock = entry;
    m_owner.cacheBlockSize = entry != nullptr ? kStatisticsSize : 0;
    m_b->secondCount = 1;
    m_a->Open(&m_owner, database, streamA.file, streamA.type, other != nullptr ? other->m_a.get() : nullptr);
    m_b->Open(&m_owner, database, streamB.file, streamB.type, other != nullptr ? other->m_b.get() : nullptr);
    m_table->Load(database, fieldTypes.file, fieldTypes.type, m_a.get(), m_b.get(),
                  other != nullptr ? other->m_table.get() : nullptr);
    // The block is read only while opening: the cache's buffer goes with the cache.
    m_owner.cacheBlock = nullptr;
    m_owner.cacheBlockSize = 0;
    if (entry != nullptr) {
        EngFastCacheCursor.Take(kStatisticsSize);
    }
    m_decoders.resize(m_table->count);
    return IsComplete();
}

bool AddFieldsDiversity::IsComplete() const
{
    return m_a != nullptr && m_a->ready != 0 && m_b != nullptr && m_b->ready != 0 && m_table != nullptr &&
           m_table->ready != 0;
}

bool AddFieldsDiversity::CloneFrom(const AddFieldsDiversity& other, EngDbTask task)
{
    m_owner.task = task;
    if (other.m_a == nullptr || other.m_b == nullptr || other.m_table == nullptr) {
        Reset();
        return true;
    }
    return Init(other.m_database, other.m_parts[0], other.m_parts[1], other.m_parts[2], &other);
}

bool AddFieldsDiversity::DecodeField(uint8_t index, uint32_t& position, CAddressFieldSlot& slot)
{
    const int32_t code = m_table != nullptr ? m_table->GetCode(index) : -1;
    if (code < 0 || index >= m_decoders.size()) {
        return false;
    }
    std::unique_ptr<CAddressFieldDecoder>& decoder = m_decoders[index];
    if (decoder == nullptr) {
        decoder.reset(CreateAddressFieldDecoder(static_cast<uint16_t>(code), m_a.get(), m_b.get()));
        if (decoder == nullptr || !decoder->ReadDescription(m_table->GetEntry(index)->position)) {
            decoder.reset();
            return false;
        }
    }
    slot.typeCode = static_cast<uint16_t>(code);
    return decoder->Read(position, slot.value, slot.scheme);
}

bool AddFieldsDiversity::ReadAllFields(uint32_t position)
{
    m_used = 0;
    if (m_a == nullptr) {
        return false;
    }
    for (uint32_t n = 0; n < kMaxSlots; ++n) {
        uint8_t index = 0;
        if (m_a->ReadByte(position, &index) == 0) {
            return false;
        }
        if (index == kListEnd) {
            return true;
        }
        if (m_slots.size() <= n) {
            std::unique_ptr<CAddressFieldSlot> slot(new (std::nothrow) CAddressFieldSlot);
            if (slot == nullptr) {
                return false;
            }
            m_slots.push_back(std::move(slot));
            m_slotDecoders.push_back(nullptr);
        }
        CAddressFieldSlot& slot = *m_slots[n];
        slot = CAddressFieldSlot{};
        // A field that fails leaves the position unknown: the list cannot go on.
        if (!DecodeField(index, position, slot)) {
            return false;
        }
        m_slotDecoders[n] = m_decoders[index].get();
        m_used = n + 1;
    }
    return false;
}

bool AddFieldsDiversity::ReadFieldOfKind(uint32_t position, uint32_t kind, char* out, size_t room)
{
    if (out == nullptr || room == 0) {
        return false;
    }
    out[0] = '\0';
    if (m_a == nullptr) {
        return false;
    }
    CAddressFieldSlot slot;
    for (uint32_t n = 0; n < kMaxSlots; ++n) {
        uint8_t index = 0;
        if (m_a->ReadByte(position, &index) == 0 || index == kListEnd) {
            return false;
        }
        slot = CAddressFieldSlot{};
        if (!DecodeField(index, position, slot)) {
            return false;
        }
        if (static_cast<uint32_t>(slot.typeCode >> 12) == kind) {
            const size_t take = std::min(room, sizeof slot.value);
            std::memcpy(out, slot.value, take);
            if (m_decoders[index]->IsText()) {
                out[take - 1] = '\0';
            }
            return true;
        }
    }
    return false;
}

const char* AddFieldsDiversity::SlotLabel(uint32_t i) const
{
    return i < m_used && m_slotDecoders[i] != nullptr ? m_slotDecoders[i]->Label() : nullptr;
}

bool AddFieldsDiversity::DecodeItems(uint32_t value)
{
    m_itemCount = 0;
    const bool read = ReadAllFields((value >> 23) << 24 | (value & 0x007FFFFFu));
    if (m_items.size() < m_used) {
        m_items.resize(m_used);
    }
    for (uint32_t i = 0; i < m_used; ++i) {
        Item& item = m_items[i];
        item.label = m_slotDecoders[i]->Label();
        item.text[0] = '\0';
        if (m_slotDecoders[i]->IsText()) {
            std::memcpy(item.text, m_slots[i]->value, sizeof item.text);
            item.text[sizeof item.text - 1] = '\0';
        }
    }
    m_itemCount = m_used;
    return read;
}

const char* AddFieldsDiversity::ItemText(uint32_t item) const
{
    return item < m_itemCount ? m_items[item].text : nullptr;
}

const char* AddFieldsDiversity::ItemLabel(uint32_t item) const
{
    return item < m_itemCount ? m_items[item].label : nullptr;
}
