// Engine file streams: a file named by its file id, opened (mapped) only while it is read.
// The streams use the engine's file hooks, a copy of the file operations that engine creation
// installs. A stream record is used by one thread at a time; each function takes engine lock 6,
// which never blocks. Failures to open, seek or read are reported as engine error 3.
#pragma once

#include <cstdint>

struct EngFileCallbacks;

struct CEngineStream {
    uint32_t fileId = 0x7FFFFFFF;
    intptr_t handle = -1;
    int kind = 0;   // 0 while not open
};

// Copies Open (as a presence marker), Close, Seek, Read, GetFileId, OpenById and GetNameById;
// the hooks are ready when all seven are set. A null table clears them.
void EngSetFileHooks(const EngFileCallbacks* table);
int EngFileHooksReady();

// Clears the handle and names the file by its id: 1, or 0 for a null path or stream, no hooks,
// or a path without an id. Opens nothing yet.
int EngFileOpen(const char* path, CEngineStream* stream);
// The same in a record from the engine pool (freed again on failure; EngPoolFree frees it).
CEngineStream* EngFileCreate(const char* path);
// Opens the stream's file when it has no handle yet: 1, or 0 (a failed open reports error 3).
int EngFileMap(CEngineStream* stream);
// Closes the handle; the file id stays, so the stream can be mapped again.
void EngFileClose(CEngineStream* stream);
void EngFileCloseLocked(CEngineStream* stream);
// The new position, -1 for a null, unmapped stream or missing hooks; origin 0 start, 1 current, 2 end.
int32_t EngFileSeek(CEngineStream* stream, int origin, int32_t offset);
// The bytes read: the length, else -1 (error 3 reported).
int32_t EngFileRead(CEngineStream* stream, int32_t length, void* buffer);
// Seek, then read; -1 with error 3 when the stream is not mapped or the seek fails.
int32_t EngFileReadAt(CEngineStream* stream, int origin, int32_t offset, int32_t length, void* buffer);
// The length, or -1 with error 3 when fewer bytes could be read.
int32_t EngFileReadExact(CEngineStream* stream, int origin, int32_t offset, int32_t length, void* buffer);
// 1 and the stream's path in the buffer; 0 for a null stream or an unknown id.
int EngFileGetInfo(CEngineStream* stream, char* buffer, uint32_t size);
// The source's file id into the destination with its own handle when the source is mapped:
// 1, or 0 for a null record or a failed open.
int EngFileDuplicate(const CEngineStream* source, CEngineStream* destination);
CEngineStream* EngFileDuplicateNew(const CEngineStream* source);
