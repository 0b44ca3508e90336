// The simple graph view as the drawings attached to it see it, and the series it plots: points
// already placed in pixels.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QPainter;
class cvnSimpleGraphView;

// x in pixels from the chart's left edge, increasing; y in pixels from the drawing area's top.
using cvnPointData = QVector<QPoint>;

// The view as its drawing objects see it. Drawing-area coordinates are chart x plus the pan;
// control coordinates add the drawing area's top-left corner.
class ISimpleGraphData {
public:
    virtual ~ISimpleGraphData() = default;

    virtual cvnSimpleGraphView* GetControl() = 0;
    // False for an index that is not a point.
    virtual bool IndexToDrawAreaCoord(int index, QPoint& out) const = 0;
    virtual bool IndexToControlCoord(int index, QPoint& out) const = 0;
    // Within the drawing area's width as the chart is panned now.
    virtual bool IsPointVisible(int index) const = 0;
    virtual QPixmap CreateCursorLinePixmap() = 0;
    // The text with a one-pixel halo.
    virtual void DrawOutlineText(QPainter* painter, const QRect& rect, int flags, const QString& text) = 0;
};
