// Address search configuration of a map: search groups, the data base and its tables, phonemes.
#include "CAddressTableRef.h"
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapSetConfig.h"
#include "INameGroupTable.h"
#include "CPhonemeSet.h"
#include "CStringPairArray.h"
#include "EngMemory.h"
#include "EngVirtualPath.h"
#include "IMapMultimedia.h"
#include "IMapSearchGroups.h"
#include "MapConfigValues.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kLayersSection[] = "LAYERS";
constexpr char kGroupsSection[] = "GROUPS";
constexpr char kTablesSection[] = "TABLES";
constexpr char kPhonemeSection[] = "PHONEMAS";
constexpr char kEmbeddedSection[] = "EMBEDDED_DB";
constexpr uint32_t kKeySize = 32;
constexpr uint32_t kPathSize = kEngMaxPath + 1;
// Sort orders by name; CASE is stored as NO_CASE.
constexpr int32_t kSortNoCase = 0;
constexpr int32_t kSortComposite = 1;
constexpr int32_t kSortCase = 2;
constexpr int32_t kFirstSortTable = 3;

int ReadText(CIniFile* file, const char* section, const char* key, const char* fallback, char* buffer, uint32_t size)
{
    buffer[0] = '\0';
    if (file == nullptr) {
        return static_cast<int>(EngStrCopy(buffer, size, fallback));
    }
    return file->GetString(section, key, fallback, buffer, size);
}

int ReadInt(CIniFile* file, const char* section, const char* key, int fallback)
{
    return file != nullptr ? file->GetInt(section, key, fallback) : fallback;
}

uint8_t ReadFlag(CIniFile* file, const char* section, const char* key)
{
    return ReadInt(file, section, key, 0) != 0 ? 1 : 0;
}

void GroupKey(char (&key)[kKeySize], uint32_t n, const char* suffix)
{
    std::snprintf(key, sizeof key, "%u%s", static_cast<unsigned>(n), suffix);
}

// A copy of the text in an engine pool block, as the include reader gives its texts.
char* PoolCopy(const char* text)
{
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(EngPoolAlloc(length + 1, 0));
    if (copy != nullptr) {
        std::memcpy(copy, text, length + 1);
    }
    return copy;
}

}   // namespace

int32_t CMapConfig::PhonemeTypeFromName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strcmp(name, "NT_SAMPA") == 0) {
        return 0;
    }
    return std::strcmp(name, "TA_L&H") == 0 ? 1 : kPhonemeTypeOther;
}

int CMapConfig::BuildPoiGroupText(uint32_t count, uint32_t firstLayer, uint16_t map, char* out, uint32_t size)
{
    if (out == nullptr || size == 0) {
        return 0;
    }
    int n = map == 0 ? std::snprintf(out, size, "POI_BASE  ")
                     : std::snprintf(out, size, "POI_#%u  ", static_cast<unsigned>(map));
    size_t used = n > 0 ? static_cast<size_t>(n) : size;
    if (used < size) {
        n = std::snprintf(out + used, size - used, "%u ", static_cast<unsigned>(count));
        used += n > 0 ? static_cast<size_t>(n) : size;
    }
    for (uint32_t i = 0; i < count && used < size; ++i) {
        n = std::snprintf(out + used, size - used, "%u ( 0 ) ", static_cast<unsigned>(firstLayer + i));
        used += n > 0 ? static_cast<size_t>(n) : size;
    }
    if (used >= size) {
        // A cut definition would name fewer layers than it counts.
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int32_t CMapConfig::ReadSortOrder(CIniFile* file, const char* section, const char* key, const char* fallback,
                                  IMapSearchGroups& groups) const
{
    char value[kPathSize];
    ReadText(file, section, key, fallback, value, sizeof value);
    CRefStrStd include;
    if (ResolveInclude(GetLayersDirectory().c_str(), m_entry, value, include)) {
        return groups.SortTableOfFile(include.c_str());
    }
    const auto byName = [&groups](const char* name) -> int32_t {
        if (std::strcmp(name, "NO_CASE") == 0) {
            return kSortNoCase;
        }
        if (std::strcmp(name, "COMPOSITE_KEY") == 0) {
            return kSortComposite;
        }
        if (std::strcmp(name, "CASE") == 0) {
            return kSortCase;
        }
        const int32_t table = groups.FindSortTable(name);
        return table >= 0 ? table + kFirstSortTable : -1;
    };
    int32_t order = byName(value);
    if (order < 0) {
        order = byName(fallback);
    }
    if (order < 0) {
        order = kSortNoCase;
    }
    return order == kSortCase ? kSortNoCase : order;
}

void CMapConfig::LoadGroupWordList(INameGroupTable& group, uint32_t n, const char* keySuffix,
                                   const char* alternativeSuffix, const char* apostropheSuffix, int kind)
{
    CIniFile* main = GetMainIni();
    // Each text ends up in its own pool block: the shared buffer holds one value at a time.
    const auto readList = [&](const char* suffix, bool& fromFile, CRefStrStd& includePath) -> char* {
        char key[kKeySize];
        GroupKey(key, n, suffix);
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        if (text == nullptr || ReadText(main, kGroupsSection, key, "", text, size) == 0) {
            return nullptr;
        }
        fromFile = ResolveInclude(GetLayersDirectory().c_str(), m_entry, text, includePath) != 0;
        return fromFile ? ReadInclude(GetLayersDirectory().c_str(), m_entry, text, includePath) : PoolCopy(text);
    };
    bool fromFile = false;
    CRefStrStd includePath;
    char* list = readList(keySuffix, fromFile, includePath);
    if (list == nullptr) {
        return;
    }
    bool alternativeFromFile = false;
    CRefStrStd alternativePath;
    char* alternative = readList(alternativeSuffix, alternativeFromFile, alternativePath);
    group.SetWordList(kind, list, alternative, fromFile, includePath.c_str());
    if (apostropheSuffix != nullptr && group.HasWordList(kind)) {
        char key[kKeySize];
        GroupKey(key, n, apostropheSuffix);
        group.SetApostropheAsSpace(ReadInt(main, kGroupsSection, key, 0));
    }
    EngPoolFree(alternative);
    EngPoolFree(list);
}

int CMapConfig::LoadGroups(CMapData& data, IMapSearchGroups& groups, uint16_t firstGroup, uint16_t& count,
                           IMapMultimedia* media)
{
    count = 0;
    firstSearchGroup = firstGroup;
    searchGroupCount = 0;
    if (!LayersFit(data)) {
        return 0;
    }
    CIniFile* main = GetMainIni();
    const uint8_t newLogic = static_cast<uint8_t>(ReadInt(main, kGroupsSection, "NEW_DB_FLD_LOGIC", 0) & 0xFF);
    const int number = ReadInt(main, kGroupsSection, "NUMBER", 0);
    auto* marks = static_cast<uint8_t*>(EngAlloc(layerCount != 0 ? layerCount : 1));
    if (marks == nullptr) {
        return 0;
    }
    std::memset(marks, 0, layerCount != 0 ? layerCount : 1);
    CEngLayerRecord* records = data.layerRecords + firstLayer;
    uint32_t made = 0;
    bool ok = true;

    for (int n = 0; ok && n < number; ++n) {
        char key[kKeySize];
        GroupKey(key, static_cast<uint32_t>(n), "");
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        if (text == nullptr || ReadText(main, kGroupsSection, key, "", text, size) == 0) {
            break;
        }
        const uint32_t engineGroup = static_cast<uint32_t>(firstGroup) + made;
        INameGroupTable* group = engineGroup <= 0xFFFF ? groups.GetGroup(engineGroup) : nullptr;
        if (group == nullptr) {
            ok = false;
            break;
        }
        group->Reset();
        group->mapNumber = mapNumber;
        const bool parsed =
            group->ParseDefinition(text, marks, records, layerCount, engineGroup, firstLayer, false) != 0;
        GroupKey(key, static_cast<uint32_t>(n), "_ADD_FLDS");
        if (ReadText(main, kGroupsSection, key, "", text, size) > 0) {
            group->SetAdditionalFields(text);
        }
        group->newFieldLogic = newLogic;
        GroupKey(key, static_cast<uint32_t>(n), "_ADDRESS_INFO");
        group->addressInfo = ReadFlag(main, kGroupsSection, key);
        GroupKey(key, static_cast<uint32_t>(n), "_PROPERLY_SORTED");
        group->properlySorted = ReadFlag(main, kGroupsSection, key);
        GroupKey(key, static_cast<uint32_t>(n), "_SORT_ORDER");
        group->sortOrder = ReadSortOrder(main, kGroupsSection, key, "NO_CASE", groups);
        LoadGroupWordList(*group, static_cast<uint32_t>(n), "_PREFIXES", "_A_PREFIXES", "_PREF_APOSTROPHE_AS_SPACE",
                          INameGroupTable::kPrefixes);
        LoadGroupWordList(*group, static_cast<uint32_t>(n), "_SUFFIXES", "_A_SUFFIXES", nullptr,
                          INameGroupTable::kSuffixes);
        LoadGroupWordList(*group, static_cast<uint32_t>(n), "_TYPES", "_A_TYPES", nullptr, INameGroupTable::kTypes);
        if (!parsed) {
            ok = false;
            break;
        }
        ++made;
    }

    if (media != nullptr && main != nullptr) {
        media->LoadImages(*main, mapNumber);
    }

    const uint16_t mainLayers = MainLayers();
    if (ok && mainLayers < layerCount) {
        CIniFile* poi = GetPoiIni();
        const uint32_t engineGroup = static_cast<uint32_t>(firstGroup) + made;
        INameGroupTable* group = engineGroup <= 0xFFFF ? groups.GetGroup(engineGroup) : nullptr;
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        ok = group != nullptr && text != nullptr &&
             BuildPoiGroupText(layerCount - mainLayers, mainLayers, mapNumber, text, size) != 0;
        if (ok) {
            group->Reset();
            group->mapNumber = mapNumber;
            ok = group->ParseDefinition(text, marks, records, layerCount, engineGroup, firstLayer, poi != nullptr) != 0;
        }
        if (ok && poi != nullptr) {
            group->noNames = ReadFlag(poi, kEmbeddedSection, "NO_NAMES");
            if (ReadText(poi, "CATEGORIES", "CAT_DISTRIBUTION", "", text, size) > 0) {
                group->SetCategoryDistribution(text);
            }
            CStringPairArray categoryBrands;
            CStringPairArray subcategoryBrands;
            poi->GetSectionEntries("CAT_TO_BRANDS", &categoryBrands);
            poi->GetSectionEntries("CAT_SCAT_TO_BRANDS", &subcategoryBrands);
            char options[kPathSize];
            const bool hasOptions = GetBrandOptionsPath(m_entry, poi, options, sizeof options) != 0;
            ok = group->SetBrandTables(categoryBrands, subcategoryBrands, hasOptions ? options : nullptr) != 0;
            group->sortOrder = ReadSortOrder(poi, kEmbeddedSection, "SORT_ORDER", "NO_CASE", groups);
            if (media != nullptr) {
                media->LoadImages(*poi, mapNumber);
                media->LoadConfig(*poi, m_entry.container.c_str());
            }
            group->unionIds = ReadFlag(poi, "MAP_INFO", "UNION_IDS");
        }
        if (ok) {
            ++made;
        }
    }

    if (ok) {
        for (uint32_t i = 0; i < layerCount; ++i) {
            if (marks[i] != 0) {
                continue;
            }
            const uint32_t engineGroup = static_cast<uint32_t>(firstGroup) + made;
            INameGroupTable* group = engineGroup <= 0xFFFF ? groups.GetGroup(engineGroup) : nullptr;
            if (group == nullptr) {
                ok = false;
                break;
            }
            CEngLayerRecord& record = records[i];
            group->Reset();
            group->SetSingleLayer(static_cast<uint16_t>(firstLayer + i), record.typeCode, record.dbReference,
                                  record.name);
            group->mapNumber = mapNumber;
            record.searchGroup = static_cast<uint16_t>(engineGroup);
            ++made;
        }
    }
    EngFree(marks);

    count = static_cast<uint16_t>(made);
    firstSearchGroup = firstGroup;
    searchGroupCount = count;
    return ok ? 1 : 0;
}

int CMapConfig::LoadAddressTables(CMapData& data, IMapSearchGroups& groups, int16_t dbNumber, CRefStrStd& dbPath,
                                  int16_t& poiIndexOut, int32_t& helpIndex, CAddressTableRef (&tables)[3],
                                  CSimpleAddressInfo& info) const
{
    CIniFile* main = GetMainIni();
    dbPath.Release();
    bool ok = false;
    char name[kMaxDbName + 1];
    if (ReadText(main, kLayersSection, "DB_NAME", "", name, sizeof name) > 0) {
        CRefStrStd resolved;
        char path[kPathSize];
        if (ResolvePath(GetEntryPath().c_str(), name, resolved) &&
            EngMakeVirtualPath(m_entry.container.c_str(), resolved.c_str(), path, sizeof path)) {
            dbPath.Assign(path, std::strlen(path));
        }
        poiIndexOut = poiIndex;
        helpIndex = ReadInt(main, kLayersSection, "HELP_INDEX", -1);

        static const char* const kTableKeys[3] = {"ZIP_TABLE", "MARINE_TABLE", "EXTENDED_ADDR_INFO"};
        // A name that gives no path inside the container names no data base that could open.
        ok = !dbPath.IsEmpty();
        for (int i = 0; i < 3; ++i) {
            char value[kPathSize];
            uint32_t size = 0;
            char* text = MapConfigTextBuffer(size);
            if (text == nullptr) {
                text = value;
                size = sizeof value;
            }
            ReadText(main, kTablesSection, kTableKeys[i], "-1", text, size);
            ok = tables[i].Parse(text) != 0 && ok;
        }

        CAddressTableRef& zip = tables[0];
        char text[kKeySize];
        zip.zipSortOrder = static_cast<int16_t>(ReadSortOrder(main, kTablesSection, "ZIP_TABLE_SORT", "CASE", groups));
        ReadText(main, kTablesSection, "ZIPSTR_RULE", "OTHER", text, sizeof text);
        zip.zipStringRule = std::strcmp(text, "USA") == 0 ? 0 : 1;
        ReadText(main, kTablesSection, "ZIP_TABLE_SORT_ORDER", "CI SE ST ZI", text, sizeof text);
        zip.sortOrderKind = std::strcmp(text, "CI ST SE ZI") == 0 ? 2 : 1;
        zip.zipUsesPlaceIndex = ReadFlag(main, kTablesSection, "ZIP_TABLE_USE_PLACE_INDEX");
        zip.placeUsesZipIndex = ReadFlag(main, kTablesSection, "PLACE_TABLE_USE_ZIP_INDEX");
        zip.placeUsesNewAlgorithm = ReadFlag(main, kTablesSection, "PLACE_TABLE_USE_NEW_GEN_ALGO");
        zip.placeUsesPureZipIndex = ReadFlag(main, kTablesSection, "PLACE_TABLE_USE_PURE_ZIP_INDEX");

        if (ok) {
            info.Clear();
            uint32_t size = 0;
            char* value = MapConfigTextBuffer(size);
            if (value != nullptr && ReadText(main, "SIMPLE_ADDRESS_INFO", "INFO", "", value, size) > 0) {
                info.Parse(value);
            }
            info.firstGroup = firstSearchGroup;
        }
    }

    const int16_t number = ok ? dbNumber : int16_t{-1};
    for (uint32_t i = 0; LayersFit(data) && i < layerCount; ++i) {
        data.layerRecords[firstLayer + i].dbNumber = number;
    }
    for (uint32_t g = 0; g < searchGroupCount; ++g) {
        if (INameGroupTable* group = groups.GetGroup(static_cast<uint32_t>(firstSearchGroup) + g)) {
            group->dbNumber = number;
        }
    }
    return ok ? 1 : 0;
}

int CMapConfig::LoadPhonemes(CPhonemeSet& set) const
{
    CIniFile* main = GetMainIni();
    char name[kPathSize];
    if (ReadText(main, kPhonemeSection, "PH_DB", "", name, sizeof name) == 0) {
        return set.AddMap("", mapNumber, "", kDefaultPhonemeLanguage, kPhonemeTypeOther);
    }
    CRefStrStd resolved;
    char path[kPathSize] = {};
    if (ResolvePath(GetEntryPath().c_str(), name, resolved)) {
        EngMakeVirtualPath(m_entry.container.c_str(), resolved.c_str(), path, sizeof path);
    }
    char type[kKeySize];
    ReadText(main, kPhonemeSection, "PH_TYPE", "", type, sizeof type);
    const int language = ReadInt(main, kPhonemeSection, "LANGUAGE", kDefaultPhonemeLanguage);
    uint32_t size = 0;
    char* relations = MapConfigTextBuffer(size);
    if (relations == nullptr || ReadText(main, kPhonemeSection, "GRP_REL", "", relations, size) == 0) {
        return 0;
    }
    return set.AddMap(path, mapNumber, relations, language, PhonemeTypeFromName(type));
}
