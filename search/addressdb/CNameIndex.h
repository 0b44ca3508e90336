// The places of one street: over the run of layer records that carry one street name, a tree
// that groups the records by city, then settlement and state (in the zip table's sort order),
// then zip, so that a search can offer where the street exists and narrow the run level by
// level. Records keep their order: equal keys that are not adjacent make separate entries.
// A cursor walks the levels and reads each entry's text through the zip/city table. The tree
// belongs to the thread of its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MainLayRecord;
class ZipCityTbl;

// Key kinds, one bit each; the root has kind 0.
enum ENameIndexKind : int {
    kNameIndexRoot = 0,
    kNameIndexCity = 1,
    kNameIndexSettlement = 2,
    kNameIndexState = 4,
    kNameIndexZip = 8,
};

struct CNameIndexRange {
    uint32_t first = 0;
    uint32_t last = 0;
};

struct CNameIndexNode;

struct CNameIndexEntry {
    uint32_t value = 0;   // the root's: the street's name id; a zip level's: the zip as stored
    CNameIndexRange range{};
    std::unique_ptr<CNameIndexNode> child{};
};

struct CNameIndexNode {
    int kind = kNameIndexRoot;
    CNameIndexRange range{};
    CNameIndexNode* parent = nullptr;
    int32_t positionInParent = 0;
    std::vector<CNameIndexEntry> entries{};
};

class CNameIndex {
public:
    static constexpr const char* kNotPresent = "Not present";

    // The run of records first..last of the reader's table.
    CNameIndex(MainLayRecord* reader = nullptr, ZipCityTbl* zip = nullptr, uint32_t first = 0, uint32_t last = 0);
    // Closes the tree and takes another run.
    void Bind(MainLayRecord* reader, ZipCityTbl* zip, uint32_t first, uint32_t last);

    // Builds the tree; false without reader or zip/city table, or when memory runs out (what was
    // built stays until Close). The cursor starts at the root.
    bool Load();
    void Close();

    // ---- Cursor ----
    bool GoUp();
    // To the child of the entry; false when there is none.
    bool Select(int32_t position);
    int GetKind() const;
    int32_t GetEntryCount() const;
    int32_t GetPositionInParent() const;
    int32_t FindValue(uint32_t value) const;
    // The entry's key value (0xFFFFFFFF for a position outside the node) and its range.
    uint32_t GetEntryValue(int32_t position, CNameIndexRange* outRange) const;
    bool GetEntryRange(int32_t position, CNameIndexRange* out) const;
    bool GetEntryText(int32_t position, char* buffer, size_t size);
    bool GetEntryText(const CNameIndexNode* node, int32_t position, char* buffer, size_t size);
    // Selects the entry the name equals, or the first that sorts after it, or the last when the
    // name sorts after every entry; outPosition -1 and false when none.
    bool FindByName(const char* name, int32_t* outPosition);
    // The zip table sorts state before settlement ("CI ST SE ZI").
    bool IsStateFirst() const;

    const CNameIndexNode* Root() const { return m_root.get(); }
    const CNameIndexNode* Current() const { return m_current; }

private:
    struct Keys {
        int32_t zip = 0;
        uint32_t city = 0xFFFFFFFFu;
        uint32_t settlement = 0xFFFFFFFFu;
        uint32_t state = 0xFFFFFFFFu;
    };
    static uint32_t KeyOf(const Keys& keys, int kind);
    // The level of levels[depth] under the entry, and the levels below it.
    void BuildLevel(CNameIndexEntry& entry, CNameIndexNode* parent, int32_t position, const int* levels,
                    size_t depth, size_t count);
    // A name text, primary name only; false when it cannot be read.
    bool ReadName(uint32_t id, char* buffer, size_t size);

    MainLayRecord* m_reader;
    ZipCityTbl* m_zip;
    CNameIndexRange m_run;
    std::unique_ptr<CNameIndexNode> m_root;
    CNameIndexNode* m_current = nullptr;
    std::vector<Keys> m_keys;   // while building
};
