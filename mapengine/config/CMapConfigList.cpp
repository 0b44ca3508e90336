#include "CMapConfigList.h"

#include "CEngLayerRecord.h"
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CPhonemeSet.h"
#include "CScaleOrderTable.h"
#include "CScaleTable.h"
#include "CTokenizer.h"
#include "CUShortMap.h"
#include "EngMemory.h"
#include "IAttributeFieldServices.h"
#include "MapConfigValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr char kGroupsSection[] = "GROUPS";
constexpr uint32_t kValueSize = 256;

// The sort record of the inspection layers.
struct LayerOrderKey {
    uint16_t weight;
    uint16_t position;   // in the order of collection
    uint16_t layer;
};

// Layer kinds that lead the marked group: points and points with texts.
constexpr uint8_t kKindPoint = 11;
constexpr uint8_t kKindPointText = 16;

// Runs f over the maps while every call so far succeeded.
template <typename F>
int EachStop(CMapConfig* const* configs, uint16_t count, F f)
{
    for (uint16_t i = 0; i < count; ++i) {
        if (!f(*configs[i], i)) {
            return 0;
        }
    }
    return 1;
}

template <typename F>
uint16_t Each(CMapConfig* const* configs, uint16_t count, F f)
{
    for (uint16_t i = 0; i < count; ++i) {
        f(*configs[i], i);
    }
    return count;
}

}   // namespace

CMapConfigList::~CMapConfigList()
{
    Clear();
}

void CMapConfigList::Clear()
{
    for (uint16_t i = 0; i < m_count; ++i) {
        delete m_configs[i];
    }
    delete[] m_configs;
    m_configs = nullptr;
    m_count = 0;
    m_totalLayers = 0;
    m_mapSet = nullptr;
    m_name.Release();
}

uint16_t CMapConfigList::Load(CMapSetConfig& config, CMapData& data)
{
    Clear();
    data.copyrights.count = 0;
    config.BuildEntries();
    const uint32_t entries = config.GetEntryCount();
    const CMapFileEntry* first = entries != 0 ? config.GetEntry(0) : nullptr;
    if (first == nullptr) {
        return 0;
    }
    config.GetEntryFileName(*first, m_name);
    CMapConfig* base = CMapConfig::Create(*first);
    if (base == nullptr || base->GetMainIni() == nullptr) {
        delete base;
        return 0;
    }
    base->LoadCopyrights(data);
    m_configs = new (std::nothrow) CMapConfig*[entries]();
    if (m_configs == nullptr) {
        delete base;
        return 0;
    }
    m_mapSet = &config;
    base->mapNumber = 0;
    base->firstLayer = 0;
    m_configs[0] = base;
    m_count = 1;
    uint32_t total = base->layerCount;
    for (uint32_t j = 1; j < entries; ++j) {
        const CMapFileEntry* entry = config.GetEntry(j);
        // An entry without a configuration leaves no empty place: it is skipped.
        CMapConfig* map = entry != nullptr ? CMapConfig::Create(*entry) : nullptr;
        if (map == nullptr) {
            continue;
        }
        if (total + map->layerCount > 0xFFFF) {
            // The layer table is numbered in 16 bits; the maps beyond it cannot be placed.
            delete map;
            break;
        }
        map->mapNumber = m_count;
        map->firstLayer = static_cast<uint16_t>(total);
        if (m_count == 1) {
            map->LoadCopyrights(data);
        }
        total += map->layerCount;
        m_configs[m_count++] = map;
    }
    m_totalLayers = static_cast<uint16_t>(total);
    return m_count;
}

// ---- Frame keys ----

int CMapConfigList::GetBoundRect(double (&box)[4]) const
{
    return EachStop(m_configs, m_count, [&box](CMapConfig& map, uint16_t i) {
        double read[4];
        if (!map.GetBoundRect(read)) {
            return false;
        }
        if (i == 0) {
            std::memcpy(box, read, sizeof box);
        } else {
            box[0] = std::min(box[0], read[0]);
            box[1] = std::max(box[1], read[1]);
            box[2] = std::min(box[2], read[2]);
            box[3] = std::max(box[3], read[3]);
        }
        return true;
    });
}

void CMapConfigList::GetInitialCenter(double (&box)[4]) const
{
    if (m_count != 0) {
        m_configs[0]->GetInitialCenter(box);
    }
}

void CMapConfigList::GetNativeZoom(double& first, double& second) const
{
    Each(m_configs, m_count, [&](CMapConfig& map, uint16_t i) {
        double a = 0;
        double b = 0;
        map.GetNativeZoom(a, b);
        first = i == 0 ? a : std::max(first, a);
        second = i == 0 ? b : std::min(second, b);
    });
}

void CMapConfigList::GetMetricInfo(double& out) const
{
    if (m_count != 0) {
        m_configs[0]->GetMetricInfo(out);
    }
}

CProjection* CMapConfigList::CreateTransform() const
{
    return m_count != 0 ? m_configs[0]->CreateTransform() : nullptr;
}

void CMapConfigList::GetCosLatCorrection(double& first, double& second, double defaultFirst) const
{
    if (m_count != 0) {
        m_configs[0]->GetCosLatCorrection(first, second, defaultFirst);
    }
}

int CMapConfigList::LoadMapControl(CUShortMap& list, const CMapRecord* records) const
{
    list.Clear();
    return EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t i) {
        return map.LoadMapControl(list, records != nullptr ? &records[i] : nullptr) != 0;
    });
}

int CMapConfigList::GetMapInfoBox(double (&box)[4]) const
{
    CIniFile* main = GetMainIni();
    char value[kValueSize] = {};
    if (main == nullptr || main->GetString("MAP_INFO", "BND_BOX", "", value, sizeof value) == 0) {
        return 0;
    }
    CTokenizer tokens(value);
    for (double& side : box) {
        side = 0;
        tokens.ReadDouble(side);
    }
    return 1;
}

double* CMapConfigList::LoadScales(uint32_t& count) const
{
    count = 0;
    return m_count != 0 ? m_configs[0]->LoadScales(count) : nullptr;
}

// ---- Layers ----

int CMapConfigList::LoadLayers(CMapData& data, CNamedList& tables)
{
    const int result = EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t i) {
        const CUnpackTable* defaultTable = i == 0 ? nullptr : m_configs[0]->unpackTable;
        return map.BindUnpackTables(data, defaultTable, tables) != 0 && map.LoadLayers(data) != 0;
    });
    LoadRedundantLabelLayers(data);
    LoadAlternativeLayers(data);
    return result;
}

uint16_t CMapConfigList::LoadRedundantLabelLayers(CMapData& data)
{
    return Each(m_configs, m_count, [&data](CMapConfig& map, uint16_t) { map.LoadRedundantLabelLayers(data); });
}

uint16_t CMapConfigList::LoadAlternativeLayers(CMapData& data)
{
    return Each(m_configs, m_count, [&data](CMapConfig& map, uint16_t) { map.LoadAlternativeLayers(data); });
}

int CMapConfigList::PartitionLayers(CMapData& data)
{
    return EachStop(m_configs, m_count, [&data](CMapConfig& map, uint16_t) { return map.PartitionLayers(data) != 0; });
}

uint16_t CMapConfigList::LoadForbiddenLabelTypes(IForbiddenLabelTypes& table)
{
    return Each(m_configs, m_count, [&table](CMapConfig& map, uint16_t) { map.LoadForbiddenLabelTypes(table); });
}

int CMapConfigList::LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data, bool& done)
{
    const int result = EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        return map.LoadScaleRanges(ranges, data) != 0;
    });
    if (result) {
        done = true;
    }
    return result;
}

int CMapConfigList::Load3dScaleRanges(CLayerScaleRefs& refs, const CMapData& data, bool& done)
{
    const int result = EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        return map.Load3dScaleRanges(refs, data) != 0;
    });
    if (result) {
        done = true;
    }
    return result;
}

int CMapConfigList::Load3dPackages(uint8_t* packages, const CMapData& data)
{
    return EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        return map.Load3dPackages(packages, data) != 0;
    });
}

int CMapConfigList::LoadDetailLabelScales(ILabelSettings& settings)
{
    return m_count != 0 ? m_configs[0]->LoadDetailLabelScales(settings) : 0;
}

int CMapConfigList::LoadDetailStartScales(CMapRecord* records, uint16_t count)
{
    return m_count != 0 ? m_configs[0]->LoadDetailStartScales(records, count) : 0;
}

void CMapConfigList::GetLayerRanges(CConfigLayerRange* ranges) const
{
    for (uint16_t i = 0; i < m_count; ++i) {
        CConfigLayerRange& range = ranges[i];
        range.reserved = 0;
        if (i + 1 == m_count) {
            range.first = m_configs[i]->firstLayer;
            range.last = static_cast<uint16_t>(m_totalLayers - 1);
            range.count = static_cast<int16_t>(m_totalLayers - range.first);
        } else if (i == 0) {
            range.first = 0;
            range.count = static_cast<int16_t>(m_configs[0]->layerCount);
            range.last = static_cast<uint16_t>(range.count - 1);
        } else {
            range.first = m_configs[i]->firstLayer;
            range.count = static_cast<int16_t>(m_configs[i + 1]->firstLayer - range.first);
            range.last = static_cast<uint16_t>(m_configs[i + 1]->firstLayer - 1);
        }
    }
}

int CMapConfigList::BuildInspectionOrder(CScaleOrderTable& table, const CMapData& data) const
{
    const uint32_t total = m_totalLayers;
    auto* lists = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * (total * 3u + 2u)));
    auto* keys = static_cast<LayerOrderKey*>(EngAlloc(sizeof(LayerOrderKey) * (total + 1u)));
    if (lists == nullptr || keys == nullptr) {
        EngFree(lists);
        EngFree(keys);
        return 0;
    }
    uint16_t* a = lists;
    uint16_t* b = lists + total;
    uint16_t* result = lists + 2 * total;
    uint32_t aCount = 0;
    uint32_t bCount = 0;
    bool fits = true;
    for (int i = static_cast<int>(m_count) - 1; fits && i >= 0; --i) {
        CMapConfig& map = *m_configs[i];
        // Room for the map's own layers in each list, so the map's reader never writes past
        // them; whether both lists together stay within the total is checked before appending.
        const uint32_t room = map.layerCount != 0 ? map.layerCount : 1;
        auto* marked = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * room * 2));
        if (marked == nullptr) {
            fits = false;
            break;
        }
        uint16_t* inspection = marked + room;
        uint16_t markedCount = 0;
        uint16_t inspectionCount = 0;
        map.GetInspectionOrder(data, marked, markedCount, inspection, inspectionCount);
        if (aCount + bCount + markedCount + inspectionCount > total) {
            fits = false;
        } else {
            std::memcpy(a + aCount, marked, sizeof(uint16_t) * markedCount);
            std::memcpy(b + bCount, inspection, sizeof(uint16_t) * inspectionCount);
            aCount += markedCount;
            bCount += inspectionCount;
        }
        EngFree(marked);
    }
    if (!fits) {
        EngFree(lists);
        EngFree(keys);
        return 0;
    }
    const auto kindOf = [&data](uint16_t layer) -> uint8_t {
        return layer < data.layerRecordCount ? data.layerRecords[layer].recordKind : uint8_t{0};
    };
    uint32_t n = 0;
    for (uint32_t i = 0; i < aCount; ++i) {
        if (kindOf(a[i]) == kKindPoint || kindOf(a[i]) == kKindPointText) {
            result[n++] = a[i];
        }
    }
    for (uint32_t i = 0; i < aCount; ++i) {
        if (kindOf(a[i]) != kKindPoint && kindOf(a[i]) != kKindPointText) {
            result[n++] = a[i];
        }
    }
    if (data.globalWeights) {
        // Greater weight first; among equal weights the order of collection.
        for (uint32_t i = 0; i < bCount; ++i) {
            const uint16_t layer = b[i];
            keys[i].weight = layer < data.layerRecordCount ? data.layerRecords[layer].globalWeight : uint16_t{0};
            keys[i].position = static_cast<uint16_t>(i);
            keys[i].layer = layer;
        }
        std::sort(keys, keys + bCount, [](const LayerOrderKey& x, const LayerOrderKey& y) {
            return x.weight != y.weight ? x.weight > y.weight : x.position < y.position;
        });
        for (uint32_t i = 0; i < bCount; ++i) {
            b[i] = keys[i].layer;
        }
    }
    std::memcpy(result + n, b, sizeof(uint16_t) * bCount);
    n += bCount;
    const int ok = table.SetSingleList(result, n);
    EngFree(lists);
    EngFree(keys);
    return ok;
}

int CMapConfigList::LoadScaleTables() const
{
    CScaleTable* scales = CScaleTable::GetInstance();
    if (scales == nullptr || !scales->Allocate(m_count)) {
        return 0;
    }
    int result = 1;
    for (uint16_t i = 0; i < m_count; ++i) {
        CIniFile* main = m_configs[i]->GetMainIni();
        char value[kValueSize * 4] = {};
        if (main != nullptr) {
            main->GetString("TRANSFORMCOORD", "ZOOM_TBL", "", value, sizeof value);
        }
        if (!scales->LoadRow(i, value)) {
            result = 0;
        }
    }
    return result;
}

// ---- Map information ----

int CMapConfigList::LoadImageTypes(CMapData& data)
{
    return EachStop(m_configs, m_count, [&data](CMapConfig& map, uint16_t i) {
        return i < data.mapCount && map.LoadImageType(data.mapRecords[i]) != 0;
    });
}

int CMapConfigList::LoadMapInfo(CMapData& data, const ILegendFeatureTypes* types)
{
    return EachStop(m_configs, m_count, [&data, types](CMapConfig& map, uint16_t i) {
        if (i >= data.mapCount) {
            return false;
        }
        CMapRecord& record = data.mapRecords[i];
        record.layerColourFlag = map.layerColourFlag;
        return map.LoadMapInfo(record, data) != 0 && map.InitMapInfoParts(record, data, types) != 0;
    });
}

uint16_t CMapConfigList::LoadMarineTypes(CMarineTypeMap& marine, CMapData& data)
{
    return Each(m_configs, m_count, [&](CMapConfig& map, uint16_t i) {
        if (i < data.mapCount) {
            map.LoadMarineTypes(marine, data.mapRecords[i], data);
        }
    });
}

int CMapConfigList::LoadCustomIcons(const void* featureTypes, CMapData& data)
{
    Each(m_configs, m_count, [&](CMapConfig& map, uint16_t i) {
        if (i < data.mapCount) {
            map.LoadCustomIcons(featureTypes, data.mapRecords[i]);
        }
    });
    return 1;
}

// ---- Fields, feature types, address search ----

int CMapConfigList::LoadFieldInterpreters(CBitTable& settings, INameGroupTable* const* groups, uint32_t groupCount)
{
    return EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        return map.LoadFieldInterpreters(settings, groups, groupCount) != 0;
    });
}

int CMapConfigList::LoadMovedFields(INameGroupTable* const* groups, uint32_t groupCount, IMovedFieldsDatabase* database)
{
    return EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        return map.LoadMovedFields(groups, groupCount, database) != 0;
    });
}

int CMapConfigList::LoadFeatureTypes(IFeatureTypeTable& table, IAddressDatabaseFactory& factory)
{
    if (m_count == 0) {
        return 0;
    }
    factory.PrepareSemanticTypes(m_count);
    CIniFile* main = GetMainIni();
    int sharing = main != nullptr ? main->GetInt("SEM_TYPES", "SHARE_BASEMAP_SEM_TYPES", 0) : 0;
    if (sharing == 0 && main != nullptr) {
        sharing = main->GetInt("FEATURE_TYPES", "SHARE_BASEMAP_SEM_TYPES", 0);
    }
    const uint16_t maps = sharing != 0 ? uint16_t{1} : m_count;
    for (uint16_t i = 0; i < maps; ++i) {
        m_configs[i]->LoadFeatureTypes(table);
    }
    factory.FinishSemanticTypes(sharing);
    return 1;
}

int CMapConfigList::LoadGroups(CMapData& data, IMapSearchGroups& groups, uint32_t& total, IMapMultimedia* media)
{
    total = 0;
    return EachStop(m_configs, m_count, [&](CMapConfig& map, uint16_t) {
        if (total > 0xFFFF) {
            return false;
        }
        uint16_t made = 0;
        const int ok = map.LoadGroups(data, groups, static_cast<uint16_t>(total), made, media);
        total += made;
        return ok != 0;
    });
}

int CMapConfigList::LoadCityGroup(CMapData& data, int32_t& cityGroup, IAddressDatabaseFactory& factory) const
{
    CIniFile* main = GetMainIni();
    cityGroup = main != nullptr ? main->GetInt(kGroupsSection, "CITY_GROUP", 0) : 0;
    char numbers[kValueSize] = {};
    if (main == nullptr || main->GetString(kGroupsSection, "ABB_NUM", "", numbers, sizeof numbers) == 0) {
        return 1;
    }
    CTokenizer tokens(numbers);
    int32_t last = 0;
    int32_t first = 0;
    // A value with one number leaves the first code 0: the table then falls back to its
    // built-in codes when the range is empty.
    tokens.ReadInt(last);
    tokens.ReadInt(first);
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (text != nullptr) {
        main->GetString(kGroupsSection, "ABB_LIST", "", text, size);
    }
    factory.CreateAbbreviations(data, text != nullptr ? text : "", first, last);
    return 1;
}

IExternalDBase* CMapConfigList::CreateAddressDatabase(CMapData& data, IMapSearchGroups& groups,
                                                     IAddressDatabaseFactory& factory, CRefStrStd* namesOut)
{
    auto* maps = new (std::nothrow) CAddressDbMap[m_count != 0 ? m_count : 1];
    if (maps == nullptr) {
        return nullptr;
    }
    CRefStrStd names;
    uint32_t groupTotal = 0;
    int16_t withDatabase = 0;
    for (uint16_t i = 0; i < m_count; ++i) {
        CMapConfig& map = *m_configs[i];
        groupTotal += map.searchGroupCount;
        CAddressDbMap& entry = maps[i];
        entry.hasDatabase = map.LoadAddressTables(data, groups, withDatabase, entry.path, entry.poiIndex,
                                                  entry.helpIndex, entry.tables, entry.simpleInfo) != 0;
        if (entry.hasDatabase) {
            names.Append(entry.path.c_str());
            names.Append(";");
            ++withDatabase;
        }
    }
    IExternalDBase* database = nullptr;
    if (withDatabase != 0) {
        // The names stay separated by ";" with none at the end.
        CRefStrStd joined;
        joined.Assign(names.c_str(), std::strlen(names.c_str()) - 1);
        if (namesOut != nullptr) {
            namesOut->AssignShared(joined);
        }
        database = factory.Create(joined.c_str(), data, groups, m_totalLayers, groupTotal, maps, m_count);
    }
    delete[] maps;
    return database;
}

CPhonemeSet* CMapConfigList::LoadPhonemes(const CMapData& data, void* context)
{
    CPhonemeSet* set = CPhonemeSet::Create(data.layerRecords, data.layerRecordCount);
    if (set == nullptr) {
        return nullptr;
    }
    const int read = EachStop(m_configs, m_count, [set](CMapConfig& map, uint16_t) {
        return map.LoadPhonemes(*set) != 0;
    });
    if (!read || !set->Open(context)) {
        delete set;
        return nullptr;
    }
    return set;
}

// ---- Accessors ----

CIniFile* CMapConfigList::GetMainIni() const
{
    return m_count != 0 ? m_configs[0]->GetMainIni() : nullptr;
}

CIniFile* CMapConfigList::GetIniFile(uint32_t index, int flag) const
{
    if (index >= m_count) {
        return nullptr;
    }
    return flag != 0 ? m_configs[index]->GetPoiIni() : m_configs[index]->GetMainIni();
}

uint16_t CMapConfigList::GetFirstLayer(uint32_t index) const
{
    return index < m_count ? m_configs[index]->firstLayer : uint16_t{0xFFFF};
}

uint16_t CMapConfigList::GetLayerCount(uint32_t index) const
{
    return index < m_count ? m_configs[index]->layerCount : uint16_t{0xFFFF};
}

uint16_t CMapConfigList::GetFirstLayerCount(const CMapConfigList* list)
{
    return list != nullptr && list->m_count != 0 ? list->m_configs[0]->layerCount : uint16_t{0};
}

int32_t CMapConfigList::GetFormatKind(uint32_t index) const
{
    return index < m_count ? m_configs[index]->formatKind : CMapConfig::kFormatUndetermined;
}

int CMapConfigList::GetLayersDirectory(uint32_t index, CRefStrStd& out) const
{
    if (index >= m_count) {
        return 0;
    }
    out.AssignShared(m_configs[index]->GetLayersDirectory());
    return 1;
}

const char* CMapConfigList::GetFirstLayersDirectory() const
{
    if (m_count == 0 || m_configs[0]->GetLayersDirectory().IsEmpty()) {
        return "";
    }
    return m_configs[0]->GetLayersDirectory().c_str();
}

const char* CMapConfigList::GetEntryPathText(uint32_t index) const
{
    if (index >= m_count || m_configs[index]->GetEntryPath().IsEmpty()) {
        return "";
    }
    return m_configs[index]->GetEntryPath().c_str();
}

bool CMapConfigList::GetMapPath(uint32_t map, CRefStrStd* path)
{
    if (path == nullptr || map >= m_count || m_mapSet == nullptr) {
        return false;
    }
    return m_mapSet->GetEntryPath(m_configs[map]->GetEntry(), *path) != 0 && !path->IsEmpty();
}
