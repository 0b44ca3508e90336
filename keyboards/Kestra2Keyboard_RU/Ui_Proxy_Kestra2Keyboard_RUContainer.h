// The object that the Russian keyboard's factory hangs below its target: one entry for every
// object the build creates (the keyboard, then each page's widget, layout, rows, keys and spacers),
// in creation order. The entries own nothing (each object belongs to its Qt parent, the proxy to
// the target); the texts are set again through them. No meta-object of its own.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

#include "KeyboardRows.h"

namespace Kestra2KeyboardRU {
// The keyboard, and per page its widget, layout, 8 rows, keys and 1 spacer (78 + 71 keys).
constexpr std::size_t kProxyEntries = 1 + (2 + 8 + 78 + 1) + (2 + 8 + 71 + 1);
}  // namespace Kestra2KeyboardRU

class Ui_Proxy_Kestra2Keyboard_RUContainer final : public QWidget {
public:
    explicit Ui_Proxy_Kestra2Keyboard_RUContainer(QWidget* parent) : QWidget(parent) {}

    std::array<cvnKeyboards::ProxyEntry, Kestra2KeyboardRU::kProxyEntries> entries{};
    std::size_t count = 0;
};
