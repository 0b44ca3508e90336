// The loader of the elevation configuration: the "topo3d.ini" files of the open map sets are
// ranked (one detail file, any number of extra files, one base file) and each of their BLX<n>
// sections becomes one row of the elevation level table, detail levels first, then the extra
// files' levels, then the base levels. The loader lives for one load; what it read stays in
// the level table.
#pragma once

#include "CRefStrStd.h"

#include <cstdint>
#include <vector>

class CElevationLevel;
class CElevationLevels;
class CIniFile;

// One open map set as the loader walks it.
struct ElevationMapSet {
    int mapType = 0;            // 1 the base map
    const char* container = nullptr;   // null or empty: the entry has no container
    bool hasElevation = false;  // the map set carries a "topo3d.ini"
};

class CElevationConfig {
public:
    static constexpr const char* kFileName = "topo3d.ini";
    static constexpr const char* kCommon = "BLX_COMMON";
    static constexpr uint32_t kMaxSections = 100;
    // File keys run '0', '1', ... on through the printable characters.
    static constexpr int32_t kMaxFilesPerLevel = 79;

    // GetInitMode's results.
    static constexpr int kExtra = 0;
    static constexpr int kDetail = 1;
    static constexpr int kBase = 2;

    CElevationConfig() = default;
    ~CElevationConfig();
    CElevationConfig(const CElevationConfig&) = delete;
    CElevationConfig& operator=(const CElevationConfig&) = delete;

    // The fallback serves as the base configuration when the base map has no "topo3d.ini";
    // it stays the caller's. levels is the empty table whose base directory is set. Returns
    // the success flag.
    int Load(const ElevationMapSet* mapSets, uint32_t count, CIniFile* fallback, CElevationLevels& levels);

    uint16_t CountSections(CIniFile* file);
    int ReadSection(CIniFile* file, uint32_t index, CElevationLevel& row, int sourceKind, int16_t weight,
                    const char* container);
    static int GetInitMode(CIniFile* file);
    static void SectionName(uint32_t n, char* out, uint32_t size);

    int Succeeded() const { return m_success; }
    const std::vector<int32_t>& FileCounts() const { return m_fileCounts; }
    const std::vector<int32_t>& ScaleCounts() const { return m_scaleCounts; }

private:
    struct Source {
        CIniFile* file = nullptr;
        bool owned = false;
        CRefStrStd container;
        uint16_t sections = 0;
    };

    static CIniFile* OpenIfExists(const char* path);
    void Replace(Source& slot, CIniFile* file, bool owned, const char* container);
    static void Release(Source& slot);
    int ReadLevels(Source& source, int sourceKind, CElevationLevels& levels, uint32_t& next);
    void ResolveShadeTable(CIniFile* file, const char* container, CElevationLevels& levels);

    CRefStrStd m_sectionName;
    std::vector<int32_t> m_fileCounts;
    std::vector<int32_t> m_scaleCounts;
    CRefStrStd m_baseDirectory;
    int m_success = 0;
};
