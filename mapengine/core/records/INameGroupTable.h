// One search group of the address database: the layers searched together for names, their
// data-base table and how their names are matched (sort order, word lists, categories and
// brands). The address and place database implements the groups and their definition parser;
// the map configuration fills them while each map's search groups are read, and routing asks
// whether a group has an index map. Operations it does not implement refuse or do nothing.
#pragma once

#include <cstdint>

class CMovedFieldList;
class CStringPairArray;
struct CEngLayerRecord;

class INameGroupTable {
public:
    // Kinds of word lists.
    enum WordList : int { kPrefixes = 0, kSuffixes = 1, kTypes = 2 };

    virtual ~INameGroupTable() = default;

    virtual bool HasIndexMap() const = 0;
    // The data-base table the group's layers share; -1 when none.
    virtual int16_t GetDbTable() const { return -1; }
    // Hands the group its moved-field list: 1 when the group took it (and owns it now), else 0
    // and the caller keeps it.
    virtual int AttachMovedFields(CMovedFieldList* /*list*/) { return 0; }

    // ---- Filled from a map's configuration ----
    virtual void Reset() {}
    // A group definition: name, layer count, then per map-local layer its number and a
    // parenthesised list of fields. Marks the layers it uses in marks (one byte per layer of
    // the map, whose records are layers[0 .. layerCount)), gives each of them the group's engine
    // number and takes their common data-base reference as its table. 1, or 0 when refused.
    virtual int ParseDefinition(char* /*text*/, uint8_t* /*marks*/, CEngLayerRecord* /*layers*/,
                                uint32_t /*layerCount*/, uint32_t /*engineGroup*/, uint32_t /*firstLayer*/,
                                bool /*poi*/)
    {
        return 0;
    }
    // A group of the one engine layer, with its table code, data-base table and name.
    virtual void SetSingleLayer(uint16_t /*engineLayer*/, uint16_t /*tableCode*/, int16_t /*dbTable*/,
                                const char* /*name*/)
    {
    }
    virtual void SetAdditionalFields(const char* /*text*/) {}
    // A word list of the kind from its text and an alternative one (null none); fromFile says
    // the text is an include file's, read from includePath.
    virtual void SetWordList(int /*kind*/, const char* /*text*/, const char* /*alternative*/, bool /*fromFile*/,
                             const char* /*includePath*/)
    {
    }
    virtual bool HasWordList(int /*kind*/) const { return false; }
    virtual void SetApostropheAsSpace(int /*value*/) {}
    // The POI group's category distribution (gives it its index map). 1, or 0 when refused.
    virtual int SetCategoryDistribution(const char* /*text*/) { return 0; }
    // The brand tables from the pairs of the two sections and the brand options file (null
    // none). 1, or 0 when refused.
    virtual int SetBrandTables(const CStringPairArray& /*categoryBrands*/,
                               const CStringPairArray& /*subcategoryBrands*/, const char* /*optionsPath*/)
    {
        return 0;
    }

    // The group's switches as the configuration sets them.
    uint16_t mapNumber = 0;
    int16_t dbNumber = -1;           // the map's place among the maps with a data base
    int32_t sortOrder = 0;
    uint8_t newFieldLogic = 0;
    uint8_t addressInfo = 0;
    uint8_t properlySorted = 0;
    uint8_t noNames = 0;
    uint8_t unionIds = 0;
};
