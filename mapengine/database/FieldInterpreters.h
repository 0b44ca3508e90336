// The interpreter kinds of the address database's attribute fields, chosen by a field's 16-bit
// interpreter code:
//   bits 12-15 kind, bits 8-11 size in bytes (kind 0: 1), bits 4-7 unit index and bits 0-3
//   scale index (numbers), for kind 0 bits 0-7 the number of texts.
//   0 text list, 1 text reference, 2-8 numbers, 9 bit field, 10-14 character codes, 15 a record
//   handler of the address database (the plain interpreter until that database gives its own);
//   codes from 0x10000 on give the plain interpreter.
// Raw bytes are big-endian. A size above the 8-byte raw buffer reads only the buffer.
#pragma once

#include "CFieldInterpreter.h"
#include "EngMeasureFormat.h"

#include <cstdint>

// Texts of the special raw values.
extern const char* const kFieldNotAvailable;   // "Data not available"
extern const char* const kFieldUnknown;        // "Unknown"
extern const char* const kFieldNoValue;        // "No value"

// Kind 0: one byte indexing a list of texts that Prepare reads from the text store.
class CTextListInterpreter final : public CFieldInterpreter {
public:
    static constexpr uint8_t kNotAvailable = 255;
    static constexpr uint8_t kUnknown = 254;

    CTextListInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore, uint32_t textCount);
    ~CTextListInterpreter() override;

    // The list's texts one after another from position, each up to 85 characters and its zero
    // byte. 1 when all were read; the reading stops at the first that fails (0), the texts not
    // read are empty. 0 without a text store or when memory runs out.
    int Prepare(uint32_t position) override;
    // The index-th text; 255 "Data not available", 254 "Unknown" (1); other indexes beyond the
    // list "No value" (0).
    int ToText() override;
    uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop) override;

    uint32_t TextCount() const { return m_count; }

private:
    using Text = char[kMaxStoreText + 1];

    uint32_t m_count;
    Text* m_texts = nullptr;
    uint8_t m_index = kNotAvailable;
};

// Kind 1: four bytes giving the position of a text in the text store.
class CTextRefInterpreter final : public CFieldInterpreter {
public:
    CTextRefInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore);
    // The text at the position (up to 85 characters); empty and 0 without a text store or when
    // it cannot be read.
    int ToText() override;
    uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop) override;

private:
    uint8_t m_raw[4] = {0xFF, 0xFF, 0xFF, 0xFF};
};

// Kinds 2-8: a number divided by the scale's divisor, formatted with the unit's descriptor.
class CNumberInterpreter final : public CFieldInterpreter {
public:
    struct Special {
        bool present = false;
        uint32_t notAvailable = 0;
        uint32_t unknown = 0;
    };
    static constexpr uint32_t kUnitCount = 10;
    static constexpr uint32_t kScaleCount = 5;

    // unitIndex 10 and above and scaleIndex 5 and above become 0; size 8 reads 4 bytes.
    CNumberInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore, uint32_t unitIndex,
                       uint32_t scaleIndex, uint32_t byteSize, bool isSigned, Special special);
    // "Data not available" or "Unknown" for the kind's special values, else the formatted
    // number. 1.
    int ToText() override;
    uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop) override;

    static EngUnitDescriptor UnitDescriptor(uint32_t unitIndex);
    static double Divisor(uint32_t scaleIndex);

private:
    uint32_t RawValue() const;

    uint8_t m_raw[kRawBufferSize] = {};
    uint32_t m_unit;
    uint32_t m_scale;
    bool m_signed;
    Special m_special;
};

// Kind 9: five bytes shown as 40 binary digits, bit 0 of byte 0 first.
class CBitFieldInterpreter final : public CFieldInterpreter {
public:
    static constexpr uint32_t kBytes = 5;

    CBitFieldInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore);
    int ToText() override;
    uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop) override;

private:
    uint8_t m_raw[kBytes] = {};
};

// Kinds 10-14: short letter codes.
class CCharCodeInterpreter final : public CFieldInterpreter {
public:
    // The kind (10-14) is the variant.
    CCharCodeInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore, uint32_t byteSize,
                         uint32_t variant);
    int ToText() override;
    uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop) override;

private:
    uint8_t m_raw[kRawBufferSize] = {};
    uint32_t m_variant;
};

// A new interpreter of the kind the code names, or null when memory runs out.
CFieldInterpreter* CreateFieldInterpreter(uint32_t code, IFieldByteSource* fieldSource, IFieldByteSource* textStore);
