// The Korean keyboard's layout: three pages of a 4 x 7 grid of the widget library's keys over a
// row of cursor keys, page key and OK (Hangul letters of the two-set arrangement, digits and
// symbols, further symbols and blanks), with every text through the translation system in the
// layout's own context. It keeps no state: everything hangs under a proxy in the target.
#pragma once

#include "cvnCLayoutFactory.h"

namespace Kestra2KeyboardKOR {

// Not inline: an inline variable is a unique symbol, and a library holding one is never freed.
// The library's file base name followed by "Container": the name the host derives from the path,
// and the translation context of every text.
constexpr char kLayoutName[] = "Kestra2Keyboard_KORContainer";
constexpr char kProxyName[] = "Kestra2Keyboard_KORContainer_proxy";
constexpr char kKeyboardName[] = "Kestra2Keyboard_KOR";
// The marker in the object names of the 26 letter keys.
constexpr char kLetterMarker[] = "Hangul";

}  // namespace Kestra2KeyboardKOR

class Ui_Impl_Kestra2Keyboard_KORContainer : public cvnCLayoutFactory {
public:
    Ui_Impl_Kestra2Keyboard_KORContainer() = default;

    // Builds the keyboard under the target (named after the layout when it has no name),
    // 240 x 234, sets its texts through retranslateUi (an override runs instead) and wires the
    // page keys.
    void setupUi(int reserved, QWidget* target) override;
    // Sets every caption and key string of a target setupUi built; nothing for any other.
    void retranslateUi(int reserved, QWidget* target) override;
};
