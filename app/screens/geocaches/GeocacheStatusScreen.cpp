#include "GeocacheStatusScreen.h"

#include "CvnPushRadioButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DisplayRules.h"
#include "HeaderItems.h"

namespace {

constexpr const char* kStatusChanged = "2StatusChanged(Geocaches::IGeocacheInfoPtr&,Geocaches::GeocacheStatus)";
constexpr const char* kOnStatusChanged = "1OnStatusChanged(Geocaches::IGeocacheInfoPtr&,Geocaches::GeocacheStatus)";
constexpr const char* kEditNotes = "2EditNotes(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kOnEditNotes = "1OnEditNotes(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kContextMenu = "2ContextMenu(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kOnContextMenu = "1OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr&)";

// An auto-exclusive radio cannot be unchecked directly while it is the checked one.
void SetRadio(QWidget* screen, const char* name, bool on)
{
    auto* radio = screen->findChild<CvnPushRadioButton*>(QLatin1String(name));
    if (radio == nullptr || radio->isChecked() == on)
        return;
    if (on) {
        radio->setChecked(true);
        return;
    }
    const bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(exclusive);
}

}  // namespace

GeocacheStatusScreen::GeocacheStatusScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache))
{
    SetEdgeButtons(true);
}

GeocacheStatusScreen::~GeocacheStatusScreen() = default;

void GeocacheStatusScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    ConnectClicked(this, QStringLiteral("buttonFound"), this, SLOT(OnFound()));
    ConnectClicked(this, QStringLiteral("buttonNotFound"), this, SLOT(OnNotFound()));
    ConnectClicked(this, QStringLiteral("buttonNeedsMaintenance"), this, SLOT(OnNeedsMaintenance()));
    ConnectClicked(this, QStringLiteral("buttonEnterNote"), this, SLOT(OnEditNotes()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("subTitle"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnShowOneCacheOnMap()));
        connect(this, kStatusChanged, flow, kOnStatusChanged);
        connect(this, kEditNotes, flow, kOnEditNotes);
        connect(this, kContextMenu, flow, kOnContextMenu);
    }
    Update();
}

void GeocacheStatusScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner()) {
        disconnect(this, kStatusChanged, flow, kOnStatusChanged);
        disconnect(this, kEditNotes, flow, kOnEditNotes);
        disconnect(this, kContextMenu, flow, kOnContextMenu);
    }
}

void GeocacheStatusScreen::Update()
{
    if (!m_geocache)
        return;
    if (QWidget* header = findChild<GeocacheHeaderWidget*>())
        FillGeocacheHeader(header, m_geocache.data());
    const Geocaches::GeocacheStatus status = m_geocache->GetStatus();
    if (auto* indicator = findChild<CvnStatusIndicator*>(QStringLiteral("statGeocacheStatus"))) {
        indicator->setVisible(status != Geocaches::NotAttempted);
        SetGeocacheStatusIndicator(indicator, status);
    }
    if (auto* text = findChild<CvnTextBox*>(QStringLiteral("txtStatus")))
        text->setContent(Geocaches::GetStatusText(status, true));
    SetRadio(this, "buttonFound", status == Geocaches::Found);
    SetRadio(this, "buttonNotFound", status == Geocaches::NotFound);
    SetRadio(this, "buttonNeedsMaintenance", status == Geocaches::NeedsMaintenance);
}

void GeocacheStatusScreen::OnNotAttempted()
{
    emit StatusChanged(m_geocache, Geocaches::NotAttempted);
}

void GeocacheStatusScreen::OnFound()
{
    emit StatusChanged(m_geocache, Geocaches::Found);
}

void GeocacheStatusScreen::OnNotFound()
{
    emit StatusChanged(m_geocache, Geocaches::NotFound);
}

void GeocacheStatusScreen::OnNeedsMaintenance()
{
    emit StatusChanged(m_geocache, Geocaches::NeedsMaintenance);
}

void GeocacheStatusScreen::OnEditNotes()
{
    emit EditNotes(m_geocache);
}

void GeocacheStatusScreen::OnContextMenu()
{
    emit ContextMenu(m_geocache);
}
