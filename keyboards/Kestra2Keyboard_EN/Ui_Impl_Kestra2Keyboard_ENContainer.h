// The English keyboard's factory: builds the three pages (letters, digits, symbols) of the
// widget library's keys under a target and sets their texts in the keyboard's translation
// context. One static instance, registered by the library's entry points.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cvnCLayoutFactory.h"

class KeyboardLayoutProxy;

namespace Kestra2KeyboardEN {

// Not inline: an inline variable is a unique symbol, and a library holding one is never freed.
// The library's file base name followed by "Container": the name the host derives from the path.
constexpr char kLayoutName[] = "Kestra2Keyboard_ENContainer";
constexpr char kProxyName[] = "Kestra2Keyboard_ENContainer_proxy";
constexpr std::size_t kLayoutNameLength = sizeof(kLayoutName) - 1;

// The translation context: "Class" before every character of the layout name and once after
// it, 6n + 5 characters; a translation file of this keyboard uses it.
constexpr std::array<char, 6 * kLayoutNameLength + 5 + 1> MakeTranslationContext()
{
    constexpr std::string_view kClass = "Class";
    std::array<char, 6 * kLayoutNameLength + 5 + 1> context{};
    std::size_t at = 0;
    for (std::size_t i = 0; i <= kLayoutNameLength; ++i) {
        for (char c : kClass)
            context[at++] = c;
        if (i < kLayoutNameLength)
            context[at++] = kLayoutName[i];
    }
    return context;
}
constexpr std::array<char, 6 * kLayoutNameLength + 5 + 1> kTranslationContext = MakeTranslationContext();

}  // namespace Kestra2KeyboardEN

class Ui_Impl_Kestra2Keyboard_ENContainer final : public cvnCLayoutFactory {
public:
    // Constant: the static instance needs no code at load.
    constexpr Ui_Impl_Kestra2Keyboard_ENContainer() = default;

    // Builds the keyboard under the target (named after the layout when it has no name),
    // 240 x 234, then sets its texts and wires the page keys.
    void setupUi(int reserved, QWidget* target) override;
    // Sets every text of the keyboard built under the target again; nothing for a target
    // that holds none.
    void retranslateUi(int reserved, QWidget* target) override;

private:
    static void connectPageKeys(KeyboardLayoutProxy* proxy);
};
