// What the map control asks of the map view that the application installs: the picture to
// show, and the keys, touches, size and visibility it passes on. The control never owns it.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

class CvnMapControl;
class QKeyEvent;
class QMouseEvent;

class IMapView {
public:
    virtual ~IMapView() = default;
    // The map picture in the control's coordinates, covering at least the area; null when
    // there is nothing to show.
    virtual QPixmap Render(const QRect& area) = 0;
    virtual void KeyPress(QKeyEvent* event) = 0;
    virtual void KeyRelease(QKeyEvent* event) = 0;
    virtual void MousePress(QMouseEvent* event) = 0;
    virtual void MouseRelease(QMouseEvent* event) = 0;
    virtual void MouseDoubleClick(QMouseEvent* event) = 0;
    virtual void MouseMove(QMouseEvent* event) = 0;
    virtual void LongPress(QMouseEvent* event) = 0;
    virtual void SetViewRect(QRect rect) = 0;
    virtual void Show(CvnMapControl* control) = 0;
    virtual void Hide(CvnMapControl* control) = 0;
    // True, with the position, while keypad panning is on.
    virtual bool GetKeypadCursor(QPoint* pos) = 0;
    virtual QPoint GetCursorPoint() = 0;
    virtual void SetCursorBounds(int minX, int maxX, int minY, int maxY) = 0;
    virtual void AttachControl(CvnMapControl* control) = 0;
    virtual void DetachControl(CvnMapControl* control) = 0;
};
