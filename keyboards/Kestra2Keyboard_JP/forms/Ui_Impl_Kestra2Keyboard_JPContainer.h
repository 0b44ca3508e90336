// The Japanese keyboard's form: the container with its three key pages (letters, digits,
// symbols) and the kanji list bar above them, built under a target, and the captions of its keys
// in the keyboard's translation context. A key's caption is what it types: the keyboard's
// controller reads it. The factory holds nothing; each built keyboard keeps its objects in its
// proxy (Kestra2Keyboard_JPContainerProxy).
#pragma once

#include "cvnCLayoutFactory.h"

class Kestra2Keyboard_JPContainerProxy;

namespace Kestra2KeyboardJP {

// The layout's name, which is also the translation context of its captions.
constexpr char kLayoutName[] = "Kestra2Keyboard_JPContainer";
constexpr char kProxyName[] = "Kestra2Keyboard_JPContainer_proxy";

}  // namespace Kestra2KeyboardJP

class Ui_Impl_Kestra2Keyboard_JPContainer : public cvnCLayoutFactory {
public:
    constexpr Ui_Impl_Kestra2Keyboard_JPContainer() = default;

    // Builds the keyboard under the target (named after the layout when it has no name),
    // 240 x 234, sets its captions and wires the page keys. The int is only passed on.
    void setupUi(int reserved, QWidget* target) override;
    // Sets every caption of the keyboard built under the target again; nothing for a target
    // that holds none.
    void retranslateUi(int reserved, QWidget* target) override;

    // The builder's last step: the page keys turn and mark the keyboard's pages.
    static void connectPageKeys(Kestra2Keyboard_JPContainerProxy* proxy);
};
