// A start-up cache source of one map that names its first entry's path (what the caches key their
// files on) and, when asked, gives that path as the map's own.
#pragma once

#include "CRefStrStd.h"
#include "IFastCacheSource.h"

#include <string>
#include <utility>

namespace cvnMapTesting {

class CFirstEntrySource final : public IFastCacheSource {
public:
    explicit CFirstEntrySource(std::string first, bool mapPathIsFirst = false)
        : m_first(std::move(first)), m_mapPathIsFirst(mapPathIsFirst)
    {
    }
    bool GetFirstEntryPath(CRefStrStd* path) override
    {
        *path = m_first.c_str();
        return true;
    }
    uint32_t GetMapCount() override { return 1; }
    CIniFile* GetIniFile(uint32_t) override { return nullptr; }
    bool GetMapPath(uint32_t, CRefStrStd* path) override
    {
        if (!m_mapPathIsFirst) {
            return false;
        }
        *path = m_first.c_str();
        return true;
    }

private:
    std::string m_first;
    bool m_mapPathIsFirst;
};

}  // namespace cvnMapTesting
