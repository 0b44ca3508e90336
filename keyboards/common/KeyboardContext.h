// A keyboard's translation context: "Class" before every character of its layout name and once
// after it, 6n + 5 characters. Made at compile time; a translation file of the keyboard uses it.
#pragma once

#include <array>
#include <cstddef>

namespace cvnKeyboards {

template <std::size_t N>
constexpr std::array<char, 6 * (N - 1) + 5 + 1> TranslationContext(const char (&layoutName)[N])
{
    constexpr char kClass[] = "Class";
    std::array<char, 6 * (N - 1) + 5 + 1> context{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t c = 0; c + 1 < sizeof(kClass); ++c)
            context[at++] = kClass[c];
        if (i + 1 < N)
            context[at++] = layoutName[i];
    }
    return context;
}

}  // namespace cvnKeyboards
