#include "ScreenCapture.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "ISystemSettings.h"
#include "ToolsFlowMngr.h"

#include <QPixmap>

namespace {

constexpr char kOnIcon[] = ":/Icons/i_MenuIcon_EnableSBAS.mif";
constexpr char kOffIcon[] = ":/Icons/i_MenuIcon_DisableSBAS.mif";

}  // namespace

ScreenCapture::ScreenCapture(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true) {}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::ScreenCapture,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ScreenCapture(flow, flow); });
}

void ScreenCapture::SetSettings(ISystemSettings* settings)
{
    m_settings = settings;
    if (IsLayoutLoaded() && m_settings != nullptr)
        ShowState(m_settings->GetScreenCapture() != 0);
}

void ScreenCapture::ShowState(bool on)
{
    if (m_settings == nullptr)
        return;
    SetWidgetText(this, QStringLiteral("lblOnOff"), on ? tr("ON") : tr("OFF"));
    // Touch models keep the layout's picture; only the keypad models show the state on it.
    if (!CorvanaControls::IsKeypadNavigation())
        return;
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconOnOff"))) {
        icon->setImage(QPixmap(QLatin1String(on ? kOnIcon : kOffIcon)));
        icon->repaint();
    }
}

void ScreenCapture::OnLayoutLoaded()
{
    if (m_settings != nullptr)
        ShowState(m_settings->GetScreenCapture() != 0);
    QObject* flow = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnScreenCaptureBackClicked()));
    ConnectWidget(this, QStringLiteral("btnView"), SIGNAL(clicked()), flow, SLOT(OnScreenViewClicked()));
    ConnectWidget(this, QStringLiteral("btnOnOff"), SIGNAL(clicked()), this, SLOT(OnCaptureOnOffClicked()));
}

void ScreenCapture::OnCaptureOnOffClicked()
{
    if (m_settings == nullptr)
        return;
    const bool on = m_settings->GetScreenCapture() == 0;
    ShowState(on);
    m_settings->SetScreenCapture(on ? 1 : 0);
}
