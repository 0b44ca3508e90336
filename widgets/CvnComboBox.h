// The library's drop-down list for the touch screen. It keeps QComboBox's model, items,
// current index and signals, but draws the closed box from pictures with a label for the
// current text, and opens a popup of its own: a frameless popup window holding a kinetic
// list whose rows are drawn from row pictures. A tap on a row chooses it; a tap anywhere else
// (after a short guard time) closes the popup.
#pragma once

#include <QComboBox>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

class CvnComboBoxDelegate;
class CvnComboBoxListView;
class CvnTextBox;

class CvnComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(QPixmap normal READ normal WRITE setNormal)
    Q_PROPERTY(QPixmap focused READ focused WRITE setFocused)
    Q_PROPERTY(QPixmap pressed READ pressed WRITE setPressed)
    Q_PROPERTY(QPixmap disabled READ disabled WRITE setDisabled)
    Q_PROPERTY(QPixmap arrowNormal READ arrowNormal WRITE setArrowNormal)
    Q_PROPERTY(QPixmap arrowPressed READ arrowPressed WRITE setArrowPressed)
    Q_PROPERTY(QPoint arrowOrigin READ arrowOrigin WRITE setArrowOrigin)
    Q_PROPERTY(QPixmap itemNormal READ itemNormal WRITE setItemNormal)
    Q_PROPERTY(QPixmap itemFocused READ itemFocused WRITE setItemFocused)
    Q_PROPERTY(QPixmap itemPressed READ itemPressed WRITE setItemPressed)
    Q_PROPERTY(int textMargin READ textMargin WRITE setTextMargin)
    Q_PROPERTY(int popupTextMargin READ popupTextMargin WRITE setPopupTextMargin)
    Q_PROPERTY(int popupOffset READ popupOffset WRITE setPopupOffset)
    Q_PROPERTY(bool eventPropagation READ eventPropagation WRITE setEventPropagation)

public:
    enum TPopupDirection { PopupDown = 0, PopupUp = 1 };

    // How far a release may lie from its press, along each axis, and still open the popup.
    static constexpr int kTapSlop = 8;
    // Releases this soon after opening do not close the popup.
    static constexpr int kGuardMilliseconds = 100;

    explicit CvnComboBox(QWidget* parent = nullptr);
    ~CvnComboBox() override;

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);
    const QPixmap& normal() const { return m_normal; }
    // Fixes the box to the picture's size.
    void setNormal(const QPixmap& image);
    const QPixmap& focused() const { return m_focused; }
    void setFocused(const QPixmap& image) { m_focused = image; }
    const QPixmap& pressed() const { return m_pressed; }
    // With keypad navigation on, also the focused picture while that is still null.
    void setPressed(const QPixmap& image);
    const QPixmap& disabled() const { return m_disabled; }
    void setDisabled(const QPixmap& image) { m_disabled = image; }
    using QWidget::setDisabled;
    const QPixmap& arrowNormal() const { return m_arrowNormal; }
    void setArrowNormal(const QPixmap& image);
    const QPixmap& arrowPressed() const { return m_arrowPressed; }
    void setArrowPressed(const QPixmap& image) { m_arrowPressed = image; }
    const QPoint& arrowOrigin() const { return m_arrowOrigin; }
    void setArrowOrigin(const QPoint& origin);
    // The row background; its height is the row height, its width the popup's.
    const QPixmap& itemNormal() const { return m_itemNormal; }
    void setItemNormal(const QPixmap& image);
    const QPixmap& itemFocused() const { return m_itemFocused; }
    void setItemFocused(const QPixmap& image) { m_itemFocused = image; }
    const QPixmap& itemPressed() const { return m_itemPressed; }
    void setItemPressed(const QPixmap& image) { m_itemPressed = image; }
    int textMargin() const { return m_textMargin; }
    void setTextMargin(int margin);
    int popupTextMargin() const { return m_popupTextMargin; }
    void setPopupTextMargin(int margin) { m_popupTextMargin = margin; }
    int popupOffset() const { return m_popupOffset; }
    void setPopupOffset(int offset) { m_popupOffset = offset; }
    bool eventPropagation() const { return m_eventPropagation; }
    void setEventPropagation(bool on) { m_eventPropagation = on; }

    // The label showing the current text (the rows fit their text with its limits).
    CvnTextBox* label() const { return m_label; }
    // The list of the open popup; null while closed.
    CvnComboBoxListView* popupList() const { return m_listView; }

    // Makes the index current and reports it as activated (index and text).
    void setNewItem(int index);
    // Reports the row as highlighted (index and text).
    void emitHighlightedSignals(int index);

    void showPopup() override;
    // Closes the popup; the box takes the focus back when asked to.
    virtual void hidePopup(bool takeFocus);

signals:
    // At each opening and each closing, with the object name: the click sound.
    void clicked(const QString& strObjName);

public slots:
    // Closes a popup whose window was closed behind the box's back.
    void guard();
    void onCurrentIndexChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void labelInitializing();
    void prepareViewContainer(TPopupDirection direction, QRect& screen, QPoint& origin, QRect& out, bool& clipped);
    void startGuard();
    void stopGuard();
    bool isGuardRunning() const { return !m_guardToken.isNull(); }
    void propagate(QEvent* event) const;

    QPointer<CvnComboBoxListView> m_listView;
    CvnComboBoxDelegate* m_delegate;
    QPixmap m_normal;
    QPixmap m_focused;
    QPixmap m_pressed;
    QPixmap m_disabled;
    QPixmap m_itemNormal;
    QPixmap m_itemFocused;
    QPixmap m_itemPressed;
    QPixmap m_arrowNormal;
    QPixmap m_arrowPressed;
    QPoint m_arrowOrigin{0, 0};
    CvnTextBox* m_label;
    int m_textMargin = 0;
    int m_popupTextMargin = 5;
    int m_popupOffset = 8;
    bool m_popupShown = false;
    bool m_eventPropagation = false;
    QPointer<QWidget> m_container;
    QPoint m_pressPosition{0, 0};
    // The guard runs through the library's delay timer (a test runs it by hand): its token is
    // deleted when the time is up, or earlier when the guard is stopped.
    QPointer<QObject> m_guardToken;
};
