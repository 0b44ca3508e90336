#include "UIFlowMngr.h"

#include "AppEnvironment.h"
#include "cvnHostProgram.h"

#include <QCloseEvent>
#include <QDebug>
#include <QMetaObject>
#include <QMouseEvent>

namespace {

AppFrame* g_rootFrame = nullptr;

QList<UIFlowMngr*> FlowsBelow(QWidget* root)
{
    return root == nullptr ? QList<UIFlowMngr*> {} : root->findChildren<UIFlowMngr*>();
}

QString ClassAndName(const QObject* object)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

}  // namespace

AppFrame::AppFrame() : AppScreen(AppLayout::Instance()) {}

AppFrame::~AppFrame()
{
    if (g_rootFrame == this)
        g_rootFrame = nullptr;
}

void AppFrame::LoadLayout()
{
    AppLayout* host = AppLayout::Existing();
    if (m_loaded || host == nullptr)
        return;
    const QByteArray className = metaObject()->className();
    m_loaded = host->CreateLayout(this, className, &m_suffix);
    const QString proxyName = QString::fromLatin1(className) + m_suffix + QStringLiteral("_proxy");
    delete findChild<QWidget*>(proxyName);
    OnLayoutLoaded();
}

void AppFrame::UnloadLayout()
{
    if (!m_loaded)
        return;
    OnLayoutUnloading();
    m_loaded = false;
}

void AppFrame::RegisterFactory(const QString& type, FlowFactory factory)
{
    m_factories.insert(type, std::move(factory));
}

FlowFactory AppFrame::FactoryOf(const QString& type) const
{
    return m_factories.value(type);
}

UIFlowMngr::UIFlowMngr(QWidget* parent) : AppScreen(parent != nullptr ? parent : g_rootFrame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    show();
}

UIFlowMngr::~UIFlowMngr()
{
    m_alive = false;
}

void UIFlowMngr::ConnectBackEvent(UIFlowMngr* receiver, UIFlowMngr* sender, int mode)
{
    if (receiver == nullptr || sender == nullptr)
        return;
    if (mode == 0) {
        disconnect(sender, &UIFlowMngr::BackEvent, receiver, &UIFlowMngr::OnBackEventHide);
        connect(sender, &UIFlowMngr::BackEvent, receiver, &UIFlowMngr::OnBackEventHide);
    } else if (mode == 1) {
        disconnect(sender, &UIFlowMngr::BackEvent, receiver, &UIFlowMngr::OnBackEventClose);
        connect(sender, &UIFlowMngr::BackEvent, receiver, &UIFlowMngr::OnBackEventClose);
    }
}

void UIFlowMngr::LoadLayout()
{
    AppLayout* host = AppLayout::Existing();
    if (m_loaded || host == nullptr)
        return;
    m_suffix = host->CurrentSuffix();
    m_loaded = true;
    if (parentWidget() != nullptr)
        resize(parentWidget()->size());
    OnLayoutLoaded();
}

void UIFlowMngr::UnloadLayout()
{
    if (!m_loaded)
        return;
    OnLayoutUnloading();
    m_loaded = false;
}

void UIFlowMngr::showFlow(const QString& instanceName, bool show)
{
    qDebug() << "..\\..\\Common\\UICore\\UIFlowMngr" << 69
             << "void UIFlowMngr::showFlow() - it's an ***obsolete*** function, don't use it";
    if (parentWidget() == nullptr)
        return;
    for (UIFlowMngr* flow : FlowsBelow(parentWidget())) {
        if (flow->objectName() != instanceName)
            continue;
        flow->setVisible(show);
        setVisible(!show);
        return;
    }
}

void UIFlowMngr::SendBackEvent()
{
    emit BackEvent(this);
}

void UIFlowMngr::HideAllExceptThis()
{
    for (UIFlowMngr* flow : FlowsBelow(g_rootFrame))
        flow->setVisible(flow == this);
}

void UIFlowMngr::setVisible(bool visible)
{
    AppScreen::setVisible(visible);
    if (visible && !m_alive) {
        FreezeLogLine(QStringLiteral("The flow %1 is forced to show after closing it will produced UI freeze!\n")
                          .arg(ClassAndName(this)));
    }
}

void UIFlowMngr::OnOtherWindowClosed()
{
    show();
}

void UIFlowMngr::OnBackEventHide(UIFlowMngr* flow)
{
    if (flow != nullptr) {
        disconnect(flow, &UIFlowMngr::BackEvent, this, &UIFlowMngr::OnBackEventHide);
        flow->hide();
    }
    show();
}

void UIFlowMngr::OnBackEventClose(UIFlowMngr* flow)
{
    if (flow != nullptr) {
        disconnect(flow, &UIFlowMngr::BackEvent, this, &UIFlowMngr::OnBackEventClose);
        flow->close();
    }
    show();
}

void UIFlowMngr::mousePressEvent(QMouseEvent* event)
{
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (child->isVisible()) {
            event->accept();
            return;
        }
    }
    event->accept();
    cvnHost::MessageBeep();
    RecoverToMapFlow(QStringLiteral("Flow %1(%2) doesn't have visible screens but wasn't hidden! The application "
                                    "was recovered to Map Screen!")
                         .arg(objectName(), QString::fromLatin1(metaObject()->className())));
}

void UIFlowMngr::closeEvent(QCloseEvent* event)
{
    m_alive = false;
    AppScreen::closeEvent(event);
}

AppFrame* SetRootFrame(AppFrame* frame)
{
    g_rootFrame = frame;
    return frame;
}

AppFrame* RootFrame()
{
    return g_rootFrame;
}

void RegisterFlowFactory(const QString& type, FlowFactory factory)
{
    if (g_rootFrame != nullptr)
        g_rootFrame->RegisterFactory(type, std::move(factory));
}

UIFlowMngr* FindFlow(const QString&, const QString& instance)
{
    for (UIFlowMngr* flow : FlowsBelow(g_rootFrame)) {
        if (flow->objectName() == instance)
            return flow;
    }
    return nullptr;
}

UIFlowMngr* GetOrCreateFlow(const QString& type, const QString& instance, bool start, QWidget* hideAfterStart)
{
    AppFrame* frame = g_rootFrame;
    if (frame == nullptr)
        return nullptr;
    // A closed flow waits for its deletion under the same name as its successor: the live one
    // is the one to reuse.
    UIFlowMngr* found = nullptr;
    UIFlowMngr* result = nullptr;
    for (UIFlowMngr* flow : FlowsBelow(frame)) {
        if (flow->objectName() != instance)
            continue;
        if (flow->IsAlive()) {
            result = flow;
            break;
        }
        if (found == nullptr)
            found = flow;
    }
    if (result == nullptr) {
        const FlowFactory factory = frame->FactoryOf(type);
        if (!factory) {
            result = found;
        } else {
            AppFrame* saved = g_rootFrame;
            g_rootFrame = frame;
            result = factory();
            g_rootFrame = saved;
            if (result == nullptr)
                return nullptr;
            result->setObjectName(instance);
        }
    }
    if (result != nullptr && start) {
        result->Start();
        if (hideAfterStart != nullptr)
            hideAfterStart->hide();
    }
    return result;
}

UIFlowMngr* ShowFlowExclusive(const QString& type, const QString& instance)
{
    UIFlowMngr* shown = GetOrCreateFlow(type, instance, false);
    if (shown == nullptr)
        return nullptr;
    for (UIFlowMngr* flow : FlowsBelow(g_rootFrame)) {
        if (flow == shown)
            continue;
        flow->hide();
        if (!flow->IsPersistent())
            flow->close();
    }
    shown->show();
    return shown;
}

UIFlowMngr* GetTopVisibleFlow()
{
    const QList<UIFlowMngr*> flows = FlowsBelow(g_rootFrame);
    for (auto it = flows.crbegin(); it != flows.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

void RecoverToMapFlow(const QString& message)
{
    if (FreezeLogEnabled())
        AppendLogLine(QStringLiteral("UI_freezes.log"), "%d\t%s\n", static_cast<int>(GetTickCountMs()),
                      message.toLocal8Bit().constData());
    if (UIFlowMngr* map = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false)) {
        for (UIFlowMngr* flow : FlowsBelow(g_rootFrame)) {
            if (flow == map || flow->IsPersistent())
                continue;
            flow->hide();
            flow->close();
        }
        QMetaObject::invokeMethod(map, "OnMap", Qt::DirectConnection);
        map->raise();
        map->show();
    }
    qDebug().noquote() << message;
}
