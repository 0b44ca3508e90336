// Attribute field settings and feature types of a map's configuration.
#include "CMapConfig.h"

#include "CBitTable.h"
#include "CIniFile.h"
#include "CMapSetConfig.h"
#include "CTokenizer.h"
#include "EngVirtualPath.h"
#include "IAttributeFieldServices.h"
#include "RoutingAddressServices.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kInterpretersSection[] = "FLDS_INTERPRETATORS";
constexpr char kHiddenSection[] = "UNVISIBLE_FIELDS";
constexpr char kSemTypesSection[] = "SEM_TYPES";
constexpr char kFeatureTypesSection[] = "FEATURE_TYPES";
constexpr char kAddFileKey[] = "USE_ADD_FILE";
constexpr char kNumberKey[] = "NUMBER";

// Longest value read whole; a longer one is refused rather than cut, as a cut list of pairs
// would apply half of itself.
constexpr uint32_t kValueSize = 8192;
// The feature-type lines are read into the engine's scratch size.
constexpr uint32_t kFeatureLineSize = 2000;

// Reads a value whole into buffer; false when it does not fit.
bool ReadWhole(CIniFile& file, const char* section, const char* key, char* buffer, uint32_t size)
{
    const int length = file.GetString(section, key, "", buffer, size);
    return length >= 0 && static_cast<uint32_t>(length) + 1 < size;
}

}   // namespace

int CMapConfig::LoadMovedFields(INameGroupTable* const* groups, uint32_t groupCount, IMovedFieldsDatabase* database)
{
    CIniFile* poi = GetPoiIni();
    if (groups == nullptr || poi == nullptr || database == nullptr) {
        return 1;
    }
    char text[kValueSize];
    if (!ReadWhole(*poi, "EMBEDDED_DB", "MOVED_FIELDS", text, sizeof text) || text[0] == '\0') {
        return 1;
    }
    for (uint32_t i = 0; i < searchGroupCount; ++i) {
        const uint32_t g = static_cast<uint32_t>(firstSearchGroup) + i;
        INameGroupTable* group = g < groupCount ? groups[g] : nullptr;
        if (group == nullptr || !group->HasIndexMap() || !database->HasTable(group->GetDbTable())) {
            continue;
        }
        CMovedFieldList* list = database->CreateMovedFieldList();
        if (list == nullptr) {
            continue;
        }
        list->Parse(text, group->GetDbTable());
        if (group->AttachMovedFields(list) == 0) {
            delete list;
        }
    }
    return 1;
}

namespace {

// The data-base table of the map's g-th search group; -1 when there is none.
int32_t GroupTable(INameGroupTable* const* groups, uint32_t groupCount, uint32_t first, uint32_t mapGroups, int32_t g)
{
    if (groups == nullptr || g < 0 || static_cast<uint32_t>(g) >= mapGroups) {
        return -1;
    }
    const uint32_t index = first + static_cast<uint32_t>(g);
    if (index >= groupCount || groups[index] == nullptr) {
        return -1;
    }
    return groups[index]->GetDbTable();
}

// "count group field ..." applied pair by pair; false at the first pair that cannot be set.
template <class Set>
bool ApplyPairs(CTokenizer& tokens, INameGroupTable* const* groups, uint32_t groupCount, uint32_t first,
                uint32_t mapGroups, Set set)
{
    int32_t count = 0;
    tokens.ReadInt(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t g = 0;
        int32_t field = -1;
        tokens.ReadInt(g);
        tokens.ReadInt(field);
        const int32_t table = GroupTable(groups, groupCount, first, mapGroups, g);
        if (table < 0 || field < 0 || !set(static_cast<uint32_t>(table), static_cast<uint32_t>(field))) {
            return false;
        }
    }
    return true;
}

}   // namespace

int CMapConfig::LoadFieldInterpreters(CBitTable& settings, INameGroupTable* const* groups, uint32_t groupCount)
{
    CIniFile* main = GetMainIni();
    if (main == nullptr) {
        return 1;
    }
    char line[kValueSize];
    int result = 1;
    const int number = main->GetInt(kInterpretersSection, kNumberKey, 0);
    for (int i = 0; i < number && result != 0; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", i);
        if (!ReadWhole(*main, kInterpretersSection, key, line, sizeof line)) {
            result = 0;
            break;
        }
        CTokenizer tokens(line);
        tokens.SkipBlanks();
        if (*tokens.current != '!') {
            continue;
        }
        ++tokens.current;
        // A longer name is cut, and the reading goes on after its closing '!'.
        char name[kMaxInterpreterName + 1] = {};
        tokens.ReadUntil(name, kMaxInterpreterName, '!');
        const uint8_t index = EngFieldInterpreterIndex(name);
        if (index >= CBitTable::kInterpreterSlots) {
            result = 0;
            break;
        }
        if (!ApplyPairs(tokens, groups, groupCount, firstSearchGroup, searchGroupCount,
                        [&](uint32_t table, uint32_t field) { return settings.SetInterpreter(table, field, index) != 0; })) {
            result = 0;
        }
    }

    if (!ReadWhole(*main, kHiddenSection, "FIELDS", line, sizeof line)) {
        return 0;
    }
    CTokenizer tokens(line);
    if (!ApplyPairs(tokens, groups, groupCount, firstSearchGroup, searchGroupCount,
                    [&](uint32_t table, uint32_t field) { return settings.SetFlag(table, field, 0) != 0; })) {
        return 0;
    }
    return result;
}

void CMapConfig::OpenFeatureTypeFile(CIniFile*& file, int& flag) const
{
    CIniFile* main = GetMainIni();
    file = main;
    flag = 0;
    if (main == nullptr) {
        return;
    }
    const char* section = kSemTypesSection;
    if (main->GetInt(kSemTypesSection, kAddFileKey, 0) == 0) {
        section = kFeatureTypesSection;
        if (main->GetInt(kFeatureTypesSection, kAddFileKey, 0) == 0) {
            return;
        }
    }
    char text[kFeatureLineSize];
    main->GetString(section, kAddFileKey, "", text, sizeof text);
    CTokenizer tokens(text);
    tokens.NextToken();
    char name[kEngMaxPath + 1];
    tokens.ReadToken(name, sizeof name);
    CRefStrStd path;
    char virtualPath[kEngMaxPath + 1];
    if (name[0] == '\0' || !ResolvePath(GetEntryPath().c_str(), name, path) ||
        !EngMakeVirtualPath(GetEntry().container.c_str(), path.c_str(), virtualPath, sizeof virtualPath)) {
        return;
    }
    auto* added = new (std::nothrow) CIniFile;
    if (added == nullptr) {
        return;
    }
    if (!added->Open(virtualPath)) {
        delete added;
        return;
    }
    file = added;
    flag = 1;
}

int CMapConfig::LoadFeatureTypes(IFeatureTypeTable& table)
{
    CIniFile* main = GetMainIni();
    if (main == nullptr) {
        return 0;
    }
    CIniFile* file = nullptr;
    int added = 0;
    OpenFeatureTypeFile(file, added);

    const auto count = [&](const char* section) {
        int n = file->GetInt(section, kNumberKey, 0);
        if (n == 0 && added != 0) {
            n = main->GetInt(section, kNumberKey, 0);
        }
        return n;
    };
    const char* section = kSemTypesSection;
    int number = count(kSemTypesSection);
    if (number == 0) {
        number = count(kFeatureTypesSection);
        if (number != 0) {
            section = kFeatureTypesSection;
        }
    }
    // A count from the file is outside input: negative is none, and feature types are 16-bit.
    const uint32_t types = number <= 0 ? 0 : (static_cast<uint32_t>(number) > kMaxFeatureTypes ? kMaxFeatureTypes
                                                                                                  : static_cast<uint32_t>(number));
    int result = 1;
    if (types > 0) {
        if (table.MakeMapEntry(mapNumber, types) == 0) {
            result = 0;
        } else {
            char line[kFeatureLineSize];
            for (uint32_t i = 0; i < types; ++i) {
                char key[16];
                std::snprintf(key, sizeof key, "%u", i);
                file->GetString(section, key, "", line, sizeof line);
                if (line[0] == '\0' && added != 0) {
                    main->GetString(section, key, "", line, sizeof line);
                }
                if (line[0] != '\0' && table.AddLine(mapNumber, line, sizeof line, i) == 0) {
                    result = 0;
                }
            }
        }
    }
    if (added != 0) {
        delete file;
    }
    return result;
}
