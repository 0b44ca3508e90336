// The small icon of a search result, map feature or picked object: the symbol the map skin
// draws for its type code, a more specific symbol tried first, and the coordinates icon when
// the skin has neither.
#pragma once

#include <QPixmap>

namespace ns_PlaceSearch {

// The symbol family of the specific symbols.
constexpr int kSpecificSymbolKind = 6;
// A specific code meaning "none".
constexpr int kNoSpecificCode = -1;
constexpr const char* kDefaultObjectIconPath = ":/Icons/i_WP_Coordinates.mif";

QPixmap GetDefaultObjectIcon();
// The symbol (kind 6, specific) when specific is not -1, else (kind, code); then (kind, code)
// unless the kind is 7 (no symbol); then the default icon. Never null.
QPixmap GetSymbolIcon(int kind, int code, int specificCode, int width, int height);

}  // namespace ns_PlaceSearch
