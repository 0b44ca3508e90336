// Databases for tests, from a description: record types with their fields, sets, files (plain,
// compacted with an index file, or key files) and the rows and set connections. The writer
// lays out every slot by its own offsets (slot header, timestamps, optional-key bitmap,
// fields, set pointers, member pointers), builds the dictionary and the files, and answers
// where each row went and what a read of it must give.
//
// Layout of a record slot as written here: the 6-byte header of the plain versions (type word,
// own address), two timestamps when the record has them, the optional-key bitmap, the fields
// in order (compound keys take no bytes), a set pointer (12 bytes, 16 with a timestamp) per set
// the record owns, a member pointer (12 bytes) per set it is a member of.
#pragma once

#include "CDbdImage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvnMapTesting {
struct ContainerFile;
}

namespace cvnDbTesting {

struct DbFieldDef {
    std::string name{};
    char type = 'c';
    int16_t length = 4;
    std::array<int16_t, 3> dims{};
    char keyType = 'n';
    int16_t flags = 0;
    // A compound key ('k'): the components (field indexes within the record) and their order
    // (100 descending), at their positions one after the other.
    std::vector<std::pair<int, int16_t>> components{};
};

struct DbRecordDef {
    std::string name{};
    int file = 0;                 // index into DbSchema::files
    std::vector<DbFieldDef> fields{};
    bool system = false;          // the database's system record: field count -1
    bool timestamps = false;
    int optionalKeys = 0;         // bits of the optional-key bitmap
};

struct DbSetDef {
    std::string name{};
    int owner = 0;
    std::vector<int> members{};
    bool timestamp = false;
};

enum class DbPageForm { Deflated, Stored, Missing };

// A compacted file: its pages are written deflated, stored or not at all, and its index file
// follows it in the file table.
struct DbCompaction {
    std::string indexName{};
    int16_t indexPageSize = 512;
    uint16_t formatFlags = 0x40;     // 0x10 selects the format the engine does not read
    bool nextPosition = false;       // file flag 0x2: lengths from the next page's position
    std::map<uint32_t, DbPageForm> forms{};         // Deflated for pages not named
    std::map<uint32_t, std::string> rawPages{};     // bytes written in place of a page's encoding
    std::map<uint32_t, int32_t> positions{};        // index word 0 written in place of the real one
    std::map<uint32_t, uint32_t> lengths{};         // index word 1 written in place of the real one
};

struct DbFileDef {
    std::string name{};
    char type = 'd';
    int16_t pageSize = 512;
    int16_t slotsPerPage = 0;     // 0: as many as the page holds
    int16_t slotSize = 0;         // 0: the longest record of the file
    char openState = 'c';
    std::optional<DbCompaction> compaction{};
    std::optional<std::string> content{};   // written as given (a key file from KeyFile)
};

struct DbSchema {
    std::string name{};             // the database name; the dictionary is name + ".dbd"
    std::string version = "V3.00";
    std::vector<DbFileDef> files{};
    std::vector<DbRecordDef> records{};
    std::vector<DbSetDef> sets{};
};

struct DbRow {
    int type = 0;
    std::vector<std::string> values{};   // per field, cut or zero-padded (a compound key's is unused)
    bool deleted = false;
    uint16_t headerBits = 0;           // ORed into the type word (0x4000 is not part of the type)
    std::array<uint32_t, 2> stamps{};
    std::string optionalKeyBits{};       // the bitmap bytes
};

// Member connects to owner in set, after the members connected to that owner before.
struct DbLink {
    int set = 0;
    size_t owner = 0;
    size_t member = 0;
};

struct DbContent {
    std::vector<DbRow> rows{};
    std::vector<DbLink> links{};
};

// Where a record type's parts lie in its slot.
struct DbRecordLayout {
    int16_t length = 0;
    int16_t dataOffset = 0;
    std::vector<int16_t> fieldOffsets{};            // per field; compound keys: position 0
    std::map<int, int16_t> setPointers{};           // set -> position
    std::map<int, int16_t> memberPointers{};        // set -> position
};

// One written file: its table entry, its slots and, for a compacted file, its index.
struct DbFileImage {
    int tableIndex = 0;
    uint32_t nextFree = 1;
    std::vector<std::string> slots{};               // slot s at [s - 1], slotSize bytes each
    std::optional<DbCompaction> compaction{};
};

struct DbLayout {
    std::string name{};
    DbdImage dictionary{};
    std::vector<DbFileImage> files{};               // per schema file
    std::vector<DbRecordLayout> records{};
    std::vector<uint32_t> addresses;              // per row: file (in the table) << 24 | slot
    DbSchema schema{};
    DbContent content{};

    // The plain image of page n (from 1) of a schema file: 4 header bytes, then its slots.
    std::string PageImage(int file, uint32_t page) const;
    // Every file to write, by name: the dictionary, data files, index files.
    std::vector<std::pair<std::string, std::string>> Files() const;
    // The bytes a record read of the row gives, and a field read (compound keys built).
    std::string RecordData(size_t row) const;
    std::string FieldValue(size_t row, int field) const;
    // The row's slot, as written.
    std::string& Slot(size_t row);
    // The position of the row's slot in its (plain) file.
    size_t SlotOffset(size_t row) const;
    const DbdFile& TableEntry(int file) const { return dictionary.files[files[file].tableIndex]; }
};

class CDbWriter {
public:
    // Throws std::invalid_argument for a description that cannot be laid out.
    static DbLayout Layout(const DbSchema& schema, const DbContent& content);
    // zlib stream of the bytes (RFC 1950), as a compacted page is written.
    static std::string Deflate(const std::string& bytes);
    // A key file of one leaf page: key slots of child page -1, key number, the value (cut or
    // padded to valueLength) and the address.
    struct KeySlot {
        int16_t keyNumber = 0;
        std::string value{};
        uint32_t address = 0;
    };
    static std::string KeyFile(int16_t pageSize, int16_t valueLength, const std::vector<KeySlot>& keys);

    // Writes every file below a host folder, creating it; false when a write fails.
    static bool WriteToFolder(const DbLayout& layout, const std::string& hostFolder);
    // The files as container entries.
    static std::vector<cvnMapTesting::ContainerFile> ContainerFiles(const DbLayout& layout);
};

}  // namespace cvnDbTesting
