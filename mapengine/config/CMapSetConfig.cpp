#include "CMapSetConfig.h"

#include "CIniFile.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CProviderFile.h"
#include "CRoutingLayerMap.h"
#include "CRoutingLayers.h"
#include "CTrafficHistory.h"
#include "EngFileCallbacks.h"
#include "EngServices.h"
#include "CAuxPairLists.h"
#include "CStringPairArray.h"
#include "CTokenizer.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngMemory.h"
#include "EngPathFunctions.h"
#include "EngVirtualPath.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr char kLanguageSection[] = "LANGUAGE2MAPINI";
constexpr char kReferenceSection[] = "ADD_MAPS_REF";
constexpr char kBaseMapInfo[] = "lay_info.ini";
constexpr char kBaseMapList[] = "base_map.ini";
constexpr char kAddMapsList[] = "add_maps.ini";
constexpr char kAddMapsText[] = "add_maps.cfg";
constexpr char kTrafficImages[] = "tr_img.ini";
// A list text holds at most this many characters.
constexpr uint32_t kListTextSize = 1000;

// The file inside a container (or, with an empty container, the plain file) as one path.
bool VirtualPath(const char* container, const char* file, char (&out)[kEngMaxPath + 1])
{
    return EngMakeVirtualPath(container, file, out, sizeof out) != 0;
}

// The language number as the decimal key of a "LANGUAGE2MAPINI" section.
void LanguageKey(int32_t language, char (&key)[16])
{
    std::snprintf(key, sizeof key, "%d", static_cast<int>(language));
}

int32_t LanguageNumber(const char* key)
{
    const long value = std::strtol(key, nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// Path up to its last ".", the whole path when it has none.
size_t StemLength(const CRefStrStd& path)
{
    const char* text = path.c_str();
    const char* dot = std::strrchr(text, '.');
    return dot != nullptr ? static_cast<size_t>(dot - text) : std::strlen(text);
}

}  // namespace

// ---- CMapFileEntry -----------------------------------------------------------------------

int CMapFileEntry::CopyFrom(const CMapFileEntry& other)
{
    number = other.number;
    owner = other.owner;
    const int names = fileName.AssignShared(other.fileName);
    const int folders = folder.AssignShared(other.folder);
    return names && folders && container.AssignShared(other.container);
}

CMapRange* CMapFileEntry::GetRange() const
{
    return owner != nullptr ? owner->FindRange(static_cast<uint32_t>(number)) : nullptr;
}

CMapRecord* CMapFileEntry::GetRegion() const
{
    const CMapData* data = CMapData::Current();
    return data != nullptr ? GetRegion(*data) : nullptr;
}

CMapRecord* CMapFileEntry::GetRegion(const CMapData& data) const
{
    if (owner == nullptr || data.mapRecords == nullptr || number >= data.mapCount) {
        return nullptr;
    }
    return &data.mapRecords[number];
}

// ---- CMapRange ---------------------------------------------------------------------------

CMapRange::CMapRange(CMapRange&& other) noexcept
    : CMapSetEntryKind(other),
      first(other.first),
      last(other.last),
      path(std::move(other.path)),
      owner(other.owner),
      languages(other.languages),
      languageCount(other.languageCount),
      enabled(other.enabled)
{
    other.languages = nullptr;
    other.languageCount = 0;
}

CMapRange::~CMapRange()
{
    EngFree(languages);
}

void CMapRange::Init(const char* mapSetPath, CMapSetConfig* config)
{
    first = kNoEntry;
    last = kNoEntry;
    enabled = 1;
    owner = config;
    path = mapSetPath;
    SetKindFromName(path.c_str());
}

int CMapRange::SetLanguages(const int32_t* values, uint32_t valueCount)
{
    int32_t* copy = nullptr;
    if (valueCount > 0) {
        copy = static_cast<int32_t*>(EngAlloc(sizeof(int32_t) * valueCount));
        if (copy == nullptr) {
            EngFree(languages);
            languages = nullptr;
            languageCount = 0;
            return 0;
        }
        std::memcpy(copy, values, sizeof(int32_t) * valueCount);
    }
    EngFree(languages);
    languages = copy;
    languageCount = valueCount;
    return 1;
}

int CMapRange::ReadLanguages()
{
    const char* listName = kind == kKindMap ? kBaseMapList : kAddMapsList;
    char listPath[kEngMaxPath + 1];
    CIniFile list;
    CStringPairArray pairs;
    if (EngVfsFileExists(listName, path.c_str()) && VirtualPath(path.c_str(), listName, listPath) &&
        list.Open(listPath) && list.GetSectionEntries(kLanguageSection, &pairs) && pairs.GetCount() > 0) {
        auto* numbers = static_cast<int32_t*>(EngAlloc(sizeof(int32_t) * pairs.GetCount()));
        if (numbers == nullptr) {
            return 0;
        }
        for (uint32_t i = 0; i < pairs.GetCount(); ++i) {
            numbers[i] = LanguageNumber(pairs.GetAt(i).key.c_str());
        }
        EngFree(languages);
        languages = numbers;
        languageCount = pairs.GetCount();
        return 1;
    }
    const int32_t single = kDefaultLanguage;
    return SetLanguages(&single, 1);
}

int CMapRange::CopyFrom(const CMapRange& other)
{
    kind = other.kind;
    iniFlag = other.iniFlag;
    first = other.first;
    last = other.last;
    owner = other.owner;
    enabled = other.enabled;
    const int paths = path.AssignShared(other.path);
    return SetLanguages(other.languages, other.languageCount) && paths;
}

uint16_t CMapRange::GetFirst() const
{
    if (owner != nullptr) {
        owner->BuildEntries();
    }
    return first;
}

uint32_t CMapRange::GetCount() const
{
    if (owner != nullptr) {
        owner->BuildEntries();
    }
    if (first == kNoEntry || last == kNoEntry || last < first) {
        return 0;
    }
    return static_cast<uint32_t>(last - first) + 1;
}

const CMapFileEntry* CMapRange::GetEntry(uint32_t index) const
{
    if (owner == nullptr || index >= GetCount()) {
        return nullptr;
    }
    return owner->GetEntry(first + index);
}

const char* CMapRange::GetName() const
{
    const char* text = path.c_str();
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            text = c + 1;
        }
    }
    return text;
}

// ---- CMapSetConfig: filling ----------------------------------------------------------------

CMapSetConfig::~CMapSetConfig()
{
    Close();
}

int CMapSetConfig::AddMapSet(const char* path)
{
    if (m_built || path == nullptr || std::strchr(path, ';') != nullptr) {
        return 0;
    }
    CMapRange mapSet;
    mapSet.Init(path, this);
    if (mapSet.kind == 0) {
        return 0;
    }
    if (mapSet.iniFlag) {
        const int32_t single = CMapRange::kDefaultLanguage;
        if (!mapSet.SetLanguages(&single, 1)) {
            return 0;
        }
    } else if (!mapSet.ReadLanguages()) {
        return 0;
    }

    if (m_mapSets.count == 0) {
        // The first map set is the base of all others.
        if (mapSet.kind == CMapRange::kKindImage) {
            mapSet.kind = CMapRange::kKindMap;
        }
    } else if (mapSet.kind == CMapRange::kKindMap && m_mapSets.items[0].kind == CMapRange::kKindMap) {
        m_mapSets.items[0].kind = CMapRange::kKindImage;
    }

    if (mapSet.kind == CMapRange::kKindTrafficImage) {
        const int result = m_trafficPath.IsEmpty() && EngVfsFileExists(kTrafficImages, path) ? 1 : 0;
        m_trafficPath = path;
        m_trafficFlag = result;
        return result;
    }
    if (mapSet.kind == CMapRange::kKindTrafficHistory) {
        CRefStrStd* history = m_trafficHistory.Append();
        return history != nullptr && history->AssignShared(mapSet.path) ? 1 : 0;
    }
    return m_mapSets.Append(std::move(mapSet)) != nullptr ? 1 : 0;
}

int CMapSetConfig::CheckLanguages()
{
    int32_t language = kDefaultLanguage;
    for (uint32_t i = 0; i < m_mapSets.count; ++i) {
        const CMapRange& mapSet = m_mapSets.items[i];
        if (mapSet.languageCount != 1 || (i > 0 && mapSet.languages[0] != language)) {
            return 0;
        }
        language = mapSet.languages[0];
    }
    if (!m_built) {
        m_language = language;
    }
    return 1;
}

// ---- CMapSetConfig: the entry list ---------------------------------------------------------

void CMapSetConfig::BuildEntries()
{
    if (m_built) {
        return;
    }
    // First: the readers below use the accessors, which must not build again.
    m_built = 1;
    LinkCompanions();
    for (uint32_t i = 0; i < m_mapSets.count; ++i) {
        CMapRange& mapSet = m_mapSets.items[i];
        const uint32_t before = m_entries.count;
        if (mapSet.iniFlag) {
            ReadIniMapSet(mapSet);
        } else {
            ReadContainerMapSet(mapSet);
        }
        if (m_entries.count > before) {
            mapSet.last = static_cast<uint16_t>(m_entries.count - 1);
        }
    }
}

void CMapSetConfig::LinkCompanions()
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    uint32_t i = 0;
    while (i < m_mapSets.count) {
        const CMapRange& companion = m_mapSets.items[i];
        if (companion.kind != CMapRange::kKindCompanion) {
            ++i;
            continue;
        }
        const size_t stem = StemLength(companion.path);
        for (uint32_t j = 0; j < m_mapSets.count; ++j) {
            const CMapRange& partner = m_mapSets.items[j];
            if (j != i && StemLength(partner.path) == stem &&
                std::memcmp(partner.path.c_str(), companion.path.c_str(), stem) == 0 && vfs != nullptr) {
                vfs->LinkContainers(partner.path.c_str(), companion.path.c_str(), 1);
            }
        }
        // Also without a partner; the map set that moves into its place is looked at next.
        m_mapSets.RemoveAt(i);
    }
}

int CMapSetConfig::AppendEntry(const char* fileName, const char* folder, const CRefStrStd* container)
{
    if (m_entries.count >= kMaxEntries) {
        return 0;
    }
    CMapFileEntry* entry = m_entries.Append();
    if (entry == nullptr) {
        return 0;
    }
    entry->number = static_cast<uint16_t>(m_entries.count - 1);
    entry->owner = this;
    const int names = entry->fileName.Assign(fileName, std::strlen(fileName));
    const int folders = entry->folder.Assign(folder, std::strlen(folder));
    const int containers = container == nullptr || entry->container.AssignShared(*container);
    if (!names || !folders || !containers || entry->fileName.IsEmpty()) {
        m_entries.RemoveAt(m_entries.count - 1);
        return 0;
    }
    return 1;
}

int CMapSetConfig::ReadIniMapSet(CMapRange& mapSet)
{
    // A reader left by a file that did not open goes now.
    delete m_configReader;
    m_configReader = new (std::nothrow) CIniFile;
    char filePath[kEngMaxPath + 1];
    if (m_configReader == nullptr || !VirtualPath("", mapSet.path.c_str(), filePath) ||
        !m_configReader->Open(filePath)) {
        return 0;
    }
    m_configFileName = mapSet.path;
    CRefStrStd folder;
    EngPathFolder(mapSet.path.c_str(), folder);

    char key[16];
    char value[kEngMaxPath + 1];
    uint32_t references = 0;
    while (references < kMaxEntries) {
        std::snprintf(key, sizeof key, "%u", references);
        m_configReader->GetString(kReferenceSection, key, "", value, sizeof value);
        if (value[0] == '\0') {
            break;
        }
        ++references;
    }

    int result = 0;
    CRefStrStd name;
    if ((m_entries.count == 0 || references == 0) && EngPathFileName(mapSet.path.c_str(), name) &&
        m_entries.count < kMaxEntries) {
        const uint16_t first = static_cast<uint16_t>(m_entries.count);
        result = AppendEntry(name.c_str(), folder.c_str(), nullptr);
        if (result) {
            mapSet.first = first;
        }
        for (uint32_t i = 0; result && i < references; ++i) {
            std::snprintf(key, sizeof key, "%u", i);
            m_configReader->GetString(kReferenceSection, key, "", value, sizeof value);
            if (value[0] == '\0') {
                break;
            }
            const char* reference = value[0] == '\\' ? value + 1 : value;
            CRefStrStd joined;
            CRefStrStd referenceName;
            CRefStrStd referenceFolder;
            if (!EngPathJoin(folder.c_str(), reference, joined) || !EngPathFileName(joined.c_str(), referenceName)) {
                break;
            }
            EngPathFolder(joined.c_str(), referenceFolder);
            if (!AppendEntry(referenceName.c_str(), referenceFolder.c_str(), nullptr)) {
                break;
            }
        }
    }
    delete m_configReader;
    m_configReader = nullptr;
    m_configFileName.Release();
    return result;
}

int CMapSetConfig::ReadContainerMapSet(CMapRange& mapSet)
{
    mapSet.first = static_cast<uint16_t>(m_entries.count < kMaxEntries ? m_entries.count : CMapRange::kNoEntry);
    if (mapSet.kind == CMapRange::kKindTrafficImage || mapSet.kind == CMapRange::kKindTrafficHistory) {
        return 0;
    }
    const char* container = mapSet.path.c_str();
    char key[16];
    LanguageKey(m_language, key);
    char filePath[kEngMaxPath + 1];

    if (VirtualPath(container, kBaseMapInfo, filePath) && EngPathExists(filePath)) {
        // A base map. One opened after others joins them with its own configuration: dropping
        // it would leave its layers out of the maps the user chose.
        char name[kEngMaxPath + 1];
        std::strcpy(name, kBaseMapInfo);
        CIniFile baseList;
        if (VirtualPath(container, kBaseMapList, filePath) && baseList.Open(filePath)) {
            baseList.GetString(kLanguageSection, key, kBaseMapInfo, name, sizeof name);
            if (name[0] == '\0') {
                std::strcpy(name, kBaseMapInfo);
            }
        }
        return AppendEntry(name, "", &mapSet.path);
    }

    char languageText[kListTextSize] = "";
    char firstText[kListTextSize] = "";
    CIniFile addMaps;
    if (VirtualPath(container, kAddMapsList, filePath) && addMaps.Open(filePath)) {
        addMaps.GetString(kLanguageSection, key, "", languageText, sizeof languageText);
        CStringPairArray pairs;
        if (addMaps.GetSectionEntries(kLanguageSection, &pairs) && pairs.GetCount() > 0) {
            EngStrCopy(firstText, sizeof firstText, pairs.GetAt(0).value.c_str());
        }
    }
    char list[kListTextSize];
    ReadAddMapsList(mapSet, languageText, firstText, list, sizeof list);

    CTokenizer tokens(list);
    uint32_t announced = 0;
    if (!tokens.ReadUInt(announced) || announced == 0) {
        return 0;
    }
    char name[kListTextSize];
    for (uint32_t i = 0; i < announced; ++i) {
        if (tokens.ReadToken(name, sizeof name) == 0 || !AppendEntry(name, "", &mapSet.path)) {
            break;
        }
    }
    return 1;
}

void CMapSetConfig::ReadAddMapsList(const CMapRange& mapSet, const char* languageText, const char* firstText,
                                    char* list, uint32_t size) const
{
    const char* chosen = firstText;
    if (languageText[0] != '\0') {
        chosen = languageText;
    } else {
        char filePath[kEngMaxPath + 1];
        if (VirtualPath(mapSet.path.c_str(), kAddMapsText, filePath)) {
            CProviderFile text(filePath);
            if (text.IsOpen()) {
                // Its first line; a file that cannot be read gives an empty list.
                list[0] = '\0';
                const int32_t length = text.Size();
                const int32_t wanted = length < static_cast<int32_t>(size) - 1 ? length : static_cast<int32_t>(size) - 1;
                if (wanted > 0 && text.ReadFromStart(list, wanted)) {
                    list[wanted] = '\0';
                    list[std::strcspn(list, "\r\n")] = '\0';
                }
                return;
            }
        }
    }
    EngStrCopy(list, size, chosen);
}

// ---- CMapSetConfig: access -----------------------------------------------------------------

uint32_t CMapSetConfig::GetEntryCount()
{
    BuildEntries();
    return m_entries.count;
}

CMapFileEntry* CMapSetConfig::GetEntry(uint32_t index)
{
    BuildEntries();
    return index < m_entries.count ? &m_entries.items[index] : nullptr;
}

CMapRange* CMapSetConfig::FindRange(uint32_t entryNumber)
{
    BuildEntries();
    for (uint32_t i = 0; i < m_mapSets.count; ++i) {
        CMapRange& mapSet = m_mapSets.items[i];
        if (mapSet.first != CMapRange::kNoEntry && mapSet.last != CMapRange::kNoEntry && entryNumber >= mapSet.first &&
            entryNumber <= mapSet.last) {
            return &mapSet;
        }
    }
    return nullptr;
}

int CMapSetConfig::GetEntryFileName(const CMapFileEntry& entry, CRefStrStd& out) const
{
    if (entry.folder.IsEmpty()) {
        return out.AssignShared(entry.fileName);
    }
    return EngPathJoin(entry.folder.c_str(), entry.fileName.c_str(), out);
}

int CMapSetConfig::GetEntryPath(const CMapFileEntry& entry, CRefStrStd& out) const
{
    CRefStrStd name;
    char path[kEngMaxPath + 1];
    if (!GetEntryFileName(entry, name) || !VirtualPath(entry.container.c_str(), name.c_str(), path)) {
        out.Release();
        return 0;
    }
    return out.Assign(path, std::strlen(path));
}

int CMapSetConfig::GetEntryFolder(const CMapFileEntry& entry, CRefStrStd& out) const
{
    CRefStrStd path;
    if (!GetEntryPath(entry, path)) {
        out.Release();
        return 0;
    }
    return EngPathFolder(path.c_str(), out);
}

namespace {

// The routing layers' traffic codes as the routing-layer map's mappings: one per routing
// layer (the map of the same number), found in the traffic history sets' "hist_tr.ini".
class CTrafficCodeMappings final : public IRoutingLayerMappingSource {
public:
    explicit CTrafficCodeMappings(CMapSetConfig& config) : m_config(config), m_containers(Containers(config)) {}

    bool HasRoutingLayers() const override { return CRoutingLayers::GetLayerCount() != 0; }
    uint32_t LayerCount() const override { return CRoutingLayers::GetLayerCount(); }
    int GetMapping(uint32_t layer, uint8_t (&out)[4]) const override
    {
        char name[kEngMaxPath + 1] = "";
        CTrafficLayer front;
        front.routingKind = CRoutingLayers::GetLayerKind(layer);
        front.layerIndex = layer;
        const CMapFileEntry* entry = m_config.GetEntry(layer);
        const CMapRange* range = entry != nullptr ? entry->GetRange() : nullptr;
        if (range != nullptr) {
            front.firstLayerOfMap = range->GetFirst();
            if (entry->fileName.IsEmpty() || MapFileName(*range, name, sizeof name)) {
                front.mapFileName = name;
            }
        }
        CTrafficEntry found;
        if (!FindLayerTrafficCode(m_lookup, front, &found)) {
            return 0;
        }
        out[0] = static_cast<uint8_t>(found.container);
        out[1] = static_cast<uint8_t>(found.container >> 8);
        out[2] = static_cast<uint8_t>(found.code[0]);
        out[3] = static_cast<uint8_t>(found.code[1]);
        return 1;
    }
    // The rules are read with the first code found.
    uint32_t ClassCount() const override { return CTrafficRules::Global().GroupCount(); }

private:
    static std::vector<const char*> Containers(CMapSetConfig& config)
    {
        std::vector<const char*> containers;
        for (uint32_t i = 0; i < config.GetTrafficHistoryCount(); ++i) {
            containers.push_back(config.GetTrafficHistoryPath(i)->c_str());
        }
        return containers;
    }
    // The map set's file name as the engine's file provider reports it.
    static bool MapFileName(const CMapRange& range, char* out, uint32_t size)
    {
        IEngFileProvider* provider = EngGetServices() != nullptr ? EngGetServices()->FileProvider() : nullptr;
        EngFileCallbacks callbacks{};
        if (provider == nullptr || provider->GetCallbacks(&callbacks) != 1 || callbacks.GetFileName == nullptr) {
            return false;
        }
        const char* name = callbacks.GetFileName(range.path.c_str());
        if (name == nullptr || std::strlen(name) + 1 > size) {
            return false;
        }
        std::memcpy(out, name, std::strlen(name) + 1);
        return true;
    }

    CMapSetConfig& m_config;
    std::vector<const char*> m_containers;
    mutable CTrafficLookup m_lookup{m_containers.data(), static_cast<uint32_t>(m_containers.size())};
};

}  // namespace

void CMapSetConfig::CheckRoutingLayers()
{
    // A configuration without routing layers leaves no map of an earlier one behind.
    RoutingLayerMap::Free();
    CTrafficCodeMappings mappings(*this);
    // Nothing reports the result: without the map every map set has no routing layers.
    RoutingLayerMap::Check(mappings);
}

// ---- CMapSetConfig: copies and closing -----------------------------------------------------

void CMapSetConfig::Close()
{
    delete m_configReader;
    m_configReader = nullptr;
    m_configFileName.Release();
    ClearEntries();
    ClearMapSets();
}

CMapSetConfig& CMapSetConfig::operator=(const CMapSetConfig& other)
{
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

int CMapSetConfig::Assign(const CMapSetConfig& other)
{
    Close();
    m_trafficHistory.Clear();
    m_built = other.m_built;
    m_language = other.m_language;
    // The reader belongs to the other configuration alone: the copy gets none.
    m_trafficFlag = other.m_trafficFlag;
    int copied = m_configFileName.AssignShared(other.m_configFileName) && m_trafficPath.AssignShared(other.m_trafficPath);
    m_entries.growthStep = other.m_entries.growthStep;
    for (uint32_t i = 0; copied && i < other.m_entries.count; ++i) {
        CMapFileEntry* entry = m_entries.Append();
        copied = entry != nullptr && entry->CopyFrom(other.m_entries.items[i]);
        if (entry != nullptr) {
            entry->owner = this;
        }
    }
    m_mapSets.growthStep = other.m_mapSets.growthStep;
    for (uint32_t i = 0; copied && i < other.m_mapSets.count; ++i) {
        CMapRange* mapSet = m_mapSets.Append();
        copied = mapSet != nullptr && mapSet->CopyFrom(other.m_mapSets.items[i]);
        if (mapSet != nullptr) {
            mapSet->owner = this;
        }
    }
    m_trafficHistory.growthStep = other.m_trafficHistory.growthStep;
    for (uint32_t i = 0; copied && i < other.m_trafficHistory.count; ++i) {
        CRefStrStd* path = m_trafficHistory.Append();
        copied = path != nullptr && path->AssignShared(other.m_trafficHistory.items[i]);
    }
    if (!copied) {
        Close();
        m_trafficHistory.Clear();
    }
    return copied;
}

IMapSetConfig* CMapSetConfig::CopyTo(IMapSetConfig* copy) const
{
    CMapSetConfig* target = copy != nullptr ? dynamic_cast<CMapSetConfig*>(copy) : new (std::nothrow) CMapSetConfig;
    if (target == nullptr) {
        return nullptr;
    }
    if (target != this && !target->Assign(*this)) {
        if (copy == nullptr) {
            delete target;
        }
        return nullptr;
    }
    return target;
}
