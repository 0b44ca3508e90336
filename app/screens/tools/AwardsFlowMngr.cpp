#include "AwardsFlowMngr.h"

#include "AwardsScreen.h"
#include "IAwardsProvider.h"

#include "cvnHost.h"

#include <QFile>

#include <optional>
#include <string>

namespace {

IAwardsProvider* g_provider = nullptr;
// A page larger than this is not a page of this device.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

}  // namespace

void SetAwardsProvider(IAwardsProvider* provider)
{
    g_provider = provider;
}

IAwardsProvider* GetAwardsProvider()
{
    return g_provider;
}

void GetAwardCompassTotals(int& regular, int& ape)
{
    regular = 0;
    ape = 0;
    if (g_provider != nullptr && g_provider->IsAwardCompassSelected())
        g_provider->GetFoundTotals(regular, ape);
}

AwardsFlowMngr::AwardsFlowMngr(QWidget* parent) : UIFlowMngr(parent) {}

AwardsFlowMngr::~AwardsFlowMngr() = default;

AwardsScreen* AwardsFlowMngr::Screen() const
{
    return m_screen;
}

void AwardsFlowMngr::Start()
{
    if (m_screen == nullptr)
        m_screen = new AwardsScreen(this, this);
    m_screen->show();
}

void AwardsFlowMngr::OnSetHTMLText(QString& body, QString& header)
{
    if (m_screen != nullptr)
        m_screen->SetHtml(body, header);
}

void AwardsFlowMngr::OnSetHTMLFile(QString& path, QString& header)
{
    QString text;
    const std::optional<std::string> host = cvnHost::ResolvePath(path.toStdU16String());
    if (host) {
        QFile file(QString::fromStdString(*host));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text) && file.size() <= kMaxPageBytes)
            text = QString::fromUtf8(file.read(kMaxPageBytes));
    }
    if (m_screen != nullptr)
        m_screen->SetHtml(text, header);
}

void AwardsFlowMngr::OnAwardsBackClicked()
{
    close();
    SendBackEvent();
}

UIFlowMngr* CreateAwardsFlow()
{
    return new AwardsFlowMngr;
}
