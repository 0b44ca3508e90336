// Base of the image spin boxes: a value stepped up and down by two image arrows and shown as
// text over a background picture, with wrap-around, blocking (one change, then locked until
// the owner unlocks) and a highlight shown while the box has focus. Subclasses print the
// value and place the children.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class CvnIcon;
class CvnPushButton;
class CvnTextBox;

class CvnAbstractSpinBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap upArrowNormal READ upArrowNormal WRITE setUpArrowNormal)
    Q_PROPERTY(QPixmap upArrowPressed READ upArrowPressed WRITE setUpArrowPressed)
    Q_PROPERTY(QPixmap downArrowNormal READ downArrowNormal WRITE setDownArrowNormal)
    Q_PROPERTY(QPixmap downArrowPressed READ downArrowPressed WRITE setDownArrowPressed)
    Q_PROPERTY(QPixmap background READ background WRITE setBackground)
    Q_PROPERTY(int initValue READ initValue WRITE setInitValue)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(bool blocking READ blocking WRITE setBlocking)
    Q_PROPERTY(bool cyclic READ cyclic WRITE setCyclic)
    // Spelled so in the layouts.
    Q_PROPERTY(QPoint hightlightPosition READ highlightPosition WRITE setHighlightPosition)
    Q_PROPERTY(QSize highlightSize READ highlightSize WRITE setHighlightSize)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)
    Q_PROPERTY(int contentMargin READ contentMargin WRITE setContentMargin)

public:
    // The value text's pixel size until a layout sets one.
    static constexpr int kDefaultFontPixelSize = 10;

    explicit CvnAbstractSpinBox(QWidget* parent = nullptr);
    ~CvnAbstractSpinBox() override;

    // The normal setters size the arrow or background to its picture and place the children
    // again at once.
    const QPixmap& upArrowNormal() const;
    void setUpArrowNormal(const QPixmap& image);
    const QPixmap& upArrowPressed() const;
    void setUpArrowPressed(const QPixmap& image);
    const QPixmap& downArrowNormal() const;
    void setDownArrowNormal(const QPixmap& image);
    const QPixmap& downArrowPressed() const;
    void setDownArrowPressed(const QPixmap& image);
    const QPixmap& background() const;
    void setBackground(const QPixmap& image);

    int initValue() const { return m_initValue; }
    // Stored as given (the bounds are not applied) and shown; no signal, no lock.
    void setInitValue(int value);
    int fontSize() const;
    void setFontSize(int pixelSize);
    bool blocking() const { return m_blocking; }
    void setBlocking(bool on) { m_blocking = on; }
    bool cyclic() const { return m_cyclic; }
    void setCyclic(bool on) { m_cyclic = on; }
    const QPoint& highlightPosition() const { return m_highlightPosition; }
    void setHighlightPosition(const QPoint& position);
    const QSize& highlightSize() const { return m_highlightSize; }
    void setHighlightSize(const QSize& size);
    const QColor& highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color);
    // Gap between each arrow and the background; the children move at the next paint.
    int contentMargin() const { return m_contentMargin; }
    void setContentMargin(int margin);

    // Ends the lock a blocking change set.
    void unlock() { m_locked = false; }
    // A tap on the arrow, sound request included.
    void OnUpArrow();
    void OnDownArrow();

    // The present size: the placement sizes the box itself.
    QSize sizeHint() const override;

signals:
    void valueChanging(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

    // Places the children unless they are placed already.
    virtual void layoutSpinBox();
    virtual QString valueToBePrinted() const = 0;

    // For the subclasses: the bounds, and showing the printed value.
    void setBounds(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void showValue();

    CvnPushButton* upArrow() const { return m_upArrow; }
    CvnPushButton* downArrow() const { return m_downArrow; }
    CvnIcon* backgroundIcon() const { return m_background; }
    CvnTextBox* valueText() const { return m_valueText; }
    bool isLaidOut() const { return m_laidOut; }
    void setLaidOut(bool on) { m_laidOut = on; }

private slots:
    void onArrowUp();
    void onArrowDown();

private:
    void step(bool up);

    int m_minimum = 0;
    int m_maximum = 0;
    int m_initValue = 0;
    int m_contentMargin = 0;
    CvnPushButton* m_upArrow;
    CvnPushButton* m_downArrow;
    CvnIcon* m_background;
    CvnTextBox* m_valueText;
    QWidget* m_highlight;
    bool m_laidOut = false;
    bool m_blocking = false;
    bool m_locked = false;
    bool m_cyclic = false;
    QPoint m_highlightPosition{0, 0};
    QSize m_highlightSize;
    QColor m_highlightColor;
};
