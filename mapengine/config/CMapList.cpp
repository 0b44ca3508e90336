// The map list, its map-set entries and their maps over the engine's configuration and map
// data; the list also serves the descriptor lookup while it is installed.
#include "CMapList.h"

#include "CEngLayerRecord.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CMapSetDescriptorRef.h"
#include "CRefStrStd.h"
#include "EngMemory.h"
#include "EngPathFunctions.h"
#include "IOpenMapList.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<IMapLayerDescriptions*> g_layerDescriptions{nullptr};

// The children of a list or an entry: owned objects in a pointer array of the general heap
// that starts with room for 5 and grows by 5.
template <class T>
class OwnedArray {
public:
    static constexpr uint16_t kStep = 5;

    OwnedArray() = default;
    ~OwnedArray()
    {
        for (uint16_t i = 0; i < m_count; ++i) {
            delete m_items[i];
        }
        EngFree(m_items);
    }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;

    // Takes item; false (item deleted) when memory runs out or the array is full.
    bool Add(T* item)
    {
        if (m_count == m_capacity) {
            if (m_capacity > UINT16_MAX - kStep) {
                delete item;
                return false;
            }
            auto* grown = static_cast<T**>(EngAlloc(sizeof(T*) * (m_capacity + kStep)));
            if (grown == nullptr) {
                delete item;
                return false;
            }
            if (m_count != 0) {
                std::memcpy(grown, m_items, sizeof(T*) * m_count);
            }
            EngFree(m_items);
            m_items = grown;
            m_capacity = static_cast<uint16_t>(m_capacity + kStep);
        }
        m_items[m_count++] = item;
        return true;
    }
    uint16_t Count() const { return m_count; }
    T* At(uint32_t index) const { return index < m_count ? m_items[index] : nullptr; }

private:
    T** m_items = nullptr;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
};

// The descriptor map types of map-set and image kinds.
int32_t MapTypeOfKind(uint32_t kind)
{
    return kind >= 1 && kind <= 4 ? static_cast<int32_t>(kind) : kind == 9 ? 6 : 0;
}

int32_t GeometryClass(uint8_t recordKind)
{
    switch (recordKind) {
    case 11: return 0;
    case 12: return 1;
    case 13: return 2;
    case 16: return 3;
    case 15: return 4;
    default: return CMapLayerInfo::kNoClass;
    }
}

class MapInfoEntry final : public CMapInfoEntry {
public:
    MapInfoEntry(const CMapFileEntry& entry, const CMapData& data)
        : m_record(entry.GetRegion(data)), m_entry(&entry), m_data(&data),
          m_customIcons(m_record != nullptr ? m_record->customIcons : nullptr)
    {
    }

    void GetBounds(double out[4]) const override
    {
        out[0] = m_record != nullptr ? m_record->west : 0;
        out[1] = m_record != nullptr ? m_record->east : 0;
        out[2] = m_record != nullptr ? m_record->south : 0;
        out[3] = m_record != nullptr ? m_record->north : 0;
    }
    const char* GetName() const override { return m_record != nullptr ? m_record->name : ""; }
    uint16_t GetLayerCount() const override { return m_record != nullptr ? m_record->layerTable.count : 0; }
    const char* GetLayerId(uint16_t index) const override
    {
        if (m_record == nullptr || m_record->layerTable.first < 0 || index >= m_record->layerTable.count) {
            return nullptr;
        }
        const uint32_t layer = static_cast<uint32_t>(m_record->layerTable.first) + index;
        return m_data->layerRecords != nullptr && layer < m_data->layerRecordCount ? m_data->layerRecords[layer].name
                                                                                    : nullptr;
    }
    const char* GetContainer() const override { return m_entry->container.c_str(); }
    int32_t GetMapKind() const override
    {
        const int32_t kind = m_record != nullptr ? m_record->mapKind : 0;
        return kind >= 2 && kind <= 7 ? kind : 1;
    }
    const char* GetFileName() const override { return m_entry->fileName.c_str(); }
    uint32_t GetVersionId() const override { return m_record != nullptr ? m_record->versionId : 0; }
    int32_t GetReserved() const override { return 0; }
    const char* GetVersionText() const override
    {
        const CMapRecord::PartHolder* parts = m_record != nullptr ? m_record->parts : nullptr;
        return parts != nullptr && parts->versionText[0] != '\0' ? parts->versionText : nullptr;
    }
    IMapCustomIcons** GetCustomIconsRef() override { return &m_customIcons; }
    bool HasZLevels() const override { return m_record != nullptr && m_record->zLevelInfo != 0; }
    uint16_t GetNumber() const override { return m_entry->number; }
    uint16_t GetFirstLayer() const override
    {
        return m_record != nullptr && m_record->layerTable.first >= 0 ? static_cast<uint16_t>(m_record->layerTable.first)
                                                                       : 0xFFFF;
    }

    const CMapRecord* Record() const { return m_record; }

private:
    const CMapRecord* m_record;
    const CMapFileEntry* m_entry;
    const CMapData* m_data;
    IMapCustomIcons* m_customIcons;
};

class MapEntry final : public CMapEntry {
public:
    explicit MapEntry(const CMapRange& mapSet)
        : m_mapSet(&mapSet), m_descriptor(CMapSetDescriptorRef::Create(PathOf(mapSet)))
    {
    }
    ~MapEntry() override
    {
        if (m_descriptor != nullptr) {
            m_descriptor->Release();
        }
    }
    MapEntry(const MapEntry&) = delete;
    MapEntry& operator=(const MapEntry&) = delete;

    bool AddMap(MapInfoEntry* map) { return m_maps.Add(map); }

    const char* GetName() override
    {
        if (m_name == nullptr) {
            m_name = PathOf(*m_mapSet);
        }
        return m_name;
    }
    uint32_t GetLayerCount() const override
    {
        uint32_t count = 0;
        for (uint16_t i = 0; i < m_maps.Count(); ++i) {
            count += m_maps.At(i)->GetLayerCount();
        }
        return count;
    }
    uint16_t GetMapCount() const override { return m_maps.Count(); }
    CMapInfoEntry* GetMapAt(uint16_t index) const override { return m_maps.At(index); }
    int32_t GetMapKind() const override { return m_maps.Count() == 0 ? 1 : m_maps.At(0)->GetMapKind(); }
    CMapInfoEntry* FindMap(const char* name) const override
    {
        for (uint16_t i = 0; name != nullptr && i < m_maps.Count(); ++i) {
            if (std::strcmp(m_maps.At(i)->GetName(), name) == 0) {
                return m_maps.At(i);
            }
        }
        return nullptr;
    }
    const char* GetVersionText() const override
    {
        return m_maps.Count() == 0 ? nullptr : m_maps.At(0)->GetVersionText();
    }
    int32_t GetReserved8() const override { return 0; }
    uint32_t GetVersionId() const override { return m_maps.Count() == 0 ? 0 : m_maps.At(0)->GetVersionId(); }
    int32_t GetReserved10() const override { return 0; }
    int32_t GetReserved11() const override { return 0; }
    const char* GetComment() const override { return ""; }
    // The first map's reserved value, which is always 0: no text.
    const char* GetExtraText() const override { return nullptr; }
    int32_t GetReserved14() const override { return 0; }
    int32_t GetReserved15() const override { return 0; }
    int32_t GetMapType() override
    {
        if (m_mapType == 0) {
            m_mapType = MapTypeOfKind(m_mapSet->kind);
        }
        return m_mapType;
    }
    uint16_t GetLanguageCount() const override { return static_cast<uint16_t>(m_mapSet->languageCount); }
    const int32_t* GetLanguages() const override { return m_mapSet->languages; }
    CMapSetDescriptorRef** GetDescriptorRef() override { return &m_descriptor; }

private:
    // A plain configuration file's map set has no path of its own.
    static const char* PathOf(const CMapRange& mapSet) { return mapSet.iniFlag != 0 ? "" : mapSet.path.c_str(); }

    const char* m_name = nullptr;
    int32_t m_mapType = 0;
    const CMapRange* m_mapSet;
    CMapSetDescriptorRef* m_descriptor;
    OwnedArray<MapInfoEntry> m_maps;
};

class MapList final : public CMapList {
public:
    MapList(CMapSetConfig& config, const CMapData& data) : m_config(&config), m_data(&data), m_open(*this) {}
    ~MapList() override
    {
        if (EngGetOpenMapList() == &m_open) {
            EngSetOpenMapList(nullptr);
        }
    }
    MapList(const MapList&) = delete;
    MapList& operator=(const MapList&) = delete;

    bool Add(MapEntry* entry) { return m_entries.Add(entry); }

    CMapEntry* GetBaseMap() const override
    {
        for (uint16_t i = 0; i < m_entries.Count(); ++i) {
            if (m_entries.At(i)->GetMapType() == 1) {
                return m_entries.At(i);
            }
        }
        return nullptr;
    }
    uint32_t GetTotalLayerCount() const override { return m_data->layerRecordCount; }
    CMapEntry* FindByName(const char* name) const override
    {
        if (name == nullptr) {
            return nullptr;
        }
        CRefStrStd folder;
        const bool full = EngPathFolder(name, folder) != 0 && !folder.IsEmpty();
        for (uint16_t i = 0; i < m_entries.Count(); ++i) {
            MapEntry* entry = m_entries.At(i);
            CRefStrStd part;
            const char* compared = entry->GetName();
            if (!full) {
                compared = EngPathFileName(compared, part) != 0 ? part.c_str() : "";
            }
            if (std::strcmp(compared, name) == 0) {
                return entry;
            }
        }
        return nullptr;
    }
    int32_t GetReserved() const override { return 0; }
    uint16_t GetCount() const override { return m_entries.Count(); }
    CMapEntry* GetAt(uint16_t index) const override { return m_entries.At(index); }
    CMapInfoEntry* FindMapByIndex(uint32_t number) const override
    {
        const auto copy = static_cast<uint16_t>(number);
        return FindMap(&copy);
    }
    CMapInfoEntry* FindMap(const uint16_t* number) const override
    {
        if (number == nullptr || m_data->mapRecords == nullptr || *number >= m_data->mapCount) {
            return nullptr;
        }
        const CMapRecord* wanted = m_data->mapRecords + *number;
        for (uint16_t i = 0; i < m_entries.Count(); ++i) {
            const MapEntry* entry = m_entries.At(i);
            for (uint16_t k = 0; k < entry->GetMapCount(); ++k) {
                auto* map = static_cast<MapInfoEntry*>(entry->GetMapAt(k));
                if (map->Record() == wanted) {
                    return map;
                }
            }
        }
        return nullptr;
    }
    int32_t GetLanguage() const override { return m_config->GetLanguage(); }
    uint16_t GetMapCount() const override { return m_data->mapCount; }
    void GetLayerInfo(CMapLayerInfo& out, uint16_t layer) const override
    {
        out = CMapLayerInfo{};
        if (layer == 0xFFFF || m_data->layerRecords == nullptr) {
            return;
        }
        // The number of a layer the engine has, with or without the address database's values.
        if (layer < m_data->layerRecordCount) {
            out.layer = static_cast<int16_t>(layer);
        }
        if (const IMapLayerDescriptions* descriptions = EngGetMapLayerDescriptions()) {
            if (descriptions->Describe(layer, out) && out.group >= 0) {
                descriptions->GroupValue(out.group, out.groupValue);
            }
        }
        out.geometryClass =
            layer < m_data->layerRecordCount ? GeometryClass(m_data->layerRecords[layer].recordKind) : CMapLayerInfo::kNoClass;
    }
    void GetMapInfo(CMapSummary& out, uint16_t number) const override
    {
        out = CMapSummary{};
        if (number == 0xFFFF || m_data->mapRecords == nullptr || number >= m_data->mapCount) {
            return;
        }
        const CMapRecord& record = m_data->mapRecords[number];
        out.name = record.name;
        out.west = record.west;
        out.east = record.east;
        out.south = record.south;
        out.north = record.north;
        out.mapType = record.imageType >= 0 ? MapTypeOfKind(static_cast<uint32_t>(record.imageType)) : 0;
        out.mapNumber = number;
        out.firstLayer = static_cast<uint16_t>(record.layerTable.first);
        out.layerCount = record.layerTable.count;
    }
    void Install() override { EngSetOpenMapList(&m_open); }

private:
    // The descriptor lookup's view of the list.
    class OpenMaps final : public IOpenMapList {
    public:
        explicit OpenMaps(MapList& list) : m_list(list) {}
        uint32_t GetCount() override { return m_list.GetCount(); }
        const char* GetName(uint32_t index) override
        {
            MapEntry* entry = m_list.m_entries.At(index);
            return entry != nullptr ? entry->GetName() : nullptr;
        }
        CMapSetDescriptorRef* GetDescriptorRef(uint32_t index) override
        {
            MapEntry* entry = m_list.m_entries.At(index);
            return entry != nullptr ? *entry->GetDescriptorRef() : nullptr;
        }

    private:
        MapList& m_list;
    };

    CMapSetConfig* m_config;
    const CMapData* m_data;
    OwnedArray<MapEntry> m_entries;
    OpenMaps m_open;
};

}  // namespace

void EngSetMapLayerDescriptions(IMapLayerDescriptions* descriptions)
{
    g_layerDescriptions.store(descriptions, std::memory_order_release);
}

IMapLayerDescriptions* EngGetMapLayerDescriptions()
{
    return g_layerDescriptions.load(std::memory_order_acquire);
}

uint16_t CMapEntry::GetObjectLayer(uint32_t index) const
{
    for (uint16_t i = 0; i < GetMapCount(); ++i) {
        const CMapInfoEntry* map = GetMapAt(i);
        const uint16_t count = map != nullptr ? map->GetLayerCount() : 0;
        if (index < count) {
            const uint32_t layer = static_cast<uint32_t>(map->GetFirstLayer()) + index;
            return map->GetFirstLayer() != 0xFFFF && layer < 0xFFFF ? static_cast<uint16_t>(layer) : 0xFFFF;
        }
        index -= count;
    }
    return 0xFFFF;
}

uint16_t CMapList::GetItemCount() const
{
    const uint32_t count = GetTotalLayerCount();
    return static_cast<uint16_t>(count < 0xFFFF ? count : 0xFFFF);
}

CMapList* CMapList::Build(CMapSetConfig& config, const CMapData& data)
{
    auto* list = new (std::nothrow) MapList(config, data);
    if (list == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < config.GetMapSetCount(); ++i) {
        const CMapRange* mapSet = config.GetMapSet(i);
        auto* entry = new (std::nothrow) MapEntry(*mapSet);
        if (entry == nullptr || !list->Add(entry)) {
            delete list;
            return nullptr;
        }
        for (uint32_t k = 0; k < mapSet->GetCount(); ++k) {
            const CMapFileEntry* file = mapSet->GetEntry(k);
            if (file == nullptr) {
                continue;
            }
            auto* map = new (std::nothrow) MapInfoEntry(*file, data);
            if (map == nullptr || !entry->AddMap(map)) {
                delete list;
                return nullptr;
            }
        }
    }
    return list;
}
