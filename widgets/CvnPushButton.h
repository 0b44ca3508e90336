// The library's button, drawn from pictures rather than a style: one of four pictures
// (normal, pressed, focused, disabled) centred in the button, and its child widgets (icons,
// labels laid over it) moved by a few pixels while it is down.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>
#include <QStyle>

class CvnPushButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap normal READ normal WRITE setNormal)
    Q_PROPERTY(QPixmap pressed READ pressed WRITE setPressed)
    Q_PROPERTY(QPixmap focused READ focused WRITE setFocused)
    Q_PROPERTY(QPixmap disabled READ disabled WRITE setDisabled)
    Q_PROPERTY(QPoint shiftOnPress READ shiftOnPress WRITE setShiftOnPress)
    Q_PROPERTY(bool eventPropagation READ eventPropagation WRITE setEventPropagation)

public:
    // How far the button may have moved under the finger (a list scrolled) between press and
    // release, in pixels along each axis, for the release still to count as a click.
    static constexpr int kCarryLimit = 14;

    // Fixed size policy. With a sound manager set, each click asks it for the sound named by
    // the button's object name.
    explicit CvnPushButton(QWidget* parent = nullptr);

    // The setters only store; none repaints.
    const QPixmap& normal() const { return m_normal; }
    void setNormal(const QPixmap& picture) { m_normal = picture; }
    const QPixmap& pressed() const { return m_pressed; }
    // With keypad navigation on, also the focused picture while that is still null.
    void setPressed(const QPixmap& picture);
    const QPixmap& focused() const { return m_focused; }
    void setFocused(const QPixmap& picture) { m_focused = picture; }
    const QPixmap& disabled() const { return m_disabled; }
    void setDisabled(const QPixmap& picture) { m_disabled = picture; }
    // The picture setter would hide QWidget's slot.
    using QWidget::setDisabled;
    const QPoint& shiftOnPress() const { return m_shiftOnPress; }
    void setShiftOnPress(const QPoint& shift) { m_shiftOnPress = shift; }
    // When set, every mouse, key and focus event the button handled goes on to its parent (a
    // list that scrolls under a row button).
    bool eventPropagation() const { return m_eventPropagation; }
    void setEventPropagation(bool on) { m_eventPropagation = on; }

    // Forced look, whatever the real state: State_HasFocus paints focused, State_Selected
    // paints pressed (with the children moved). Takes effect at the next paint.
    void SetState(QStyle::State state) { m_forcedState = state; }
    QStyle::State ForcedState() const { return m_forcedState; }

    // Fixed to the size that holds every picture set; nothing without a picture.
    void resizeToImage();

    // The normal picture's size, else the widget's own hint.
    QSize sizeHint() const override;

signals:
    void clicked(const QString& strObjName);

public slots:
    // Emits clicked(QString) with the object name.
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Marks the handled event ignored when events go on to the parent.
    void propagate(QEvent* event) const;
    // A copy of the release with the position (-1, -1): outside, so it clicks nothing.
    static QMouseEvent releaseOutside(const QMouseEvent& event);

private:
    void shiftChildren(const QPoint& by);

    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_focused;
    QPixmap m_disabled;
    QPoint m_shiftOnPress{2, 2};
    bool m_eventPropagation = false;
    bool m_childrenShifted = false;
    // The button's global top-left at the last press.
    QPoint m_pressOrigin{-1, -1};
    QStyle::State m_forcedState;
};
