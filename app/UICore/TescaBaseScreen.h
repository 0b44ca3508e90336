// The base of every full screen: the title bar it asked for, the common background, a modal
// run with a local event loop, helpers for the named children of its layout, retranslation on
// a language change, and keypad navigation: the arrow keys move the focus to the nearest
// control in their direction (wrapping at the screen's edge), enter activates it, escape goes
// back, the menu keys open the context menu, plus and minus jump to the first or last control.
#pragma once

#include "AppScreen.h"

#include <QPointer>

class QEventLoop;
class QPixmap;

class TescaBaseScreen : public AppScreen {
    Q_OBJECT
public:
    TescaBaseScreen(QObject* owner, QWidget* parent, bool showTitleBar);
    ~TescaBaseScreen() override;

    QObject* Owner() const { return m_owner; }

    // Shows the screen and runs until exitExec; -1 while another Exec of it runs, 0 when the
    // screen is closed or deleted meanwhile.
    int Exec();
    bool IsClosed() const { return m_closed; }

    virtual void RetranslateLayout();
    void UnloadLayout() override;

    // Connects the named child's signal to the receiver's slot; false, with a line on the
    // debug output, when the child is missing or the connection fails.
    static bool ConnectWidget(QWidget* screen, const QString& childName, const char* signal, const QObject* receiver,
                              const char* slot);
    static bool ConnectClicked(QWidget* screen, const QString& childName, const QObject* receiver, const char* slot);
    static void SetWidgetVisible(QWidget* screen, const QString& childName, bool visible);
    static void SetWidgetHidden(QWidget* screen, const QString& childName, bool hidden);
    static void SetWidgetShown(QWidget* screen, const QString& childName, bool visible);
    static void SetWidgetText(QWidget* screen, const QString& childName, const QString& text);
    // The touch-only bars keypad models do not show.
    static void HideBottomBars(QWidget* screen);

    // The control the key leads to from the widget (null: the top-left control), or null.
    QWidget* FindNextFocus(QWidget* from, int key);
    QWidget* FocusedWidget() const { return m_focusedWidget; }

    // The picture every screen paints behind its widgets (the UI resource manager's); none
    // until one is installed.
    using BackgroundSource = const QPixmap* (*)();
    static void SetBackgroundSource(BackgroundSource source);

    // Switches for the screens that need them.
    void SetEdgeButtons(bool on) { m_edgeButtons = on; }
    void SetHorizontalOnly(bool on) { m_horizontalOnly = on; }
    // Up and Down stay among the controls of the scroll area that holds the focus.
    void SetUpDownInScrollAreaOnly(bool on) { m_upDownInScrollAreaOnly = on; }

    Q_INVOKABLE void GetFocusedWidget(QWidget** widget);
    Q_INVOKABLE void SetFocusedWidget(QWidget* widget);

signals:
    void back();

public slots:
    void exitExec(int code);
    void setVisible(bool visible) override;

protected:
    // Forgets a pressed Escape or Return, so that its release does nothing: for screens that
    // take the key for themselves.
    void ClearPendingKey() { m_keyArmed = false; }

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void OnArrowKey(QKeyEvent* event);
    void OnPlusMinus(bool plus);
    void OnEnter();
    void MoveFocus(QWidget* from, QWidget* to);
    bool ClickChild(const char* name);

    QObject* m_owner;
    bool m_showTitleBar;
    bool m_closed = false;
    QPointer<QEventLoop> m_execLoop;
    bool m_keyArmed = false;
    bool m_edgeButtons = false;
    bool m_horizontalOnly = false;
    bool m_upDownInScrollAreaOnly = false;
    bool m_leftEdgeArmed = true;
    bool m_rightEdgeArmed = false;
    QPointer<QWidget> m_focusedWidget;
};
