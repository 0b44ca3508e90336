// Inside the host layer: who holds a hot key, for the key source.
#pragma once

#include "cvnHostWindows.h"

#include <cstdint>
#include <optional>

namespace cvnHost {

struct HotKeyHolder {
    WindowHandle window = 0;
    int id = 0;
    uint32_t modifiers = 0;
};

// The live window that holds the key; a registration of an ended window is removed.
std::optional<HotKeyHolder> HotKeyHolderOf(uint32_t virtualKey);

}  // namespace cvnHost
