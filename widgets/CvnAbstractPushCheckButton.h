// The push look of the check buttons: a background picture per state, fixed to the normal
// picture's size, the children sunk while it is held down, and the mark drawn on top.
#pragma once

#include <QStyle>

#include "CvnAbstractCheckButton.h"

class CvnAbstractPushCheckButton : public CvnAbstractCheckButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap normal READ getNormal WRITE setNormal)
    Q_PROPERTY(QPixmap pressed READ getPressed WRITE setPressed)
    Q_PROPERTY(QPixmap focused READ getFocused WRITE setFocused)
    Q_PROPERTY(QPixmap disabled READ getDisabled WRITE setDisabled)
    Q_PROPERTY(QPoint shiftOnPress READ getShiftOnPress WRITE setShiftOnPress)

public:
    explicit CvnAbstractPushCheckButton(QWidget* parent = nullptr);
    ~CvnAbstractPushCheckButton() override;

    const QPixmap& getNormal() const { return m_normal; }
    // Also fixes the button to the picture's size.
    void setNormal(const QPixmap& img);
    const QPixmap& getPressed() const { return m_pressed; }
    // With keypad navigation on, also the focused picture while that is still null.
    void setPressed(const QPixmap& img);
    const QPixmap& getFocused() const { return m_focused; }
    void setFocused(const QPixmap& img) { m_focused = img; }
    const QPixmap& getDisabled() const { return m_disabled; }
    void setDisabled(const QPixmap& img) { m_disabled = img; }
    // The picture setter would hide QWidget's slot.
    using QWidget::setDisabled;
    // How far the children and the mark sink while pressed.
    const QPoint& getShiftOnPress() const { return m_shiftOnPress; }
    void setShiftOnPress(const QPoint& shift);
    // Forced look: State_Selected paints pressed (children sunk, the mark not), State_HasFocus
    // focused. Takes effect at the next paint.
    void SetState(QStyle::State state) { m_forcedState = state; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void MoveChildren(const QPoint& offset);

private:
    bool m_childrenShifted = false;
    QPoint m_shiftOnPress{2, 2};
    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_focused;
    QPixmap m_disabled;
    QStyle::State m_forcedState;
};
