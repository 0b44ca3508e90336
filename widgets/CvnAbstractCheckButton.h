// Base of the image check buttons: a checkable button that draws only a mark picture
// (checked or unchecked) at a fixed point; labels are child widgets laid on it.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>

class CvnAbstractCheckButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap checkedImg READ getCheckedImg WRITE setCheckedImg)
    Q_PROPERTY(QPixmap uncheckedImg READ getUncheckedImg WRITE setUncheckedImg)
    Q_PROPERTY(QPoint markPosition READ getMarkPosition WRITE setMarkPosition)
    Q_PROPERTY(bool eventPropagation READ eventPropagation WRITE setEventPropagation)

public:
    // Checkable, fixed size policy. With a sound manager set, each click asks it for the
    // sound named by the object name.
    explicit CvnAbstractCheckButton(QWidget* parent = nullptr);
    ~CvnAbstractCheckButton() override;

    // The setters only store; none repaints.
    const QPixmap& getCheckedImg() const { return m_checkedImg; }
    void setCheckedImg(const QPixmap& img) { m_checkedImg = img; }
    // Also drawn whenever the checked mark is missing.
    const QPixmap& getUncheckedImg() const { return m_uncheckedImg; }
    void setUncheckedImg(const QPixmap& img) { m_uncheckedImg = img; }
    const QPoint& getMarkPosition() const { return m_markPosition; }
    void setMarkPosition(const QPoint& position) { m_markPosition = position; }
    // When set, every mouse, key and focus event handled goes on to the parent too.
    bool eventPropagation() const { return m_eventPropagation; }
    void setEventPropagation(bool on) { m_eventPropagation = on; }
    // How far the mark sinks while the button is down.
    void SetShiftCheckboxOnPress(const QPoint& shift) { m_markShift = shift; }

    // The push look: QWidget's; the usual look: the box holding the marks and the children,
    // invalid without children.
    QSize minimumSizeHint() const override;

signals:
    void clicked(const QString& strObjName);

public slots:
    // Emits clicked(QString) with the object name.
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Arrow keys are swallowed: they neither move among exclusive siblings nor reach the
    // parent unless events propagate.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The mark for the check state, at its point (sunk while down).
    void paintMark(const QPixmap& mark);
    const QPixmap& markFor(bool checked) const;
    void propagate(QEvent* event) const;

    bool m_pushStyle = false;

private:
    QPixmap m_checkedImg;
    QPixmap m_uncheckedImg;
    QPoint m_markPosition{0, 0};
    QPoint m_markShift{0, 0};
    bool m_eventPropagation = false;
};
