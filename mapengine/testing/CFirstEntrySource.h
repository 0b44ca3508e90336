// A start-up cache source of one map that names only its first entry's path: what the caches
// key their files on.
#pragma once

#include "CRefStrStd.h"
#include "IFastCacheSource.h"

#include <string>
#include <utility>

namespace cvnMapTesting {

class CFirstEntrySource final : public IFastCacheSource {
public:
    explicit CFirstEntrySource(std::string first) : m_first(std::move(first)) {}
    bool GetFirstEntryPath(CRefStrStd* path) override
    {
        *path = m_first.c_str();
        return true;
    }
    uint32_t GetMapCount() override { return 1; }
    CIniFile* GetIniFile(uint32_t) override { return nullptr; }
    bool GetMapPath(uint32_t, CRefStrStd*) override { return false; }

private:
    std::string m_first;
};

}  // namespace cvnMapTesting
