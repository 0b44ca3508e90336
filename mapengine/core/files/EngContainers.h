// Mounting of container images with use counts, and the container tests of the engine's
// configuration code. A container stays mounted while its count is above 0.
#pragma once

#include <cstdint>

class CVFSImageHandler;
class IContainerStream;

// One container to mount: its path (the name the virtual file system finds it by), a field the
// engine does not read, and an optional stream for the image with the flag that hands the
// stream to the handler. Without a stream the handler opens the container file itself.
struct EngMountRecord {
    const char* path = nullptr;
    uintptr_t reserved = 0;
    IContainerStream* stream = nullptr;
    int ownsStream = 0;
};

// The container index, or -1 when the container cannot be mounted.
int EngMountContainer(const char* path, CVFSImageHandler** handler);
// Mounts every record; 1 when all were mounted, 0 when any failed (the rest are mounted all
// the same). Engine creation mounts the containers of its start parameters through this.
int EngMountContainers(const EngMountRecord* records, uint32_t count);
void EngReleaseContainer(int index);
void EngReleaseContainerByName(const char* path);

// Whether the container (or one linked to it) holds the file / that file's size; a container
// that is not mounted is mounted for the call. 0 when it cannot be mounted.
int EngVfsFileExists(const char* fileName, const char* containerPath);
uint32_t EngVfsGetFileSize(const char* fileName, const char* containerPath);
