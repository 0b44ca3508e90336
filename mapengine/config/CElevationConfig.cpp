#include "CElevationConfig.h"

#include "CElevationLevels.h"
#include "CIniFile.h"
#include "CScaleTable.h"
#include "CTokenizer.h"
#include "EngIniValues.h"
#include "EngPathFunctions.h"
#include "EngVirtualPath.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr double kScaleEpsilon = 0.00001;
constexpr uint32_t kDefaultTableRow = 0xFFFF;
constexpr int32_t kDefaultMeshSpacing = 10;
constexpr int32_t kDefaultLabelMode = 2;
constexpr uint32_t kValueSize = 1024;
constexpr uint32_t kContrastSize = 10;   // at most 9 characters
constexpr uint32_t kInitModeSize = 64;   // at most 63 characters
constexpr uint32_t kShadeNameSize = 260;

int32_t Clamp16(int32_t v)
{
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v);
}

// The scale of a zoom level of the default table (the level clamped to its last one), moved
// to the next lower level.
double LowerLevelScale(int32_t level)
{
    CScaleTable* table = CScaleTable::GetInstance();
    if (table == nullptr) {
        return 0.0;
    }
    const int32_t last = table->GetLastLevel(kDefaultTableRow);
    const int32_t clamped = level < 0 ? 0 : (level > last ? last : level);
    return table->SnapToLowerLevel(kDefaultTableRow, table->GetScale(kDefaultTableRow, clamped));
}

std::string VirtualPath(const char* container, const char* file)
{
    char out[kEngMaxPath + 1];
    if (EngMakeVirtualPath(container, file, out, sizeof out) == 0) {
        return {};
    }
    return out;
}

}  // namespace

CElevationConfig::~CElevationConfig() = default;

void CElevationConfig::SectionName(uint32_t n, char* out, uint32_t size)
{
    std::snprintf(out, size, "BLX%u", n);
}

int CElevationConfig::GetInitMode(CIniFile* file)
{
    char mode[kInitModeSize];
    file->GetString(kCommon, "INIT_MODE", "DEFAULT", mode, sizeof mode);
    if (EngIniCompareFolded(mode, "DEFAULT") == 0 || EngIniCompareFolded(mode, "DETAIL") == 0) {
        return kDetail;
    }
    return EngIniCompareFolded(mode, "BASE") == 0 ? kBase : kExtra;
}

CIniFile* CElevationConfig::OpenIfExists(const char* path)
{
    if (path == nullptr || path[0] == '\0' || EngPathExists(path) == 0) {
        return nullptr;
    }
    CIniFile* file = new (std::nothrow) CIniFile;
    if (file != nullptr && file->Open(path) == 0) {
        delete file;
        file = nullptr;
    }
    return file;
}

void CElevationConfig::Release(Source& slot)
{
    if (slot.owned) {
        delete slot.file;
    }
    slot.file = nullptr;
    slot.owned = false;
}

void CElevationConfig::Replace(Source& slot, CIniFile* file, bool owned, const char* container)
{
    Release(slot);
    slot.file = file;
    slot.owned = owned;
    slot.container = container;
}

uint16_t CElevationConfig::CountSections(CIniFile* file)
{
    if (file == nullptr) {
        return 0;
    }
    uint16_t count = 0;
    for (uint32_t n = 0; n < kMaxSections; ++n) {
        char section[16];
        SectionName(n, section, sizeof section);
        char value[64];
        file->GetString(section, "total_blx_scale", "0 0", value, sizeof value);
        CTokenizer tokens(value);
        int32_t files = 0;
        int32_t scales = 0;
        tokens.ReadInt(files);
        tokens.ReadInt(scales);
        if (files <= 0) {
            break;
        }
        m_fileCounts.push_back(files);
        m_scaleCounts.push_back(scales < 0 ? 0 : scales);
        ++count;
    }
    return count;
}

int CElevationConfig::ReadSection(CIniFile* file, uint32_t index, CElevationLevel& row, int sourceKind,
                                  int16_t weight, const char* container)
{
    row.sourceKind = sourceKind;
    row.weight = weight;
    if (file == nullptr) {
        return 0;
    }
    char section[16];
    SectionName(index, section, sizeof section);
    m_sectionName = section;
    char value[kValueSize];

    CRefStrStd directory = m_baseDirectory;
    if (file->GetString(section, "path", "", value, sizeof value) > 0) {
        EngPathJoin(m_baseDirectory.c_str(), value, directory);
    }
    const bool inContainer = container != nullptr && container[0] != '\0';
    int ok = row.fileCount <= static_cast<uint32_t>(kMaxFilesPerLevel) ? 1 : 0;
    for (uint32_t i = 0; ok != 0 && i < row.fileCount; ++i) {
        const char key[2] = {static_cast<char>('0' + i), '\0'};
        if (file->GetString(section, key, "", value, sizeof value) <= 0) {
            ok = 0;
            break;
        }
        CElevationFile& target = row.files[i];
        if (char* comma = std::strchr(value, ','); comma != nullptr) {
            *comma = '\0';
            const char* label = comma + 1;
            while (*label == ' ' || *label == '\t') {
                ++label;
            }
            target.label = label;
        }
        if (inContainer) {
            const std::string path = VirtualPath(container, value);
            target.path = !path.empty() && EngPathExists(path.c_str()) != 0 ? path.c_str() : "";
        } else {
            CRefStrStd joined;
            EngPathJoin(directory.c_str(), value, joined);
            target.path = joined;
        }
    }

    char scales[kValueSize];
    char range[kValueSize];
    const int scalesLength = file->GetString(section, "scales", "", scales, sizeof scales);
    const int rangeLength = file->GetString(section, "scale_range", "", range, sizeof range);
    if (scalesLength > 0 && rangeLength > 0) {
        CTokenizer tokens(scales);
        for (uint32_t i = 0; i < row.scaleCount; ++i) {
            double s = 0.0;
            tokens.ReadDouble(s);
            row.scales[i].scale = s - kScaleEpsilon;
        }
        CTokenizer bounds(range);
        double lowest = 0.0;
        double highest = 0.0;
        bounds.ReadDouble(lowest);
        bounds.ReadDouble(highest);
        row.lowestScale = lowest - kScaleEpsilon;
        row.highestScale = highest;
    } else {
        const int32_t first = file->GetInt(section, "lower_scale_index", 0);
        for (uint32_t i = 0; i < row.scaleCount; ++i) {
            row.scales[i].scale = LowerLevelScale(first + static_cast<int32_t>(i));
        }
        row.lowestScale = LowerLevelScale(first);
        row.highestScale = LowerLevelScale(first + static_cast<int32_t>(row.scaleCount));
    }

    if (file->GetString(section, "params", "", value, sizeof value) > 0) {
        CTokenizer tokens(value);
        for (uint32_t i = 0; i < row.scaleCount; ++i) {
            int32_t p[3] = {0, 0, 0};
            for (int32_t& v : p) {
                tokens.ReadInt(v);
            }
            row.scales[i].stepMetres = static_cast<uint16_t>(Clamp16(p[0]));
            row.scales[i].stepFeet = static_cast<uint16_t>(Clamp16(p[1]));
            row.scales[i].third = static_cast<uint16_t>(Clamp16(p[2]));
        }
    }
    if (file->GetString(section, "memory", "", value, sizeof value) > 0) {
        CTokenizer tokens(value);
        for (int32_t& m : row.memory) {
            m = 0;
            tokens.ReadInt(m);
        }
    }
    row.meshSpacing = file->GetInt(section, "screen_mesh", kDefaultMeshSpacing);
    row.labelMode = file->GetInt(section, "label_mode", kDefaultLabelMode);
    row.realCentre = file->GetInt(section, "real_center", 0);
    row.autoStep = file->GetInt(section, "auto_step", 1);
    char contrast[kContrastSize];
    file->GetString(section, "shade_contrast", "1.0", contrast, sizeof contrast);
    CTokenizer contrastToken(contrast);
    double c = 0.0;
    contrastToken.ReadDouble(c);
    row.shadeContrast = c;
    row.decodeTime = 0.0;
    file->GetString(section, "blx_usage_mode", "", value, sizeof value);
    row.usageKind = EngIniCompareFolded(value, "BOTH") == 0 ? 3 : (EngIniCompareFolded(value, "SHADED_RELIEF") == 0 ? 2 : 1);
    return ok;
}

void CElevationConfig::ResolveShadeTable(CIniFile* file, const char* container, CElevationLevels& levels)
{
    char name[kShadeNameSize];
    file->GetString(kCommon, "SHADES_TABLE", "sh_tbl.dta", name, sizeof name);
    const std::string path = VirtualPath(container, name);
    if (!path.empty() && EngPathExists(path.c_str()) != 0) {
        levels.shadeTablePath = path.c_str();
    } else {
        levels.shadeTablePath.Release();
    }
}

int CElevationConfig::ReadLevels(Source& source, int sourceKind, CElevationLevels& levels, uint32_t& next)
{
    const int16_t weight =
        source.file != nullptr ? static_cast<int16_t>(source.file->GetInt(kCommon, "GLOBAL_WEIGHT", 0)) : 0;
    int ok = 1;
    for (uint16_t n = 0; n < source.sections; ++n) {
        CElevationLevel* row = levels.Level(static_cast<int32_t>(next++));
        if (row == nullptr || ReadSection(source.file, n, *row, sourceKind, weight, source.container.c_str()) == 0) {
            ok = 0;
        }
    }
    return ok;
}

int CElevationConfig::Load(const ElevationMapSet* mapSets, uint32_t count, CIniFile* fallback,
                           CElevationLevels& levels)
{
    m_success = 0;
    m_fileCounts.clear();
    m_scaleCounts.clear();
    if (!levels.baseDirectory.IsEmpty()) {
        m_baseDirectory = levels.baseDirectory;
    }
    CRefStrStd defaultPath = m_baseDirectory;
    defaultPath.Append(kFileName);

    Source detail;
    Source base;
    std::vector<Source> extras;
    for (uint32_t i = 0; mapSets != nullptr && i < count; ++i) {
        const ElevationMapSet& set = mapSets[i];
        if (!set.hasElevation) {
            continue;
        }
        const char* container = set.container == nullptr ? "" : set.container;
        if (set.mapType == 1) {
            const std::string path = container[0] != '\0' ? VirtualPath(container, kFileName) : defaultPath.c_str();
            CIniFile* file = OpenIfExists(path.c_str());
            if (file != nullptr) {
                Replace(base, file, true, container);
            } else {
                Replace(base, fallback, false, container);
            }
            continue;
        }
        CIniFile* file = OpenIfExists(VirtualPath(container, kFileName).c_str());
        if (file == nullptr) {
            continue;
        }
        const int primary = file->GetInt(kCommon, "primary_blx", 1);
        const int mode = GetInitMode(file);
        Source* slot = mode == kBase ? &base : (mode == kDetail ? &detail : nullptr);
        if (slot == nullptr) {
            extras.emplace_back();
            extras.back().file = file;
            extras.back().owned = true;
            extras.back().container = container;
        } else if (slot->file == nullptr || primary == 1) {
            Replace(*slot, file, true, container);
        } else {
            delete file;
        }
    }

    detail.sections = CountSections(detail.file);
    for (Source& extra : extras) {
        extra.sections = CountSections(extra.file);
    }
    base.sections = CountSections(base.file);
    const size_t total = m_fileCounts.size();

    int ok = 1;
    if (total > 0) {
        if (total > 0xFFFF ||
            levels.Create(static_cast<uint16_t>(total), m_fileCounts.data(), m_scaleCounts.data()) == 0) {
            ok = 0;
        } else {
            uint32_t next = 0;
            ok &= ReadLevels(detail, 1, levels, next);
            for (Source& extra : extras) {
                if (levels.shadeTablePath.IsEmpty()) {
                    ResolveShadeTable(extra.file, extra.container.c_str(), levels);
                }
                ok &= ReadLevels(extra, 0, levels, next);
                Release(extra);
            }
            ok &= ReadLevels(base, 2, levels, next);
            if (levels.shadeTablePath.IsEmpty()) {
                if (base.file != nullptr) {
                    ResolveShadeTable(base.file, base.container.c_str(), levels);
                } else if (detail.file != nullptr) {
                    ResolveShadeTable(detail.file, detail.container.c_str(), levels);
                }
            }
            if (!levels.Open()) {
                ok = 0;
            }
        }
    }
    for (Source& extra : extras) {
        Release(extra);
    }
    Release(base);
    Release(detail);
    m_success = ok;
    return m_success;
}
