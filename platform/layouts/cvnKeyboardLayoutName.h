// The name a keyboard library registers its layout under, derived from the library's path, so
// that the keyboard container and every keyboard library agree on it.
#pragma once

#include <string>
#include <string_view>

namespace cvnLayouts {

// Longest layout name a keyboard may have, in characters.
inline constexpr std::size_t kMaxKeyboardLayoutName = 99;

// The file name after the last "/" or "\", without a leading "lib", cut at the first ".so" or
// ".dll", followed by "Container": ".../libKestra2CoordKeyboard_EN.so" and
// "\Keyboards\Kestra2CoordKeyboard_EN.dll" both give "Kestra2CoordKeyboard_ENContainer".
// Empty when the name would be longer than kMaxKeyboardLayoutName characters.
std::string KeyboardLayoutName(std::u16string_view libraryPath);

}  // namespace cvnLayouts
