// The legend part of a map with a legend (part kind 1 of its map record): three style tables
// (points, lines, areas) that turn feature codes into styles and colours, the map's category
// table, and the built-in colours of water, parks and roads.
//
// The map configuration fills the part once during the engine start-up (Load); afterwards it
// is only read. Install makes the map records create this part for kind 1.
#pragma once

#include "ILegendPart.h"
#include "ILegendServices.h"

#include <cstddef>
#include <cstdint>

class CIniFile;
class CMapRecord;
struct CTokenizer;

class CLegendPart final : public ILegendPart {
public:
    // Colour indices the draw styles give (the layer table's 4-bit colour).
    static constexpr uint8_t kWaterColour = 8;
    static constexpr uint8_t kParkColour = 17;
    static constexpr uint8_t kRankedRoadColour = 11;
    static constexpr uint8_t kRoadColour = 7;
    // Legend 4-bit colours from this value up are not drawable and become the default 7.
    static constexpr uint16_t kFirstBad4Bit = 265;

    explicit CLegendPart(CMapRecord& owner) : m_owner(&owner) {}
    ~CLegendPart() override;
    CLegendPart(const CLegendPart&) = delete;
    CLegendPart& operator=(const CLegendPart&) = delete;

    // Makes the map records create a CLegendPart for part kind 1 (CLegendHandler::SetFactory).
    static void Install();

    // Kinds 11, 12, 13 go through their table (with translate) and fold (with clamp); kind 16
    // reads the category table's cell (high byte group, low byte item; clamp picks variant 1);
    // other kinds pass unchanged.
    uint16_t MapCode(uint16_t code, int kind, uint16_t def, uint32_t* colour, uint16_t* colour4, int translate,
                     int clamp) override;
    int FindCodes(uint16_t style, int kind, uint16_t* codes, int max) override;
    // The draw styles: water, park and road layers of the map get their colour index; other
    // layers keep theirs. The caller asks only for maps drawn with the built-in styles.
    int PrepareLayers(uint8_t* fields, size_t stride, uint32_t tableCount) override;

    // Fills the tables from the LEGEND key of section FEATURE_TYPES: a count, then per entry a
    // feature type of map `map`, a colour name and a style (a semantic type name or a number).
    // A count of 0 reads the attribute-to-icon keys of the map's section instead.
    void Load(CIniFile& ini, const char* mapName, const ILegendFeatureTypes* types, uint16_t map) override;

    // The map's category table, made on first use; null when it cannot be made.
    ICategoryTable* GetCategoryTable();
    // The category table's value of (group, item), kNoValue when there is none.
    uint16_t LookupCategory(uint8_t group, uint8_t item) const;
    // Not owned; null removes it.
    void SetIconProvider(ILegendIconProvider* provider) { m_iconProvider = provider; }

    // The table of a record kind (11, 12, 13), null for other kinds or before it exists.
    const IIconTable* GetTable(int kind) const;

private:
    static constexpr int kTableCount = 3;

    static int TableIndex(int kind);
    // Makes the tables that are missing; false when one cannot be made.
    bool EnsureTables();
    uint16_t Translate(int kind, uint16_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const;
    uint16_t FoldPoint(uint16_t code) const;
    void LoadAttributeTables(CIniFile& ini, const char* mapName);
    void LoadEntries(CTokenizer& tokens, uint16_t count, const ILegendFeatureTypes* types, uint16_t map);

    CMapRecord* m_owner;
    IIconTable* m_tables[kTableCount] = {nullptr, nullptr, nullptr};   // points, lines, areas
    ICategoryTable* m_categories = nullptr;
    ILegendIconProvider* m_iconProvider = nullptr;
};
