// The main frame: the root of every flow, a full-size child of the layout host. It holds the
// title bar, switches to the main menu, repaints the visible screens on request, and guards
// against a frame that shows no screen: a tap on the bare frame returns the user to the map.
#pragma once

#include "TescaTitleBar.h"
#include "UIFlowMngr.h"

#include <QPointer>

#include <functional>

class TescaMainFrame : public AppFrame {
    Q_OBJECT
public:
    static TescaMainFrame* Instance();
    // The frame when one exists; never makes one.
    static TescaMainFrame* Existing();
    ~TescaMainFrame() override;

    // The title bar is a child of the layout host, made at its first showing.
    void ShowTitleBar();
    void HideTitleBar();
    // Free memory in place of the time, or the time again.
    void ToggleTitleBarMemoryDisplay();
    TescaTitleBar* TitleBar() const { return m_titleBar; }

    // To the main menu: every other flow hidden, the ones that are not persistent closed.
    static void ShowMainScreen();
    // Repaints every visible screen below the widget.
    static void UpdateVisibleScreens(QWidget* root);

    // Puts up the lock screen unless one already exists below the frame. It starts hidden and
    // shows at the next touch or key; it unlocks and deletes itself.
    void ShowLockScreen();
    // Makes the lock screen over the frame and ties it to the shell's lock state; the common
    // screens install it at start-up. Until then (and with an empty maker) nothing is put up.
    using LockScreenMaker = std::function<QWidget*(QWidget* frame)>;
    static void SetLockScreenMaker(LockScreenMaker maker);

    // The product demonstration: its screen is a child of the layout host named
    // "ProductDemoScreen" that lives until the program ends; the common screens install its
    // maker. Until then (and with an empty maker) nothing is made.
    using ProductDemoMaker = std::function<QWidget*(QWidget* host)>;
    static void SetProductDemoMaker(ProductDemoMaker maker);
    // The demo screen under the layout host, or null.
    static QWidget* FindProductDemoScreen();
    // Finds or makes the demo screen and starts its show.
    static void StartProductDemo();
    // Tells the demo screen of the user's activity: true when its show was on and the main
    // menu is back; false without a demo screen.
    static bool StopProductDemo();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TescaMainFrame();

    QPointer<TescaTitleBar> m_titleBar;
};
