// The map's two small overlays: the animated highlight on the destination and the position
// pin, whose arrow turns around the pin's anchor to point the way back from the object.
#pragma once

#include "AppScreen.h"
#include "BaseMapBubble.h"

#include <QPoint>

class AnimatedHighlight : public AppScreen {
    Q_OBJECT
public:
    // Builds its layout at once; mouse events pass through; deleted when closed.
    explicit AnimatedHighlight(QWidget* parent);

    // The place the highlight marks, in its own coordinates (the layout's "Center").
    const QPoint& Center() const { return m_center; }
    // The center lands on the point of the parent.
    void MoveCenterTo(QPoint point);
    void Start();
    void Stop();

private:
    QPoint m_center;
};

class Pin : public BaseMapBubble {
    Q_OBJECT
public:
    // The arrow picture's top edge lies this far above the offset point, before the turn.
    static constexpr int kArrowLift = 14;

    // Builds its layout at once; "picPin" and "picArrow" only hold the pictures.
    explicit Pin(QWidget* parent);

    void OnLayoutLoaded() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
