// Writes address databases for tests and fuzz seeds on the engine's test writer: zip records
// (2 or 4 fields) in file 0 as record type 10000 and name-text records (248 text bytes) in
// file 1 as 10001. Name texts are laid out as running text, so a text may start anywhere in a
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

struct AddressDbSpec {
    std::string name = "addr";
    bool extended = true;           // zip records with settlement and state
    std::vector<ZipRow> zips{};
    CNameTextWriter names{};
};

class CAddressDbWriter {
public:
    static cvnDbTesting::DbLayout Build(const AddressDbSpec& spec);
    // The zip value of a zip stored as the text of nameId (bit 23 of the id must be clear).
    static int32_t TextZip(uint32_t nameId);
};

}  // namespace cvnAddressTesting
