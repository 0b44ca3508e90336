// Writes address databases for tests and fuzz seeds on the engine's test writer: zip records
// (2 or 4 fields) in file 0 as record type 10000, name-text records (248 text bytes) in file 1
// as 10001, and when given: place records (name reference, value 1, value 2, and x, y) in file
// 2 as 10002, zip index records (zip/city row, place row) or pure zip link records (zip/city
// row, x, y) in file 3 as 10003, index records (two words) in file 4 as 10004 and pure zip
// records (zip/city row, value 1, value 2, x, y) in file 5 as 10005. Record types come in this
// order, so a type that is left out while a later one is given is written without records. Name texts are laid out as running text, so a text may start anywhere in a
// record and run on into the next ones.
#pragma once

#include "CDbWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnAddressTesting {

constexpr int32_t kZipRecordType = 10000;
constexpr int32_t kNameTextRecordType = 10001;
constexpr int32_t kZipFile = 0;
constexpr int16_t kNameTextFile = 1;
constexpr uint32_t kNameTextBytes = 248;
constexpr int32_t kPlaceRecordType = 10002;
constexpr int32_t kZipIndexRecordType = 10003;
constexpr int32_t kIndexRecordType = 10004;
constexpr int32_t kPureRecordType = 10005;
constexpr int32_t kPlaceFile = 2;
constexpr int32_t kZipIndexFile = 3;
constexpr int32_t kIndexFile = 4;
constexpr int32_t kPureFile = 5;
constexpr int32_t kFieldTypeRecordType = 10006;
constexpr int32_t kStreamBRecordType = 10007;
constexpr int32_t kStreamARecordType = 10008;
constexpr int16_t kFieldTypeFile = 6;
constexpr int16_t kStreamBFile = 7;
constexpr int16_t kStreamAFile = 8;

// Running name text cut into 248-byte records; ids name (1-based) record and offset.
class CNameTextWriter {
public:
    // Appends the text and its terminator (none when terminate is false); its name id.
    uint32_t Add(const std::string& text, bool terminate = true);
    // Zero bytes until the next text starts at this offset of a record (the next record when
    // the current one is past it).
    void PadTo(uint32_t offset);
    // Every record, the last padded with zeros; at least one.
    std::vector<std::string> Records() const;
    // The id a text written at this byte of the running text has.
    static uint32_t IdAt(size_t position)
    {
        return static_cast<uint32_t>(position % kNameTextBytes) << 24 | static_cast<uint32_t>(position / kNameTextBytes + 1);
    }
    size_t Size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

struct ZipRow {
    int32_t zip = 0;
    uint32_t city = 0;
    uint32_t settlement = 0;
    uint32_t state = 0;
};

struct PlaceRow {
    uint32_t nameReference = 0;   // bit 31 settlement, bits 24-30 name selector, bits 0-23 zip row
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    int32_t x = 0;
    int32_t y = 0;

    // The terminator: no name, value 1 one past the regular index records.
    static PlaceRow Terminator(uint32_t pastLastIndex) { return {0xFFFFFFFFu, pastLastIndex, 0, 0, 0}; }
};

struct AddressDbContents {
    std::string name = "addr";
    bool extended = true;           // zip records with settlement and state
    std::vector<ZipRow> zips{};
    CNameTextWriter names{};
    std::vector<PlaceRow> places{};
    bool placeCoordinates = false;
    // Place records of the place-group database: the name reference, then x and y when
    // placeCoordinates is set (no values).
    bool placeGroupLayout = false;
    // Records of 10003: two words, or three for a pure zip link with coordinates.
    std::vector<std::vector<uint32_t>> zipIndex{};
    std::vector<std::pair<uint32_t, uint32_t>> index{};
    std::vector<std::vector<uint32_t>> pure{};   // five words each
    // Give the later record types even when empty.
    bool allTypes = false;
    // The additional-fields group in the order the handle finds it: the field-type records
    // (description position in stream B, type code) in file 6 as 10006, then address streams
    // B (descriptions, texts, schemes) in file 7 as 10007 and A (field lists) in file 8 as
    // 10008, positions as the name ids give them. With streams set the place record types
    // are written too, empty when not given.
    bool streams = false;
    CNameTextWriter streamA{};
    CNameTextWriter streamB{};
    std::vector<std::pair<uint32_t, uint16_t>> fieldTypes{};
};

class CAddressDbWriter {
public:
    static cvnDbTesting::DbLayout Build(const AddressDbContents& contents);
    // The zip value of a zip stored as the text of nameId (bit 23 of the id must be clear).
    static int32_t TextZip(uint32_t nameId);
};

}  // namespace cvnAddressTesting
