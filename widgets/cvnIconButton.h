// A button drawn from state bitmaps scaled to its width, with a picture over them and a caption
// under them whose font shrinks until the caption fits the width.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class cvnIconButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap normalBmp READ normalBmp WRITE setnormalBmp)
    Q_PROPERTY(QPixmap focusedBmp READ focusedBmp WRITE setfocusedBmp)
    Q_PROPERTY(QPixmap pressedBmp READ pressedBmp WRITE setpressedBmp)
    Q_PROPERTY(QPixmap iconBmp READ iconBmp WRITE seticonBmp)
    Q_PROPERTY(QPoint clickedOffset READ clickedOffset WRITE setclickedOffset)
    Q_PROPERTY(bool showText READ showText WRITE setshowText)

public:
    explicit cvnIconButton(QWidget* parent = nullptr);

    // The setters only store; the rectangles follow at the next resize.
    QPixmap normalBmp() const { return m_normal; }
    void setnormalBmp(const QPixmap& p) { m_normal = p; }
    QPixmap focusedBmp() const { return m_focused; }
    void setfocusedBmp(const QPixmap& p) { m_focused = p; }
    QPixmap pressedBmp() const { return m_pressed; }
    void setpressedBmp(const QPixmap& p) { m_pressed = p; }
    QPixmap iconBmp() const { return m_icon; }
    void seticonBmp(const QPixmap& p) { m_icon = p; }
    QPoint clickedOffset() const { return m_clickedOffset; }
    void setclickedOffset(const QPoint& p) { m_clickedOffset = p; }
    bool showText() const { return m_showText; }
    void setshowText(bool on) { m_showText = on; }

    // The caption's font before fitting; the caption is fitted again.
    void setFont(const QFont& font);
    // Shrinks the caption's font to the width and places the caption at the bottom edge.
    void updateText();

    // The font the caption is drawn in.
    const QFont& captionFont() const { return m_captionFont; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& stateBitmap() const;

    QPixmap m_normal;
    QPixmap m_focused;
    QPixmap m_pressed;
    QPixmap m_icon;
    QPoint m_clickedOffset{2, 2};
    QRect m_backgroundRect;
    QRect m_iconRect;
    QRect m_captionRect;
    QFont m_baseFont;
    QFont m_captionFont;
    bool m_showText = true;
};
