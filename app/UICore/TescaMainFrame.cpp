#include "TescaMainFrame.h"

#include "TescaBaseScreen.h"
#include "TescaTitleBar.h"
#include "cvnHostProgram.h"

#include <QMetaObject>
#include <QMouseEvent>

#include <utility>

namespace {
TescaMainFrame* g_mainFrame = nullptr;

TescaMainFrame::LockScreenMaker& LockMaker()
{
    static TescaMainFrame::LockScreenMaker maker;
    return maker;
}

TescaMainFrame::ProductDemoMaker& DemoMaker()
{
    static TescaMainFrame::ProductDemoMaker maker;
    return maker;
}
}  // namespace

TescaMainFrame* TescaMainFrame::Instance()
{
    if (g_mainFrame == nullptr)
        g_mainFrame = new TescaMainFrame;
    return g_mainFrame;
}

TescaMainFrame* TescaMainFrame::Existing()
{
    return g_mainFrame;
}

TescaMainFrame::TescaMainFrame() = default;

TescaMainFrame::~TescaMainFrame()
{
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    delete m_titleBar;
}

void TescaMainFrame::ShowTitleBar()
{
    if (m_titleBar == nullptr) {
        auto* bar = new TescaTitleBar(AppLayout::Instance());
        bar->setObjectName(QStringLiteral("TescaTitleBar"));
        m_titleBar = bar;
    }
    m_titleBar->raise();
    m_titleBar->show();
}

void TescaMainFrame::HideTitleBar()
{
    if (m_titleBar != nullptr)
        m_titleBar->hide();
}

void TescaMainFrame::ToggleTitleBarMemoryDisplay()
{
    if (m_titleBar != nullptr)
        m_titleBar->SetMemoryDisplay(!m_titleBar->IsMemoryDisplay());
}

void TescaMainFrame::ShowMainScreen()
{
    const QString type = QStringLiteral("MainMenuFlow");
    const QString instance = QStringLiteral("Main_MainMenuFlow");
    UIFlowMngr* menu = FindFlow(type, instance);
    if (menu == nullptr)
        menu = GetOrCreateFlow(type, instance, false);
    if (menu == nullptr)
        return;
    if (g_mainFrame != nullptr) {
        for (UIFlowMngr* flow : g_mainFrame->findChildren<UIFlowMngr*>()) {
            if (flow == menu)
                continue;
            flow->hide();
            if (!flow->IsPersistent())
                flow->close();
        }
    }
    QMetaObject::invokeMethod(menu, "ShowMainScreen", Qt::DirectConnection);
    menu->show();
}

void TescaMainFrame::UpdateVisibleScreens(QWidget* root)
{
    if (root == nullptr)
        return;
    for (TescaBaseScreen* screen : root->findChildren<TescaBaseScreen*>()) {
        if (screen->isVisible())
            screen->update();
    }
}

void TescaMainFrame::SetLockScreenMaker(LockScreenMaker maker)
{
    LockMaker() = std::move(maker);
}

void TescaMainFrame::ShowLockScreen()
{
    // One lock screen at a time.
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (child->inherits("LockScreen"))
            return;
    }
    if (LockMaker())
        LockMaker()(this);
}

void TescaMainFrame::SetProductDemoMaker(ProductDemoMaker maker)
{
    DemoMaker() = std::move(maker);
}

QWidget* TescaMainFrame::FindProductDemoScreen()
{
    AppLayout* host = AppLayout::Existing();
    if (host == nullptr)
        return nullptr;
    for (QWidget* child : host->findChildren<QWidget*>(QStringLiteral("ProductDemoScreen"), Qt::FindDirectChildrenOnly)) {
        if (child->inherits("ProductDemoScreen"))
            return child;
    }
    return nullptr;
}

void TescaMainFrame::StartProductDemo()
{
    QWidget* screen = FindProductDemoScreen();
    if (screen == nullptr && DemoMaker())
        screen = DemoMaker()(AppLayout::Instance());
    if (screen != nullptr)
        QMetaObject::invokeMethod(screen, "StartDemo", Qt::DirectConnection);
}

bool TescaMainFrame::StopProductDemo()
{
    QWidget* screen = FindProductDemoScreen();
    bool returned = false;
    if (screen != nullptr)
        QMetaObject::invokeMethod(screen, "StopDemo", Qt::DirectConnection, Q_RETURN_ARG(bool, returned));
    return returned;
}

void TescaMainFrame::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    for (const TescaBaseScreen* screen : findChildren<TescaBaseScreen*>()) {
        if (screen->isVisible())
            return;
    }
    cvnHost::MessageBeep();
    RecoverToMapFlow(QStringLiteral("UI freeze detected! The application was recovered to Map Screen!"));
}
