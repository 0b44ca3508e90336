#include "ProductDemoScreen.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "TescaMainFrame.h"
#include "ToolsDemo.h"
#include "UIFlowMngr.h"

#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Process-wide, as the key that ended the show may be released after its screen went.
int g_pictureCount = 1;
bool g_swallowInput = false;

// A folder copied onto the device may hold anything: the show takes this many pictures at most,
// each no larger than this on either side.
constexpr int kMaxPictures = 500;
constexpr int kMaxPictureSide = 2048;

QString DemoFolder() { return AppDirectory() + QStringLiteral("\\APP\\Demo\\"); }
QString DemoVideo() { return AppDirectory() + QStringLiteral("\\APP\\DEMO.MP4"); }

bool IsUserInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::MouseButtonPress;
}

QPixmap LoadPicture(const QString& devicePath)
{
    QImageReader reader(HostPathOf(devicePath));
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    return QPixmap::fromImage(reader.read());
}

// The same press for another widget, at the same place on the screen.
QMouseEvent SameAt(QWidget* target, const QMouseEvent& press)
{
    const QPointF global = press.globalPosition();
    return QMouseEvent(press.type(), target->mapFromGlobal(global), global, press.button(), press.buttons(),
                       press.modifiers());
}

}  // namespace

ProductDemoScreen::ProductDemoScreen(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    // A child of the layout host over everything, not a pop-up window of its own: such a window
    // would take the input of the whole program while it shows.
    hide();
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    setObjectName(QStringLiteral("ProductDemoScreen"));
    if (ProductConfig::HasMedia()) {
        resize(0, 0);
    } else {
        resize(240, 320);
        FindFilesRecursive(DemoFolder(), {QStringLiteral("*.png")}, m_files, -1, false, false);
        m_files.sort();
        if (m_files.size() > kMaxPictures)
            m_files.erase(m_files.begin() + kMaxPictures, m_files.end());
        g_pictureCount = m_files.isEmpty() ? 1 : static_cast<int>(m_files.size());
    }
    m_restartTimer = GetUiClock().CreateTimer([this] { restartDemo(); });
    m_slideTimer = GetUiClock().CreateTimer([this] { onNextImage(); });
    QCoreApplication::instance()->installEventFilter(this);
}

ProductDemoScreen::~ProductDemoScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_restartTimer->Stop();
    m_slideTimer->Stop();
    // No later screen swallows a key for this one.
    g_swallowInput = false;
}

int ProductDemoScreen::PictureCount() { return g_pictureCount; }

void ProductDemoScreen::StartDemo()
{
    if (ProductConfig::HasMedia())
        show();
    restartDemo();
}

bool ProductDemoScreen::StopDemo()
{
    m_restartTimer->Start(kRestartMs);
    if (ProductConfig::HasMedia())
        return false;
    return EndSlideShow();
}

bool ProductDemoScreen::EndSlideShow()
{
    m_slideTimer->Stop();
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        TescaMainFrame::ShowMainScreen();
    return wasVisible;
}

void ProductDemoScreen::restartDemo()
{
    if (ProductConfig::HasMedia()) {
        if (PlayFileInMediaPlayer(DemoVideo())) {
            if (UIFlowMngr* menu = ShowFlowExclusive(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow")))
                menu->Start();
        }
        return;
    }
    m_slideTimer->Stop();
    m_reloadPending = true;
    m_index = 0;
    show();
    update();
    m_slideTimer->Start(kSlideMs);
    emit backFromDemo();
    raise();
}

void ProductDemoScreen::onNextImage()
{
    m_reloadPending = true;
    m_index = (m_index + 1) % g_pictureCount;
    update();
}

void ProductDemoScreen::paintEvent(QPaintEvent* event)
{
    if (!ProductConfig::HasMedia()) {
        if (m_reloadPending && m_index >= 0 && m_index < m_files.size())
            m_picture = LoadPicture(m_files.at(m_index));
        m_reloadPending = false;
        if (!m_picture.isNull()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, m_picture);
            return;
        }
    }
    QWidget::paintEvent(event);
}

bool ProductDemoScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        // The release of the touch that ended the show still comes here; it belongs to the
        // widget that got the press.
        QPointer<QWidget> target = m_tapTarget;
        m_tapTarget = nullptr;
        if (target == nullptr || watched != this)
            return false;
        QMouseEvent release = SameAt(target, *static_cast<QMouseEvent*>(event));
        QCoreApplication::sendEvent(target, &release);
        return true;
    }
    if (!IsUserInput(type))
        return false;
    // Two minutes without input start the show again.
    m_restartTimer->Start(kRestartMs);
    if (ProductConfig::HasMedia())
        return false;
    const bool pressOnShow = type == QEvent::MouseButtonPress && watched->isWidgetType() &&
                             (watched == this || isAncestorOf(static_cast<QWidget*>(watched)));
    // A touch is judged where it lands, on a widget, not as its window first sees it. One on a
    // screen over the show (an alert that came up meanwhile) is that screen's alone: the show
    // goes on below it.
    if (type == QEvent::MouseButtonPress && !pressOnShow && !g_swallowInput &&
        (!watched->isWidgetType() || isVisible()))
        return false;
    if (EndSlideShow()) {
        if (type != QEvent::MouseButtonPress) {
            g_swallowInput = true;
        } else if (pressOnShow && parentWidget() != nullptr) {
            // The touch goes to what lies below the show now.
            QWidget* host = parentWidget();
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            QWidget* below = host->childAt(host->mapFromGlobal(global).toPoint());
            if (below == nullptr)
                below = host;
            m_tapTarget = below;
            QMouseEvent press = SameAt(below, *static_cast<QMouseEvent*>(event));
            QCoreApplication::sendEvent(below, &press);
            return true;
        }
    }
    if (!g_swallowInput)
        return false;
    if (type == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        g_swallowInput = false;
    return true;
}

void InstallProductDemo()
{
    TescaMainFrame::SetProductDemoMaker([](QWidget* host) -> QWidget* { return new ProductDemoScreen(host); });
    // The tools menu's "Play Product Demo".
    SetProductDemoMaker([] { TescaMainFrame::StartProductDemo(); });
}

bool CloseDemoScreenOnPress() { return TescaMainFrame::StopProductDemo(); }
