#include "AppScreen.h"

#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>

namespace {

AppLayout* g_layoutHost = nullptr;

// Root widgets of unloaded layouts, out of their screens and waiting for their deferred
// deletion; the host deletes those still there before it releases the libraries.
QList<QPointer<QWidget>>& RetiredProxies()
{
    static QList<QPointer<QWidget>> proxies;
    proxies.removeAll(nullptr);
    return proxies;
}

std::u16string WidePath(const QString& path)
{
    return path.toStdU16String();
}

QList<AppScreen*> VisibleScreensBelow(QWidget* root)
{
    QList<AppScreen*> visible;
    for (AppScreen* screen : root->findChildren<AppScreen*>()) {
        if (screen->isVisible())
            visible.append(screen);
    }
    return visible;
}

// The toolkit's by-name pass (slot "on_<object>_<signal>" to the first compatible signal of the
// named child), but each connection made only once: the descriptors already run that pass at the
// end of their build, and a second plain pass would run every such slot twice per signal.
void ConnectSlotsByNameOnce(QObject* receiver)
{
    const QMetaObject* meta = receiver->metaObject();
    QObjectList children = receiver->findChildren<QObject*>();
    children.append(receiver);
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        const QByteArray slotName = slot.name();
        if (!slotName.startsWith("on_"))
            continue;
        bool connected = false;
        for (QObject* child : children) {
            const QByteArray objectName = child->objectName().toLatin1();
            const QByteArray prefix = "on_" + objectName + '_';
            if (objectName.isEmpty() || !slotName.startsWith(prefix))
                continue;
            const QByteArray signalName = slotName.mid(prefix.size());
            const QMetaObject* childMeta = child->metaObject();
            for (int j = 0; j < childMeta->methodCount() && !connected; ++j) {
                const QMetaMethod signal = childMeta->method(j);
                if (signal.methodType() != QMetaMethod::Signal || signal.name() != signalName ||
                    !QMetaObject::checkConnectArgs(signal, slot))
                    continue;
                QObject::connect(child, signal, receiver, slot, Qt::UniqueConnection);
                connected = true;
            }
            if (connected)
                break;
        }
    }
}

}  // namespace

AppScreen::AppScreen(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_reloadEventType(QEvent::registerEventType())
{
}

AppScreen::~AppScreen() = default;

void AppScreen::LoadLayout()
{
    AppLayout* host = AppLayout::Existing();
    if (m_loaded || host == nullptr)
        return;
    if (m_layoutName.isEmpty())
        m_layoutName = QString::fromLatin1(metaObject()->className());
    m_loaded = host->CreateLayout(this, m_layoutName.toLatin1(), &m_suffix);
    OnLayoutLoaded();
    if (QWidget* proxy = findChild<QWidget*>(ProxyName())) {
        // Focus that lands on the root widget goes to the screen.
        proxy->setFocusPolicy(Qt::NoFocus);
        proxy->setFocusProxy(this);
        proxy->show();
    }
}

void AppScreen::UnloadLayout()
{
    if (!m_loaded)
        return;
    OnLayoutUnloading();
    if (QWidget* proxy = findChild<QWidget*>(ProxyName())) {
        // Out of the tree at once, so that a rebuild right after finds and connects only the
        // new widgets. Deleted later: the unload may come from a slot of one of these widgets,
        // and a library swap waits for these deletions.
        proxy->hide();
        proxy->setParent(nullptr);
        RetiredProxies().append(proxy);
        proxy->deleteLater();
    }
    m_loaded = false;
}

void AppScreen::EnsureLayout()
{
    AppLayout* host = AppLayout::Existing();
    if (host == nullptr)
        return;
    if (m_loaded && host->SuffixDiffers(m_suffix))
        UnloadLayout();
    if (!m_loaded)
        LoadLayout();
}

void AppScreen::setVisible(bool visible)
{
    // A screen made inside a hidden flow is not marked hidden by Qt until it is shown once: it
    // is being shown all the same, and builds now, before the flow's show reaches it.
    const bool beingShown = isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!visible || !beingShown) {
        QWidget::setVisible(visible);
        return;
    }
    EnsureLayout();
    QWidget::setVisible(true);
    for (AppScreen* screen : VisibleScreensBelow(this))
        screen->EnsureLayout();
}

void AppScreen::customEvent(QEvent* event)
{
    if (event->type() == m_reloadEventType) {
        EnsureLayout();
        return;
    }
    QWidget::customEvent(event);
}

AppLayout* AppLayout::Instance()
{
    if (g_layoutHost == nullptr)
        g_layoutHost = new AppLayout;
    return g_layoutHost;
}

AppLayout* AppLayout::Existing()
{
    return g_layoutHost;
}

AppLayout::AppLayout() : QWidget(nullptr), m_reloadEventType(QEvent::registerEventType())
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush());
    setPalette(palette);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    move(0, 0);
}

AppLayout::~AppLayout()
{
    // The widgets built from the libraries go before the libraries do. A child may delete a
    // sibling (the main frame its title bar): each is looked at again before it goes.
    const QObjectList children = this->children();
    const QList<QPointer<QObject>> guarded(children.begin(), children.end());
    for (const QPointer<QObject>& child : guarded)
        delete child.data();
    const QList<QPointer<QWidget>> retired = RetiredProxies();
    for (const QPointer<QWidget>& proxy : retired)
        delete proxy.data();
    RetiredProxies().clear();
    cvnLayouts::UnloadLibrary(WidePath(m_loadedLibrary).c_str());
    if (g_layoutHost == this)
        g_layoutHost = nullptr;
}

bool AppLayout::SetLayoutLibrary(const QString& libraryPath, int width, int height)
{
    m_ready = false;
    m_requestedLibrary = libraryPath;
    const bool changed = m_requestedLibrary != m_loadedLibrary;
    if (width != 0 && height != 0) {
        m_suffix = QStringLiteral("%1x%2").arg(width).arg(height);
        m_size = QSize(width, height);
    } else {
        m_suffix.clear();
    }
    resize(m_size);

    if (changed) {
        const QList<AppScreen*> screens = findChildren<AppScreen*>();
        for (AppScreen* screen : screens)
            screen->UnloadLayout();
        if (screens.isEmpty()) {
            ReloadLibrary();
        } else if (!m_swapPending) {
            // After the deferred deletions of the old widgets; one swap serves any number of
            // requests made before it runs.
            m_swapPending = true;
            QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(m_reloadEventType)), -5);
        }
        return true;
    }
    m_ready = true;
    EnsureVisibleScreens();
    update();
    return true;
}

void AppLayout::ReloadLibrary()
{
    m_swapPending = false;
    // Asked for again before the swap ran: the library in use stays, and so do its widgets.
    if (m_ready && m_requestedLibrary == m_loadedLibrary)
        return;
    cvnLayouts::UnloadLibrary(WidePath(m_loadedLibrary).c_str());
    if (cvnLayouts::LoadLibrary(WidePath(m_requestedLibrary).c_str()) == 0) {
        // Nothing is built until the next library is set; the old one is loaded again for it.
        qDebug().noquote() << "Layout library" << m_requestedLibrary << "does not load; screens stay empty";
        if (!m_loadedLibrary.isEmpty())
            cvnLayouts::LoadLibrary(WidePath(m_loadedLibrary).c_str());
        emit LayoutLibraryFailed(m_requestedLibrary);
        return;
    }
    m_loadedLibrary = m_requestedLibrary;
    m_ready = true;
    EnsureVisibleScreens();
    update();
}

void AppLayout::EnsureVisibleScreens()
{
    for (AppScreen* screen : VisibleScreensBelow(this))
        screen->EnsureLayout();
}

void AppLayout::customEvent(QEvent* event)
{
    if (event->type() == m_reloadEventType) {
        ReloadLibrary();
        return;
    }
    QWidget::customEvent(event);
}

bool AppLayout::CreateLayout(QWidget* screen, const QByteArray& layoutName, QString* suffix)
{
    if (!m_ready)
        return false;
    const QByteArray key = layoutName + m_suffix.toLatin1();
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(key.constData());
    if (factory == nullptr)
        return false;
    factory->Create(0, screen);
    ConnectSlotsByNameOnce(screen);
    if (suffix != nullptr)
        *suffix = m_suffix;
    return true;
}

bool AppLayout::RetranslateLayout(AppScreen* screen, const QByteArray& layoutName)
{
    if (!m_ready)
        return false;
    const QByteArray key = layoutName + m_suffix.toLatin1();
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(key.constData());
    if (factory == nullptr)
        return false;
    if (screen->LayoutSuffix() == m_suffix)
        factory->Retranslate(0, screen);
    return true;
}
