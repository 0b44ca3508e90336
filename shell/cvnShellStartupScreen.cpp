#include "cvnShellStartupScreen.h"

#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QCoreApplication>
#include <QPalette>
#include <QPixmap>

// The pictures' resource, compiled into the shell: registered before main runs and taken
// back at exit.
int qInitResources_cvnShellPictures();
int qCleanupResources_cvnShellPictures();

namespace {

struct ShellPictures {
    ShellPictures() { qInitResources_cvnShellPictures(); }
    ~ShellPictures() { qCleanupResources_cvnShellPictures(); }
};
const ShellPictures s_pictures;

constexpr Qt::WindowFlags kTopmostFrameless = Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;
constexpr int kProductNameUnits = 127;

void SetNoWindowBrush(QWidget& widget)
{
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, QBrush(Qt::NoBrush));
    widget.setPalette(palette);
}

QFont ArialAntialiased(QFont font)
{
    font.setFamily(QStringLiteral("Arial"));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QStringList cvnShellStopwatchFrames()
{
    QStringList frames;
    for (int number = 1; number <= 16; ++number)
        frames << QString::asprintf(":/i_SplashStopwatch%02d.mif", number);
    return frames;
}

void Ui_StartupScreen::setupUi(QWidget* screen)
{
    if (screen->objectName().isEmpty())
        screen->setObjectName(QStringLiteral("StartupScreen"));
    screen->resize(240, 320);
    screen->setMinimumSize(240, 320);
    screen->setMaximumSize(240, 320);
    QPalette palette = screen->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Window, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    screen->setPalette(palette);

    iconLogo = new CvnIcon(screen);
    iconLogo->setObjectName(QStringLiteral("iconLogo"));
    iconLogo->setGeometry(0, 0, 240, 320);
    iconLogo->setImage(QPixmap(QStringLiteral(":/bkgd_Splash.mif")));

    txtCopyright = new CvnTextArea(iconLogo);
    txtCopyright->setObjectName(QStringLiteral("txtCopyright"));
    txtCopyright->setGeometry(0, 215, 240, 105);
    QPalette copyright = txtCopyright->palette();
    copyright.setColor(QPalette::Text, Qt::white);
    copyright.setBrush(QPalette::Base, QBrush(Qt::NoBrush));
    txtCopyright->setPalette(copyright);
    QFont copyrightFont = txtCopyright->font();
    copyrightFont.setWeight(QFont::Bold);
    copyrightFont.setStyleStrategy(QFont::PreferAntialias);
    copyrightFont.setPixelSize(10);
    txtCopyright->setFont(copyrightFont);
    txtCopyright->setAutoFillBackground(false);

    txtVersion = new CvnTextBox(iconLogo);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtVersion->setGeometry(0, 195, 240, 20);
    QFont versionFont = txtVersion->font();
    versionFont.setStyleStrategy(QFont::PreferAntialias);
    versionFont.setPixelSize(12);
    txtVersion->setFont(versionFont);
    txtVersion->setAlignment(Qt::AlignCenter);

    pAnimationCtrl = new CvnAnimationCtrl(iconLogo);
    pAnimationCtrl->setObjectName(QStringLiteral("pAnimationCtrl"));
    pAnimationCtrl->setGeometry(80, 83, 85, 87);
    pAnimationCtrl->setImageList(cvnShellStopwatchFrames());

    ownerInfoContainer = new QWidget(iconLogo);
    ownerInfoContainer->setObjectName(QStringLiteral("ownerInfoContainer"));
    ownerInfoContainer->setGeometry(0, 215, 240, 105);
    QPalette owner = ownerInfoContainer->palette();
    owner.setColor(QPalette::WindowText, Qt::white);
    ownerInfoContainer->setPalette(owner);
    QFont ownerFont = ownerInfoContainer->font();
    ownerFont.setPointSize(11);
    ownerInfoContainer->setFont(ownerFont);

    auto ownerBox = [this](const char* name, int y) {
        auto* box = new CvnTextBox(ownerInfoContainer);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(0, y, 240, 20);
        QFont font = box->font();
        font.setWeight(QFont::Normal);
        font.setStyleStrategy(QFont::PreferAntialias);
        font.setPixelSize(14);
        box->setFont(font);
        box->setAlignment(Qt::AlignCenter);
        box->setEllipsis(true);
        return box;
    };
    txtOwnerName = ownerBox("txtOwnerName", 15);
    txtOwnerPhone = ownerBox("txtOwnerPhone", 40);

    txtProductName = new CvnTextBox(iconLogo);
    txtProductName->setObjectName(QStringLiteral("txtProductName"));
    txtProductName->setGeometry(0, 170, 240, 25);
    txtProductName->setAlignment(Qt::AlignCenter);
    txtProductName->setFontPixelSize(18);

    retranslateUi(screen);
    QMetaObject::connectSlotsByName(screen);
}

void Ui_StartupScreen::retranslateUi(QWidget* screen)
{
    Q_UNUSED(screen);
    txtVersion->setContent(QCoreApplication::translate("StartupScreen", "v0.01"));
    txtProductName->setContent(QCoreApplication::translate("StartupScreen", "Ventrix\u00AE A2"));
}

StartupScreen::StartupScreen() : QWidget(nullptr, kTopmostFrameless), m_ui(new Ui_StartupScreen)
{
    m_ui->setupUi(this);
    // iconLogo covers the whole screen: no background of its own.
    SetNoWindowBrush(*this);
    m_ui->pAnimationCtrl->Start();
}

StartupScreen::~StartupScreen()
{
    delete m_ui;
}

void StartupScreen::setProductName(QString text)
{
    // The device's buffer holds 127 characters and the terminating zero; longer names are cut.
    QString name = text.left(kProductNameUnits);
    if (name.size() == kProductNameUnits && name.back().isHighSurrogate())
        name.chop(1);
    const qsizetype mark = name.indexOf(QLatin1Char('?'));
    if (mark >= 0)
        name[mark] = QChar(0x00AE);
    m_ui->txtProductName->setFont(ArialAntialiased(QFont()));
    m_ui->txtProductName->setContent(name);
}

void StartupScreen::setProductVersion(QString text)
{
    m_ui->txtVersion->setFont(ArialAntialiased(QFont()));
    m_ui->txtVersion->setContent(text);
}

void StartupScreen::setCopyright(QString html)
{
    QFont font = ArialAntialiased(m_ui->txtCopyright->font());
    font.setPointSize(8);
    m_ui->txtCopyright->setFont(font);
    m_ui->txtCopyright->setHtml(html);
    m_ui->txtCopyright->setAlignment(Qt::AlignCenter);
    m_ui->txtCopyright->setAlignVCenter(true);
    m_ui->txtCopyright->centerVertically(false);
}
