#include "FieldInterpreters.h"

#include <cstring>
#include <new>

const char* const kFieldNotAvailable = "Data not available";
const char* const kFieldUnknown = "Unknown";
const char* const kFieldNoValue = "No value";

namespace {

constexpr uint32_t kPlainCodes = 0x10000;

// Raw reads never run past the 8-byte buffers.
uint32_t BufferBytes(uint32_t size)
{
    return size < CFieldInterpreter::kRawBufferSize ? size : CFieldInterpreter::kRawBufferSize;
}

// A text of the store at position: up to 85 characters and its zero byte, into text (86
// bytes, always ended). The bytes the text took in the store, 0 when it cannot be read.
uint32_t ReadStoreText(IFieldByteSource& store, uint32_t position, char* text)
{
    std::memset(text, 0, CFieldInterpreter::kMaxStoreText + 1);
    if (store.ReadBytes(position, reinterpret_cast<uint8_t*>(text), CFieldInterpreter::kMaxStoreText, 0) == 0) {
        text[0] = '\0';
        return 0;
    }
    const size_t length = std::strlen(text);
    return static_cast<uint32_t>(length < CFieldInterpreter::kMaxStoreText ? length + 1 : length);
}

// Big-endian number kinds: sign and special values.
struct NumberKind {
    bool isSigned;
    CNumberInterpreter::Special special;
};

const NumberKind kNumberKinds[] = {
    {true, {true, 0xFF, 0xFE}},                 // 2
    {false, {}},                                // 3
    {true, {true, 0xFFFF, 0xFFFE}},             // 4
    {false, {true, 0x7FFF, 0x7FFE}},            // 5
    {true, {true, 0xFFFFFFFF, 0xFFFFFFFE}},     // 6
    {false, {true, 0x7FFFFFFF, 0x7FFFFFFE}},    // 7
    {true, {}},                                 // 8
};

}   // namespace

// ---- Text list ----

CTextListInterpreter::CTextListInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore,
                                           uint32_t textCount)
    : CFieldInterpreter(fieldSource, textStore, 1), m_count(textCount)
{
}

CTextListInterpreter::~CTextListInterpreter()
{
    delete[] m_texts;
}

int CTextListInterpreter::Prepare(uint32_t position)
{
    if (texts == nullptr) {
        return 0;
    }
    if (m_texts == nullptr && m_count != 0) {
        m_texts = new (std::nothrow) Text[m_count];
        if (m_texts == nullptr) {
            return 0;
        }
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        m_texts[i][0] = '\0';
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        const uint32_t taken = ReadStoreText(*texts, position, m_texts[i]);
        if (taken == 0) {
            return 0;
        }
        position = texts->Advance(position, taken);
    }
    return 1;
}

int CTextListInterpreter::ToText()
{
    if (m_index < m_count) {
        WriteOutput(m_texts != nullptr ? m_texts[m_index] : "", kMaxStoreText);
        return 1;
    }
    if (m_index == kNotAvailable) {
        WriteOutput(kFieldNotAvailable);
        return 1;
    }
    if (m_index == kUnknown) {
        WriteOutput(kFieldUnknown);
        return 1;
    }
    WriteOutput(kFieldNoValue);
    return 0;
}

uint8_t* CTextListInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    m_index = kNotAvailable;
    bytes = 1;
    stop = IFieldByteSource::kNoStopByte;
    return &m_index;
}

// ---- Text reference ----

CTextRefInterpreter::CTextRefInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore)
    : CFieldInterpreter(fieldSource, textStore, sizeof m_raw)
{
}

int CTextRefInterpreter::ToText()
{
    WriteOutput("", 0);
    if (texts == nullptr) {
        return 0;
    }
    const uint32_t position = static_cast<uint32_t>(m_raw[0]) << 24 | static_cast<uint32_t>(m_raw[1]) << 16 |
                              static_cast<uint32_t>(m_raw[2]) << 8 | m_raw[3];
    char text[kMaxStoreText + 1];
    if (ReadStoreText(*texts, position, text) == 0) {
        return 0;
    }
    WriteOutput(text, kMaxStoreText);
    return 1;
}

uint8_t* CTextRefInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    std::memset(m_raw, 0xFF, sizeof m_raw);
    bytes = sizeof m_raw;
    stop = IFieldByteSource::kNoStopByte;
    return m_raw;
}

// ---- Numbers ----

CNumberInterpreter::CNumberInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore,
                                       uint32_t unitIndex, uint32_t scaleIndex, uint32_t byteSize, bool isSigned,
                                       Special special)
    : CFieldInterpreter(fieldSource, textStore, byteSize == 8 ? 4 : byteSize),
      m_unit(unitIndex < kUnitCount ? unitIndex : 0),
      m_scale(scaleIndex < kScaleCount ? scaleIndex : 0),
      m_signed(isSigned),
      m_special(special)
{
}

EngUnitDescriptor CNumberInterpreter::UnitDescriptor(uint32_t unitIndex)
{
    // quantity, unit: none, seconds, meters, minutes of angle, none, degrees, none, nautical
    // miles, knots, tonnes.
    static const EngUnitDescriptor kUnits[kUnitCount] = {{5, 18}, {3, 12}, {0, 2}, {4, 16}, {5, 18},
                                                         {4, 17}, {5, 18}, {0, 7}, {1, 10}, {2, 11}};
    return kUnits[unitIndex < kUnitCount ? unitIndex : 0];
}

double CNumberInterpreter::Divisor(uint32_t scaleIndex)
{
    static const double kDivisors[kScaleCount] = {1, 1, 10, 100, 1000};
    return kDivisors[scaleIndex < kScaleCount ? scaleIndex : 0];
}

uint32_t CNumberInterpreter::RawValue() const
{
    if (size == 1) {
        return m_raw[0];
    }
    if (size == 2) {
        return static_cast<uint32_t>(m_raw[0]) << 8 | m_raw[1];
    }
    // Sizes 3 to 7 (and longer ones) keep their value in the buffer's first four bytes.
    return static_cast<uint32_t>(m_raw[0]) << 24 | static_cast<uint32_t>(m_raw[1]) << 16 |
           static_cast<uint32_t>(m_raw[2]) << 8 | m_raw[3];
}

int CNumberInterpreter::ToText()
{
    const uint32_t value = RawValue();
    if (m_special.present && value == m_special.notAvailable) {
        WriteOutput(kFieldNotAvailable);
        return 1;
    }
    if (m_special.present && value == m_special.unknown) {
        WriteOutput(kFieldUnknown);
        return 1;
    }
    // Only four-byte values carry a sign; one- and two-byte ones are never sign-extended.
    const double number =
        m_signed && size > 2 ? static_cast<double>(static_cast<int32_t>(value)) : static_cast<double>(value);
    EngFormatMeasure(number / Divisor(m_scale), UnitDescriptor(m_unit), output, outputCapacity, 0);
    return 1;
}

uint8_t* CNumberInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    std::memset(m_raw, 0, sizeof m_raw);
    bytes = BufferBytes(size);
    stop = IFieldByteSource::kNoStopByte;
    return m_raw;
}

// ---- Bit field ----

CBitFieldInterpreter::CBitFieldInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore)
    : CFieldInterpreter(fieldSource, textStore, kBytes)
{
}

int CBitFieldInterpreter::ToText()
{
    char digits[kBytes * 8];
    for (uint32_t i = 0; i < kBytes * 8; ++i) {
        digits[i] = (m_raw[i / 8] >> (i % 8)) & 1 ? '1' : '0';
    }
    WriteOutput(digits, sizeof digits);
    return 1;
}

uint8_t* CBitFieldInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    std::memset(m_raw, 0, sizeof m_raw);
    bytes = kBytes;
    stop = IFieldByteSource::kNoStopByte;
    return m_raw;
}

// ---- Character codes ----

namespace {

uint32_t CharCodeSize(uint32_t size, uint32_t variant)
{
    switch (variant) {
    case 10:
    case 12:
    case 13:
        return size == 8 ? 4 : size;
    case 11:
        return size < 4 ? 4 : size;
    default:
        return size;
    }
}

}   // namespace

CCharCodeInterpreter::CCharCodeInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore,
                                           uint32_t byteSize, uint32_t variant)
    : CFieldInterpreter(fieldSource, textStore, CharCodeSize(byteSize, variant)), m_variant(variant)
{
}

int CCharCodeInterpreter::ToText()
{
    const uint8_t* b = m_raw;
    char text[8];
    size_t length = 0;
    switch (m_variant) {
    case 10:
    case 11:
        if (size == 4) {
            const char four[] = {char(b[3]), char(b[2]), char(b[1]), char(b[0])};
            std::memcpy(text, four, length = 4);
        } else {
            const char eight[] = {char(b[3]), char(b[2]), char(b[1]), char(b[0]),
                                  char(b[7]), char(b[6]), char(b[5]), char(b[4])};
            std::memcpy(text, eight, length = 8);
        }
        break;
    case 12:
    case 13:
        if (size == 2) {
            const char two[] = {char(b[1]), char(b[0])};
            std::memcpy(text, two, length = 2);
        } else {
            const char four[] = {char(b[3]), char(b[2]), char(b[1]), char(b[0])};
            std::memcpy(text, four, length = 4);
        }
        break;
    default:
        if (size == 4) {
            std::memcpy(text, b, length = 4);
        }
        break;
    }
    WriteOutput(text, length);
    return 1;
}

uint8_t* CCharCodeInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    std::memset(m_raw, 0, sizeof m_raw);
    bytes = BufferBytes(size);
    stop = IFieldByteSource::kNoStopByte;
    return m_raw;
}

// ---- Factory ----

CFieldInterpreter* CreateFieldInterpreter(uint32_t code, IFieldByteSource* fieldSource, IFieldByteSource* textStore)
{
    if (code >= kPlainCodes) {
        return new (std::nothrow) CFieldInterpreter(fieldSource, textStore, 0);
    }
    const uint32_t kind = code >> 12;
    const uint32_t size = (code >> 8) & 0xF;
    const uint32_t unit = (code >> 4) & 0xF;
    const uint32_t scale = code & 0xF;
    switch (kind) {
    case 0:
        return new (std::nothrow) CTextListInterpreter(fieldSource, textStore, code & 0xFF);
    case 1:
        return new (std::nothrow) CTextRefInterpreter(fieldSource, textStore);
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        const NumberKind& k = kNumberKinds[kind - 2];
        return new (std::nothrow) CNumberInterpreter(fieldSource, textStore, unit, scale, size, k.isSigned, k.special);
    }
    case 9:
        return new (std::nothrow) CBitFieldInterpreter(fieldSource, textStore);
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return new (std::nothrow) CCharCodeInterpreter(fieldSource, textStore, size, kind);
    default:
        // Kind 15's record handlers belong to the address database.
        return new (std::nothrow) CFieldInterpreter(fieldSource, textStore, 0);
    }
}
