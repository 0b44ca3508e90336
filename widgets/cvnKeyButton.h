// One key of the on-screen keyboards: a character key types its string, a control key sends
// its key code, a paging key names the page to show. This is the part the multi-page
// keyboard relies on; the long press, extended characters and pictures come with the
// keyboard container.
#pragma once

#include <QAbstractButton>
#include <QString>

class cvnKeyButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(ButtonType buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QString keyStringUpper READ keyStringUpper WRITE setKeyStringUpper)
    Q_PROPERTY(QString keyStringLower READ keyStringLower WRITE setKeyStringLower)
    Q_PROPERTY(QString transBaseUpper READ keyStrBaseUpper WRITE setKeyStrBaseUpper DESIGNABLE false)
    Q_PROPERTY(QString transBaseLower READ keyStrBaseLower WRITE setKeyStrBaseLower DESIGNABLE false)
    Q_PROPERTY(Qt::Key keyCode READ keyCode WRITE setKeyCode)
    Q_PROPERTY(QString keys READ keys WRITE setKeys)
    Q_PROPERTY(QString currentKSUpper READ currentKSUpper)
    Q_PROPERTY(QString currentKSLower READ currentKSLower)
    Q_PROPERTY(bool shiftState READ shiftState WRITE setShiftState)

public:
    enum ButtonType { Regular = 0, Control = 1, Paging = 2 };
    Q_ENUM(ButtonType)

    explicit cvnKeyButton(QWidget* parent = nullptr);

    ButtonType buttonType() const { return m_buttonType; }
    void setButtonType(ButtonType type);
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
    // The page a paging key shows.
    QString keys() const { return m_keys; }
    void setKeys(const QString& page) { m_keys = page; }
    // The main character of the upper (lower) string; empty for an empty string.
    QString currentKSUpper() const { return m_upper.mid(m_charIndex, 1); }
    QString currentKSLower() const { return m_lower.mid(m_charIndex, 1); }
    bool shiftState() const { return m_shiftState; }
    // Shows the upper string when on, the lower otherwise.
    void setShiftState(bool on);
    // The keypad focus mark, painted as the focused look.
    void setHasFocus(bool on);
    bool isHasFocus() const { return m_hasFocus; }

    QSize sizeHint() const override;

signals:
    void clicked(int keyCode);
    void clicked(const QString& text);
    void setFocusByName(const QString& name);
    void keyStrUpperChanged(const QString& upper);
    void keyStrLowerChanged(const QString& lower);
    void keyTypeChanged(int type);
    void extendedChars(const QString& chars);

public slots:
    void keyClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString currentString() const { return m_shiftState ? m_upper : m_lower; }

    ButtonType m_buttonType = Regular;
    QString m_keys;
    QString m_upper;
    QString m_lower;
    QString m_baseUpper;
    QString m_baseLower;
    int m_charIndex = 0;
    Qt::Key m_keyCode = Qt::Key_unknown;
    bool m_shiftState = false;
    bool m_hasFocus = false;
};
