// The common background the resource manager gives every screen, as the screens' tests give
// it: one plain colour at the screen's size, installed until the test removes it.
#pragma once

#include "TescaBaseScreen.h"

#include <QColor>
#include <QPixmap>

namespace cvnUICoreTesting {

inline QPixmap& PlainGround()
{
    static QPixmap ground;
    return ground;
}

inline void InstallPlainBackground()
{
    PlainGround() = QPixmap(240, 320);
    PlainGround().fill(QColor(0x20, 0x30, 0x48));
    TescaBaseScreen::SetBackgroundSource([]() -> const QPixmap* { return &PlainGround(); });
}

inline void RemovePlainBackground()
{
    TescaBaseScreen::SetBackgroundSource(nullptr);
    PlainGround() = QPixmap();
}

}  // namespace cvnUICoreTesting
