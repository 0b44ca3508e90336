// Replacing a file in one step, for writers that must never leave a half-written file.
#pragma once

#include <string_view>

namespace cvnHost {

// Renames the file from over the file to (both device paths, normally in the same folder),
// replacing it atomically: a reader, or the file system after a power loss, sees either the
// old file or the new one whole. The folder is flushed afterwards so that the rename itself
// survives a power loss. A missing target is created. Fails (last error set) when from is
// missing or is a folder, when to is a folder, or across devices (kErrorNotSameDevice).
bool ReplaceFile(std::u16string_view from, std::u16string_view to);

}  // namespace cvnHost
