// A map view double that only paints: input, view rect, showing and the control's attachment are
// taken and dropped, and there is no keypad cursor. A double overrides what it follows.
#pragma once

#include "IMapView.h"

#include <QPoint>

class QuietMapView : public IMapView {
public:
    void KeyPress(QKeyEvent*) override {}
    void KeyRelease(QKeyEvent*) override {}
    void MousePress(QMouseEvent*) override {}
    void MouseRelease(QMouseEvent*) override {}
    void MouseDoubleClick(QMouseEvent*) override {}
    void MouseMove(QMouseEvent*) override {}
    void LongPress(QMouseEvent*) override {}
    void SetViewRect(QRect) override {}
    void Show(CvnMapControl*) override {}
    void Hide(CvnMapControl*) override {}
    bool GetKeypadCursor(QPoint*) override { return false; }
    QPoint GetCursorPoint() override { return QPoint(120, 160); }
    void SetCursorBounds(int, int, int, int) override {}
    void AttachControl(CvnMapControl*) override {}
    void DetachControl(CvnMapControl*) override {}
};
