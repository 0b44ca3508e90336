#include "cvnShellConnectionPopup.h"

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "cvnCShell.h"
#include "cvnHostHardware.h"
#include "cvnShellConnectedScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWindow>

#include <stdexcept>

namespace {

constexpr Qt::WindowFlags kPopupFlags = Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;

cvnCShell* Controller()
{
    try {
        return cvnCShell::instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

QPixmap Picture(const char* path)
{
    return QPixmap(QString::fromLatin1(path));
}

QFont Font(const char* family, int pointSize, bool bold)
{
    QFont font;
    if (family != nullptr)
        font.setFamily(QString::fromLatin1(family));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont WithApplicationFamily(QFont font)
{
    font.setFamily(QApplication::font().family());
    return font;
}

CvnPushButton* ListButton(QWidget* parent, const char* name)
{
    auto* button = new CvnPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setNormal(Picture(":/Buttons/Images/Buttons/b_list.mif"));
    button->setPressed(Picture(":/Buttons/Images/Buttons/b_list_h.mif"));
    button->setFocused(Picture(":/Buttons/Images/Buttons/b_list_f.mif"));
    button->setFont(Font("Arial", 11, true));
    return button;
}

QLabel* Caption(QWidget* button, const char* name, QRect geometry, bool bold)
{
    auto* label = new QLabel(button);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(Font(nullptr, 12, bold));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    // The button takes the taps and the focus; the caption only shows its name.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

void Ui_ConnectionDetectedScreen::setupUi(CvnPopup* popup)
{
    if (popup->objectName().isEmpty())
        popup->setObjectName(QStringLiteral("ConnectionDetectedScreenClass"));
    popup->resize(240, 320);
    popup->setMaximumSize(240, 400);
    popup->setImageTop(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Top_2.mif"));
    popup->setImageFill(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Middle.mif"));
    popup->setImageBottom(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Bottom.mif"));
    popup->setImageBkgndBrush(Picture(":/Brushs/Images/Brushs/shadow_brush.mif"));
    popup->setClientAreaHeight(160);

    verticalLayoutWidget = new QWidget(popup);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayoutWidget->setGeometry(30, 115, 190, 141);
    verticalLayout = new QVBoxLayout(verticalLayoutWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    btnConnect = ListButton(verticalLayoutWidget, "btnConnect");
    connectionLabel = Caption(btnConnect, "connectionLabel", {8, 4, 172, 44}, true);
    verticalLayout->addWidget(btnConnect);

    btnPowerOnly = ListButton(verticalLayoutWidget, "btnPowerOnly");
    powerOnlyLabel = Caption(btnPowerOnly, "powerOnlyLabel", {8, 5, 174, 43}, false);
    verticalLayout->addWidget(btnPowerOnly);

    timerLabel = new QLabel(verticalLayoutWidget);
    timerLabel->setObjectName(QStringLiteral("timerLabel"));
    timerLabel->setTextFormat(Qt::AutoText);
    timerLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    verticalLayout->addWidget(timerLabel);

    horizontalLayoutWidget = new QWidget(popup);
    horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    horizontalLayoutWidget->setGeometry(14, 54, 211, 43);
    horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(1);
    horizontalLayout->setContentsMargins(5, 0, 0, 0);

    connectionIcon = new CvnIcon(horizontalLayoutWidget);
    connectionIcon->setObjectName(QStringLiteral("connectionIcon"));
    connectionIcon->setImage(Picture(":/Icons/Images/Icons/barpcconnect.mif"));
    horizontalLayout->addWidget(connectionIcon);

    label = new QLabel(horizontalLayoutWidget);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(Font("Arial", 10, true));
    QPalette palette;
    const QColor white(255, 255, 255);
    const QColor grey(106, 104, 100);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Text, white);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    horizontalLayout->addWidget(label);

    btnClose = new CvnPushButton(horizontalLayoutWidget);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setNormal(Picture(":/Buttons/Images/Buttons/b_ContextualMenu_Close.mif"));
    btnClose->setPressed(Picture(":/Buttons/Images/Buttons/b_ContextualMenu_Close_h.mif"));
    horizontalLayout->addWidget(btnClose);

    retranslateUi(popup);
}

void Ui_ConnectionDetectedScreen::retranslateUi(CvnPopup* popup)
{
    popup->setWindowTitle(QString());
    const char* context = "ConnectionDetectedScreenClass";
    btnConnect->setProperty("label", QCoreApplication::translate(context, "Connect to PC"));
    connectionLabel->setText(QCoreApplication::translate(context, "Connect to PC"));
    btnPowerOnly->setProperty("label", QCoreApplication::translate(context, "Power Only"));
    powerOnlyLabel->setText(QCoreApplication::translate(context, "Power Only"));
    btnClose->setProperty("label", QString());
    label->setText(QCoreApplication::translate(context, "Connection Detected"));
    timerLabel->setText(QCoreApplication::translate(context, "5 sec"));
}

ConnectionDetectedScreen::ConnectionDetectedScreen()
{
    cvnShellUseConnectPictures();
    m_count = kCountdownSeconds;
    setWindowFlags(kPopupFlags);
    m_ui.setupUi(this);
    connect(m_ui.btnClose, &QAbstractButton::clicked, this, &ConnectionDetectedScreen::onClickCloseBtn);
    connect(m_ui.btnConnect, &QAbstractButton::clicked, this, &ConnectionDetectedScreen::onClickConnectToPcBtn);
    connect(m_ui.btnPowerOnly, &QAbstractButton::clicked, this, &ConnectionDetectedScreen::onClickPowerOnlyBtn);
    for (QLabel* text : {m_ui.label, m_ui.connectionLabel, m_ui.powerOnlyLabel})
        text->setFont(WithApplicationFamily(text->font()));
    raise();
    m_ui.timerLabel->clear();
    // Nothing starts the countdown: the pop-up waits for the user's choice.
    connect(&m_timer, &QTimer::timeout, this, &ConnectionDetectedScreen::onTimer);
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenConnectionDetected, true);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ConnectionDetectedScreen::~ConnectionDetectedScreen()
{
    if (m_timer.isActive())
        m_timer.stop();
    disconnect(this, nullptr, nullptr, nullptr);
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenConnectionDetected, false);
}

QString ConnectionDetectedScreen::CountdownText(int count)
{
    return QCoreApplication::translate("ConnectionDetectedScreen", "Time to close: %1 sec")
        .arg(count, 2, 10, QLatin1Char('0'));
}

int16_t ConnectionDetectedScreen::AsyncKeyState(int virtualKey) const
{
    // The hardware keys reach the shell as hot keys, never as key events: the device says.
    return cvnHost::KeyHeld(static_cast<uint32_t>(virtualKey)) ? kKeyHeld : 0;
}

bool ConnectionDetectedScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return true;
    return ShellPopupHandler::eventFilter(watched, event);
}

bool ConnectionDetectedScreen::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // Whatever reaches the window gives it the keyboard, so that Return and Escape come here.
    if (QWindow* window = windowHandle(); window != nullptr && !window->isActive())
        window->requestActivate();
    return ShellPopupHandler::nativeEvent(eventType, message, result);
}

void ConnectionDetectedScreen::onTimer()
{
    if (--m_count >= 1) {
        m_ui.timerLabel->setText(CountdownText(m_count));
        return;
    }
    m_timer.stop();
    m_count = 0;
    m_ui.timerLabel->clear();
    ConnectToPc();
}

void ConnectionDetectedScreen::onClickConnectToPcBtn()
{
    if (m_timer.isActive())
        m_timer.stop();
    m_ui.timerLabel->clear();
    ConnectToPc();
}

void ConnectionDetectedScreen::ConnectToPc()
{
    ChooseConnectToPc((AsyncKeyState(kVirtualKeyF3) & kKeyHeld) != 0);
}

void ConnectionDetectedScreen::onClickPowerOnlyBtn()
{
    if (m_timer.isActive())
        m_timer.stop();
    m_ui.timerLabel->clear();
    ChoosePowerOnly();
}

void ConnectionDetectedScreen::onClickCloseBtn()
{
    if (m_timer.isActive())
        m_timer.stop();
    ChoosePowerOnly();
}

void ConnectionDetectedScreen::onOutsideClick()
{
    ChoosePowerOnly();
}

void ConnectionDetectedScreen::ChooseConnectToPc(bool sdCardOnly)
{
    if (cvnCShell* shell = Controller())
        shell->onConnectToPc(sdCardOnly);
}

void ConnectionDetectedScreen::ChoosePowerOnly()
{
    if (cvnCShell* shell = Controller())
        shell->onPowerOnly();
}
