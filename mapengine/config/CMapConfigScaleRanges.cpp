// The scale ranges of a map's layers and of their labels in each format, the 3D-building level
// rows and packages, and the base map's detail start and detail label scales.
#include "CEngLayerRecord.h"
#include "CIniFile.h"
#include "CLayerScaleRanges.h"
#include "CLayerScaleRefs.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CScaleList.h"
#include "CScaleTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"
#include "ILabelSettings.h"
#include "MapConfigValues.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char kLayerRangesSection[] = "ACLV_INFO";
constexpr char kLabelRangesSection[] = "DYNA_LBLS_ACLV_INFO";
constexpr char kBuildingsSection[] = "3DBUILD_INFO";
constexpr char kDetailSection[] = "START_MAPDETAIL";
constexpr int kDetailLevels = CMapRecord::kDetailLevels;
constexpr int32_t kImageBuildings = 7;
// Tokens of a styled line before its level numbers: name, stem, queue, visibility, reference.
constexpr int kStyledHeadTokens = 5;
constexpr uint8_t kShown = 1;
constexpr uint8_t kSecondLabel = 2;

// The 3D rows of a layer: key suffix and the value when the key is missing (five pairs of zoom
// levels), in the order the lists take them: the model list, then the resolution lists.
struct BuildingRow {
    const char* suffix;
    const char* fallback;
};
constexpr BuildingRow kModelRow = {"_MODEL", "0 4 0 4 0 4 0 4 0 4"};
constexpr BuildingRow kResolutionRows[CLayerScaleRefs::kBlockSize] = {
    {"_HIGH_RES", "0 1 0 1 0 1 0 1 0 1"},
    {"_MED_RES", "2 2 2 2 2 2 2 2 2 2"},
    {"_LOW_RES", "3 3 3 3 3 3 3 3 3 3"},
    {"_MATERIAL", "4 4 4 4 4 4 4 4 4 4"},
};
constexpr uint8_t kNoPackage = 255;
constexpr int kBuildingModelPackage = 0;
constexpr int kBuildingTexturePackage = 1;

// A zoom level of the map's table as a scale: its low 8 bits, clamped to the table's last level.
double LevelScale(uint16_t map, int level)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    return table != nullptr ? table->GetScale(map, level & 0xFF) : 0.0;
}

// The next pair of zoom levels as a range of the level.
ScaleRange ReadRange(CTokenizer& tokens, uint16_t map, uint8_t level)
{
    const int from = MapConfigReadInt(tokens);
    const int to = MapConfigReadInt(tokens);
    return ScaleRange{LevelScale(map, from), LevelScale(map, to), level};
}

// Five rows of one kind, all empty.
void ClearRows(ScaleRange (&rows)[kDetailLevels], uint8_t level)
{
    for (ScaleRange& row : rows) {
        row = ScaleRange{0.0, 0.0, level};
    }
}

void KeyOf(uint32_t number, const char* suffix, char (&key)[32])
{
    std::snprintf(key, sizeof key, "%u%s", number, suffix);
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------

bool CMapConfig::PrepareScaleLists(CLayerScaleRanges& ranges, uint32_t layer, CScaleList*& layerList,
                                   CScaleList*& labelList) const
{
    if (layer > 0xFFFF) {
        return false;
    }
    layerList = ranges.LayerList(static_cast<uint16_t>(layer));
    labelList = ranges.LabelList(static_cast<uint16_t>(layer));
    if (layerList == nullptr || labelList == nullptr) {
        return false;
    }
    for (CScaleList* list : {layerList, labelList}) {
        list->snap = formatKind == kFormatStyled ? 1 : 0;
        list->scaleTable = mapNumber;
    }
    return true;
}

int CMapConfig::LoadRangeTexts(CLayerScaleRanges& ranges, const CMapData& data, bool byName, const char* prefix,
                               const uint32_t* prefixTaken)
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (layerCount == 0 || text == nullptr || static_cast<uint32_t>(firstLayer) + layerCount > data.layerCount) {
        return 0;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        CScaleList* layerList = nullptr;
        CScaleList* labelList = nullptr;
        if (!PrepareScaleLists(ranges, firstLayer + i, layerList, labelList)) {
            return 0;
        }
        uint32_t number = 0;
        CIniFile* file = LayerIni(i, number);
        // A name key holds the prefix the name lost.
        char key[2 * kMaxLayerName + 2];
        if (byName) {
            const char* name = data.layerRecords != nullptr ? data.layerRecords[firstLayer + i].name : nullptr;
            if (name == nullptr) {
                continue;
            }
            const bool prefixed = prefix != nullptr && prefixTaken != nullptr && prefixTaken[i] == 1;
            std::snprintf(key, sizeof key, "%s%s%s", prefixed ? prefix : "", prefixed ? "_" : "", name);
        } else {
            std::snprintf(key, sizeof key, "%u", number);
        }
        if (file == nullptr) {
            continue;
        }
        if (file->GetString(kLayerRangesSection, key, "", text, size) > 0 && !layerList->Parse(text)) {
            return 0;
        }
        if (file->GetString(kLabelRangesSection, key, "", text, size) > 0 && !labelList->Parse(text)) {
            return 0;
        }
    }
    return 1;
}

// ---- The formats -------------------------------------------------------------------------

int CMapConfigPlain::LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data)
{
    const int result = LoadRangeTexts(ranges, data, true, layerNamePrefix, prefixTaken);
    // The prefix served the name keys alone.
    EngFree(layerNamePrefix);
    EngFree(prefixTaken);
    layerNamePrefix = nullptr;
    prefixTaken = nullptr;
    return result;
}

int CMapConfigCommonPlain::LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data)
{
    return LoadRangeTexts(ranges, data, false, nullptr, nullptr);
}

int CMapConfigStyled::LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data)
{
    uint32_t size = 0;
    char* line = MapConfigTextBuffer(size);
    if (layerCount == 0 || line == nullptr || static_cast<uint32_t>(firstLayer) + layerCount > data.layerCount) {
        return 0;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        CScaleList* layerList = nullptr;
        CScaleList* labelList = nullptr;
        if (!PrepareScaleLists(ranges, firstLayer + i, layerList, labelList)) {
            return 0;
        }
        if (ReadLayerLine(i, line, size) == 0) {
            layerList->Clear();
            labelList->Clear();
            continue;
        }
        CTokenizer tokens(line);
        for (int t = 0; t < kStyledHeadTokens; ++t) {
            tokens.SkipBlanks().NextToken();
        }
        ScaleRange shown[kDetailLevels];
        ScaleRange first[kDetailLevels];
        ScaleRange second[kDetailLevels];
        for (int d = 0; d < kDetailLevels; ++d) {
            shown[d] = ReadRange(tokens, mapNumber, kShown);
            first[d] = ReadRange(tokens, mapNumber, kShown);
            second[d] = ReadRange(tokens, mapNumber, kSecondLabel);
        }
        if (!layerList->Load(shown, kDetailLevels, 1) || !labelList->LoadPair(first, second, kDetailLevels)) {
            return 0;
        }
    }
    return 1;
}

int CMapConfigCommonStyled::LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data)
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (layerCount == 0 || text == nullptr || static_cast<uint32_t>(firstLayer) + layerCount > data.layerCount) {
        return 0;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        CScaleList* layerList = nullptr;
        CScaleList* labelList = nullptr;
        if (!PrepareScaleLists(ranges, firstLayer + i, layerList, labelList)) {
            return 0;
        }
        uint32_t number = 0;
        CIniFile* file = LayerIni(i, number);
        char key[32];
        KeyOf(number, "", key);
        if (file == nullptr || file->GetString(kLayerRangesSection, key, "", text, size) == 0) {
            continue;
        }
        ScaleRange shown[kDetailLevels];
        ScaleRange first[kDetailLevels];
        ScaleRange second[kDetailLevels];
        ClearRows(first, kShown);
        ClearRows(second, kSecondLabel);
        CTokenizer layerTokens(text);
        for (ScaleRange& row : shown) {
            row = ReadRange(layerTokens, mapNumber, kShown);
        }
        const bool labels = file->GetString(kLabelRangesSection, key, "", text, size) > 0;
        CTokenizer labelTokens(text);
        for (int d = 0; labels && d < kDetailLevels; ++d) {
            first[d] = ReadRange(labelTokens, mapNumber, kShown);
            second[d] = ReadRange(labelTokens, mapNumber, kSecondLabel);
        }
        if (!layerList->Load(shown, kDetailLevels, 1) ||
            (labels && !labelList->LoadPair(first, second, kDetailLevels))) {
            return 0;
        }
    }
    return 1;
}

// ---- 3D buildings ------------------------------------------------------------------------

int CMapConfig::Load3dScaleRanges(CLayerScaleRefs& refs, const CMapData& data)
{
    if (data.mapRecords == nullptr || mapNumber >= data.mapCount ||
        data.mapRecords[mapNumber].imageType != kImageBuildings) {
        return 1;
    }
    if (layerCount == 0 || static_cast<uint32_t>(firstLayer) + layerCount > refs.LayerCount()) {
        return 0;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        const auto layer = static_cast<uint16_t>(firstLayer + i);
        CScaleList* model = refs.MakeSingle(layer);
        CScaleList* block = refs.MakeBlock(layer);
        if (model == nullptr || block == nullptr) {
            return 0;
        }
        for (CScaleList* list : {model, &block[0], &block[1], &block[2], &block[3]}) {
            list->snap = 1;
            list->scaleTable = mapNumber;
        }
    }
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (text == nullptr) {
        return 0;
    }
    // One row of a layer: five pairs of zoom levels, the fallback for a missing key.
    const auto loadRow = [&](uint32_t local, const BuildingRow& row, CScaleList& list) {
        char key[32];
        KeyOf(local, row.suffix, key);
        m_main->GetString(kBuildingsSection, key, row.fallback, text, size);
        CTokenizer tokens(text);
        ScaleRange ranges[kDetailLevels];
        for (ScaleRange& range : ranges) {
            range = ReadRange(tokens, mapNumber, kShown);
        }
        return list.Load(ranges, kDetailLevels, 1) != 0;
    };
    const uint16_t mainLayers = MainLayers();
    for (uint32_t i = 0; m_main != nullptr && i < mainLayers; ++i) {
        const auto layer = static_cast<uint16_t>(firstLayer + i);
        if (!loadRow(i, kModelRow, *refs.Single(layer))) {
            return 0;
        }
        for (uint32_t r = 0; r < CLayerScaleRefs::kBlockSize; ++r) {
            if (!loadRow(i, kResolutionRows[r], refs.Block(layer)[r])) {
                return 0;
            }
        }
    }
    return 1;
}

int CMapConfig::Load3dPackages(uint8_t* packages, const CMapData& data)
{
    if (packages == nullptr || m_main == nullptr || static_cast<uint32_t>(firstLayer) + layerCount > data.layerCount) {
        return 1;
    }
    const bool buildings = data.mapRecords != nullptr && mapNumber < data.mapCount &&
                           data.mapRecords[mapNumber].imageType == kImageBuildings;
    const int modelDefault = buildings ? kBuildingModelPackage : kNoPackage;
    const int textureDefault = buildings ? kBuildingTexturePackage : kNoPackage;
    const uint16_t mainLayers = MainLayers();
    for (uint32_t i = 0; i < mainLayers; ++i) {
        char key[32];
        uint8_t* bytes = packages + 2 * (static_cast<size_t>(firstLayer) + i);
        KeyOf(i, "_MODEL_PACKAGE", key);
        bytes[0] = static_cast<uint8_t>(m_main->GetInt(kBuildingsSection, key, modelDefault) & 0xFF);
        KeyOf(i, "_TEXTURE_PACKAGE", key);
        bytes[1] = static_cast<uint8_t>(m_main->GetInt(kBuildingsSection, key, textureDefault) & 0xFF);
    }
    return 1;
}

// ---- Detail levels of the base map -------------------------------------------------------

int CMapConfigStyled::ReadDetailScales(const char* key, double (&scales)[kDetailLevels]) const
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    CIniFile* settings = GetSettingsIni();
    if (text == nullptr || settings == nullptr || settings->GetString(kDetailSection, key, "", text, size) == 0) {
        return 0;
    }
    CTokenizer tokens(text);
    if (MapConfigReadInt(tokens) != kDetailLevels) {
        return 0;
    }
    for (double& scale : scales) {
        scale = LevelScale(mapNumber, MapConfigReadInt(tokens));
    }
    return 1;
}

int CMapConfigStyled::LoadDetailStartScales(CMapRecord* records, uint16_t count)
{
    if (GetSettingsIni() == nullptr) {
        return 0;
    }
    double scales[kDetailLevels];
    const int valid = ReadDetailScales("DETMAP_START", scales);
    // Record 0 is the base map's own.
    for (uint16_t r = 1; records != nullptr && r < count; ++r) {
        if (valid) {
            records[r].SetDetailScales(scales);
        } else {
            records[r].ResetDetailScales();
        }
    }
    return 1;
}

int CMapConfigStyled::LoadDetailLabelScales(ILabelSettings& settings)
{
    if (GetSettingsIni() == nullptr) {
        return 0;
    }
    double scales[kDetailLevels];
    if (ReadDetailScales("DYN_LABEL", scales)) {
        settings.SetDetailLabelScales(scales);
    } else {
        settings.SetDefaultDetailLabelScales(mapNumber);
    }
    return 1;
}
