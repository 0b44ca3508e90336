// A map's draw order, its three layer groups, the inspection order, the per-layer flags and
// weights, the label types without dynamic labels and the unpack tables of packed layers.
#include "CEngLayerRecord.h"
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CTokenizer.h"
#include "EngMemory.h"
#include "EngUnpackTableList.h"
#include "EngVirtualPath.h"
#include "IForbiddenLabelTypes.h"
#include "MapConfigValues.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kLayersSection[] = "LAYERS";
constexpr char kPackSection[] = "PACK_LAYS";
constexpr uint8_t kKindLineSet = 15;   // layers of record kind 15 form a group of their own
constexpr uint8_t kKindNamedPoints = 16;

enum Group { kRegular = 0, kMarked = 1, kKind15 = 2 };

// A key's value in the shared text buffer and a tokenizer over it; without a value the
// tokenizer has nothing to give.
class ListValue {
public:
    ListValue(CIniFile* file, const char* section, const char* key)
    {
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        present = file != nullptr && text != nullptr && file->GetString(section, key, "", text, size) > 0;
        if (present) {
            tokens = CTokenizer(text);
        }
    }
    ListValue(const ListValue&) = delete;
    ListValue& operator=(const ListValue&) = delete;

private:
    char m_empty[1] = {'\0'};

public:
    CTokenizer tokens{m_empty};
    bool present = false;
};

}  // namespace

// ---- Draw order and weights --------------------------------------------------------------

void CMapConfig::LoadDrawOrder(CMapData& data)
{
    if (layerCount == 0 || !LayersFit(data)) {
        return;
    }
    uint16_t* order = data.drawOrder + firstLayer;
    for (uint32_t i = 0; i < layerCount; ++i) {
        order[i] = static_cast<uint16_t>(firstLayer + i);
    }
    // Numbers name layers of their own file; one outside it leaves the position as it was.
    const auto fill = [&](CIniFile* file, uint32_t start, uint32_t count) {
        ListValue value(file, kLayersSection, "ORDERDRAW");
        if (!value.present) {
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const int number = MapConfigReadInt(value.tokens);
            if (number >= 0 && static_cast<uint32_t>(number) < count) {
                order[start + i] = static_cast<uint16_t>(firstLayer + start + static_cast<uint32_t>(number));
            }
        }
    };
    const uint16_t mainLayers = MainLayers();
    fill(m_main, 0, mainLayers);
    if (mainLayers < layerCount) {
        fill(m_poi, mainLayers, layerCount - mainLayers);
    }
    LoadGlobalWeights(data);
}

void CMapConfig::LoadGlobalWeights(CMapData& data)
{
    if (!LayersFit(data)) {
        return;
    }
    ListValue value(m_main, kLayersSection, "GLOBAL_WEIGHTS");
    const int count = MapConfigReadInt(value.tokens);
    bool given = false;
    for (int i = 0; i < count && MapConfigHasToken(value.tokens); ++i) {
        const int layer = MapConfigReadInt(value.tokens);
        const int weight = MapConfigReadInt(value.tokens);
        given = true;
        if (layer >= 0 && layer < layerCount) {
            data.layerRecords[firstLayer + layer].globalWeight = static_cast<uint16_t>(weight);
        }
    }
    if (data.mapRecords != nullptr && mapNumber < data.mapCount) {
        data.mapRecords[mapNumber].weightsFlag = given || mainLayerCount == 0 ? 1 : 0;
    }
}

// ---- Groups ------------------------------------------------------------------------------

void CMapConfig::LoadMarkedLayers()
{
    EngFree(markedLayers);
    markedLayers = nullptr;
    ListValue value(m_main, kLayersSection, "S_LAYS");
    const int count = MapConfigReadInt(value.tokens);
    if (count == 0 || layerCount == 0) {
        return;
    }
    markedLayers = static_cast<uint8_t*>(EngAlloc(layerCount));
    if (markedLayers == nullptr) {
        return;
    }
    std::memset(markedLayers, 0, layerCount);
    for (int i = 0; i < count && MapConfigHasToken(value.tokens); ++i) {
        const int layer = MapConfigReadInt(value.tokens);
        if (layer >= 0 && layer < layerCount) {
            markedLayers[layer] = 1;
        }
    }
}

int CMapConfig::IsMarkedLayer(uint32_t engineLayer, const CMapData& data) const
{
    if (engineLayer < firstLayer || engineLayer - firstLayer >= layerCount || engineLayer >= data.layerCount ||
        data.layerRecords == nullptr) {
        return 0;
    }
    const int32_t imageType =
        data.mapRecords != nullptr && mapNumber < data.mapCount ? data.mapRecords[mapNumber].imageType : 0;
    const bool named = markedLayers != nullptr && markedLayers[engineLayer - firstLayer] == 1;
    const bool light = imageType == CMapRecord::kImageLight && data.layerRecords[engineLayer].recordKind != kKindLineSet;
    return (named || light) && (!data.globalWeights || imageType == CMapRecord::kImageBase) ? 1 : 0;
}

int CMapConfig::PartitionLayers(CMapData& data)
{
    LoadMarkedLayers();
    if (!LayersFit(data)) {
        return 0;
    }
    const uint16_t* order = data.drawOrder + firstLayer;
    // Each entry's group, decided before anything is written: a kind-15 layer that is also
    // marked would be placed twice.
    std::vector<uint8_t> groupOf(layerCount);
    for (uint32_t i = 0; i < layerCount; ++i) {
        const uint32_t layer = order[i];
        if (layer < firstLayer || layer - firstLayer >= layerCount) {
            return 0;
        }
        const uint8_t kind = data.layerRecords[layer].recordKind;
        const bool marked = IsMarkedLayer(layer, data) != 0;
        if (marked && kind == kKindLineSet) {
            return 0;
        }
        if (kind == kKindLineSet) {
            groupOf[i] = kKind15;
        } else if (marked || kind == kKindNamedPoints) {
            groupOf[i] = kMarked;
        } else {
            groupOf[i] = kRegular;
        }
    }

    std::vector<uint16_t> sorted;
    sorted.reserve(layerCount);
    int32_t starts[3] = {-1, -1, -1};
    for (int group = kRegular; group <= kKind15; ++group) {
        for (uint32_t i = 0; i < layerCount; ++i) {
            if (groupOf[i] != group) {
                continue;
            }
            if (starts[group] < 0) {
                starts[group] = static_cast<int32_t>(sorted.size());
            }
            sorted.push_back(order[i]);
            if (group == kMarked) {
                data.layerRecords[order[i]].flags |= CEngLayerRecord::kFlagMarked;
            }
        }
    }
    std::memcpy(data.drawOrder + firstLayer, sorted.data(), sorted.size() * sizeof(uint16_t));
    // A group runs up to the start of the next non-empty one, the last to the layer count.
    for (int group = kRegular; group <= kKind15; ++group) {
        groups[group] = LayerGroup{};
        if (starts[group] < 0) {
            continue;
        }
        int32_t end = layerCount;
        for (int next = group + 1; next <= kKind15; ++next) {
            if (starts[next] >= 0) {
                end = starts[next];
                break;
            }
        }
        groups[group].start = static_cast<int16_t>(starts[group] + firstLayer);
        groups[group].count = static_cast<uint16_t>(end - starts[group]);
    }
    return 1;
}

int CMapConfig::GetInspectionOrderText(char* buffer, uint32_t size)
{
    buffer[0] = '\0';
    return m_main != nullptr ? m_main->GetString(kLayersSection, "TOT_INSP_ORDER", "", buffer, size) : 0;
}

void CMapConfig::GetInspectionOrder(const CMapData& data, uint16_t* marked, uint16_t& markedCount,
                                    uint16_t* inspection, uint16_t& inspectionCount)
{
    markedCount = 0;
    inspectionCount = 0;
    if (!LayersFit(data)) {
        return;
    }
    const auto isMarked = [&](uint32_t layer) {
        return (data.layerRecords[layer].flags & CEngLayerRecord::kFlagMarked) != 0;
    };
    // A group's positions, top-most (last drawn) first.
    const auto reversed = [&](const LayerGroup& group, uint16_t* out, uint16_t& count, bool skipMarked) {
        if (group.start < 0) {
            return;
        }
        const uint32_t start = static_cast<uint16_t>(group.start);
        for (uint32_t p = start + group.count; p > start && count < layerCount; --p) {
            const uint32_t position = p - 1;
            if (position >= data.layerCount) {
                continue;
            }
            const uint16_t layer = data.drawOrder[position];
            if (layer < data.layerCount && !(skipMarked && isMarked(layer))) {
                out[count++] = layer;
            }
        }
    };
    reversed(groups[kMarked], marked, markedCount, false);

    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (text == nullptr || GetInspectionOrderText(text, size) == 0) {
        reversed(groups[kRegular], inspection, inspectionCount, true);
        return;
    }
    // Numbers outside the map are dropped and no more than the map's layers are given out.
    CTokenizer tokens(text);
    const int count = MapConfigReadInt(tokens);
    for (int i = 0; i < count && inspectionCount < layerCount && MapConfigHasToken(tokens); ++i) {
        const int number = MapConfigReadInt(tokens);
        if (number < 0 || number >= layerCount) {
            continue;
        }
        const auto layer = static_cast<uint16_t>(firstLayer + number);
        if (!isMarked(layer)) {
            inspection[inspectionCount++] = layer;
        }
    }
}

int CMapConfigPlain::GetInspectionOrderText(char* buffer, uint32_t size)
{
    buffer[0] = '\0';
    CIniFile* main = GetMainIni();
    return main != nullptr ? main->GetString("ACLV_INFO", "TOT_INSP_ORDER", "", buffer, size) : 0;
}

// ---- Flags and label types ---------------------------------------------------------------

namespace {

void SetListedFlags(CIniFile* file, const char* section, const char* key, uint32_t firstLayer, uint16_t layerCount,
                    CMapData& data, uint8_t flag)
{
    ListValue value(file, section, key);
    const int count = MapConfigReadInt(value.tokens);
    for (int i = 0; i < count && MapConfigHasToken(value.tokens); ++i) {
        const int layer = MapConfigReadInt(value.tokens);
        if (layer >= 0 && layer < layerCount) {
            data.layerRecords[firstLayer + static_cast<uint32_t>(layer)].flags |= flag;
        }
    }
}

}  // namespace

void CMapConfig::LoadRedundantLabelLayers(CMapData& data)
{
    if (LayersFit(data)) {
        SetListedFlags(m_main, "DYNA_LBLS_ACLV_INFO", "REDUNDANCY_LBLS_LAYS", firstLayer, layerCount, data,
                       CEngLayerRecord::kFlagRedundantLabels);
    }
}

void CMapConfig::LoadAlternativeLayers(CMapData& data)
{
    if (LayersFit(data)) {
        SetListedFlags(m_main, "ROUTING", "ALT_LAYS", firstLayer, layerCount, data,
                       CEngLayerRecord::kFlagAlternativeRouting);
    }
}

void CMapConfig::LoadForbiddenLabelTypes(IForbiddenLabelTypes& table)
{
    ListValue value(m_main, "DYNA_LBLS_ACLV_INFO", "FORBIDDEN_SEM_TYPES");
    const int count = MapConfigReadInt(value.tokens);
    for (int i = 0; i < count && MapConfigHasToken(value.tokens); ++i) {
        const int kind = MapConfigReadInt(value.tokens);
        const int code = MapConfigReadInt(value.tokens);
        table.SetForbidden(mapNumber, static_cast<uint8_t>(kind & 0xFF), static_cast<uint16_t>(code));
    }
}

// ---- Unpack tables -----------------------------------------------------------------------

CUnpackTable* CMapConfig::GetUnpackTable(const char* name, CNamedList& tables) const
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    char path[kEngMaxPath + 1];
    if (name[1] == ':') {
        if (EngStrCopy(path, sizeof path, name) != std::strlen(name)) {
            return nullptr;
        }
    } else {
        char file[kEngMaxPath + 1];
        const size_t directory = static_cast<size_t>(m_layersDirectory.GetLength());
        const size_t length = std::strlen(name);
        if (directory + length > kEngMaxPath) {
            return nullptr;
        }
        std::memcpy(file, m_layersDirectory.c_str(), directory);
        std::memcpy(file + directory, name, length + 1);
        if (!EngMakeVirtualPath(m_entry.container.c_str(), file, path, sizeof path)) {
            return nullptr;
        }
    }
    return EngFindOrLoadUnpackTable(tables, path);
}

int CMapConfig::LoadPackedLayers(CIniFile& file, uint32_t first, uint32_t fileLayers, CMapData& data,
                                 CNamedList& tables)
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (text == nullptr || first + fileLayers > data.layerCount || data.layerRecords == nullptr) {
        return 0;
    }
    for (uint32_t k = 0;; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "%u", k);
        if (file.GetString(kPackSection, key, "", text, size) == 0) {
            return 1;
        }
        CTokenizer tokens(text);
        char name[kEngMaxPath + 1];
        if (tokens.ReadToken(name, sizeof name) >= sizeof name) {
            return 0;
        }
        // The table loader may read configuration text of its own: the numbers are taken first.
        const int count = MapConfigReadInt(tokens);
        std::vector<uint32_t> layers;
        for (int i = 0; i < count && MapConfigHasToken(tokens); ++i) {
            const int layer = MapConfigReadInt(tokens);
            if (layer >= 0 && static_cast<uint32_t>(layer) < fileLayers) {
                layers.push_back(first + static_cast<uint32_t>(layer));
            }
        }
        CUnpackTable* table = GetUnpackTable(name, tables);
        if (table == nullptr) {
            return 0;
        }
        for (const uint32_t layer : layers) {
            data.layerRecords[layer].unpackTable = table;
        }
    }
}

int CMapConfig::BindUnpackTables(CMapData& data, const CUnpackTable* defaultTable, CNamedList& tables)
{
    if (!LayersFit(data)) {
        return 0;
    }
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    char name[kEngMaxPath + 1] = "";
    if (m_main != nullptr && text != nullptr && m_main->GetString(kPackSection, "UNPACK_TBL", "", text, size) > 0) {
        if (EngStrCopy(name, sizeof name, text) != std::strlen(text)) {
            return 0;
        }
    }
    if (name[0] != '\0') {
        unpackTable = GetUnpackTable(name, tables);
        if (unpackTable == nullptr) {
            return 0;
        }
    } else {
        unpackTable = defaultTable;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        data.layerRecords[firstLayer + i].unpackTable = unpackTable;
    }
    const uint16_t mainLayers = MainLayers();
    if (m_main != nullptr && !LoadPackedLayers(*m_main, firstLayer, mainLayers, data, tables)) {
        return 0;
    }
    return m_poi == nullptr || LoadPackedLayers(*m_poi, firstLayer + mainLayers, layerCount - mainLayers, data, tables);
}
