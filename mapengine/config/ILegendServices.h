// What the legend uses of its neighbours: the style tables of the decoders, the category table
// of the place database, the facts of the open map's layers and the open maps' folders. Those
// subsystems install their implementation with LegendSetServices; tests install doubles.
// Without services the legend has no tables (every lookup gives its default), no layer is
// classified and the icon set of a map cannot be found.
#pragma once

#include <cstdint>

class CIniFile;
class CMapRecord;
class CRefStrStd;
class CSemanticTypeTable;

// Record kinds the legend tells apart.
constexpr int kLegendKindPoint = 11;
constexpr int kLegendKindArea = 12;
constexpr int kLegendKindLine = 13;
constexpr int kLegendKindCategory = 16;

// One entry of a style table: the style (semantic type or icon code) and its two colours.
struct LegendStyleEntry {
    uint16_t style = 0xFFFF;
    uint32_t colour = 0xFFFFFFFF;
    uint16_t colour4 = 7;
};

// A style table over feature codes 0 .. kCodeCount - 1. Empty while First() > Last().
class IIconTable {
public:
    static constexpr uint32_t kCodeCount = 1024;
    static constexpr uint16_t kEmptyFirst = 0x7FFF;

    virtual ~IIconTable() = default;

    // Rebuilds the table from the keys prefix, prefix + "1" ... prefix + "9" of the section
    // (each a count, then per entry a code, a colour name unless pointForm, and a style) and
    // compacts it.
    virtual void Load(CIniFile& ini, const char* section, const char* prefix, bool pointForm) = 0;
    // The entry's style, or def when the code has no entry; fills the outputs that are given.
    virtual uint16_t Find(uint32_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const = 0;
    // Stores one entry: 1, or 0 for a code not below kCodeCount or no memory.
    virtual int Set(const LegendStyleEntry& entry, uint32_t code) = 0;
    // Keeps only the range First() .. Last().
    virtual void Compact() = 0;
    virtual uint16_t First() const = 0;
    virtual uint16_t Last() const = 0;
};

// The place database's two-level category table of a map.
class ICategoryTable {
public:
    virtual ~ICategoryTable() = default;
    // The code of cell (group, item) in table variant 0 or 1, 0xFFFF when there is none.
    virtual uint16_t GetCell(uint8_t group, uint8_t item, int variant) const = 0;
    // The value kept for (group, item), null when there is none.
    virtual const uint16_t* GetItem(uint8_t group, uint8_t item) const = 0;
};

// What the layer classification reads of one engine layer of the open map.
struct LegendLayerFacts {
    int recordKind = 0;
    uint16_t semanticType = 0;
    const char* className = nullptr;   // from the map's class table; null: none
    const char* name = nullptr;        // the layer's name; null: none
};

class ILegendServices {
public:
    virtual ~ILegendServices() = default;

    // An empty style table, null when memory runs out.
    virtual IIconTable* CreateIconTable() = 0;
    // An empty category table, null when memory runs out.
    virtual ICategoryTable* CreateCategoryTable() = 0;
    // False when no map information is open or the layer is not one of it.
    virtual bool GetLayerFacts(uint32_t layer, LegendLayerFacts* facts) = 0;
    // The open maps.
    virtual uint32_t GetOpenMapCount() = 0;
    // The map's directory (empty when it has none) and its container's path; false for a map
    // that is not open.
    virtual bool GetMapPaths(uint32_t map, CRefStrStd* directory, CRefStrStd* container) = 0;
};

// Null uninstalls; the services must outlive their installation.
void LegendSetServices(ILegendServices* services);
ILegendServices* LegendGetServices();

// A member of a feature type's definition: the style of (record kind, code) follows the type.
struct LegendTypeMember {
    int recordKind;
    uint16_t code;
};

// A map's feature types as its feature-type lines define them (held by the place database),
// and the semantic type names they may use.
class ILegendFeatureTypes {
public:
    virtual ~ILegendFeatureTypes() = default;
    // The members of feature type `type` of map `map`, *count of them; null when the map or
    // the feature type does not exist.
    virtual const LegendTypeMember* GetMembers(uint16_t map, uint32_t type, uint32_t* count) const = 0;
    // The engine's semantic type names; null when there are none.
    virtual const CSemanticTypeTable* GetSemanticTypes() const = 0;
};

// The renderer's icons for point codes the legend does not fold itself.
class ILegendIconProvider {
public:
    virtual ~ILegendIconProvider() = default;
    // A code above 255 of the map whose information the owner is.
    virtual uint16_t MapOwnCode(const CMapRecord& owner, uint16_t code) = 0;
    // A code from 26 to 255 other than 31.
    virtual uint16_t MapCode(uint16_t code) = 0;
};
