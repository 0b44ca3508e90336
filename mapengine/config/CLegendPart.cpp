#include "CLegendPart.h"

#include "CIniFile.h"
#include "CLegendHandler.h"
#include "CMapRecord.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "EngIniValues.h"
#include "EngServices.h"
#include "LegendColors.h"
#include "LegendLayerClass.h"

#include <new>

namespace {

constexpr int kPoints = 0;
constexpr int kLines = 1;
constexpr int kAreas = 2;

// Folding of point codes into the renderer's symbols.
constexpr uint16_t kPointProviderLimit = 255;   // codes above go to the provider with the owner
constexpr uint16_t kPointNoOwner = 14;
constexpr uint16_t kPointNoProvider = 256;
constexpr uint16_t kPointFirstSymbol = 12;
constexpr uint16_t kPointLastSymbol = 25;
constexpr uint16_t kPointSymbolBase = 11;
constexpr uint16_t kPointSpecial = 31;
constexpr uint16_t kPointSpecialSymbol = 15;
constexpr uint16_t kPointOtherNoProvider = 14;
constexpr uint16_t kAreaLast = 44;
constexpr uint16_t kAreaOther = 5;
constexpr uint16_t kLineLast = 50;
constexpr uint16_t kLineOther = 19;

constexpr uint32_t kRankedRoad = kLegendRoadFreeway | kLegendRoadHighway | kLegendRoadMain;

struct AttributeKeys {
    const char* prefix;
    const char* fallback;
    bool pointForm;
};

// By table index.
constexpr AttributeKeys kAttributeKeys[] = {
    {"ATTR2POINT", "MARINE_CAT2ICON", true},
    {"ATTR2LINE", "MARINE_CAT2LINE", false},
    {"ATTR2AREA", "MARINE_CAT2AREA", false},
};

bool IsEmpty(const IIconTable& table)
{
    return table.First() > table.Last();
}

ILegendPart* MakeLegendPart(CMapRecord& record)
{
    return new (std::nothrow) CLegendPart(record);
}

}  // namespace

CLegendPart::~CLegendPart()
{
    for (IIconTable* table : m_tables) {
        delete table;
    }
    delete m_categories;
}

void CLegendPart::Install()
{
    CLegendHandler::SetFactory(&MakeLegendPart);
}

int CLegendPart::TableIndex(int kind)
{
    switch (kind) {
    case kLegendKindPoint:
        return kPoints;
    case kLegendKindLine:
        return kLines;
    case kLegendKindArea:
        return kAreas;
    default:
        return -1;
    }
}

const IIconTable* CLegendPart::GetTable(int kind) const
{
    const int index = TableIndex(kind);
    return index >= 0 ? m_tables[index] : nullptr;
}

bool CLegendPart::EnsureTables()
{
    ILegendServices* services = LegendGetServices();
    bool complete = true;
    for (IIconTable*& table : m_tables) {
        if (table == nullptr && services != nullptr) {
            table = services->CreateIconTable();
        }
        complete = complete && table != nullptr;
    }
    return complete;
}

ICategoryTable* CLegendPart::GetCategoryTable()
{
    if (m_categories == nullptr) {
        if (ILegendServices* services = LegendGetServices()) {
            m_categories = services->CreateCategoryTable();
        }
    }
    return m_categories;
}

uint16_t CLegendPart::LookupCategory(uint8_t group, uint8_t item) const
{
    const uint16_t* value = m_categories != nullptr ? m_categories->GetItem(group, item) : nullptr;
    return value != nullptr ? *value : kNoValue;
}

uint16_t CLegendPart::Translate(int kind, uint16_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const
{
    const IIconTable* table = GetTable(kind);
    return table != nullptr ? table->Find(code, def, colour, colour4) : def;
}

uint16_t CLegendPart::FoldPoint(uint16_t code) const
{
    if (code > kPointProviderLimit) {
        if (m_owner == nullptr) {
            return kPointNoOwner;
        }
        return m_iconProvider != nullptr ? m_iconProvider->MapOwnCode(*m_owner, code) : kPointNoProvider;
    }
    if (code < kPointFirstSymbol) {
        return 0;
    }
    if (code == kPointSpecial) {
        return kPointSpecialSymbol;
    }
    if (code <= kPointLastSymbol) {
        return static_cast<uint16_t>(code - kPointSymbolBase);
    }
    return m_iconProvider != nullptr ? m_iconProvider->MapCode(code) : kPointOtherNoProvider;
}

uint16_t CLegendPart::MapCode(uint16_t code, int kind, uint16_t def, uint32_t* colour, uint16_t* colour4,
                              int translate, int clamp)
{
    switch (kind) {
    case kLegendKindPoint:
        if (translate != 0) {
            code = Translate(kind, code, def, colour, colour4);
        }
        return clamp != 0 ? FoldPoint(code) : code;
    case kLegendKindArea:
        if (translate != 0) {
            code = Translate(kind, code, def, colour, colour4);
        }
        return clamp != 0 && code > kAreaLast ? kAreaOther : code;
    case kLegendKindLine:
        if (translate != 0) {
            code = Translate(kind, code, def, colour, colour4);
        }
        return clamp != 0 && code > kLineLast ? kLineOther : code;
    case kLegendKindCategory:
        if (m_categories == nullptr) {
            return kNoValue;
        }
        return m_categories->GetCell(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF),
                                     clamp != 0 ? 1 : 0);
    default:
        return code;
    }
}

int CLegendPart::FindCodes(uint16_t style, int kind, uint16_t* codes, int max)
{
    const IIconTable* table = GetTable(kind);
    if (table == nullptr || codes == nullptr || max <= 0) {
        return 0;
    }
    int found = 0;
    for (uint32_t code = table->First(); code <= table->Last() && found < max; ++code) {
        if (table->Find(code, kNoValue, nullptr, nullptr) == style) {
            codes[found++] = static_cast<uint16_t>(code);
        }
    }
    return found;
}

int CLegendPart::PrepareLayers(uint8_t* fields, size_t stride, uint32_t tableCount)
{
    if (fields == nullptr || m_owner == nullptr || m_owner->layerTable.first < 0) {
        return 0;
    }
    const auto first = static_cast<uint32_t>(m_owner->layerTable.first);
    for (uint32_t i = 0; i < m_owner->layerTable.count && first + i < tableCount; ++i) {
        const uint32_t layer = first + i;
        const uint32_t kind = ClassifyFeatureType(layer);
        uint8_t& colour = fields[static_cast<size_t>(layer) * stride];
        if (kind == kLegendClassWater) {
            colour = kWaterColour;
        } else if (kind == kLegendClassPark) {
            colour = kParkColour;
        } else if ((kind & kLegendRoad) != 0) {
            colour = (kind & kRankedRoad) != 0 ? kRankedRoadColour : kRoadColour;
        }
    }
    return 1;
}

void CLegendPart::Load(CIniFile& ini, const char* mapName, const ILegendFeatureTypes* types, uint16_t map)
{
    EnsureTables();
    CEngineServices* services = EngGetServices();
    IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
    uint32_t size = 0;
    char* text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
    if (text == nullptr || size == 0) {
        return;
    }
    ini.GetString("FEATURE_TYPES", "LEGEND", "", text, size);
    CTokenizer tokens(text);
    const auto count = static_cast<uint16_t>(EngIniParseInt(tokens.SkipBlanks().NextToken()));
    if (count == 0) {
        LoadAttributeTables(ini, mapName);
        return;
    }
    LoadEntries(tokens, count, types, map);
    for (IIconTable* table : m_tables) {
        if (table != nullptr) {
            table->Compact();
        }
    }
}

void CLegendPart::LoadAttributeTables(CIniFile& ini, const char* mapName)
{
    const char* section = mapName != nullptr ? mapName : "";
    for (int i = 0; i < kTableCount; ++i) {
        IIconTable* table = m_tables[i];
        if (table == nullptr) {
            continue;
        }
        const AttributeKeys& keys = kAttributeKeys[i];
        table->Load(ini, section, keys.prefix, keys.pointForm);
        if (IsEmpty(*table)) {
            table->Load(ini, section, keys.fallback, keys.pointForm);
        }
    }
}

void CLegendPart::LoadEntries(CTokenizer& tokens, uint16_t count, const ILegendFeatureTypes* types, uint16_t map)
{
    const CSemanticTypeTable* semantic = types != nullptr ? types->GetSemanticTypes() : nullptr;
    for (uint16_t i = 0; i < count; ++i) {
        // A count larger than the entries given ends with the text: an entry made of missing
        // tokens would overwrite feature type 0.
        const char* token = tokens.SkipBlanks().NextToken();
        if (*token == '\0') {
            break;
        }
        const auto featureType = static_cast<uint32_t>(EngIniParseInt(token));

        LegendStyleEntry entry;
        token = tokens.SkipBlanks().NextToken();
        entry.colour = LegendColorFromName(token);
        entry.colour4 = LegendColor4BitFromName(token);
        if (entry.colour4 >= kFirstBad4Bit) {
            entry.colour4 = kLegendColor4BitDefault;
        }
        token = tokens.SkipBlanks().NextToken();
        const bool named = (*token >= 'A' && *token <= 'Z') || (*token >= 'a' && *token <= 'z');
        if (named) {
            entry.style = semantic != nullptr ? semantic->FindForKind(token, CSemanticTypeTable::kAllKinds) : 0;
        } else {
            entry.style = static_cast<uint16_t>(EngIniParseInt(token));
        }

        uint32_t memberCount = 0;
        const LegendTypeMember* members = types != nullptr ? types->GetMembers(map, featureType, &memberCount) : nullptr;
        for (uint32_t m = 0; members != nullptr && m < memberCount; ++m) {
            const int index = TableIndex(members[m].recordKind);
            if (index >= 0 && m_tables[index] != nullptr) {
                m_tables[index]->Set(entry, members[m].code);
            }
        }
    }
}
