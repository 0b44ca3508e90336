// The path operations of the engine's file table, with their results copied into strings:
// the table's own results live in a buffer that the next call of the same kind overwrites.
#pragma once

class CRefStrStd;

// Whether the plain or virtual file exists; 0 without a file table.
int EngPathExists(const char* path);
// Drive and folder with a trailing backslash, keeping the container of a virtual path.
int EngPathFolder(const char* path, CRefStrStd& out);
// Name, dot and extension.
int EngPathFileName(const char* path, CRefStrStd& out);
// The name alone when it begins with a backslash or a drive letter and colon; else the folder,
// a backslash unless the folder ends in one of "/", "\" or "|", and the name.
int EngPathJoin(const char* folder, const char* name, CRefStrStd& out);
// The same join, except that an empty folder gives the name alone: names inside a container
// carry no folder.
int EngPathJoinToFolder(const char* folder, const char* name, CRefStrStd& out);

// Each of the string forms gives 1, or 0 with out emptied when the result cannot be formed.
