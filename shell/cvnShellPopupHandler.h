// The shell's own pop-up base: a top-level CvnPopup frame that deletes itself when closed,
// swallows presses, reacts to a tap ending outside its frame and moves the focus between its
// buttons with the arrow keys (Return clicks the focused one, Escape stands for "btnClose").
// The controller owns the open pop-up through a pointer and closes an older one first.
#pragma once

#include "CvnPopup.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

class ShellPopupHandler : public CvnPopup {
    Q_OBJECT

public:
    ShellPopupHandler();

public slots:
    void onParentDestroyed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A release outside the frame: closes (and so deletes) the pop-up.
    virtual void onOutsideClick();

    // The widget to focus when the arrow key is released while current (or nothing) has the
    // focus; null when there is none.
    QWidget* findNearestWidget(QWidget* current, int key);
    // The widget's rectangle moved by every ancestor's position up to this pop-up.
    QRect navigationRect(const QWidget* widget) const;
};

// The window's client area as a picture (width or height negative: the client's); the whole
// screen for window 0.
QPixmap CaptureWindow(WId window, int x, int y, int width, int height);
