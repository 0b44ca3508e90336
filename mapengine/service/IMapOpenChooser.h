// What a caller of CMapDbSet::OpenMaps may decide while the maps open: the language, from the
// languages the map files offer, and per map file whether it is used. The application opens
// without a chooser.
#pragma once

#include "CEngPlainArray.h"

#include <cstdint>

class CMapSetConfig;

// The map files being opened, in the order given.
struct CMapOpenRequest {
    const char* const* paths = nullptr;
    uint16_t count = 0;
};

// One per map file path, in path order.
struct CMapFlagPair {
    uint8_t hasTopo3d = 0;   // the container holds "topo3d.ini"
    uint8_t use = 1;         // goes to the map set's use flag
};

// The languages the map files of a configuration offer.
class CMapLanguageList {
public:
    // The index that asks for all files at once.
    static constexpr uint32_t kAllFiles = 0xFFFFFFFFu;

    explicit CMapLanguageList(CMapSetConfig& config) : m_config(config) {}
    ~CMapLanguageList() { m_union.Free(); }
    CMapLanguageList(const CMapLanguageList&) = delete;
    CMapLanguageList& operator=(const CMapLanguageList&) = delete;

    // kAllFiles: the number of distinct languages over all files; else that file's number of
    // languages (0 past the last file).
    uint32_t GetCount(uint32_t index);
    // kAllFiles: the distinct languages, first occurrence in file order first (null when
    // there are none); else that file's own languages (null past the last file).
    const int32_t* GetLanguages(uint32_t index);

private:
    // Builds the union once; false when memory runs out (nothing is kept then).
    bool Collect();

    CMapSetConfig& m_config;
    CEngPlainArray<int32_t> m_union;
    bool m_collected = false;
};

class IMapOpenChooser {
public:
    virtual ~IMapOpenChooser() = default;
    // The language the maps open in.
    virtual int32_t ChooseLanguage(CMapLanguageList& languages, const CMapOpenRequest& request) = 0;
    // May change the pairs (request.count of them) before their use flags are applied.
    virtual void AdjustMapFlags(const CMapOpenRequest& request, CMapFlagPair* pairs) = 0;
};
