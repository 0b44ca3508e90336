// The Greek keyboard's factory: builds a Greek page (Greek letters, digits, symbols) and an English
// page (Latin letters with Latin-1 variants, digits, symbols) of box-layout rows under a target,
// and sets their texts in the keyboard's translation context. One static instance, registered by
// the library's entry points.
#pragma once

#include "KeyboardContext.h"
#include "cvnCLayoutFactory.h"

namespace Kestra2KeyboardGR {

// Not inline: an inline variable is a unique symbol, and a library holding one is never freed.
// The library's file base name followed by "Container": the name the host derives from the path.
constexpr char kLayoutName[] = "Kestra2Keyboard_GRContainer";
constexpr char kProxyName[] = "Kestra2Keyboard_GRContainer_proxy";
constexpr auto kTranslationContext = cvnKeyboards::TranslationContext(kLayoutName);

}  // namespace Kestra2KeyboardGR

class Ui_Impl_Kestra2Keyboard_GRContainer : public cvnCLayoutFactory {
public:
    // Constant: the static instance needs no code at load.
    constexpr Ui_Impl_Kestra2Keyboard_GRContainer() = default;

    // Builds the keyboard under the target (named after the layout when it has no name),
    // 240 x 232, then sets its texts.
    void setupUi(int reserved, QWidget* target) override;
    // Sets every language-dependent text of the keyboard built under the target again; nothing
    // for a target that holds none.
    void retranslateUi(int reserved, QWidget* target) override;
};
