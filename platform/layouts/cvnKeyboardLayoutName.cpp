#include "cvnKeyboardLayoutName.h"

#include <algorithm>

#include "cvnHost.h"

namespace cvnLayouts {

std::string KeyboardLayoutName(std::u16string_view libraryPath)
{
    std::u16string_view name = libraryPath;
    const std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (name.substr(0, 3) == u"lib") {
        name.remove_prefix(3);
    }
    name = name.substr(0, std::min(name.find(u".so"), name.find(u".dll")));
    std::u16string layout(name);
    layout += u"Container";
    if (layout.size() > kMaxKeyboardLayoutName) {
        return {};
    }
    return cvnHost::ToUtf8(layout);
}

}  // namespace cvnLayouts
