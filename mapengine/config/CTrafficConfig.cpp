#include "CTrafficConfig.h"

#include "CIniFile.h"
#include "CMapConfigStartup.h"
#include "CRefStrStd.h"
#include "CTrafficDbSet.h"
#include "EngPathFunctions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr char kCommon[] = "COMMON";

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The next blank-separated token of text from pos; false when none is left.
bool NextToken(const char* text, size_t& pos, char* out, size_t size)
{
    while (text[pos] == ' ' || text[pos] == '\t') {
        ++pos;
    }
    if (text[pos] == '\0') {
        return false;
    }
    size_t n = 0;
    while (text[pos] != '\0' && text[pos] != ' ' && text[pos] != '\t') {
        if (n + 1 < size) {
            out[n++] = text[pos];
        }
        ++pos;
    }
    out[n] = '\0';
    return true;
}

}  // namespace

int CTrafficConfig::ParseLocationEntry(CIniFile& file, const char* token, CLocationDbEntry* out, bool newForm)
{
    char section[kValueSize + 8];
    *out = CLocationDbEntry{};
    if (newForm) {
        const int letter = HexValue(token[0]);
        // The number starts at the third character: a shorter token has none.
        if (letter < 0 || token[1] == '\0' || token[2] == '\0') {
            return 0;
        }
        out->letter = static_cast<uint8_t>(letter);
        out->number = static_cast<uint8_t>(std::atoi(token + 2));
        std::snprintf(section, sizeof section, "%s", token);
    } else {
        out->letter = 255;
        out->number = static_cast<uint8_t>(std::atoi(token));
        std::snprintf(section, sizeof section, "LOC_%s", token);
    }
    out->quantity = static_cast<uint32_t>(file.GetInt(section, "QTY", 0));
    out->offset = static_cast<uint32_t>(file.GetInt(section, "OFFSET", 0));
    return out->quantity != 0 && out->offset != 0 ? 1 : 0;
}

std::unique_ptr<CIniFileHolder> CIniFileHolder::Create()
{
    return std::unique_ptr<CIniFileHolder>(new (std::nothrow) CIniFileHolder);
}

int CTrafficConfig::Load(CIniFileHolder* holder, CTrafficDbSet* set, uint16_t map, const char* directory,
                         const char* path)
{
    if (set == nullptr || path == nullptr) {
        return 0;
    }
    std::unique_ptr<CIniFileHolder> own;
    if (holder == nullptr) {
        own = CIniFileHolder::Create();
        holder = own.get();
    }
    if (holder == nullptr || holder->File().Open(path) == 0) {
        return 0;
    }
    CIniFile* file = &holder->File();
    std::unique_ptr<char[]> value(new (std::nothrow) char[kValueSize]);
    if (!value) {
        return 0;
    }
    int newerForm = 0, version3 = 0, version4 = 0;
    if (file->GetString(kCommon, "VERSION", "", value.get(), kValueSize) > 0 && value[0] != '\0') {
        const double version = std::strtod(value.get(), nullptr);
        newerForm = version > 1.0 ? 1 : 0;
        version3 = version >= 3.0 ? 1 : 0;
        version4 = version >= 4.0 ? 1 : 0;
    }
    if (file->GetString(kCommon, "TRAFFIC_DB_NAME", "", value.get(), kValueSize) <= 0 || value[0] == '\0') {
        return 0;
    }
    CRefStrStd database;
    if (EngPathJoin(directory != nullptr ? directory : "", value.get(), database) == 0 ||
        set->SetDatabase(map, database.c_str(), newerForm, version3, version4) == 0) {
        return 0;
    }
    if (file->GetString(kCommon, "LOCATION_DBASES", "", value.get(), kValueSize) <= 0) {
        return 0;
    }
    size_t pos = 0;
    char token[kValueSize];
    if (!NextToken(value.get(), pos, token, sizeof token)) {
        return 0;
    }
    const long count = std::strtol(token, nullptr, 10);
    for (long i = 0; i < count; ++i) {
        CLocationDbEntry entry;
        if (!NextToken(value.get(), pos, token, sizeof token) ||
            ParseLocationEntry(*file, token, &entry, newerForm != 0) == 0 || set->AddLocation(map, entry) == 0) {
            return 0;
        }
    }
    return 1;
}

int CMapConfigListHandle::LoadTrafficConfig(CCostTables* costTables, uint16_t map, const char* directory,
                                            const char* path)
{
    if (!m_trafficFile) {
        m_trafficFile = CIniFileHolder::Create();
    }
    return m_trafficFile ? CTrafficConfig::Load(m_trafficFile.get(), dynamic_cast<CTrafficDbSet*>(costTables), map,
                                                directory, path)
                         : 0;
}
