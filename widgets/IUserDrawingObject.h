// An extra drawing that a graph screen attaches to the simple graph view (the tides and
// currents screens attach one).
#pragma once

#include <QRect>

class QPainter;
class ISimpleGraphData;

// An extra drawing a screen attaches to the view; the view never deletes it.
class IUserDrawingObject {
public:
    virtual ~IUserDrawingObject() = default;

    virtual void Attach(int id, ISimpleGraphData* graph) = 0;
    // On every paint, after the texts and before the markers; rect is in control coordinates.
    virtual void Draw(QPainter* painter, int id, const QRect& rect, ISimpleGraphData* graph) = 0;
};
