#include "CMapConfigStartup.h"

#include "CRoutingConfig.h"

#include "CIniConfigFile.h"
#include "CLayerScaleRanges.h"
#include "CMapConfig.h"
#include "CLayerScaleRefs.h"
#include "CMapContext.h"
#include "CElevationData.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CMarineTypeMap.h"
#include "CPhonemeSet.h"
#include "CRefStrStd.h"
#include "CUShortMap.h"
#include "EngMemory.h"
#include "IMapSearchGroups.h"

#include <new>
#include <string>
#include <vector>

namespace {

// Maps of this image type do not take part in the engine's global layer weights.
constexpr int32_t kImageUnweighted = 3;

CMapConfigList& ListOf(IMapConfigList& list)
{
    // The engine hands back what LoadConfigList made.
    return static_cast<CMapConfigListHandle&>(list).List();
}

void ReleaseConfigLists(CMapData::ConfigLists& lists)
{
    delete lists.scaleRanges;
    delete lists.buildingScales;
    delete lists.mapControl;
    lists.scaleRanges = nullptr;
    lists.buildingScales = nullptr;
    lists.mapControl = nullptr;
}

// The engine-wide groups the maps made, in group order.
std::vector<INameGroupTable*> GroupTables(IMapSearchGroups& groups, uint32_t total)
{
    std::vector<INameGroupTable*> tables;
    tables.reserve(total);
    for (uint32_t i = 0; i < total; ++i) {
        tables.push_back(groups.GetGroup(i));
    }
    return tables;
}

class NoAddressDatabase final : public IAddressDatabaseFactory {
public:
    IExternalDBase* Create(const char*, CMapData&, IMapSearchGroups&, uint32_t, uint32_t, CAddressDbMap*, uint32_t) override
    {
        return nullptr;
    }
    void CreateAbbreviations(CMapData&, const char*, int32_t, int32_t) override {}
    void PrepareSemanticTypes(uint16_t) override {}
    void FinishSemanticTypes(int) override {}
};

}  // namespace

// ---- Configuration files for the routing readers ----------------------------------------------

int CMapIniConfigFile::Open(const char*)
{
    return m_file != nullptr ? 1 : 0;
}

size_t CMapIniConfigFile::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                    size_t size)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (m_file == nullptr) {
        const char* value = defaultValue != nullptr ? defaultValue : "";
        size_t n = 0;
        for (; n + 1 < size && value[n] != '\0'; ++n) {
            buffer[n] = value[n];
        }
        buffer[n] = '\0';
        return n;
    }
    const uint32_t capped = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    const int n = m_file->GetString(section, key, defaultValue != nullptr ? defaultValue : "", buffer, capped);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// ---- The list's handle --------------------------------------------------------------------------

bool CMapConfigListHandle::Load(IMapSetConfig& config, CMapData& data)
{
    auto* mapSet = dynamic_cast<CMapSetConfig*>(&config);
    if (mapSet == nullptr) {
        return false;
    }
    m_files.reset();
    const uint16_t count = m_list.Load(*mapSet, data);
    if (count != 0) {
        m_files.reset(new (std::nothrow) CMapIniConfigFile[2u * count]);
        if (m_files == nullptr) {
            m_list.Clear();
            return true;
        }
        for (uint16_t i = 0; i < count; ++i) {
            m_files[2u * i] = CMapIniConfigFile(m_list.GetIniFile(i, 0));
            m_files[2u * i + 1] = CMapIniConfigFile(m_list.GetIniFile(i, 1));
        }
    }
    return true;
}

int CMapConfigListHandle::GetName(uint32_t index, CRefStrStd& out) const
{
    if (index >= m_list.GetCount()) {
        return 0;
    }
    // The routing readers join file names straight to it: the entry path up to its last
    // separator.
    const char* path = m_list.GetEntryPathText(index);
    size_t prefix = 0;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (path[i] == '\\' || path[i] == '/') {
            prefix = i + 1;
        }
    }
    return out.Assign(path, prefix) ? 1 : 0;
}

const char* CMapConfigListHandle::GetContainer(uint32_t index) const
{
    const CMapConfig* map = m_list.GetConfig(index);
    return map != nullptr ? map->GetEntry().GetContainer() : nullptr;
}

IRoutingConfigFile* CMapConfigListHandle::GetIniFile(uint32_t index, int flag)
{
    if (index >= m_list.GetCount() || m_files == nullptr) {
        return nullptr;
    }
    return &m_files[2u * index + (flag != 0 ? 1u : 0u)];
}

IMapSetConfig* CMapConfigListHandle::GetMapSetConfig()
{
    return m_list.GetMapSetConfig();
}

int CMapConfigListHandle::LoadRoutingRecord(CRoutingConfig& config, CMapRoutingRecord& record, uint32_t index,
                                            ApproximatedMapRecord& approximated)
{
    if (index >= m_list.GetCount())
        return 0;
    CRoutingMapSource source;
    source.ini = GetIniFile(index, 0);
    source.firstLayer = m_list.GetFirstLayer(index);
    source.layerCount = m_list.GetLayerCount(index);
    source.mapService = config.mapService;
    return CMapRoutingRecord::LoadForMap(source, record, index, approximated);
}

int CMapConfigListHandle::LoadRoutingSettings(CRoutingSettings& settings, IRoutingConfigFile& file)
{
    return settings.Load(file);
}

void CMapConfigListHandle::SetCoordScale(CRoutingConfig& config, const CCoordScale& scale)
{
    config.SetCoordScale(scale);
}

std::unique_ptr<IRoutingConfigFile> CMapConfigListHandle::CreateConfigFile()
{
    return std::unique_ptr<IRoutingConfigFile>(new (std::nothrow) CIniConfigFile());
}

// ---- Start-up services ------------------------------------------------------------------------

IMapConfigList* CMapConfigStartup::LoadConfigList(IMapSetConfig& config, CMapData& data)
{
    auto* handle = new (std::nothrow) CMapConfigListHandle();
    if (handle != nullptr && !handle->Load(config, data)) {
        delete handle;
        handle = nullptr;
    }
    return handle;
}

void CMapConfigStartup::DestroyConfigList(IMapConfigList* list)
{
    delete static_cast<CMapConfigListHandle*>(list);
}

IFastCacheSource* CMapConfigStartup::GetFastCacheSource(IMapConfigList& list)
{
    return &ListOf(list);
}

uint32_t CMapConfigStartup::GetTotalLayerCount(IMapConfigList& list)
{
    return ListOf(list).GetTotalLayers();
}

void CMapConfigStartup::LoadScaleTables(IMapConfigList& list)
{
    ListOf(list).LoadScaleTables();
}

int CMapConfigStartup::LoadLayerTables(IMapConfigList& list, CMapData& data, CNamedList& unpackTables)
{
    // The image types and the partition come here rather than with the map records: their
    // failure must fail the start, and the engine does not test the map records' result.
    CMapConfigList& maps = ListOf(list);
    if (maps.LoadLayers(data, unpackTables) == 0 || maps.LoadImageTypes(data) == 0) {
        return 0;
    }
    // The layer lines left each map's weights flag and the image types are known: the engine
    // weighs layers only when every map outside image type 3 gives weights, and the partition
    // needs to know whether it does.
    data.globalWeights = data.mapRecords != nullptr;
    for (uint16_t i = 0; data.globalWeights && i < data.mapCount; ++i) {
        if (data.mapRecords[i].imageType != kImageUnweighted && data.mapRecords[i].weightsFlag == 0) {
            data.globalWeights = false;
        }
    }
    return maps.PartitionLayers(data) != 0 ? 1 : 0;
}

int CMapConfigStartup::LoadMapRecords(IMapConfigList&, CMapData&)
{
    return 1;
}

int CMapConfigStartup::GetLayerRanges(IMapConfigList& list, CMapLayerRange* ranges)
{
    CMapConfigList& maps = ListOf(list);
    const uint16_t count = maps.GetCount();
    if (ranges == nullptr || count == 0) {
        return 0;
    }
    std::vector<CConfigLayerRange> read(count);
    maps.GetLayerRanges(read.data());
    for (uint16_t i = 0; i < count; ++i) {
        // The count from first and last: the 16-bit signed count cannot hold every range.
        const uint16_t first = read[i].first;
        const uint16_t last = read[i].last;
        ranges[i].firstLayer = first;
        ranges[i].lastLayer = last;
        ranges[i].layerCount = last >= first ? static_cast<uint16_t>(last - first + 1) : uint16_t{0};
    }
    return 1;
}

int CMapConfigStartup::GetBounds(IMapConfigList& list, MapBox* box)
{
    double read[4] = {0, 0, 0, 0};
    if (box == nullptr || !ListOf(list).GetBoundRect(read)) {
        return 0;
    }
    *box = MapBox{read[0], read[1], read[2], read[3]};
    return 1;
}

IMapSearchGroups* CMapConfigStartup::Groups() const
{
    return m_seams.groups != nullptr ? m_seams.groups : EngGetMapSearchGroups();
}

int CMapConfigStartup::LoadFeatureTypes(IMapConfigList& list, CMapData& data)
{
    CMapConfigList& maps = ListOf(list);
    m_groupTotal = 0;
    if (IMapSearchGroups* groups = Groups()) {
        uint32_t total = 0;
        const int loaded = maps.LoadGroups(data, *groups, total, m_seams.multimedia);
        m_groupTotal = total;
        if (!loaded) {
            return 0;
        }
    }
    if (m_seams.featureTypes != nullptr && m_seams.addressDatabase != nullptr &&
        !maps.LoadFeatureTypes(*m_seams.featureTypes, *m_seams.addressDatabase)) {
        return 0;
    }
    return 1;
}

int CMapConfigStartup::LoadMapInfo(IMapConfigList& list, CMapData& data)
{
    return ListOf(list).LoadMapInfo(data, m_seams.legendTypes);
}

int CMapConfigStartup::OpenDatabases(IMapConfigList& list, CMapData& data, CMapContext& context)
{
    CMapConfigList& maps = ListOf(list);
    IMapSearchGroups* groups = Groups();
    if (groups != nullptr && m_seams.addressDatabase != nullptr && context.addressDb == nullptr) {
        context.addressDb = maps.CreateAddressDatabase(data, *groups, *m_seams.addressDatabase);
    }
    if (context.phonemeSet == nullptr) {
        // Maps without phoneme databases give no set; that is no failure.
        context.phonemeSet = maps.LoadPhonemes(data, context.GetDbHandle());
    }
    if (groups != nullptr && m_seams.movedFields != nullptr) {
        const std::vector<INameGroupTable*> tables = GroupTables(*groups, m_groupTotal);
        if (!maps.LoadMovedFields(tables.data(), static_cast<uint32_t>(tables.size()), m_seams.movedFields)) {
            return 0;
        }
    }
    if (context.marineTable == nullptr) {
        auto* marine = new CMarineTypeMap();
        if (marine == nullptr) {
            return 0;
        }
        maps.LoadMarineTypes(*marine, data);
        // Bound to the engine's layers and their class lists: the map service finds a record's
        // handler by its class code only in a bound map, and the handlers read the context.
        marine->BindFeatureTypes(data.layerRecords, data.layerCount, data.typeSets, data.layerCount,
                                 data.semanticTypes);
        context.marineTable = marine;
    }
    // Without the address database the city group is still the base map's; the
    // abbreviations have nowhere to go.
    NoAddressDatabase none;
    maps.LoadCityGroup(data, data.cityGroup, m_seams.addressDatabase != nullptr ? *m_seams.addressDatabase : none);
    return 1;
}

int CMapConfigStartup::CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types)
{
    return m_seams.addressDatabase != nullptr ? m_seams.addressDatabase->CollectLayerTypes(data, layer, types) : 1;
}

int CMapConfigStartup::LoadDrawingLists(CMapConfigList& maps, CMapData& data)
{
    CMapData::ConfigLists& lists = data.configLists;
    if (lists.releaseLists != nullptr) {
        lists.releaseLists(lists);
    }
    lists.releaseLists = &ReleaseConfigLists;
    const uint16_t layers = data.layerCount;
    lists.scaleRanges = new (std::nothrow) CLayerScaleRanges(layers);
    lists.buildingScales = new (std::nothrow) CLayerScaleRefs(layers);
    lists.mapControl = new CUShortMap();
    if (lists.scaleRanges == nullptr || lists.scaleRanges->LayerCount() != layers || lists.buildingScales == nullptr ||
        lists.buildingScales->LayerCount() != layers || lists.mapControl == nullptr) {
        return 0;
    }
    lists.scaleRangesLoaded = false;
    if (!maps.LoadScaleRanges(*lists.scaleRanges, data, lists.scaleRangesLoaded)) {
        return 0;
    }
    lists.scaleRanges->enabled = 1;
    lists.buildingScalesLoaded = false;
    if (!maps.Load3dScaleRanges(*lists.buildingScales, data, lists.buildingScalesLoaded) ||
        !maps.Load3dPackages(data.packages, data)) {
        return 0;
    }
    return 1;
}

int CMapConfigStartup::FinishContext(IMapConfigList& list, CMapData& data, CMapContext& context)
{
    CMapConfigList& maps = ListOf(list);
    if (!LoadDrawingLists(maps, data)) {
        return 0;
    }
    maps.LoadDetailStartScales(data.mapRecords, data.mapCount);
    maps.LoadCustomIcons(m_seams.featureTypes, data);
    IMapSearchGroups* groups = Groups();
    if (groups != nullptr && m_seams.addressDatabase != nullptr) {
        m_seams.addressDatabase->FillAttributeTable(data, *groups, m_groupTotal);
    }
    CBitTable* fields = m_seams.fieldSettings;
    if (fields == nullptr && m_seams.addressDatabase != nullptr && context.addressDb != nullptr) {
        fields = m_seams.addressDatabase->CreateFieldTable(*context.addressDb, data);
    }
    if (groups != nullptr && fields != nullptr) {
        const std::vector<INameGroupTable*> tables = GroupTables(*groups, m_groupTotal);
        if (!maps.LoadFieldInterpreters(*fields, tables.data(), static_cast<uint32_t>(tables.size()))) {
            return 0;
        }
    }
    if (m_seams.labelSettings != nullptr) {
        maps.LoadDetailLabelScales(*m_seams.labelSettings);
    }
    CMapData::ConfigLists& lists = data.configLists;
    // Layer control: the sub-maps of every map, then the inspection order over them. The
    // forbidden label types are read whatever layer control gave.
    const bool control = maps.LoadMapControl(*lists.mapControl, data.mapRecords) != 0;
    if (control && m_seams.inspectionOrder != nullptr) {
        maps.BuildInspectionOrder(*m_seams.inspectionOrder, data);
    }
    if (m_seams.forbiddenLabelTypes != nullptr) {
        maps.LoadForbiddenLabelTypes(*m_seams.forbiddenLabelTypes);
    }
    if (!control) {
        return 0;
    }
    EngFree(lists.scales);
    lists.scales = maps.LoadScales(lists.scaleCount);
    return 1;
}

int CMapConfigStartup::GetMapInfoBounds(IMapConfigList& list, MapBox* box)
{
    double read[4] = {0, 0, 0, 0};
    if (box == nullptr || !ListOf(list).GetMapInfoBox(read)) {
        return 0;
    }
    *box = MapBox{read[0], read[1], read[2], read[3]};
    return 1;
}

void CMapConfigStartup::GetScaleRange(IMapConfigList& list, double* smallest, double* largest)
{
    CMapConfigList& maps = ListOf(list);
    if (smallest == nullptr || largest == nullptr || maps.GetCount() == 0) {
        return;
    }
    // The native zoom gives the largest scale first.
    double first = 0;
    double second = 0;
    maps.GetNativeZoom(first, second);
    *smallest = second;
    *largest = first;
}

CElevationData* CMapConfigStartup::LoadElevation(IMapConfigList& list)
{
    return EngLoadElevationData(list);
}

void CMapConfigStartup::CloseElevation(CElevationData* data)
{
    EngCloseElevationData(data);
}

CLayerData* CMapConfigStartup::CreateLayerData(uint32_t layerCount, void* workTable, void* workBuffer)
{
    return m_mapDatabase != nullptr ? m_mapDatabase->CreateLayerData(layerCount, workTable, workBuffer) : nullptr;
}
