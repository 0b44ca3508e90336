#include "cvnShellConnectedScreen.h"

#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCShell.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QSocketNotifier>
#include <QtDebug>

#include <atomic>
#include <stdexcept>
#include <string>

int qInitResources_cvnShellConnectPictures();
int qCleanupResources_cvnShellConnectPictures();

namespace {

constexpr Qt::WindowFlags kScreenFlags = Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;
const char kStillFrame[] = ":/Animations/Images/Animations/connectanim/connectanim4.mif";

// Registered before main runs, as the splash's are, and taken back at exit.
struct ConnectPictures {
    ConnectPictures() { qInitResources_cvnShellConnectPictures(); }
    ~ConnectPictures() { qCleanupResources_cvnShellConnectPictures(); }
};
const ConnectPictures s_pictures;

// A class of its own for each screen's window: the controller may make the next screen
// before it lets the last one go, and a class has one live window at a time.
std::u16string KeyWindowClass()
{
    static std::atomic<int> serial{0};
    return cvnHost::ToUtf16("ConnectedPCScreenClass_" + std::to_string(cvnHost::CurrentProcessId()) + "_" + std::to_string(serial++));
}

cvnCShell* Controller()
{
    try {
        return cvnCShell::instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

CvnTextBox* TextBox(QWidget* parent, const char* name, QRect geometry, int pointSize)
{
    auto* box = new CvnTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    QFont font;
    font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    box->setFont(font);
    box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    box->setWordWrap(true);
    return box;
}

}  // namespace

void cvnShellUseConnectPictures()
{
    // Only a referenced object of the library is linked: the screens call this, so the
    // pictures come with them.
    static_cast<void>(s_pictures);
}

QStringList cvnShellConnectFrames()
{
    QStringList frames;
    for (int number = 1; number <= 4; ++number)
        frames << QStringLiteral(":/Animations/Images/Animations/connectanim/connectanim%1.mif").arg(number);
    return frames;
}

void Ui_ConnectedPCScreen::setupUi(QWidget* screen)
{
    if (screen->objectName().isEmpty())
        screen->setObjectName(QStringLiteral("ConnectedPCScreenClass"));
    screen->resize(240, 320);
    screen->setMaximumSize(240, 400);

    icon = new CvnIcon(screen);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(0, 0, 240, 320);
    icon->setImage(QPixmap(QStringLiteral(":/Backgrounds/Images/Backgrounds/bkgd_Bule.mif")));

    statusBar = new CvnIcon(icon);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setGeometry(0, 270, 240, 50);
    statusBar->setImage(QPixmap(QStringLiteral(":/Backgrounds/Images/Backgrounds/bkgd_BottomBar.mif")));

    btnBack = new CvnPushButton(statusBar);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setGeometry(0, 10, 60, 43);
    btnBack->setNormal(QPixmap(QStringLiteral(":/Buttons/Images/Buttons/b_Back.mif")));
    btnBack->setPressed(QPixmap(QStringLiteral(":/Buttons/Images/Buttons/b_Back_h.mif")));

    pAnimationCtrl = new CvnAnimationCtrl(icon);
    pAnimationCtrl->setObjectName(QStringLiteral("pAnimationCtrl"));
    pAnimationCtrl->setGeometry(0, 130, 240, 90);
    pAnimationCtrl->setImageList(cvnShellConnectFrames());
    pAnimationCtrl->setInterval(300);
    pAnimationCtrl->setProperty("isLooped", true);

    waitingTextBox = TextBox(icon, "waitingTextBox", {0, 60, 240, 41}, 14);
    pressBackTextBox = TextBox(icon, "pressBackTextBox", {0, 260, 240, 20}, 12);

    icon_2 = new CvnIcon(icon);
    icon_2->setObjectName(QStringLiteral("icon_2"));
    icon_2->setGeometry(0, 0, 240, 33);
    icon_2->setImage(QPixmap(QStringLiteral(":/Backgrounds/Images/Backgrounds/details_bkgnd.mif")));

    icon_4 = new CvnIcon(icon_2);
    icon_4->setObjectName(QStringLiteral("icon_4"));
    icon_4->setGeometry(10, 0, 38, 38);
    icon_4->setImage(QPixmap(QStringLiteral(":/Icons/Images/Icons/barpcconnect.mif")));

    captionTextBox = new CvnTextBox(icon_2);
    captionTextBox->setObjectName(QStringLiteral("captionTextBox"));
    captionTextBox->setGeometry(50, 0, 181, 30);
    QPalette palette = captionTextBox->palette();
    const QColor white(255, 255, 255);
    const QColor grey(106, 104, 100);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Text, white);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    captionTextBox->setPalette(palette);
    QFont captionFont;
    captionFont.setWeight(QFont::Bold);
    captionFont.setStyleStrategy(QFont::PreferAntialias);
    captionFont.setPixelSize(14);
    captionTextBox->setFont(captionFont);
    captionTextBox->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    captionTextBox->setWordWrap(true);

    // The status and hint lines are read over the dark background.
    for (CvnTextBox* line : {waitingTextBox, pressBackTextBox})
        line->setPalette(palette);

    retranslateUi(screen);
}

void Ui_ConnectedPCScreen::retranslateUi(QWidget* screen)
{
    screen->setWindowTitle(QString());
    waitingTextBox->setContent(QCoreApplication::translate("ConnectedPCScreenClass", "Waiting to Connect..."));
    pressBackTextBox->setContent(QCoreApplication::translate("ConnectedPCScreenClass", "Press Back to Cancel"));
    captionTextBox->setContent(QCoreApplication::translate("ConnectedPCScreenClass", "Connecting to PC"));
}

ConnectedPCScreen::ConnectedPCScreen() : CvnWidget(nullptr)
{
    cvnShellUseConnectPictures();
    setWindowFlags(kScreenFlags);
    m_ui.setupUi(this);
    connect(m_ui.btnBack, &QAbstractButton::clicked, this, &ConnectedPCScreen::onClickBtnBack);
    m_ui.pAnimationCtrl->Start();
    // Escape and APP4 stand for the back button, which is never shown.
    m_ui.statusBar->hide();
    if (cvnCShellApplication* app = cvnCShellApplication::Instance()) {
        m_keyF3Msg = app->KeyF3Msg();
        m_keyF4Msg = app->KeyF4Msg();
        m_keyApp4Msg = app->KeyApp4Msg();
    }
    // The application object broadcasts the hardware keys to every window: this one hears them
    // while the screen exists.
    m_keyWindow = cvnHost::Window::Create(
        KeyWindowClass(), [this](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam,
                                cvnHost::LParam lParam) {
            cvnHost::LResult result = 0;
            winEvent(message, wParam, lParam, &result);
            return result;
        });
    if (m_keyWindow) {
        m_keyNotifier = new QSocketNotifier(m_keyWindow->Fd(), QSocketNotifier::Read, this);
        connect(m_keyNotifier, &QSocketNotifier::activated, this, &ConnectedPCScreen::DispatchKeyWindow);
    } else {
        qWarning() << "The connected screen hears no hardware keys, error" << cvnHost::LastError();
    }
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenConnectedPc, true);
}

ConnectedPCScreen::~ConnectedPCScreen()
{
    m_ui.pAnimationCtrl->Stop();
    // No key message reaches a half-destroyed screen.
    delete m_keyNotifier;
    m_keyNotifier = nullptr;
    m_keyWindow.reset();
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenConnectedPc, false);
}

cvnHost::WindowHandle ConnectedPCScreen::KeyWindow() const
{
    return m_keyWindow ? m_keyWindow->Handle() : 0;
}

void ConnectedPCScreen::DispatchKeyWindow()
{
    if (m_keyWindow)
        m_keyWindow->Dispatch();
}

void ConnectedPCScreen::showWaiting()
{
    m_ui.waitingTextBox->setContent(QCoreApplication::translate("ConnectedPCScreen", "Waiting to Connect..."));
    m_ui.pressBackTextBox->setContent(QCoreApplication::translate("ConnectedPCScreen", "Press Back to Cancel"));
}

void ConnectedPCScreen::showWritingGpx()
{
    m_ui.waitingTextBox->setContent(QCoreApplication::translate("ConnectedPCScreen", "Writing GPX..."));
}

void ConnectedPCScreen::hideBackButton()
{
    m_ui.btnBack->setEnabled(false);
    m_ui.btnBack->hide();
    m_ui.pressBackTextBox->setContent(QString());
}

void ConnectedPCScreen::showConnected()
{
    hideBackButton();
    m_ui.pAnimationCtrl->Stop();
    m_ui.pAnimationCtrl->setImageList({QString::fromLatin1(kStillFrame)});
    m_ui.waitingTextBox->setContent(QString());
    m_ui.captionTextBox->setContent(QCoreApplication::translate("ConnectedPCScreen", "Connected to PC"));
}

void ConnectedPCScreen::onClickBtnBack()
{
    m_ui.pAnimationCtrl->Stop();
    emit cancelConnect();
}

void ConnectedPCScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        auto* back = findChild<QAbstractButton*>(QStringLiteral("btnBack"));
        if (!event->isAutoRepeat() && back != nullptr && back->isEnabled())
            back->click();
        event->accept();
        return;
    }
    CvnWidget::keyReleaseEvent(event);
}

bool ConnectedPCScreen::winEvent(uint32_t message, cvnHost::WParam, cvnHost::LParam, cvnHost::LResult* result)
{
    if (message == 0)
        return false;
    if (message == m_keyF3Msg || message == m_keyF4Msg) {
        *result = 1;
        return true;
    }
    if (message == m_keyApp4Msg) {
        emit cancelConnect();
        *result = 1;
        return true;
    }
    return false;
}
