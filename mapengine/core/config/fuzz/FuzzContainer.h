// The fuzzers' set-up: an engine pool over the runtime heap, a silent log, and the input
// mounted as the only file of a container held in memory, for the readers to open by path.
#pragma once

#include "CContainerImageWriter.h"
#include "CMemoryContainerStream.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace cvnConfigFuzz {

inline void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

inline void* PoolAlloc(uint32_t size) { return std::malloc(size > 0 ? size : 1); }
inline void* PoolRealloc(void* block, uint32_t size) { return std::realloc(block, size > 0 ? size : 1); }
inline void PoolFree(void* block) { std::free(block); }
inline uint32_t PoolSize(void*) { return 0; }
inline void Discard(const char*) {}

inline void SetUpOnce()
{
    static const bool done = [] {
        static const EngLogCallbacks log{&Discard, nullptr};
        EngSetLogCallbacks(&log);
        EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
        static EngFileCallbacks table{};
        EngGetServices()->FileProvider()->GetCallbacks(&table);
        EngSetFileHooks(&table);
        return true;
    }();
    (void)done;
}

// Mounts "fuzz.img" holding one file; releases it when it goes.
class MountedFile {
public:
    static constexpr const char* kContainer = "fuzz.img";

    MountedFile(const char* name, const std::string& bytes) : m_path(std::string("\\\\.\\") + kContainer + "|" + name)
    {
        cvnMapTesting::ContainerImage image;
        image.files.push_back({name, bytes});
        EngMountRecord record;
        record.path = kContainer;
        record.stream = new cvnMapTesting::CMemoryContainerStream(kContainer,
                                                                  cvnMapTesting::CContainerImageWriter::Build(image));
        record.ownsStream = 1;
        m_index = CVFileSystem::MountImage(record, nullptr);
        Check(m_index >= 0);
    }
    ~MountedFile()
    {
        EngReleaseContainer(m_index);
        Check(CVFileSystem::Get()->CountPlugged() == 0);
    }
    MountedFile(const MountedFile&) = delete;
    MountedFile& operator=(const MountedFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
    int m_index = -1;
};

}  // namespace cvnConfigFuzz
