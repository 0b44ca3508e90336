// Replacing a file in one step, for writers that must never leave a half-written file.
#pragma once

#include <cstddef>
#include <string_view>

namespace cvnHost {

// Renames the file from over the file to (both device paths, normally in the same folder),
// replacing it atomically: a reader, or the file system after a power loss, sees either the
// old file or the new one whole. The folder is flushed afterwards so that the rename itself
// survives a power loss. A missing target is created. Fails (last error set) when from is
// missing or is a folder, when to is a folder, or across devices (kErrorNotSameDevice).
bool ReplaceFile(std::u16string_view from, std::u16string_view to);

// Replaces the file at path by the bytes, readable and writable by its owner only (mode
// 0600), so that secrets stay out of files others can read. Written to path + ".tmp" (made
// afresh, never through a link), flushed, then renamed over path. False and the last error on
// failure; the old file is then untouched and no temporary file is left.
bool WriteOwnerOnlyFile(std::u16string_view path, const void* bytes, size_t count);

}  // namespace cvnHost
