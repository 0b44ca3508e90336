// The clickable face of a list row. Inside a list that can scroll, a press only shows the
// pressed picture and becomes a real press after a long hold without scrolling, so that a
// drag of the list presses nothing; a mouse release never clicks it, the list's report of a
// tap on the row does (onListItemClicked).
#pragma once

#include "CvnPushButton.h"

class CvnListButton : public CvnPushButton {
    Q_OBJECT

public:
    // How long a press inside a scrollable list is held before the button goes down.
    static constexpr int kLongPressMs = 1200;

    // The parent becomes the focus proxy.
    explicit CvnListButton(QWidget* parent = nullptr);

public slots:
    // A tap on the row: a whole click (press, release, clicked).
    void onListItemClicked();
    // The long press: the button goes down unless the finger has let go or the list has
    // carried the button away.
    void onDelayedMousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Whether the first list among the ancestors can scroll vertically.
    bool isInScrollableList() const;

    // Position in the parent at the last press inside a scrollable list.
    QPoint m_pressGeometryPos{-15, -15};
    bool m_released = true;
    bool m_inScrollable = false;
};
