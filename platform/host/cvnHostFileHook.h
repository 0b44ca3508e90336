// A test hook on the writes and syncs of files, so that a test can see in which order a writer
// reaches the medium and make the medium fail (full, broken) at a chosen write. Without a hook
// the file services behave as ever; the hook costs one relaxed load per write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

struct FileOperation {
    enum class Kind { Write, Sync, FolderSync };
    Kind kind = Kind::Write;
    std::string hostPath;  // the file's host path (the folder's for FolderSync)
    uint64_t offset = 0;   // file position of a write
    uint32_t bytes = 0;    // bytes the writer asked to write
};

// The failure the hook asks for: a write stores bytesBefore bytes (at most those asked) and
// then fails; a sync fails. The last error is the code given.
struct FileFault {
    uint32_t bytesBefore = 0;
    uint32_t error = 112;  // disk full
};

// Called before each write and sync, on the writing thread; nullopt lets it run normally.
using FileHook = std::function<std::optional<FileFault>(const FileOperation&)>;
// Installs the hook process-wide; an empty one removes it.
void SetFileHook(FileHook hook);

// Makes the folder entry of a file durable (the file's creation or rename survives a power
// loss): flushes the folder that holds the device path. False and the last error on failure.
bool FlushFolderOf(std::u16string_view devicePath);

// For the file services: the fault the hook asks for, if a hook is installed.
std::optional<FileFault> CheckFileHook(const FileOperation& operation);
bool FileHookInstalled();

}  // namespace cvnHost
