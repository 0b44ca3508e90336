#include "cvnShellLowBatteryPopup.h"

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCShell.h"
#include "cvnShellConnectedScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include <stdexcept>

namespace {

// Tool tip, stays on top, customised frame.
constexpr Qt::WindowFlags kPopupFlags = Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;

enum class Drawn { Frame, Brush, Icon, Close, ClosePressed, Ok, OkPressed, OkFocused, OkDisabled };

// The picture behind the resource path; a drawn one of the listed size when the pictures are
// not installed, so that the frame keeps its geometry.
QPixmap Picture(const char* path, int width, int height, Drawn kind)
{
    QPixmap picture(QString::fromLatin1(path));
    if (!picture.isNull())
        return picture;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.5, 0.5, width - 1.0, height - 1.0);
    switch (kind) {
    case Drawn::Frame: painter.fillRect(image.rect(), QColor(40, 48, 60)); break;
    case Drawn::Brush: image.fill(QColor(0, 0, 0, 110)); break;
    case Drawn::Icon:
        painter.setPen(QPen(QColor(240, 240, 240), 2));
        painter.setBrush(QColor(200, 40, 30));
        painter.drawRoundedRect(QRectF(4, 10, 28, 18), 3, 3);
        painter.fillRect(QRectF(32, 15, 4, 8), QColor(240, 240, 240));
        break;
    case Drawn::Close:
    case Drawn::ClosePressed:
        painter.setPen(QPen(kind == Drawn::Close ? QColor(230, 230, 230) : QColor(255, 200, 0), 2));
        painter.drawLine(QPointF(5, 5), QPointF(width - 5, height - 5));
        painter.drawLine(QPointF(width - 5, 5), QPointF(5, height - 5));
        break;
    default: {
        const QColor fill = kind == Drawn::OkPressed  ? QColor(40, 90, 160)
                            : kind == Drawn::OkFocused ? QColor(230, 150, 20)
                            : kind == Drawn::OkDisabled ? QColor(110, 110, 110)
                                                        : QColor(70, 130, 200);
        painter.setPen(QPen(QColor(240, 240, 240), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(area, 6, 6);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("OK"));
        break;
    }
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QFont WithApplicationFamily(QFont font)
{
    font.setFamily(QApplication::font().family());
    return font;
}

// The controller when there is one; none while the process ends.
cvnCShell* Controller()
{
    try {
        return cvnCShell::instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

}  // namespace

void Ui_LowBatteryScreen::setupUi(CvnPopup* popup)
{
    if (popup->objectName().isEmpty())
        popup->setObjectName(QStringLiteral("LowBatteryPopUp"));
    popup->resize(240, 320);
    QFont popupFont;
    popupFont.setFamily(QStringLiteral("Arial"));
    popup->setFont(popupFont);
    popup->setImageTop(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Top_2.mif", 240, 59, Drawn::Frame));
    popup->setImageFill(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Middle.mif", 240, 27, Drawn::Frame));
    popup->setImageBottom(Picture(":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Bottom.mif", 240, 18, Drawn::Frame));
    popup->setImageBkgndBrush(Picture(":/Brushs/Images/Brushs/shadow_brush.mif", 10, 10, Drawn::Brush));
    popup->setClientAreaHeight(160);

    horizontalLayoutWidget = new QWidget(popup);
    horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    horizontalLayoutWidget->setGeometry(20, 55, 201, 41);
    horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(1);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    icon = new CvnIcon(horizontalLayoutWidget);
    icon->setObjectName(QStringLiteral("icon"));
    QSizePolicy iconPolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    icon->setSizePolicy(iconPolicy);
    icon->setMinimumSize(38, 38);
    icon->setMaximumSize(28, 28);
    icon->setImage(Picture(":/Icons/Images/Icons/i_OFF.mif", 38, 38, Drawn::Icon));
    horizontalLayout->addWidget(icon);

    textBox = new CvnTextBox(horizontalLayoutWidget);
    textBox->setObjectName(QStringLiteral("textBox"));
    QPalette palette;
    const QColor white(255, 255, 255);
    const QColor grey(106, 104, 100);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Text, white);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    textBox->setPalette(palette);
    QFont titleFont;
    titleFont.setFamily(QStringLiteral("Arial"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    titleFont.setStyleStrategy(QFont::PreferAntialias);
    textBox->setFont(titleFont);
    textBox->setAlignment(Qt::AlignCenter);
    textBox->setWordWrap(true);
    horizontalLayout->addWidget(textBox);

    btnClose = new CvnPushButton(horizontalLayoutWidget);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setNormal(Picture(":/Buttons/Images/Buttons/b_ContextualMenu_Close.mif", 20, 19, Drawn::Close));
    btnClose->setPressed(Picture(":/Buttons/Images/Buttons/b_ContextualMenu_Close_h.mif", 20, 19, Drawn::ClosePressed));
    horizontalLayout->addWidget(btnClose);

    btnOk = new CvnPushButton(popup);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(90, 216, 55, 41);
    btnOk->setNormal(Picture(":/Buttons/Images/Buttons/b_KB_OK.mif", 55, 41, Drawn::Ok));
    btnOk->setPressed(Picture(":/Buttons/Images/Buttons/b_KB_OK_h.mif", 55, 41, Drawn::OkPressed));
    btnOk->setFocused(Picture(":/Buttons/Images/Buttons/b_KB_OK_f.mif", 55, 41, Drawn::OkFocused));
    btnOk->setDisabled(Picture(":/Buttons/Images/Buttons/b_KB_OK_x.mif", 55, 41, Drawn::OkDisabled));

    counDownText = new CvnTextBox(popup);
    counDownText->setObjectName(QStringLiteral("counDownText"));
    counDownText->setGeometry(20, 186, 201, 20);
    counDownText->setFont(popup->font());
    counDownText->setAlignment(Qt::AlignCenter);
    counDownText->setPalette(palette);

    label = new QLabel(popup);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(25, 112, 191, 83);
    QFont labelFont;
    labelFont.setPointSize(12);
    labelFont.setBold(true);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setPalette(palette);

    retranslateUi(popup);
}

void Ui_LowBatteryScreen::retranslateUi(CvnPopup* popup)
{
    popup->setWindowTitle(QString());
    textBox->setContent(QCoreApplication::translate("LowBatteryPopUp", "Low Battery"));
    label->setText(QCoreApplication::translate("LowBatteryPopUp", "Please Replace Batteries."));
}

LowBatteryScreen::LowBatteryScreen()
{
    // Its icon and OK key are among the shell's compiled-in pictures.
    cvnShellUseConnectPictures();
    setWindowFlags(kPopupFlags);
    m_count = kCountdownSeconds;
    m_ui.setupUi(this);
    connect(m_ui.btnClose, &QAbstractButton::clicked, this, &LowBatteryScreen::onCloseBtnClick);
    connect(m_ui.btnOk, &QAbstractButton::clicked, this, &LowBatteryScreen::onOkBtnClick);
    m_ui.label->setFont(WithApplicationFamily(m_ui.label->font()));
    m_ui.textBox->setFont(WithApplicationFamily(m_ui.textBox->font()));
    m_ui.counDownText->setFont(WithApplicationFamily(m_ui.counDownText->font()));
    m_ui.counDownText->setContent(CountdownText(m_count));
    connect(&m_timer, &QTimer::timeout, this, &LowBatteryScreen::onTimer);
    m_timer.start(1000);
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenLowBattery, true);
}

LowBatteryScreen::~LowBatteryScreen()
{
    m_timer.stop();
    disconnect(this, nullptr, nullptr, nullptr);
    if (cvnCShell* shell = Controller())
        shell->NotifyShellScreen(cvnCShell::kScreenLowBattery, false);
}

QString LowBatteryScreen::CountdownText(int count)
{
    return QCoreApplication::translate("LowBatteryScreen", "Time to close: %1 sec")
        .arg(count, 2, 10, QLatin1Char('0'));
}

void LowBatteryScreen::onTimer()
{
    if (--m_count >= 1) {
        m_ui.counDownText->setContent(CountdownText(m_count));
        return;
    }
    m_timer.stop();
    m_count = 0;
    m_ui.counDownText->setContent(QString());
    Close();
}

void LowBatteryScreen::onOkBtnClick()
{
    Close();
}

void LowBatteryScreen::onCloseBtnClick()
{
    Close();
}

void LowBatteryScreen::onOutsideClick()
{
    Close();
}

void LowBatteryScreen::Close()
{
    // One closing step, however many ways ask for it before the deletion.
    if (m_closing)
        return;
    m_closing = true;
    m_timer.stop();
    if (cvnCShell* shell = Controller())
        shell->onLowBatteryScreenClosed();
    close();
}
