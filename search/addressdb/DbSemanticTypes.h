// Semantic types: named sets of feature classes {layer kind, feature value}. Each map of a map
// set has a set of types, or shares the base map's. Definitions come from map containers:
// names are cut to 149 characters and pair counts bounded by the text. Built on the
// configuration thread, read-only afterwards.
#pragma once

#include "IAttributeFieldServices.h"
#include "ILegendServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CSemTypePair {
    uint8_t code;
    uint16_t value;
};

class CSemType {
public:
    static constexpr uint16_t kUndefined = 0xFFFF;
    static constexpr size_t kMaxNameChars = 149;

    // "!name!" then a pair count and that many pairs "code value", separated by blanks. A text
    // that does not begin with "!" or has an empty name leaves the type without name (and
    // pairs); the pairs are kept sorted by code, then value.
    void Parse(const char* text);
    bool HasPair(uint8_t code, uint16_t value) const;

    uint16_t number = kUndefined;
    std::string name;
    std::vector<CSemTypePair> pairs;
};

class CSemTypeSet {
public:
    // count undefined types.
    void Init(uint16_t count);
    // Parses type number; false when number is out of range or one of its pairs belongs to
    // another type of the set (the type keeps what it read).
    bool SetType(const char* text, uint16_t number);
    void BuildIndex();
    // The type that holds the pair; null when none.
    const CSemType* FindType(uint8_t code, uint16_t value) const;

    uint16_t Count() const { return static_cast<uint16_t>(m_types.size()); }
    const CSemType* Type(uint16_t number) const { return number < m_types.size() ? &m_types[number] : nullptr; }

private:
    struct IndexEntry {
        uint8_t code;
        uint16_t value;
        uint16_t type;
    };
    std::vector<CSemType> m_types;
    std::vector<IndexEntry> m_index;
};

// The map configuration reads each map's definitions into it (as its feature-type table), and
// its legends read them back as the types' members.
class CSemTypeSets final : public IFeatureTypeTable, public ILegendFeatureTypes {
public:
    void Init(uint16_t mapCount);
    // Gives map a new set of count undefined types; false for a map out of range.
    bool CreateSet(uint16_t map, uint16_t count);
    bool SetType(uint16_t map, const char* text, uint16_t number);
    // Builds every set's index; with shareBaseMap every map without a set takes map 0's.
    void Finish(bool shareBaseMap);

    // CreateSet and SetType for the configuration's reader; a line is read within size bytes.
    int MakeMapEntry(uint16_t map, uint32_t count) override;
    int AddLine(uint16_t map, const char* text, uint32_t size, uint32_t index) override;

    // Type type's pairs of the map as (record kind, code) members, valid until the next call
    // (the configuration thread's); null when the map or the type does not exist.
    const LegendTypeMember* GetMembers(uint16_t map, uint32_t type, uint32_t* count) const override;
    // The open engine's semantic type names; null without an open engine.
    const CSemanticTypeTable* GetSemanticTypes() const override;

    // The set of a map; null when it has none.
    const CSemTypeSet* Set(uint16_t map) const
    {
        return map < m_sets.size() ? m_sets[map].get() : nullptr;
    }
    uint16_t MapCount() const { return static_cast<uint16_t>(m_sets.size()); }

private:
    std::vector<std::shared_ptr<CSemTypeSet>> m_sets;
    mutable std::vector<LegendTypeMember> m_members;   // what GetMembers gave last
};
