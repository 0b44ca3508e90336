// Names of semantic (feature) types to their 16-bit codes, one sorted name table for each
// group of record kinds.
//
// The name tables belong to whoever created the engine: they are sorted by name with ASCII
// capitals folded to small letters, and this object only keeps their pointers and counts.
// Lookups are binary searches with the same folding, without copying.
#pragma once

#include <cstdint>

class CTypeNameList;

struct SemanticTypeEntry {
    const char* name;
    uint32_t reserved[2];
    uint16_t code;
};

class CSemanticTypeTable {
public:
    static constexpr int kTableCount = 6;
    static constexpr int kNoTable = 6;
    static constexpr int kAllKinds = 255;

    CSemanticTypeTable() { Clear(); }

    // Forgets all six tables.
    void Clear();
    // Installs table (count entries) at index 0-5; other indices are ignored.
    void SetTable(const SemanticTypeEntry* table, uint16_t count, int index);

    // The code of name in table index; 0 for an index of 6 or more, an empty table or an
    // absent name. *found (when asked for) is 1 when the name was found, else 0.
    uint16_t Find(const char* name, int index, int* found = nullptr) const;
    // The code of name in the table of a record kind; kind 255 takes the first of the six
    // tables holding the name. 0 when the kind has no table or the name is absent.
    uint16_t FindForKind(const char* name, int kind) const;
    // The table of a record kind, kNoTable when it has none.
    static int TableForKind(int kind);
    // Empties names, then appends the names of table index whose code is code, in table
    // order; their number. 0, with names empty, when memory runs out.
    uint32_t GetNamesByCode(int index, uint16_t code, CTypeNameList& names) const;

    const SemanticTypeEntry* Table(int index) const;
    uint16_t Count(int index) const;

private:
    const void* m_codeTable;
    const SemanticTypeEntry* m_tables[kTableCount];
    uint16_t m_counts[kTableCount];
};
