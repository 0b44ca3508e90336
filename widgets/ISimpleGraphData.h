// What the simple graph view and the application's graph screens exchange: a series of points
// already placed in pixels, the provider of the texts at the chart's edges and beside the
// cursor, extra drawings attached to the view, and the view's own side that those drawings use
// to find points on the chart.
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

// The texts of a graph; asked while the view paints. An index is -1 when there are no points.
class IGraphViewData {
public:
    virtual ~IGraphViewData() = default;

    virtual QString GetStartText(int index) = 0;
    virtual QString GetEndText(int index) = 0;
    virtual QString GetRangeText(int first, int last) = 0;
    // y is the cursor point's y in control coordinates; second is shown above first.
    virtual void GetCursorTexts(int index, int y, QString& first, QString& second) = 0;
};

// An extra drawing a screen attaches to the view; the view never deletes it.
class IUserDrawingObject {
public:
    virtual ~IUserDrawingObject() = default;

    virtual void Attach(int id, ISimpleGraphData* graph) = 0;
    // On every paint, after the texts and before the markers; rect is in control coordinates.
    virtual void Draw(QPainter* painter, int id, const QRect& rect, ISimpleGraphData* graph) = 0;
};
