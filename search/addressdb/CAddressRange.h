// The house numbers of a street record: its range value (packed in the record, or a reference
// to a list of typed address fields) turned into two sides of numbers with a parity each, the
// number formats of the sides, the display texts, and where on the street a typed number lies.
// The field list is read through IAddressFieldList (the database's additional-fields table).
#pragma once

#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum EHouseParity : int32_t { kParityEven = 0, kParityOdd = 1, kParityMixed = 2, kParityUndefined = 3 };

// A decoded house-number scheme: per side the start and end of its numbers along the street
// (fraction of the length times 65535) and its points.
struct CHouseScheme {
    struct Point {
        int32_t offset = 0;      // added to the side's first number
        uint16_t position = 0;
        uint8_t flags = 0;       // bit 0: the stretch ending here has numbers; bit 1: the one starting here
    };
    struct Side {
        uint16_t start = 0;
        uint16_t end = 0xFFFF;
        std::vector<Point> points{};
    };
    Side sides[2]{};
};

// One decoded field of a field list: its type code (kind in the top four bits) and its value
// as the decoder wrote it: numbers as 16-bit units (32-bit numbers high unit first), texts
// zero-terminated.
struct CAddressFieldSlot {
    static constexpr size_t kValueBytes = 86;
    uint16_t typeCode = 0;
    uint8_t value[kValueBytes] = {};
    std::shared_ptr<CHouseScheme> scheme{};

    uint32_t Unit(size_t i) const { return static_cast<uint32_t>(value[2 * i] | value[2 * i + 1] << 8); }
    uint32_t Word(size_t i) const { return Unit(2 * i) << 16 | Unit(2 * i + 1); }
};

class IAddressFieldList {
public:
    virtual ~IAddressFieldList() = default;
    // Decodes the list at a stream position; true when every field decoded and it ended.
    virtual bool ReadAllFields(uint32_t position) = 0;
    virtual uint32_t SlotCount() const = 0;
    virtual const CAddressFieldSlot* Slot(uint32_t i) const = 0;
};

// A stretch of a side between two scheme points.
struct CHouseSubRange {
    uint16_t start = 0;
    uint16_t end = 0;
    int32_t first = 0;
    int32_t last = 0;
    bool hasNumbers = false;
};

// The digits of value in base (2-36; lower-case letters from 10), "-" only for negative base-10
// values; other bases take the value as unsigned. out needs 34 bytes.
char* EngIntToText(int32_t value, char* out, int base);

class CAddressRange {
public:
    static constexpr size_t kTextRoom = 101;
    static constexpr size_t kPartRoom = 10;
    static constexpr size_t kFormatTextBytes = 127;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr char kFormatMark = 0x02;
    static constexpr char kFormatEnd = 0x01;

    struct Side {
        int32_t parity = kParityUndefined;
        int32_t first = 0;
        int32_t last = 0;
        char firstText[kTextRoom] = {};
        char lastText[kTextRoom] = {};
    };
    struct Format {
        char prefix[kPartRoom] = {};
        char middle[kPartRoom] = {};
        char separator[kPartRoom] = {};
        uint8_t width[2] = {};
        int kind = 0;   // 0 number, 1 prefix and letter, 2 letter and middle, 3 number with texts
        int twoPart = 0;
    };

    CAddressRange(IAddressFieldList* fields, ZipCityTbl* zipTable) : m_fields(fields), m_zipTable(zipTable) {}

    void Clear();
    // Set by the record reader before ReadFull.
    void SetRecord(uint32_t rangeValue, uint32_t zipReference)
    {
        m_rangeValue = rangeValue;
        m_recordZip = zipReference;
    }
    // Decodes the range value; the zip/city record is the street record's (for its own zip
    // reference). True when both sides were set.
    bool ReadFull(const CZipCityRecord* recordZip);
    void Normalize();
    // side1: side 1, else side 2; a parity outside 0-3 leaves out unchanged.
    void GetParityText(char* out, size_t room, bool side1) const;
    bool IsEmpty() const;
    // 0 not found, 1 found, 2 found by parity and interval on a stretch without numbers;
    // side code 0 side 1, 1 side 2, 2 both, 3 none.
    int FindNumber(const char* typed, int* sideCode, double* position, char* nearest, size_t room) const;
    // side 0 or 1; false for another.
    bool GetSideList(std::vector<CHouseSubRange>& out, int side) const;
    void ParseNumbers(char* formatText, bool cut);
    void FormatSide(int side);
    void FormatNumber(int side, int32_t number, char* out) const;

    const Side& GetSide(int side) const { return m_sides[side]; }
    const Format& GetFormat(int side) const { return m_formats[side]; }
    const char* SideFormatText(int side) const { return m_formatTexts[side]; }
    const CZipCityRecord& ZipRecord() const { return m_zip; }
    uint32_t ZipReferenceInUse() const { return m_zipInUse; }
    bool HasFormats() const { return m_hasFormats != 0; }
    bool IsLoaded() const { return m_loaded != 0; }

    // Sets the sides' numbers directly (tests and the house-number state).
    void SetSide(int side, int32_t parity, int32_t first, int32_t last);

private:
    void DerivePair(int32_t first, int32_t last, int32_t parity);
    void TakeOwnField(int side, const CAddressFieldSlot& slot);
    int FindOnSide(int side, const char* typed, double* position, char* nearest, uint32_t* distance) const;
    bool ParseTyped(int side, const char* typed, int32_t* value) const;
    int MatchOnSide(int side, int32_t value, double* position, int32_t* nearest) const;

    IAddressFieldList* m_fields;
    ZipCityTbl* m_zipTable;
    Side m_sides[2];
    CZipCityRecord m_zip;
    int32_t m_unwidened[4] = {};
    uint32_t m_rangeValue = kNone;
    uint32_t m_recordZip = kNone;
    uint32_t m_zipInUse = kNone;
    std::shared_ptr<CHouseScheme> m_scheme;
    Format m_formats[2];
    char m_formatTexts[2][kTextRoom] = {};
    int m_loaded = 0;
    int m_hasFormats = 0;
};
