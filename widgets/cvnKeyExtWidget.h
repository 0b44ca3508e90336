// The extended-character pop-up: a strip of keys offering the variants of one character. It
// types through clicked(QString) and closes itself (and is deleted) once a character is
// chosen, Escape arrives or a touch is released on its background. Touch style flows its keys
// in rows; keypad style lines them up at fixed places and moves a focus mark with the keys.
#pragma once

#include <QBrush>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class CvnFlowLayout;
class cvnKeyButton;

class cvnKeyExtWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int roundRadius READ roundRadius WRITE setRoundRadius)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(QBrush background READ background WRITE setBackground)
    Q_PROPERTY(QPixmap normalXBmp READ normalXBmp WRITE setNormalXBmp)
    Q_PROPERTY(QPixmap pressedXBmp READ pressedXBmp WRITE setPressedXBmp)

public:
    // Keypad style: key n sits at x = kKeypadKeyStep * n + kKeypadKeyLeft.
    static constexpr int kKeypadKeyStep = 20;
    static constexpr int kKeypadKeyLeft = 10;
    static constexpr int kKeypadKeyTop = 10;
    static constexpr int kKeypadKeyWidth = 20;
    static constexpr int kKeypadKeyHeight = 26;
    static constexpr int kKeyPointSize = 16;

    explicit cvnKeyExtWidget(QWidget* parent = nullptr);

    int roundRadius() const { return m_roundRadius; }
    void setRoundRadius(int radius);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    const QBrush& background() const { return m_background; }
    void setBackground(const QBrush& brush) { m_background = brush; }
    const QPixmap& normalXBmp() const { return m_normalXBmp; }
    void setNormalXBmp(const QPixmap& bmp) { m_normalXBmp = bmp; }
    // Kept for the layouts; not drawn.
    const QPixmap& pressedXBmp() const { return m_pressedXBmp; }
    void setPressedXBmp(const QPixmap& bmp) { m_pressedXBmp = bmp; }

    // One key per character, in order, in place of the present ones.
    void setExtChars(const QString& chars);
    void addChar(const QString& c);
    void clearButtons();
    // Keypad keys inside the pop-up: Escape, Return, Left, Right; others are ignored.
    void processKey(int key);

    // The keys in order of creation (those still alive).
    QList<cvnKeyButton*> keys() const;

    QSize sizeHint() const override;

signals:
    void clicked(const QString& character);
    // Sent once as the pop-up closes, before it is deleted.
    void closing();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int focusedIndex() const;

    QPointer<CvnFlowLayout> m_layout;
    int m_roundRadius = 5;
    int m_spacing = 3;
    QList<QPointer<cvnKeyButton>> m_buttons;
    QBrush m_background;
    QPixmap m_normalXBmp;
    QPixmap m_pressedXBmp;
};
