#include "GeocacheDDEScreen.h"

#include "CPositionInfo.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"
#include "HeaderItems.h"

namespace {

constexpr const char* kPositionSlot = "1OnPositionInfoChanged()";

void SetBoxText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

}  // namespace

GeocacheDDEScreen::GeocacheDDEScreen(Geocaches::IGeocachesDataManagerPtr manager,
                                     Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true)
{
    if (manager && geocache) {
        m_manager = std::move(manager);
        m_geocache = std::move(geocache);
        SetEdgeButtons(true);
    }
}

GeocacheDDEScreen::~GeocacheDDEScreen()
{
    // A screen closed without unloading its layout leaves no receiver behind either.
    if (m_manager)
        m_manager->DisconnectPointInfoChanged(this, kPositionSlot);
}

void GeocacheDDEScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    if (m_manager)
        m_manager->ConnectPointInfoChanged(this, kPositionSlot);
    if (m_geocache) {
        if (const QSharedPointer<UserDataObjects::CPositionInfo> position = m_geocache->GetPositionInfo()) {
            const QString distance = position->GetDistanceText();
            SetBoxText(this, "txtDistance", distance);
            SetBoxText(this, "txtTitleDistance", distance);
            SetBoxText(this, "txtElevationChange", position->GetAltitudeDifferenceText());
            SetBoxText(this, "txtBearing",
                       TranslatedText(position->GetBearingSector()) + QLatin1Char(' ') + position->GetBearingText());
            QString ascent, descent;
            position->GetAscentDescentTexts(ascent, descent);
            SetBoxText(this, "txtTotalAscent", ascent);
            SetBoxText(this, "txtTotalDescent", descent);
            SetBoxText(this, "txtTitleElevation", position->GetAltitudeText());
        }
        UpdateDirection();
    }
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnShowOneCacheOnMap()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnDetailsContextMenu()));
        ConnectClicked(this, QStringLiteral("btnTitle"), flow, SIGNAL(BackFromSubScreen()));
    }
}

void GeocacheDDEScreen::OnLayoutUnloading()
{
    if (m_manager)
        m_manager->DisconnectPointInfoChanged(this, kPositionSlot);
}

void GeocacheDDEScreen::OnPositionInfoChanged()
{
    if (isVisible())
        UpdateDirection();
}

void GeocacheDDEScreen::UpdateDirection()
{
    if (!m_geocache)
        return;
    auto* name = findChild<CvnTextBox*>(QStringLiteral("txtTitleDirection"));
    auto* arrow = findChild<CvnStatusIndicator*>(QStringLiteral("iconDirection"));
    auto* bigArrow = findChild<CvnStatusIndicator*>(QStringLiteral("iconDirectionBig"));
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_geocache->GetPositionInfo();
    if (!position)
        return;
    // The title's name and arrow share one place: exactly one of them shows.
    if (position->IsMoving()) {
        const auto sector = static_cast<unsigned>(position->GetRelativeSector());
        for (CvnStatusIndicator* indicator : {bigArrow, arrow}) {
            if (indicator != nullptr) {
                SetStatusIndicatorState(indicator, sector);
                indicator->show();
            }
        }
        if (name != nullptr)
            name->hide();
    } else {
        for (CvnStatusIndicator* indicator : {arrow, bigArrow}) {
            if (indicator != nullptr)
                indicator->hide();
        }
        if (name != nullptr) {
            name->setContent(TranslatedText(position->GetBearingSector()));
            name->show();
        }
    }
}
