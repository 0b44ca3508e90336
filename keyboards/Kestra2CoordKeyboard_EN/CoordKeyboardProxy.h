// The widget that the coordinate keyboard's factory hangs below its target: its record holds
// every object the build made, in creation order (the keyboard, then each page's widget,
// layouts, spacers, icons and keys), and grows as they are made. It owns nothing (each object
// belongs to its Qt parent, the proxy to the target); the texts are set again through it. No
// meta-object of its own: to the rest of the system it is a plain QWidget.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

#include "CoordKeyboardTables.h"
#include "KeyboardRows.h"

class CoordKeyboardProxy final : public QWidget {
public:
    explicit CoordKeyboardProxy(QWidget* parent) : QWidget(parent) {}

    std::array<cvnKeyboards::ProxyEntry, CoordKeyboard::kRecordSize> entries{};
    // Entries made so far; the whole record once the build is through.
    std::size_t count = 0;
};
