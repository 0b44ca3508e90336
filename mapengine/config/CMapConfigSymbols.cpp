// A map's colours, symbols, icons and marine types: the information parts with their user and
// contour colours, default type codes, the superlayer and navaids values, the POI icon map and
// custom icons, and the marine types of its feature codes.
#include "CEngLayerRecord.h"
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMarineTypeMap.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "IMapIconServices.h"
#include "ILegendPart.h"
#include "LegendColors.h"
#include "MapConfigValues.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kColoursSection[] = "COLORS4BITS";
constexpr char kSymbolsSection[] = "SYMBOLS";
constexpr uint32_t kKeySize = 16;
// Numbered lines beyond this are not read: NUMBER comes from the file.
constexpr int32_t kMaxMarineLines = 0x10000;
// Feature codes of one marine semantic type taken at the most.
constexpr int kMaxMarineCodes = 256;

std::atomic<IMapIconServices*> g_iconServices{nullptr};

// The fixed marine semantic types of the styled formats.
struct FixedMarineType {
    const char* name;
    int table;
    uint8_t kind;
    const char* type;
};
constexpr FixedMarineType kFixedMarineTypes[] = {
    {"LIGHTSEC", 0, 11, "LIGHT_SECTOR"},  {"MSOUNDING_POINT", 0, 11, "DEPTH_SPT"}, {"MANNOT_POINT", 0, 11, "ANNOT"},
    {"MDEPTH_LINE", 1, 13, "DEPTH_LINE"}, {"MDEPTH_AREA", 2, 12, "DEPTH_PGON"},    {"TOPO_THICK", 1, 13, "ISO_STATIC"},
    {"TOPO_THIN", 1, 13, "ISO_STATIC"},
};

uint16_t DefaultTypeCode(uint8_t kind)
{
    switch (kind) {
    case 11: return 25;
    case 12: return 8;
    case 13: return 19;
    default: return CEngLayerRecord::kNoType;
    }
}

// The legend's draw styles over the layers' 4-bit colours: the styles give colour indexes
// below 255, so 255 marks a layer they leave as it is.
void ApplyDrawStyles(ILegendPart& legend, CMapData& data)
{
    constexpr uint8_t kKeep = 0xFF;
    const uint32_t count = data.layerRecords != nullptr ? std::min<uint32_t>(data.layerCount, data.layerRecordCount) : 0;
    std::vector<uint8_t> fields(count, kKeep);
    if (count == 0 || legend.PrepareLayers(fields.data(), 1, count) == 0) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (fields[i] != kKeep) {
            data.layerRecords[i].colour4 = fields[i];
        }
    }
}

void DefaultColours(CMapRecord::PartHolder& parts)
{
    for (int32_t& colour : parts.userColours) {
        colour = -1;
    }
    const auto green = static_cast<int32_t>(LegendColorFromName("GREEN"));
    parts.thickContourColour = green;
    parts.thinContourColour = green;
}

// A legend colour name (first character a letter) or a hex colour; the fallback otherwise.
int32_t ColourValue(const char* text, int32_t fallback)
{
    if (text[0] == '\0') {
        return fallback;
    }
    if (std::isalpha(static_cast<unsigned char>(text[0])) != 0) {
        return static_cast<int32_t>(LegendColorFromName(text));
    }
    const int32_t colour = ParseHexColor(text);
    return colour != -1 ? colour : fallback;
}

}  // namespace

void EngSetMapIconServices(IMapIconServices* services)
{
    g_iconServices.store(services, std::memory_order_release);
}

IMapIconServices* EngGetMapIconServices()
{
    return g_iconServices.load(std::memory_order_acquire);
}

int32_t ParseHexDigits(const char* text, size_t length)
{
    uint32_t value = 0;
    bool digits = false;
    for (size_t i = 0; i < length && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isxdigit(c) == 0) {
            if (digits) {
                break;
            }
            continue;
        }
        digits = true;
        value = value * 16 + static_cast<uint32_t>(std::isdigit(c) != 0 ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return static_cast<int32_t>(value);
}

int32_t ParseHexColor(const char* text)
{
    if (text == nullptr) {
        return -1;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text += 2;
    }
    if (std::strlen(text) < 6) {
        return -1;
    }
    // Red, green, blue as written; red goes to the low byte.
    const auto rgb = static_cast<uint32_t>(ParseHexDigits(text, 6));
    return static_cast<int32_t>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

// ---- Information parts -----------------------------------------------------------------------

int CMapConfig::InitMapInfoParts(CMapRecord& record, CMapData& data, const ILegendFeatureTypes*)
{
    CMapRecord::CreatePart(record, formatKind);
    if (record.parts == nullptr) {
        return 1;
    }
    if (record.parts->legend != nullptr && LayersFit(data) && record.layerColourFlag != 0) {
        ApplyDrawStyles(*record.parts->legend, data);
    }
    DefaultColours(*record.parts);
    return 1;
}

int CMapConfigStyled::InitMapInfoParts(CMapRecord& record, CMapData& data, const ILegendFeatureTypes* types)
{
    CIniFile* settings = GetSettingsIni();
    if (record.kind == CMapRecord::kKindDetail) {
        uint16_t value = 0;
        ReadNumberList(settings, kSymbolsSection, "SUPERLAYER_OFF", &value, 1, 0, 0, nullptr, nullptr);
        record.superlayerOff = value;
        ReadNumberList(settings, kSymbolsSection, "NAVAIDS_RNG", record.navaidsRange, 1, 0,
                       kListCounted | kListPairs, nullptr, nullptr);
    }
    CMapRecord::CreatePart(record, formatKind);
    // The part's colour reader: the legend's style tables from the colour section; a counted
    // legend styles the members of the map's feature types.
    ILegendPart* legend = record.parts != nullptr ? record.parts->legend : nullptr;
    if (legend != nullptr && settings != nullptr) {
        legend->Load(*settings, kColoursSection, types, mapNumber);
    }

    const bool fits = LayersFit(data);
    // A map whose layers keep to the built-in colours is drawn with the legend's styles.
    if (legend != nullptr && fits && record.layerColourFlag != 0) {
        ApplyDrawStyles(*legend, data);
    }
    for (uint32_t i = 0; fits && i < layerCount; ++i) {
        CEngLayerRecord& layer = data.layerRecords[firstLayer + i];
        layer.typeCode = DefaultTypeCode(layer.recordKind);
    }

    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (fits && text != nullptr && settings != nullptr &&
        settings->GetString(kColoursSection, "DEFAULT_COMBO_ATTR", "", text, size) > 0) {
        CTokenizer tokens(text);
        const int count = MapConfigReadInt(tokens);
        for (int i = 0; i < count && MapConfigHasToken(tokens); ++i) {
            const int layer = MapConfigReadInt(tokens);
            const char* name = tokens.SkipBlanks().NextToken();
            if (layer >= 0 && layer < layerCount && data.semanticTypes != nullptr) {
                CEngLayerRecord& record = data.layerRecords[firstLayer + layer];
                record.typeCode = data.semanticTypes->FindForKind(name, record.recordKind);
            }
        }
        tokens.RestoreToken();
    }

    CMapRecord::PartHolder* parts = record.parts;
    if (parts == nullptr) {
        return 1;
    }
    DefaultColours(*parts);
    text = MapConfigTextBuffer(size);
    if (text != nullptr && settings != nullptr && settings->GetString(kColoursSection, "MYCOLORS", "", text, size) > 0) {
        CTokenizer tokens(text);
        const int count = MapConfigReadInt(tokens);
        for (int i = 0; i < count && MapConfigHasToken(tokens); ++i) {
            const int slot = MapConfigReadInt(tokens);
            const int32_t colour = ParseHexColor(tokens.SkipBlanks().NextToken());
            if (slot >= 1 && slot <= CMapRecord::kUserColours && colour != -1) {
                parts->userColours[slot - 1] = colour;
            }
        }
        tokens.RestoreToken();
    }
    char value[kKeySize * 4];
    value[0] = '\0';
    if (settings != nullptr) {
        settings->GetString(kColoursSection, "TOPO_THICK_COLOR", "", value, sizeof value);
    }
    parts->thickContourColour = ColourValue(value, parts->thickContourColour);
    value[0] = '\0';
    if (settings != nullptr) {
        settings->GetString(kColoursSection, "TOPO_THIN_COLOR", "", value, sizeof value);
    }
    parts->thinContourColour = ColourValue(value, parts->thinContourColour);
    return 1;
}

// ---- Marine types ----------------------------------------------------------------------------

void CMapConfig::LoadMarineTypes(CMarineTypeMap& map, CMapRecord& /*record*/, const CMapData& /*data*/)
{
    CIniFile* settings = GetSettingsIni();
    if (settings == nullptr) {
        return;
    }
    const int32_t number = settings->GetInt("GA_INFO", "NUMBER", 0);
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    for (int32_t i = 0; text != nullptr && i < number && i < kMaxMarineLines; ++i) {
        char key[kKeySize];
        std::snprintf(key, sizeof key, "%d", i);
        if (settings->GetString("GA_INFO", key, "", text, size) > 0) {
            map.ParseLine(text);
        }
    }
}

void CMapConfigStyled::LoadMarineTypes(CMarineTypeMap& map, CMapRecord& record, const CMapData& data)
{
    ILegendPart* part = record.parts != nullptr ? record.parts->legend : nullptr;
    if (part == nullptr || data.semanticTypes == nullptr) {
        return;
    }
    for (const FixedMarineType& row : kFixedMarineTypes) {
        // A name the map's table lacks would give code 0 and mark the feature types of code 0.
        int found = 0;
        const uint16_t code = data.semanticTypes->Find(row.name, row.table, &found);
        if (found == 0) {
            continue;
        }
        uint16_t codes[kMaxMarineCodes];
        const int count = part->FindCodes(code, row.kind, codes, kMaxMarineCodes);
        for (int i = 0; i < count && i < kMaxMarineCodes; ++i) {
            map.AddCode(row.kind, codes[i], row.type);
        }
    }
}

// ---- POI icons -------------------------------------------------------------------------------

int CMapConfigStyled::ReadPoiIconMapText(const char* section, char*& text)
{
    uint32_t size = 0;
    text = MapConfigTextBuffer(size);
    CIniFile* file = GetPoiSettingsIni();
    if (file == nullptr || text == nullptr) {
        return 0;
    }
    poiIconsBySubcategory = 0;
    const int length = file->GetString(section, "POI_CATSCAT2ICON", "", text, size);
    if (length > 0) {
        poiIconsBySubcategory = 1;
        return length;
    }
    return file->GetString(section, "POI_CAT2ICON", "", text, size);
}

int CMapConfigStyled::LoadCustomIcons(const void* featureTypes, CMapRecord& record)
{
    IMapIconServices* services = EngGetMapIconServices();
    char* text = nullptr;
    if (services == nullptr || GetPoiIconMapText(text) == 0) {
        return 0;
    }
    void* poiPart = services->GetPoiPart(record);
    if (poiPart == nullptr ||
        !services->ApplyPoiIconMap(text, mapNumber, featureTypes, poiIconsBySubcategory != 0, poiPart)) {
        return 0;
    }
    CIniFile* file = GetPoiSettingsIni();
    IMapCustomIcons* icons = file != nullptr ? services->LoadCustomIcons(*file, featureTypes, mapNumber, poiPart)
                                             : nullptr;
    if (icons == nullptr) {
        return 0;
    }
    delete record.customIcons;
    record.customIcons = icons;
    return 1;
}
