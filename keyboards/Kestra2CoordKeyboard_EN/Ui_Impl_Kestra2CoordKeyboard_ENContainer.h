// The coordinate keyboard's factory: builds a 240 x 188 multi-page keyboard of 22 pages (letters,
// two pictures, digits, signs, hemispheres, and the grid squares and zones of the national
// grids) under a target, and sets its texts in the keyboard's translation context. One static
// instance, registered by the library's entry points.
#pragma once

#include "cvnCLayoutFactory.h"

namespace Kestra2CoordKeyboardEN {

// Not inline: an inline variable is a unique symbol, and a library holding one is never freed.
// The library's file base name followed by "Container": the name the host derives from the
// path; it is the texts' translation context too.
constexpr char kLayoutName[] = "Kestra2CoordKeyboard_ENContainer";
constexpr char kProxyName[] = "Kestra2CoordKeyboard_ENContainer_proxy";
constexpr char kKeyboardName[] = "Kestra2CoordKeyboard_EN";

}  // namespace Kestra2CoordKeyboardEN

class Ui_Impl_Kestra2CoordKeyboard_ENContainer final : public cvnCLayoutFactory {
public:
    // Constant: the static instance needs no code at load.
    constexpr Ui_Impl_Kestra2CoordKeyboard_ENContainer() = default;

    // Builds the keyboard under the target (named after the layout when it has no name), then
    // sets its texts. A picture that does not load leaves its key or icon with an empty one.
    void setupUi(int reserved, QWidget* target) override;
    // Sets every text of the keyboard built under the target again; nothing for a target that
    // holds no whole build of it.
    void retranslateUi(int reserved, QWidget* target) override;
};
