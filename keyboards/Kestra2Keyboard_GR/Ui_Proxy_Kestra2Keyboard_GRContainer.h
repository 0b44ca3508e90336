// The object that the Greek keyboard's factory hangs below its target: one entry for every object
// the build creates (the keyboard, then each page's widget, layout, rows, keys and spacers), in
// creation order. The entries own nothing (each object belongs to its Qt parent, the proxy to the
// target); the texts are set again through them. No meta-object of its own.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

#include "KeyboardRows.h"

namespace Kestra2KeyboardGR {
// The keyboard; the Greek page's widget, layout, 8 rows, 69 keys and 3 spacers; the English
// page's widget, layout, 8 rows, 71 keys and 1 spacer.
constexpr std::size_t kProxyEntries = 1 + (2 + 8 + 69 + 3) + (2 + 8 + 71 + 1);
}  // namespace Kestra2KeyboardGR

class Ui_Proxy_Kestra2Keyboard_GRContainer final : public QWidget {
public:
    explicit Ui_Proxy_Kestra2Keyboard_GRContainer(QWidget* parent) : QWidget(parent) {}

    std::array<cvnKeyboards::ProxyEntry, Kestra2KeyboardGR::kProxyEntries> entries{};
    std::size_t count = 0;
};
