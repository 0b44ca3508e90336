#include "GeocacheTextScreens.h"

#include "CvnTextArea.h"
#include "GeocacheSafeText.h"
#include "HeaderItems.h"

#include <QTimerEvent>

namespace {

const QString kText = QStringLiteral("txtDescription");

// One clicked() of a child to a member of the owner flow, skipped when either is missing.
void Link(TescaBaseScreen* screen, const char* child, const char* member)
{
    if (QObject* owner = screen->Owner())
        TescaBaseScreen::ConnectWidget(screen, QLatin1String(child), SIGNAL(clicked()), owner, member);
}

}  // namespace

// ---- description --------------------------------------------------------------------------------

GeocacheDescriptionScreen::GeocacheDescriptionScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner,
                                                     QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache))
{
    SetEdgeButtons(true);
}

GeocacheDescriptionScreen::~GeocacheDescriptionScreen() = default;

void GeocacheDescriptionScreen::Update(const Geocaches::IGeocacheInfo* geocache)
{
    auto* area = findChild<CvnTextArea*>(kText);
    if (area == nullptr || geocache == nullptr)
        return;
    auto* cache = const_cast<Geocaches::IGeocacheInfo*>(geocache);
    SetGeocacheHtml(area, cache->GetShortDescription() + QStringLiteral("<br><br>") + cache->GetLongDescription());
}

void GeocacheDescriptionScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    Update(m_geocache.data());
    Link(this, "btnBack", SIGNAL(BackFromSubScreen()));
    Link(this, "btnGo", SLOT(OnGoClicked()));
    Link(this, "btnMap", SLOT(OnShowOneCacheOnMap()));
    Link(this, "btnContextMenu", SLOT(OnDetailsContextMenu()));
    Link(this, "subTitle", SIGNAL(BackFromSubScreen()));
    Link(this, "txtDescription", SLOT(OnEditDescription()));
}

// ---- hint ---------------------------------------------------------------------------------------

GeocacheHintScreen::GeocacheHintScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache))
{
    SetEdgeButtons(true);
}

GeocacheHintScreen::~GeocacheHintScreen() = default;

void GeocacheHintScreen::Update(const Geocaches::IGeocacheInfo* geocache)
{
    auto* area = findChild<CvnTextArea*>(kText);
    if (area == nullptr)
        return;
    SetGeocacheHtml(area, geocache != nullptr ? const_cast<Geocaches::IGeocacheInfo*>(geocache)->GetHint() : QString());
}

void GeocacheHintScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    Update(m_geocache.data());
    Link(this, "btnBack", SIGNAL(BackFromSubScreen()));
    Link(this, "btnGo", SLOT(OnGoClicked()));
    Link(this, "btnContextMenu", SLOT(OnDetailsContextMenu()));
    Link(this, "subTitle", SIGNAL(BackFromSubScreen()));
    Link(this, "txtDescription", SLOT(OnEditHint()));
    Link(this, "btnMap", SLOT(OnShowOneCacheOnMap()));
}

// ---- history ------------------------------------------------------------------------------------

GeocacheHistoryScreen::GeocacheHistoryScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache))
{
    SetEdgeButtons(true);
    // Decided once: only the destination's history changes while the user walks to it.
    if (m_geocache && m_geocache->IsRouteDestination())
        m_timerId = startTimer(kRefreshMs);
}

GeocacheHistoryScreen::~GeocacheHistoryScreen()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
}

void GeocacheHistoryScreen::Refresh()
{
    if (!m_geocache)
        return;
    if (auto* area = findChild<CvnTextArea*>(kText))
        SetGeocacheHtml(area, m_geocache->GetSummaryHtml());
}

void GeocacheHistoryScreen::timerEvent(QTimerEvent* event)
{
    if (m_timerId != 0 && event->timerId() == m_timerId)
        Refresh();
    TescaBaseScreen::timerEvent(event);
}

void GeocacheHistoryScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    if (QObject* owner = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), owner, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnGo"), owner, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnDetailsContextMenu()));
        ConnectClicked(this, QStringLiteral("subTitle"), owner, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnMap"), owner, SLOT(OnShowOneCacheOnMap()));
    }
    Refresh();
}
