#include "SearchNearbyScreens.h"

#include "CorvanaControls.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "GeoCacheListItem.h"
#include "CCurrentPositionProvider.h"
#include "CPositionInfo.h"
#include "DirectionSector.h"
#include "POIListItem.h"
#include "ProductConfig.h"
#include "RouteDetailsFlowMngr.h"
#include "RouteListItem.h"
#include "SearchNearbyFlowMngr.h"
#include "ScrollButtonsWidget.h"
#include "TrackInterfaces.h"
#include "UiHelpers.h"
#include "WptListItem.h"

#include <QAbstractButton>
#include <QMetaType>
#include <QScrollBar>

using namespace SearchNearby;

namespace {

// The check buttons by kind (0 waypoints ... 5 child waypoints).
constexpr const char* kKindButtons[kKindCount] = {"wptButton",   "GeocacheButton", "POIButton",
                                                  "TrackButton", "RouteButton",    "ChildWptButton"};

const char* const kCoordinatesIcon = ":/Icons/i_WP_Coordinates.mif";
constexpr int kPlaceIconSize = 38;

ISearchNearby* AskProvider(QObject* owner)
{
    qRegisterMetaType<ISearchNearby**>("ISearchNearby**");
    ISearchNearby* search = nullptr;
    if (owner != nullptr)
        InvokeBySignature(owner, "1QueryInterface(ISearchNearby**)", Q_ARG(ISearchNearby**, &search));
    return search;
}

class StoredRowObjects final : public ISearchNearbyRowObjects {
public:
    Waypoints::IWaypointPtr Waypoint(UgdsManager::UgdsID_t id) override
    {
        if (!m_waypoints)
            Waypoints::CreateWaypointsDataManager(m_waypoints);
        return m_waypoints ? m_waypoints->GetObject(id) : nullptr;
    }
    Geocaches::IGeocacheInfoPtr Geocache(UgdsManager::UgdsID_t id) override
    {
        if (!m_geocaches)
            Geocaches::CreateGeocachesDataManager(m_geocaches);
        return m_geocaches ? Geocaches::IGeocacheInfoPtr(m_geocaches->GetObject(id)) : nullptr;
    }
    Routes::IRouteDataInfoPtr Route(UgdsManager::UgdsID_t id) override
    {
        if (!m_routes)
            Routes::CreateRoutesDataManager(m_routes);
        return m_routes ? Routes::IRouteDataInfoPtr(m_routes->GetObject(id)) : nullptr;
    }
    bool Track(UgdsManager::UgdsID_t id, TrackListItemData& row) override
    {
        const Tracks::ITrackInfo_Ptr track = TrackInfo(id);
        if (!track)
            return false;
        track->GetName(row.name);
        track->GetLengthText(row.distance);
        track->GetStartTimeText(row.startTime);
        track->GetIcon(row.icon);
        track->GetElevationChangeText(row.elevationChange);
        row.favorite = track->IsFavorite();
        row.media = track->HasMedia();
        return true;
    }
    Tracks::ITrackInfo_Ptr TrackInfo(UgdsManager::UgdsID_t id)
    {
        if (!m_tracks)
            m_tracks.reset(Tracks::CreateTracksDataProvider());
        return m_tracks ? m_tracks->GetObject(id) : nullptr;
    }

private:
    Waypoints::IWaypointsDataManagerPtr m_waypoints;
    Geocaches::IGeocachesDataManagerPtr m_geocaches;
    Routes::IRoutesDataManagerPtr m_routes;
    QSharedPointer<Tracks::ITracksDataProvider> m_tracks;
};

}  // namespace

std::shared_ptr<ISearchNearbyRowObjects> CreateStoredRowObjects() { return std::make_shared<StoredRowObjects>(); }

// ---- The kinds ----

NearByTypeScreen::NearByTypeScreen(QObject* owner, QWidget* parent, int flags)
    : TescaBaseScreen(owner, parent, flags != 0)
{
    m_search = AskProvider(owner);
    if (CorvanaControls::IsKeypadNavigation() && ProductConfig::GetModelKind() == 1)
        SetUpDownInScrollAreaOnly(true);
}

NearByTypeScreen::~NearByTypeScreen() = default;

QAbstractButton* NearByTypeScreen::KindButton(int kind) const
{
    return findChild<QAbstractButton*>(QLatin1String(kKindButtons[kind]));
}

void NearByTypeScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(SendBackEvent()));
    ConnectClicked(this, QStringLiteral("OKButton"), owner, SLOT(OnShowList()));
    ConnectClicked(this, QStringLiteral("btnViewOnMap"), owner, SLOT(OnViewMap()));
    if (CorvanaControls::IsKeypadNavigation())
        ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnSearchContextMenu()));
    if (m_search == nullptr)
        return;
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (QAbstractButton* button = KindButton(kind)) {
            button->setCheckable(true);
            button->setChecked(m_search->IsKindSelected(kind));
            connect(button, SIGNAL(clicked(bool)), this, SLOT(UpdateState()), Qt::UniqueConnection);
        }
    }
}

void NearByTypeScreen::OnLayoutUnloading() {}

void NearByTypeScreen::UpdateState()
{
    if (m_search == nullptr)
        return;
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (QAbstractButton* button = KindButton(kind))
            m_search->SetKindSelected(kind, button->isChecked());
    }
}

// ---- The list ----

int SearchNearbyListScreen::RowCounter::GetRowCount(const QModelIndex&) const { return m_screen->ResultCount(); }

QWidget* SearchNearbyListScreen::RowPainter::TemplateWidget() const { return m_screen->m_container; }

void SearchNearbyListScreen::RowPainter::FillWidget(const QModelIndex& index, QWidget*,
                                                    const QStyleOptionViewItem& option, int flags)
{
    m_screen->PaintRow(index, option, flags);
}

SearchNearbyListScreen::SearchNearbyListScreen(QObject* owner, QWidget* parent,
                                               std::shared_ptr<ISearchNearbyRowObjects> rows)
    : TescaBaseScreen(owner, parent, true), m_rows(rows != nullptr ? std::move(rows) : CreateStoredRowObjects())
{
    m_search = AskProvider(owner);
}

SearchNearbyListScreen::~SearchNearbyListScreen()
{
    // The delegate paints through this screen: the row machinery goes before the widgets.
    DropRows();
}

int SearchNearbyListScreen::ResultCount() const { return m_search != nullptr ? m_search->GetCount() : 0; }

void SearchNearbyListScreen::OnLayoutLoaded()
{
    DropRows();
    m_count = findChild<CvnTextBox*>(QStringLiteral("txtNumOfCaches"));
    m_page = findChild<CvnTextBox*>(QStringLiteral("txtCurPage"));
    m_animation = findChild<CvnAnimationCtrl*>(QStringLiteral("ProgressAnimation"));
    m_backing = findChild<QWidget*>(QStringLiteral("backingNoObjects"));
    m_list = findChild<CvnVirtualList*>(QStringLiteral("lvRoutes"));
    if (m_list == nullptr)
        return;

    // Never shown: the delegate renders it with the one row widget of the row's kind.
    m_container = new QWidget();
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ProductConfig::HasPoiSearch())
        m_placeRow = new POIListItem(m_container);
    m_geocacheRow = new GeoCacheListItem(m_container);
    m_routeRow = new RouteListItem(m_container);
    m_trackRow = new TrackListItem(m_container);
    auto* waypointRow = new WptListItem(m_container);
    m_waypointRow = waypointRow;
    HideRows();
    m_container->setGeometry(m_waypointRow->geometry());

    m_controller = std::make_unique<cvnCListController>(m_list, &m_counter, &m_painter, this);
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnListBackButton()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnContextMenu()));

    m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
    for (QWidget* row : {m_placeRow, m_geocacheRow, m_routeRow, m_trackRow, m_waypointRow}) {
        if (row != nullptr)
            m_buttons->AddButton(QStringLiteral("btnGo"), row);
    }
    m_controller->AttachButtons(m_buttons.get());
    if (owner != nullptr) {
        connect(m_buttons.get(), SIGNAL(clicked(int, QString)), owner, SLOT(OnGoClicked(int)));
        connect(this, SIGNAL(ItemSelected(int)), owner, SLOT(ItemClicked(int)), Qt::UniqueConnection);
    }
    connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnItemSelected(QModelIndex)),
            Qt::UniqueConnection);
    if (QScrollBar* bar = m_list->verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, &SearchNearbyListScreen::OnListScrolled, Qt::UniqueConnection);
        // The page count follows the row count, which the view takes in only at its layout.
        connect(bar, &QScrollBar::rangeChanged, this, [this] { UpdatePageText(); });
    }
    // Every row shows its distance and bearing from the current position, not from the search
    // centre: while the user moves they change.
    if (m_position == nullptr)
        m_position = std::make_unique<CCurrentPositionProvider>();
    connect(m_position.get(), &CCurrentPositionProvider::PointInfoChanged, this,
            &SearchNearbyListScreen::OnPositionChanged, Qt::UniqueConnection);
    if (m_search != nullptr) {
        m_search->ConnectReset(this, SLOT(Reset()));
        m_search->ConnectSearchStatus(this, SLOT(SearchStatus(bool)));
    }
    if (!CorvanaControls::IsKeypadNavigation())
        SetupScrollButtons(this, m_list);
}

void SearchNearbyListScreen::OnLayoutUnloading()
{
    if (Owner() != nullptr)
        disconnect(this, SIGNAL(ItemSelected(int)), Owner(), SLOT(ItemClicked(int)));
    DropRows();
}

void SearchNearbyListScreen::DropRows()
{
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    m_buttons.reset();
    delete m_container;
    m_container = nullptr;
    m_placeRow = m_geocacheRow = m_routeRow = m_trackRow = m_waypointRow = nullptr;
    m_list = nullptr;
}

void SearchNearbyListScreen::RefreshList()
{
    if (m_controller != nullptr)
        m_controller->Reset();
}

void SearchNearbyListScreen::HideRows()
{
    for (QWidget* row : {m_placeRow, m_geocacheRow, m_routeRow, m_trackRow, m_waypointRow}) {
        if (row != nullptr)
            row->hide();
    }
}

QWidget* SearchNearbyListScreen::PaintedRow() const
{
    for (QWidget* row : {m_placeRow, m_geocacheRow, m_routeRow, m_trackRow, m_waypointRow}) {
        if (row != nullptr && !row->isHidden())
            return row;
    }
    return nullptr;
}

bool SearchNearbyListScreen::PaintRow(const QModelIndex& index, const QStyleOptionViewItem& option, int flags)
{
    HideRows();
    // Past the end the provider answers a geocache: such a row stays empty.
    if (m_search == nullptr || !index.isValid() || index.row() >= m_search->GetCount())
        return false;
    const SearchNearbyEntry entry = m_search->GetEntry(index.row());
    const bool full = (flags & 1) != 0;
    switch (entry.kind) {
    case kWaypoints:
    case kChildWaypoints: {
        const UgdsManager::UgdsID_t id = entry.kind == kWaypoints ? m_search->GetWaypoint(entry.position)
                                                                  : m_search->GetChildWaypoint(entry.position);
        const Waypoints::IWaypointPtr waypoint = id != 0 ? m_rows->Waypoint(id) : nullptr;
        if (!waypoint || m_waypointRow == nullptr)
            return false;
        auto* row = static_cast<WptListItem*>(m_waypointRow);
        row->SetButtonState(option.state);
        row->Fill(waypoint, false);
        row->show();
        return true;
    }
    case kGeocaches: {
        const UgdsManager::UgdsID_t id = m_search->GetGeocache(entry.position);
        const Geocaches::IGeocacheInfoPtr geocache = id != 0 ? m_rows->Geocache(id) : nullptr;
        if (!geocache || m_geocacheRow == nullptr)
            return false;
        GeoCacheListItem::SetState(m_geocacheRow, option.state);
        GeoCacheListItem::SetGeocache(m_geocacheRow, geocache, false);
        m_geocacheRow->show();
        return true;
    }
    case kPlaces:
        if (m_placeRow == nullptr)
            return false;
        FillPlace(index.row(), option, flags);
        return true;
    case kTracks: {
        const UgdsManager::UgdsID_t id = m_search->GetTrack(entry.position);
        TrackListItemData data;
        if (id == 0 || m_trackRow == nullptr || !m_rows->Track(id, data))
            return false;
        auto* row = static_cast<TrackListItem*>(m_trackRow);
        row->SetData(data);
        row->SetState(option.state);
        row->show();
        return true;
    }
    case kRoutes: {
        const UgdsManager::UgdsID_t id = m_search->GetRoute(entry.position);
        const Routes::IRouteDataInfoPtr route = id != 0 ? m_rows->Route(id) : nullptr;
        if (!route || m_routeRow == nullptr)
            return false;
        auto* row = static_cast<RouteListItem*>(m_routeRow);
        row->Fill(*route, full);
        if (full && row->RowButton() != nullptr)
            row->RowButton()->SetState(option.state);
        row->show();
        return true;
    }
    default:
        return false;
    }
}

void SearchNearbyListScreen::FillPlace(int row, const QStyleOptionViewItem& option, int flags)
{
    auto* item = static_cast<POIListItem*>(m_placeRow);
    const SearchNearbyEntry entry = m_search->GetEntry(row);
    const NearbyPlace place = m_search->GetPlace(entry.position);
    POIListItemData data;
    // The place's own symbol; a place without one shows the coordinates icon, loaded once.
    if (place.object)
        place.object->GetIcon(data.icon, kPlaceIconSize, kPlaceIconSize);
    if (data.icon.isNull()) {
        static const QPixmap coordinates =
            QPixmap(QString::fromLatin1(kCoordinatesIcon)).scaled(kPlaceIconSize, kPlaceIconSize);
        data.icon = coordinates;
    }
    data.name = place.name;
    // Where the place lies from the user, as the other rows tell it.
    if (m_position == nullptr)
        m_position = std::make_unique<CCurrentPositionProvider>();
    UserDataObjects::CPositionInfo position(GeoPosition{place.longitude, place.latitude, -9999.0}, m_position.get());
    data.distance = position.GetDistanceText();
    if (position.IsMoving()) {
        data.useIndicator = true;
        data.directionState = position.GetRelativeSector() + 1;
    } else {
        data.directionText = TranslatedText(position.GetBearingSector());
    }
    if ((flags & 1) != 0)
        item->SetPressState(option.state);
    item->Fill(data, true);
    item->show();
}

void SearchNearbyListScreen::OnItemSelected(const QModelIndex& index) { emit ItemSelected(index.row()); }

void SearchNearbyListScreen::OnPositionChanged()
{
    if (m_list != nullptr)
        m_list->viewport()->update();
}

void SearchNearbyListScreen::UpdatePageText()
{
    if (m_list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}

void SearchNearbyListScreen::OnListScrolled(int) { UpdatePageText(); }

void SearchNearbyListScreen::Reset()
{
    SetWidgetText(this, QStringLiteral("txtNumOfCaches"), QString::number(ResultCount()));
    if (m_list != nullptr)
        m_list->verticalScrollBar()->setValue(0);
    UpdatePageText();
    if (m_controller != nullptr)
        m_controller->Reset();
    update();
}

void SearchNearbyListScreen::SearchStatus(bool searching)
{
    if (searching) {
        if (m_animation != nullptr) {
            m_animation->show();
            m_animation->Start();
        }
        if (m_backing != nullptr)
            m_backing->hide();
        return;
    }
    if (m_animation != nullptr) {
        m_animation->hide();
        m_animation->Stop();
    }
    if (m_backing != nullptr)
        m_backing->setVisible(m_search != nullptr && m_search->GetCount() == 0);
}

// ---- The flow's links ----

namespace {

class ScreenLinks final : public ISearchNearbyLinks {
public:
    QWidget* CreateTypeScreen(UIFlowMngr* owner) override { return new NearByTypeScreen(owner, owner, 1); }
    QWidget* CreateListScreen(UIFlowMngr* owner) override { return new SearchNearbyListScreen(owner, owner); }
    void RefreshList(QWidget* list) override
    {
        if (auto* screen = qobject_cast<SearchNearbyListScreen*>(list))
            screen->RefreshList();
    }
    WaypointPtr GetWaypoint(UgdsManager::UgdsID_t id) override { return id != 0 ? m_rows.Waypoint(id) : nullptr; }
    // The store pairs a child waypoint with its geocache by the code after its first two letters.
    UgdsManager::UgdsID_t GetParentGeocache(const WaypointPtr& waypoint) override
    {
        if (!waypoint || !waypoint->IsChildWaypoint())
            return 0;
        const Geocaches::IGeocacheInfoPtr parent = Geocaches::FindGeocacheByNameOrId(waypoint->GetChildCode());
        return parent ? parent->GetId() : 0;
    }
    // The place's details as its category's list opens them, where the place search can look
    // them up; else the object it was found as.
    ns_PlaceSearch::ISearchableMapObject_Ptr GetPlaceObject(const NearbyPlace& place) override
    {
        return place.details ? place.details() : place.object;
    }
    RouteManager::IRoutePtr CreateRouteTo(UgdsManager::UgdsID_t id) override
    {
        if (const Waypoints::IWaypointPtr waypoint = m_rows.Waypoint(id))
            return waypoint->CreateGotoRoute();
        if (const Geocaches::IGeocacheInfoPtr geocache = m_rows.Geocache(id))
            return geocache->CreateGotoRoute();
        return nullptr;
    }
    bool FollowTrack(UgdsManager::UgdsID_t id) override
    {
        const Tracks::ITrackInfo_Ptr track = m_rows.TrackInfo(id);
        if (!track)
            return false;
        const std::unique_ptr<Tracks::ITracksFuncProvider> functions(Tracks::CreateTracksFuncProvider());
        return functions != nullptr && functions->GoTo(track->CreateRoute(false)) != 0;
    }
    UIFlowMngr* StartRouteDetails(UgdsManager::UgdsID_t id) override
    {
        const Routes::IRouteDataInfoPtr route = m_rows.Route(id);
        return route ? StartRouteDetailsFlow(route.dynamicCast<Routes::IRouteData>()) : nullptr;
    }
    bool StartStoredRoute(UgdsManager::UgdsID_t id) override
    {
        const Routes::IRouteDataInfoPtr route = m_rows.Route(id);
        return route && StartRouteGuidance(route);
    }

private:
    StoredRowObjects m_rows;
};

}  // namespace

void InstallSearchNearbyLinks()
{
    // Never destroyed: its data managers must not outlive the application at exit.
    static ScreenLinks* const links = new ScreenLinks();
    SetSearchNearbyLinks(links);
}
