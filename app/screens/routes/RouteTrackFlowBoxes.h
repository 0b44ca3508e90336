// What the route and track flows share for their boxes and menus: the message boxes' button and
// icon flags and answers, which answers accept a box, and a menu entry's icon.
#pragma once

#include "TescaMessageBox.h"

#include <QPixmap>
#include <QString>

namespace RouteTrackFlowBoxes {

using namespace MessageBoxFlags;

// OK, Yes and the keyboard-style OK accept a box.
inline bool Accepted(int result)
{
    return result == kResultOk || result == kResultYes || result == kResultKeyboardOk;
}

inline QPixmap MenuIcon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

}  // namespace RouteTrackFlowBoxes
