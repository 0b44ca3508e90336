// The base of the map's bubbles and of the pin: a pop-up whose "Offset" point (the tip of its
// pointer) sits on the object's point of the map control, and stays there while shown, because
// every redraw of the map bitmap places it again. Nothing keeps it inside the map control.
#pragma once

#include "BaseMapPopUp.h"

class BaseMapBubble : public BaseMapPopUp {
    Q_OBJECT
public:
    explicit BaseMapBubble(QWidget* parent = nullptr);

    // At the object's screen point minus the offset; without an object it stays where it is.
    void UpdatePosition() override;

signals:
    void GoClicked();

public slots:
    void OnUpdate();
    // The bubbles' Go buttons call it; the map flow takes GoClicked().
    void OnGoClick();

protected:
    // Shown, it follows the map's redraws and hides its buttons; hidden, it stops following.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
