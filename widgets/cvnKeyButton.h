// One key of the on-screen keyboards: a character key types its string, a control key sends
// its key code, a paging key names the page to show. A press held for a second is a long
// press: a control key then sends its second code, a character key offers its extended
// characters (the rest of its string after the main character); the release after a long
// press that did either sends nothing more.
#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QTimer;

class cvnKeyButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(ButtonType buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QBrush normalBkgd READ normalBkgd WRITE setNormalBkgd)
    Q_PROPERTY(QBrush pressedBkgd READ pressedBkgd WRITE setPressedBkgd)
    Q_PROPERTY(QPixmap normalBmp READ normalBmp WRITE setNormalBmp)
    Q_PROPERTY(QPixmap focusedBmp READ focusedBmp WRITE setFocusedBmp)
    Q_PROPERTY(QPixmap pressedBmp READ pressedBmp WRITE setPressedBmp)
    Q_PROPERTY(QPixmap toggledBmp READ toggledBmp WRITE setToggledBmp)
    Q_PROPERTY(QPoint clickedOffset READ clickedOffset WRITE setClickedOffset)
    Q_PROPERTY(QString keyStringUpper READ keyStringUpper WRITE setKeyStringUpper)
    Q_PROPERTY(QString keyStringLower READ keyStringLower WRITE setKeyStringLower)
    Q_PROPERTY(QString transBaseUpper READ keyStrBaseUpper WRITE setKeyStrBaseUpper DESIGNABLE false)
    Q_PROPERTY(QString transBaseLower READ keyStrBaseLower WRITE setKeyStrBaseLower DESIGNABLE false)
    Q_PROPERTY(Qt::Key keyCode READ keyCode WRITE setKeyCode)
    Q_PROPERTY(Qt::Key secondKeyCode READ secondKeyCode WRITE setSecondKeyCode)
    Q_PROPERTY(QString keys READ keys WRITE setKeys)
    Q_PROPERTY(QString currentKSUpper READ currentKSUpper)
    Q_PROPERTY(QString currentKSLower READ currentKSLower)
    Q_PROPERTY(bool shiftState READ shiftState WRITE setShiftState)
    Q_PROPERTY(bool hasExtChar READ hasExtChar WRITE setHasExtChar)
    Q_PROPERTY(int roundRadius READ roundRadius WRITE setRoundRadius)
    Q_PROPERTY(QString desiredFocus READ desiredFocus WRITE setDesiredFocus)

public:
    enum ButtonType { Regular = 0, Control = 1, Paging = 2 };
    Q_ENUM(ButtonType)

    // How long a press must be held to count as a long press.
    static constexpr int kLongPressMilliseconds = 1000;

    explicit cvnKeyButton(QWidget* parent = nullptr);

    ButtonType buttonType() const { return m_buttonType; }
    void setButtonType(ButtonType type);
    const QBrush& normalBkgd() const { return m_normalBkgd; }
    void setNormalBkgd(const QBrush& brush) { m_normalBkgd = brush; }
    const QBrush& pressedBkgd() const { return m_pressedBkgd; }
    void setPressedBkgd(const QBrush& brush) { m_pressedBkgd = brush; }
    const QPixmap& normalBmp() const { return m_normalBmp; }
    void setNormalBmp(const QPixmap& bmp) { m_normalBmp = bmp; }
    const QPixmap& focusedBmp() const { return m_focusedBmp; }
    void setFocusedBmp(const QPixmap& bmp) { m_focusedBmp = bmp; }
    const QPixmap& pressedBmp() const { return m_pressedBmp; }
    void setPressedBmp(const QPixmap& bmp) { m_pressedBmp = bmp; }
    // The Shift key's look while shift is on.
    const QPixmap& toggledBmp() const { return m_toggledBmp; }
    void setToggledBmp(const QPixmap& bmp) { m_toggledBmp = bmp; }
    // How far the text sinks while the key is down.
    const QPoint& clickedOffset() const { return m_clickedOffset; }
    void setClickedOffset(const QPoint& offset) { m_clickedOffset = offset; }
    QString keyStringUpper() const { return m_upper; }
    void setKeyStringUpper(const QString& upper);
    QString keyStringLower() const { return m_lower; }
    void setKeyStringLower(const QString& lower);
    // The untranslated strings the layout gave the key.
    QString keyStrBaseUpper() const { return m_baseUpper; }
    void setKeyStrBaseUpper(const QString& upper) { m_baseUpper = upper; }
    QString keyStrBaseLower() const { return m_baseLower; }
    void setKeyStrBaseLower(const QString& lower) { m_baseLower = lower; }
    // Qt::Key_unknown when the key sends none.
    Qt::Key keyCode() const { return m_keyCode; }
    void setKeyCode(Qt::Key code) { m_keyCode = code; }
    // What a long press of a control key sends; Qt::Key_unknown for nothing.
    Qt::Key secondKeyCode() const { return m_secondKeyCode; }
    void setSecondKeyCode(Qt::Key code) { m_secondKeyCode = code; }
    // The page a paging key shows.
    QString keys() const { return m_keys; }
    void setKeys(const QString& page) { m_keys = page; }
    // The main character of the upper (lower) string; empty for an empty string.
    QString currentKSUpper() const { return m_upper.mid(m_charIndex, 1); }
    QString currentKSLower() const { return m_lower.mid(m_charIndex, 1); }
    bool shiftState() const { return m_shiftState; }
    // Shows the upper string when on, the lower otherwise.
    void setShiftState(bool on);
    bool hasExtChar() const { return m_hasExtChar; }
    void setHasExtChar(bool has) { m_hasExtChar = has; }
    int roundRadius() const { return m_roundRadius; }
    void setRoundRadius(int radius) { m_roundRadius = radius; }
    // Object name of the key that takes the keypad focus after this one is clicked.
    QString desiredFocus() const { return m_desiredFocus; }
    void setDesiredFocus(const QString& name) { m_desiredFocus = name; }
    // The keypad focus mark, painted as the focused look.
    void setHasFocus(bool on);
    bool isHasFocus() const { return m_hasFocus; }
    // The characters the pop-up offers: the current string of a character key that has
    // extended characters, else nothing.
    QString getExtChars() const;

    QSize sizeHint() const override;

signals:
    void clicked(int keyCode);
    void clicked(const QString& text);
    void setFocusByName(const QString& name);
    void keyStrUpperChanged(const QString& upper);
    void keyStrLowerChanged(const QString& lower);
    void keyTypeChanged(int type);
    void extendedChars(const QString& chars);
    void playSound(const QString& strObjName);

public slots:
    void keyClicked();
    void popupExtChars();
    void theOtherCtrlKey();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString currentString() const { return m_shiftState ? m_upper : m_lower; }
    // What a click types or shows: the main character of a key with extended characters,
    // else the whole current string; empty when there is none.
    QString typedText() const;

    ButtonType m_buttonType = Regular;
    QString m_keys;
    QString m_upper;
    QString m_lower;
    QString m_baseUpper;
    QString m_baseLower;
    QString m_desiredFocus;
    int m_charIndex = 0;
    Qt::Key m_keyCode = Qt::Key_unknown;
    Qt::Key m_secondKeyCode = Qt::Key_unknown;
    QPixmap m_normalBmp;
    QPixmap m_focusedBmp;
    QPixmap m_pressedBmp;
    QPixmap m_toggledBmp;
    QPoint m_clickedOffset{2, 2};
    bool m_shiftState = false;
    bool m_hasExtChar = false;
    bool m_longPressConsumed = false;
    QTimer* m_longPress;
    QBrush m_normalBkgd;
    QBrush m_pressedBkgd;
    int m_roundRadius = 5;
    bool m_hasFocus = false;
};
