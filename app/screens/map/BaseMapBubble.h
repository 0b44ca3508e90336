// The base of the map's pop-up bubbles: a screen with an anchor point (the layout's "Offset"
// property, in the bubble's own coordinates) and the object it tells about.
#pragma once

#include "AppScreen.h"

#include <QPoint>

class IMapQuickInfo;

class BaseMapBubble : public AppScreen {
    Q_OBJECT
public:
    explicit BaseMapBubble(QWidget* parent = nullptr);

    void OnLayoutLoaded() override;

    // Not owned; the map flow sets it. The bubble is placed again for the new source.
    virtual void SetDataSource(IMapQuickInfo* source);
    IMapQuickInfo* DataSource() const { return m_dataSource; }
    const QPoint& Anchor() const { return m_anchor; }

protected:
    // Called after a new data source; the map bubbles move themselves to their object.
    virtual void UpdatePosition() {}

    IMapQuickInfo* m_dataSource = nullptr;
    QPoint m_anchor;
};
