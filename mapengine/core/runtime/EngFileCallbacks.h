// The engine's table of file operations. Every path may be a device path or a virtual path
// into a mounted container; texts are 8-bit, paths at most 260 characters.
#pragma once

#include <cstdint>

// An open file: kind 0 not open (handle -1), 1 a file inside a container, 2 a system file.
struct EngFileHandle {
    intptr_t handle;
    int kind;
};

struct EngFindResult {
    char path[260];
    uint32_t position;
};

struct EngFileCallbacks {
    EngFileHandle (*Open)(const char* path);
    int (*Close)(intptr_t handle, int kind);
    int32_t (*Seek)(intptr_t handle, int kind, int32_t distance, int origin);
    int32_t (*Read)(intptr_t handle, int kind, void* buffer, int32_t length);
    int (*Exists)(const char* path);
    int (*FindFirst)(const char* name, EngFindResult* result);
    int (*FindNext)(const char* name, EngFindResult* result);
    int (*IsValidPath)(const char* path);
    const char* (*GetDirectory)(const char* path);
    const char* (*GetFileName)(const char* path);
    const char* (*JoinPath)(const char* directory, const char* name);
    uint32_t (*GetFileId)(const char* path);
    EngFileHandle (*OpenById)(uint32_t fileId);
    int (*GetNameById)(uint32_t fileId, char* buffer, uint32_t bufferSize);
};

// The embedded database engine's port record: the table's first 13 entries, of which it calls
// open, close, seek, read, directory part, join, file id and open by id.
using EngDbPortRecord = EngFileCallbacks;

// Installs a copy of the record when open, close, seek, read, exists, path check, directory
// part, name part and join are all present; otherwise nothing changes. A record stays readable
// after a later install, so a task that fetched it before goes on safely.
void EngSetDbPortState(const EngDbPortRecord* record);
// The record last installed; null before the first install.
const EngDbPortRecord* EngGetDbPortState();
