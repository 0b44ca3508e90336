// A level from 0 to 100 in steps of 20 drawn from pictures: a bar, a filler picture once per
// step, a pointer on the end of the fill and optional minus and plus buttons at the ends. A
// tap on the bar sets the level there, the pointer can be dragged, Left and Right step it.
// Also works vertically, filling from the bottom up.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CvnHorizontalSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap slider READ slider WRITE setSlider)
    Q_PROPERTY(QPixmap filler READ filler WRITE setFiller)
    Q_PROPERTY(QPixmap grad READ grad WRITE setGrad)
    Q_PROPERTY(QPixmap plus READ plus WRITE setPlus)
    Q_PROPERTY(QPixmap minus READ minus WRITE setMinus)
    Q_PROPERTY(QPixmap sliderFocus READ sliderFocus WRITE setSliderFocus)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool is_horiz READ IsHoriz WRITE SetHoriz)
    Q_PROPERTY(int plus_hshift READ GetPlusXShift WRITE SetPlusXShift)
    Q_PROPERTY(int plus_vshift READ GetPlusYShift WRITE SetPlusYShift)
    Q_PROPERTY(int minus_hshift READ GetMinusXShift WRITE SetMinusXShift)
    Q_PROPERTY(int minus_vshift READ GetMinusYShift WRITE SetMinusYShift)
    Q_PROPERTY(int bar_hshift READ GetBarXShift WRITE SetBarXShift)
    Q_PROPERTY(int bar_vshift READ GetBarYShift WRITE SetBarYShift)
    Q_PROPERTY(int pointer_hshift READ GetPointerXShift WRITE SetPointerXShift)
    Q_PROPERTY(int pointer_vshift READ GetPointerYShift WRITE SetPointerYShift)

public:
    static constexpr int kStep = 20;
    static constexpr int kMaximum = 100;
    // A release farther than this from its press, along the slider, is a drag, not a tap.
    static constexpr int kTapSlop = 4;

    explicit CvnHorizontalSlider(QWidget* parent = nullptr);

    // The picture and shift setters only store.
    const QPixmap& slider() const { return m_slider; }
    void setSlider(const QPixmap& image) { m_slider = image; }
    const QPixmap& filler() const { return m_filler; }
    void setFiller(const QPixmap& image) { m_filler = image; }
    const QPixmap& grad() const { return m_grad; }
    void setGrad(const QPixmap& image) { m_grad = image; }
    const QPixmap& plus() const { return m_plus; }
    void setPlus(const QPixmap& image) { m_plus = image; }
    const QPixmap& minus() const { return m_minus; }
    void setMinus(const QPixmap& image) { m_minus = image; }
    const QPixmap& sliderFocus() const { return m_sliderFocus; }
    void setSliderFocus(const QPixmap& image) { m_sliderFocus = image; }

    int value() const { return m_value; }
    // Values outside 0..100 and the stored one are ignored; others go to the nearest step
    // (halves up), are reported and shown at once.
    void setValue(const int& value);
    bool IsHoriz() const { return m_horizontal; }
    void SetHoriz(bool horizontal) { m_horizontal = horizontal; }
    int GetPlusXShift() const { return m_plusXShift; }
    void SetPlusXShift(int shift) { m_plusXShift = shift; }
    int GetPlusYShift() const { return m_plusYShift; }
    void SetPlusYShift(int shift) { m_plusYShift = shift; }
    int GetMinusXShift() const { return m_minusXShift; }
    void SetMinusXShift(int shift) { m_minusXShift = shift; }
    int GetMinusYShift() const { return m_minusYShift; }
    void SetMinusYShift(int shift) { m_minusYShift = shift; }
    int GetBarXShift() const { return m_barXShift; }
    void SetBarXShift(int shift) { m_barXShift = shift; }
    int GetBarYShift() const { return m_barYShift; }
    void SetBarYShift(int shift) { m_barYShift = shift; }
    int GetPointerXShift() const { return m_pointerXShift; }
    void SetPointerXShift(int shift) { m_pointerXShift = shift; }
    int GetPointerYShift() const { return m_pointerYShift; }
    void SetPointerYShift(int shift) { m_pointerYShift = shift; }

signals:
    void valuechanged(int value);
    void clicked(const QString& strObjName);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Steps from the fill origin to the point along the slider; a cell counts once more than
    // one pixel of it is reached.
    int stepsTo(QPoint point) const;

    QPixmap m_slider;
    QPixmap m_filler;
    QPixmap m_grad;
    QPixmap m_plus;
    QPixmap m_minus;
    QPixmap m_sliderFocus;
    int m_value = 60;
    QRect m_plusRect;
    QRect m_minusRect;
    QRect m_pointerRect;
    QPoint m_fillOrigin;
    bool m_dragging = false;
    QPoint m_pressPosition{0, 0};
    QPoint m_lastPosition;
    bool m_horizontal = true;
    int m_plusXShift = 0;
    int m_plusYShift = 0;
    int m_minusXShift = 0;
    int m_minusYShift = 0;
    int m_barXShift = 4;
    int m_barYShift = 2;
    int m_pointerXShift = 0;
    int m_pointerYShift = 0;
};
