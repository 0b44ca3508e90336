// Builds the ".dat" form of a configuration file with the reader's scramble key and checksum
// (CBinaryIniReader): the header (section count, key count, checksum), the 32-byte section
// records, the 28-byte key records (each section's keys contiguous, in the description's
// order) and the value area, every value NUL-terminated.
//
// Damaged files: take Layout (the descrambled image, checksum 0), change fields with Put32,
// then Seal; or change a byte of Build's result to break the checksum.
#pragma once

#include "IniContent.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace cvnMapTesting {

class CBinaryIniWriter {
public:
    // Throws std::invalid_argument for a section or key name of more than 23 characters.
    static std::string Layout(const IniContent& content);
    // Stores the checksum and scrambles: the file as the reader expects it.
    static std::string Seal(std::string plain);
    static std::string Build(const IniContent& content) { return Seal(Layout(content)); }
    static bool Write(const IniContent& content, const std::string& hostPath);

    // Where fields of a layout lie.
    static constexpr size_t kSectionCountOffset = 0;
    static constexpr size_t kKeyCountOffset = 4;
    static size_t SectionRecord(size_t section);
    static size_t KeyRecord(const IniContent& content, size_t key);   // key index over all sections
    static constexpr size_t kRecordCountField = 24;   // section: key count; key: value offset
    static constexpr size_t kRecordFirstKeyField = 28;

    // Overwrites 32 little-endian bits at offset.
    static void Put32(std::string& bytes, size_t offset, uint32_t value);
};

}  // namespace cvnMapTesting
