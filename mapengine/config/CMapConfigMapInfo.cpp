// A map's information record: name, kind, role, identifiers and versions, bounding box, start
// scale and region, copyrights, highway shields, search groups, image type and switches; the
// engine's copyright list and the number-list reader.
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "INameGroupTable.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"
#include "IMapSearchGroups.h"
#include "MapConfigValues.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kInfoSection[] = "MAP_INFO";
constexpr char kCopyrightSection[] = "COPYRIGHT";
constexpr char kGroupsSection[] = "GROUPS";
constexpr uint32_t kKeySize = 16;
constexpr uint32_t kCopyrightLength = 23;
constexpr int kShieldSemanticTable = 3;
constexpr uint32_t kMaxShields = 32767;
constexpr int32_t kKindIsolines = 4;
constexpr int32_t kKindPoi = 7;

std::atomic<IMapSearchGroups*> g_searchGroups{nullptr};

struct NamedValue {
    const char* name;
    int32_t value;
};

constexpr NamedValue kMapKinds[] = {{"NAV_MARINE", 2}, {"MARINE_BASE", 3}, {"ISO_MAP", 4},
                                    {"STR_ROUTE", 5},  {"RASTER_MAP", 6},  {"POI_MAP", 7}};
constexpr NamedValue kImageTypes[] = {{"LIGHT_MAP", 4}, {"3D_BUILDINGS", 7}, {"GUIDED_TOUR", 10}};

// The value into buffer (empty without a file or a value); its length.
int ReadText(CIniFile* file, const char* section, const char* key, char* buffer, uint32_t size)
{
    buffer[0] = '\0';
    return file != nullptr ? file->GetString(section, key, "", buffer, size) : 0;
}

int ReadInt(CIniFile* file, const char* section, const char* key, int defaultValue)
{
    return file != nullptr ? file->GetInt(section, key, defaultValue) : defaultValue;
}

const NamedValue* FindNamed(const NamedValue* table, size_t count, const char* name)
{
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(table[i].name, name) == 0) {
            return &table[i];
        }
    }
    return nullptr;
}

// "4.25" gives 4250, "4.2" 4200: thousands before the point, then up to three digits.
uint16_t VersionNumber(const char* text)
{
    long value = std::strtol(text, nullptr, 10) * 1000;
    if (const char* point = std::strchr(text, '.')) {
        constexpr long kWeights[3] = {100, 10, 1};
        for (int i = 0; i < 3 && point[1 + i] >= '0' && point[1 + i] <= '9'; ++i) {
            value += (point[1 + i] - '0') * kWeights[i];
        }
    }
    return static_cast<uint16_t>(value);
}

// Keys "1" .. up to slots of the section, at most 23 characters each, up to the first empty one.
template <size_t N>
uint16_t ReadCopyrights(CIniFile* file, char (*slots)[N], uint16_t first, uint16_t slotCount)
{
    uint16_t filled = first;
    for (uint32_t key = 1; filled < slotCount; ++key) {
        char name[kKeySize];
        std::snprintf(name, sizeof name, "%u", key);
        char text[N] = {};
        if (ReadText(file, kCopyrightSection, name, text, kCopyrightLength + 1) == 0) {
            break;
        }
        std::memcpy(slots[filled++], text, N);
    }
    return filled;
}

// Tokens left in the text; the position stays.
uint32_t TokensLeft(CTokenizer& tokens)
{
    CTokenizer copy = tokens;
    uint32_t count = 0;
    while (MapConfigHasToken(copy) && count < UINT32_MAX) {
        copy.NextToken();
        ++count;
    }
    copy.RestoreToken();
    return count;
}

}  // namespace

void EngSetMapSearchGroups(IMapSearchGroups* groups)
{
    g_searchGroups.store(groups, std::memory_order_release);
}

IMapSearchGroups* EngGetMapSearchGroups()
{
    return g_searchGroups.load(std::memory_order_acquire);
}

uint32_t CMapConfig::ReadNumberList(CIniFile* file, const char* section, const char* key, uint16_t* array,
                                    uint32_t capacity, uint16_t fill, uint32_t flags, uint16_t** out,
                                    const CSemanticTypeTable* types)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    char empty[1] = {'\0'};
    const bool present = text != nullptr && ReadText(file, section, key, text, size) > 0;
    CTokenizer tokens(present ? text : empty);
    uint32_t n = capacity;
    if ((flags & kListCounted) != 0) {
        n = 0;
        if (present) {
            const int count = MapConfigReadInt(tokens);
            n = count < 0 || static_cast<uint32_t>(count) > capacity ? capacity : static_cast<uint32_t>(count);
        }
    }
    const uint32_t width = (flags & kListPairs) != 0 ? 2 : 1;
    uint16_t* items = array;
    uint32_t filled = capacity;
    if (out != nullptr) {
        if (!present || n == 0) {
            return 0;
        }
        items = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * width * n));
        if (items == nullptr) {
            return 0;
        }
        *out = items;
        filled = n;
    }
    if (items == nullptr) {
        return 0;
    }
    std::fill(items, items + static_cast<size_t>(filled) * width, fill);
    n = std::min(n, filled);
    uint32_t read = 0;
    for (; read < n && MapConfigHasToken(tokens); ++read) {
        items[read * width] = static_cast<uint16_t>(MapConfigReadInt(tokens));
        if (width == 2) {
            if ((flags & kListSemanticNames) != 0) {
                const char* name = tokens.SkipBlanks().NextToken();
                items[read * width + 1] = types != nullptr ? types->Find(name, kShieldSemanticTable) : 0;
            } else {
                items[read * width + 1] = static_cast<uint16_t>(MapConfigReadInt(tokens));
            }
        }
    }
    tokens.RestoreToken();
    return read;
}

int CMapConfig::LoadImageType(CMapRecord& record) const
{
    const CMapFileEntry& entry = GetEntry();
    record.texts[CMapRecord::kContainerText] = entry.container;
    record.texts[CMapRecord::kFileNameText] = entry.fileName;
    record.texts[CMapRecord::kFolderText] = entry.folder;
    int32_t type = CMapRecord::kImageBase;
    if (mapNumber != 0) {
        type = CMapRecord::kImageAddOn;
        const CMapRange* range = entry.container.IsEmpty() ? nullptr : entry.GetRange();
        if (range != nullptr && range->kind != CMapRange::kKindMap) {
            type = static_cast<int32_t>(range->kind);
        }
    }
    char text[kKeySize * 2];
    ReadText(GetMainIni(), kInfoSection, "MAP_IMAGE_TYPE", text, sizeof text);
    if (const NamedValue* named = FindNamed(kImageTypes, std::size(kImageTypes), text)) {
        type = named->value;
    }
    record.imageType = type;
    return 1;
}

int CMapConfig::GetStartScaleText(char*& text) const
{
    uint32_t size = 0;
    text = MapConfigTextBuffer(size);
    return text != nullptr ? ReadText(GetSettingsIni(), kInfoSection, "START_SCALE", text, size) : 0;
}

void CMapConfig::LoadCopyrights(CMapData& data) const
{
    CMapData::CopyrightList& list = data.copyrights;
    if (list.count < CMapData::CopyrightList::kSlots) {
        list.count = ReadCopyrights(GetMainIni(), list.texts, list.count, CMapData::CopyrightList::kSlots);
    }
}

int CMapConfig::LoadMapInfo(CMapRecord& record, const CMapData& data)
{
    CIniFile* main = GetMainIni();
    record.partKind = formatKind;
    record.layerTable = {static_cast<int16_t>(firstLayer), layerCount};
    record.layerRecords = record.layerTable;
    record.pairs[CMapRecord::kSearchGroupPair] = {static_cast<int16_t>(firstSearchGroup), searchGroupCount};
    std::memset(record.name, 0, sizeof record.name);

    if (ReadText(main, kInfoSection, "MAP_NAME", record.name, sizeof record.name) == 0) {
        if (mapNumber == 0) {
            std::snprintf(record.name, sizeof record.name, "BASE_MAP");
        } else {
            std::snprintf(record.name, sizeof record.name, "ADD_MAP#%u", static_cast<unsigned>(mapNumber));
        }
    }

    IMapSearchGroups* searchGroups = EngGetMapSearchGroups();
    const INameGroupTable* onlyGroup =
        searchGroupCount == 1 && searchGroups != nullptr ? searchGroups->GetGroup(firstSearchGroup) : nullptr;
    char kindText[kKeySize * 2];
    if (ReadText(main, kInfoSection, "MAPTYPE", kindText, sizeof kindText) > 0) {
        const NamedValue* named = FindNamed(kMapKinds, std::size(kMapKinds), kindText);
        record.mapKind = named != nullptr ? named->value : 1;
    } else if (onlyGroup != nullptr && onlyGroup->HasIndexMap()) {
        record.mapKind = kKindPoi;
    }

    record.vendorId = static_cast<uint32_t>(ReadInt(main, kInfoSection, "VENDOR_ID", 0));
    record.regionId = static_cast<uint32_t>(ReadInt(main, kInfoSection, "REGION_ID", 0));
    record.versionId = static_cast<uint32_t>(ReadInt(main, kInfoSection, "VERSION_ID", 0));
    record.libraryVersion = static_cast<uint32_t>(ReadInt(main, kInfoSection, "LIB_VERSION", 0));
    {
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        double version = 0;
        if (text != nullptr && ReadText(main, kInfoSection, "COMP_VERSION", text, size) > 0) {
            CTokenizer(text).ReadDouble(version);
        }
        record.compilerVersion = static_cast<float>(version);
    }

    for (int g = 0; g < 3; ++g) {
        record.pairs[1 + g] = {groups[g].start, groups[g].count};
    }

    if (mapNumber == 0) {
        record.kind = CMapRecord::kRoleBase;
    } else {
        const bool addOn = ReadInt(main, kInfoSection, "IS_ADD", 0) != 0 && record.mapKind != kKindIsolines;
        record.kind = addOn ? CMapRecord::kRoleAddOn : CMapRecord::kKindDetail;
    }

    record.SetShields(nullptr, 0);
    uint16_t* shields = nullptr;
    const uint32_t shieldCount =
        ReadNumberList(main, "DYNA_LBLS_ACLV_INFO", "HIGHWAY_SHIELDS", nullptr, kMaxShields, 0,
                       kListCounted | kListPairs | kListSemanticNames, &shields, data.semanticTypes);
    if (shieldCount != 0) {
        record.SetShields(reinterpret_cast<CMapRecord::ShieldPair*>(shields), static_cast<uint16_t>(shieldCount));
    } else {
        EngFree(shields);
    }

    LoadSearchGroups(record);

    double box[4] = {0, 0, 0, 0};
    {
        uint32_t size = 0;
        char* text = MapConfigTextBuffer(size);
        if (text == nullptr || ReadText(main, kInfoSection, "BND_BOX", text, size) == 0) {
            return 0;
        }
        CTokenizer tokens(text);
        for (double& value : box) {
            tokens.ReadDouble(value);
        }
    }
    if (box[2] > box[3]) {
        std::swap(box[2], box[3]);
    }
    record.west = box[0];
    record.east = box[1];
    record.south = box[2];
    record.north = box[3];

    if (record.kind == CMapRecord::kKindDetail) {
        LoadRegion(record, box);
    }

    if (CMapRecord::PartHolder* parts = record.parts) {
        std::memset(parts->versionText, 0, sizeof parts->versionText);
        std::memset(parts->mapId, 0, sizeof parts->mapId);
        ReadText(main, kInfoSection, "VERSION", parts->versionText, sizeof parts->versionText);
        if (mapNumber != 0) {
            ReadText(main, kInfoSection, "MAP_ID", parts->mapId, sizeof parts->mapId);
        }
        parts->versionNumber = VersionNumber(parts->versionText);
        std::memset(parts->copyrights, 0, sizeof parts->copyrights);
        parts->copyrightCount = ReadCopyrights(main, parts->copyrights, 0, CMapRecord::kCopyrightSlots);
    }

    record.replacePresentation = ReadInt(main, "LAYERS", "REPLACE_PRES_ATTRS", 1);
    record.defaultTexture = ReadInt(main, "3DBUILD_INFO", "DEFAULT_TEXTURE", 0);
    record.zLevelInfo = ReadInt(main, kInfoSection, "ZLEVEL_INFO_PRESENT", 0);
    record.shieldsInGeometry = ReadInt(main, kInfoSection, "SHLDS_IN_GEOM", 0);
    record.loaded = true;
    return 1;
}

void CMapConfig::LoadSearchGroups(CMapRecord& record) const
{
    CMapRecord::PartHolder* parts = record.parts;
    if (parts == nullptr) {
        return;
    }
    CMapRecord::SearchGroupList& list = parts->searchGroups;
    list.Clear();
    CIniFile* main = GetMainIni();
    const int address = ReadInt(main, kGroupsSection, "ADDRESS_GROUP", -1);
    IMapSearchGroups* groups = EngGetMapSearchGroups();
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (text != nullptr && ReadText(main, kGroupsSection, "SEARCH_GROUPS", text, size) > 0) {
        if (groups != nullptr && !groups->ParseGroupList(text, record, list)) {
            list.Clear();
        }
    } else if (groups != nullptr && searchGroupCount != 0) {
        list.groups = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * searchGroupCount));
        for (uint32_t i = 0; list.groups != nullptr && i < searchGroupCount; ++i) {
            const INameGroupTable* group = groups->GetGroup(firstSearchGroup + i);
            if (group != nullptr && group->GetDbTable() >= 0) {
                list.groups[list.count++] = static_cast<uint16_t>(i);
            }
        }
    }
    list.addressGroup = list.count != 0 ? static_cast<int16_t>(address) : int16_t{-1};
}

void CMapConfig::LoadRegion(CMapRecord& record, const double (&box)[4]) const
{
    double startScale = 0;
    char* text = nullptr;
    if (GetStartScaleText(text) > 0) {
        CTokenizer(text).ReadDouble(startScale);
    } else {
        double second = 0;
        GetNativeZoom(startScale, second);
    }

    MapPoint* points = nullptr;
    uint16_t pointCount = 0;
    uint32_t size = 0;
    text = MapConfigTextBuffer(size);
    if (text != nullptr && ReadText(GetMainIni(), kInfoSection, "REGION", text, size) > 0) {
        CTokenizer tokens(text);
        const int count = MapConfigReadInt(tokens);
        // No more points than the value gives numbers for, and no more than a record holds.
        const uint32_t given = (TokensLeft(tokens) + 1) / 2;
        const uint32_t n = count <= 0 ? 0 : std::min({static_cast<uint32_t>(count), given, uint32_t{0xFFFF}});
        if (n != 0) {
            points = static_cast<MapPoint*>(EngPoolAlloc(sizeof(MapPoint) * n, 0));
        }
        for (uint32_t i = 0; points != nullptr && i < n; ++i) {
            tokens.ReadDouble(points[i].x);
            tokens.ReadDouble(points[i].y);
        }
        pointCount = points != nullptr ? static_cast<uint16_t>(n) : 0;
    }
    record.SetCoverage(startScale, box[0], box[1], box[2], box[3], points, pointCount);
    if (points != nullptr) {
        record.ownsPolygon = true;
    }
}
