// Name comparison as on the device's FAT volumes: case-insensitive, with wildcards for search.
#pragma once

#include <string>
#include <string_view>

namespace cvnHost {

// Simple case folding of one code point (ASCII, Latin, Greek, Cyrillic, Armenian, full-width
// Latin); other code points are their own fold.
char32_t FoldCase(char32_t c);
// The folded code points of a UTF-8 name (ill-formed bytes fold as U+FFFD).
std::u32string FoldName(std::string_view utf8);
// True when the folded name matches the folded pattern: "*" any run, "?" one character;
// "*.*" matches every name, as on the device.
bool MatchPattern(std::u32string_view pattern, std::u32string_view name);

}  // namespace cvnHost
