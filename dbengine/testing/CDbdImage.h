// Dictionary files (".dbd") for tests, from their parts as they are written: the version
// text, the header counts (from the tables unless overridden), the file, record, field, set,
// member, sort and key tables, the name lines and whatever follows them. A test may change any
// part, so that a dictionary disagrees with itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnDbTesting {

struct DbdFile {
    std::string name{};              // zero-terminated within the bytes before the attributes
    char openState = 'c';
    char type = 'd';
    int16_t slotsPerPage = 0;
    int16_t slotSize = 0;
    int16_t pageSize = 512;
    uint16_t flags = 0;
};

struct DbdRecord {
    int16_t file = 0;
    int16_t length = 0;
    int16_t dataOffset = 0;
    int16_t firstField = 0;
    int16_t fieldCount = 0;
    int16_t flags = 0;
};

struct DbdField {
    char keyType = 'n';
    char type = 'c';
    int16_t length = 0;
    std::array<int16_t, 3> dims{};
    std::array<int16_t, 2> unused{};
    int16_t offset = 0;
    int16_t record = 0;
    int16_t flags = 0;
};

struct DbdSet {
    int16_t unused = 0;
    int16_t owner = 0;
    int16_t pointerOffset = 0;
    int16_t firstMember = 0;
    int16_t memberCount = 0;
    int16_t flags = 0;
};

struct DbdMember {
    int16_t record = 0;
    int16_t pointerOffset = 0;
    int16_t firstSort = 0;
    int16_t sortCount = 0;
};

struct DbdSort {
    int16_t field = 0;
    int16_t set = 0;
};

struct DbdKey {
    int16_t keyField = 0;
    int16_t field = 0;
    int16_t position = 0;
    int16_t order = 0;
};

struct DbdImage {
    std::string version = "V3.00";   // five characters; 0x1A follows
    int16_t pageSize = 512;
    std::vector<DbdFile> files{};
    std::vector<DbdRecord> records{};
    std::vector<DbdField> fields{};
    std::vector<DbdSet> sets{};
    std::vector<DbdMember> members{};
    std::vector<DbdSort> sorts{};
    std::vector<DbdKey> keys{};
    // One line per record type, field and set, each written with "\n".
    std::vector<std::string> names{};
    // Bytes after the name lines: nothing, or a key check value (32 bytes, or "0000" + 32).
    std::string tail{};
    // Written in place of the table sizes (files, records, fields, sets, members, sorts, keys).
    std::array<std::optional<int16_t>, 7> counts{};

    // File entry size and attribute position of the version (60/50, 72/50, 560/536, 1084/536).
    static int EntrySize(const std::string& version);
    static int AttributeOffset(const std::string& version);
    // Whether record slots of the version carry the 6-byte header.
    static bool HasSlotHeader(const std::string& version);

    std::string Build() const;
};

}  // namespace cvnDbTesting
