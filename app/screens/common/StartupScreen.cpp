#include "StartupScreen.h"

#include "CvnAnimationCtrl.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QPalette>

namespace {

void SetContent(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

}  // namespace

StartupScreen::StartupScreen(QWidget* parent) : AppScreen(parent) {}

StartupScreen::~StartupScreen() = default;

void StartupScreen::SetVersion(const QString& version, const QString& productName)
{
    m_version = version;
    m_productName = productName;
    if (!IsLayoutLoaded())
        return;
    SetContent(this, "txtVersion", m_version);
    SetContent(this, "txtProductName", m_productName);
}

void StartupScreen::SetLegalNotice(const QString& html)
{
    m_legalNotice = html;
    if (!IsLayoutLoaded())
        return;
    if (auto* notice = findChild<CvnTextArea*>(QStringLiteral("txtCopyright"))) {
        notice->setHtml(m_legalNotice);
        notice->setAlignHCenter(true);
        notice->viewport()->update();
    }
}

void StartupScreen::SetOwnerInfo(const QString& name, const QString& phone)
{
    m_ownerName = name;
    m_ownerPhone = phone;
    auto* container = findChild<QWidget*>(QStringLiteral("ownerInfoContainer"));
    auto* nameBox = findChild<CvnTextBox*>(QStringLiteral("txtOwnerName"));
    auto* phoneBox = findChild<CvnTextBox*>(QStringLiteral("txtOwnerPhone"));
    if (container == nullptr || nameBox == nullptr || phoneBox == nullptr)
        return;
    nameBox->setContent(m_ownerName);
    phoneBox->setContent(m_ownerPhone);
    container->show();
    container->raise();
}

void StartupScreen::SetStatus(const QString& status)
{
    m_status = status;
    if (!IsLayoutLoaded())
        return;
    auto* statusBox = findChild<CvnTextBox*>(QStringLiteral("txtStatus"));
    if (statusBox == nullptr)
        return;
    auto* container = findChild<QWidget*>(QStringLiteral("ownerInfoContainer"));
    if (container != nullptr && container->isHidden()) {
        container->show();
        container->raise();
    }
    statusBox->setContent(m_status);
}

void StartupScreen::OnLayoutLoaded()
{
    // The splash picture is the whole background; the screen paints none of its own.
    QPalette own = palette();
    own.setBrush(QPalette::Window, QBrush());
    setPalette(own);
    if (auto* stopwatch = findChild<CvnAnimationCtrl*>(QStringLiteral("pAnimationCtrl")))
        stopwatch->Start();
    if (auto* container = findChild<QWidget*>(QStringLiteral("ownerInfoContainer"))) {
        QPalette black = container->palette();
        black.setColor(QPalette::Window, Qt::black);
        container->setPalette(black);
        container->setAutoFillBackground(true);
        container->hide();
    }
    SetVersion(m_version, m_productName);
    SetLegalNotice(m_legalNotice);
    SetOwnerInfo(m_ownerName, m_ownerPhone);
    SetStatus(m_status);
}
