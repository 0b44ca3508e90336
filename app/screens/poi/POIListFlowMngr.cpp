#include "POIListFlowMngr.h"

#include "CPositionInfo.h"
#include "IMapQuickInfo.h"
#include "ITextInputScreen.h"
#include "MapObjectLinks.h"
#include "MapServiceLinks.h"
#include "MarineObjectItems.h"
#include "POICategoryListScreen.h"
#include "POIRegionInfoScreen.h"
#include "RouteManagerHelpers.h"
#include "SavedSearchText.h"
#include "ScreenLinks.h"
#include "TescaBaseScreen.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TescaManager.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QCoreApplication>

#include <mutex>

using namespace ns_PlaceSearch;

namespace {

constexpr char kListContext[] = "CCPOIListFlowBase";
constexpr char kMapCanceledSlot[] = "1OnMapCanceled()";
constexpr int kRowIconSize = 38;

QString ListText(const char* text) { return QCoreApplication::translate(kListContext, text); }

// Read once per process, at the first menu.
std::mutex g_switchMutex;
bool g_switchesRead = false;
bool g_regionsOn = false;
bool g_searchMethodOn = false;

bool SwitchOn(const char* key)
{
    const char* value = TescaManager::GetIniString("SPECIAL_ABILITY", key);
    return value != nullptr && value[0] == '1';
}

void ReadSwitches()
{
    std::lock_guard<std::mutex> lock(g_switchMutex);
    if (g_switchesRead)
        return;
    g_regionsOn = SwitchOn("ShowRegionsInPlaceSearch");
    g_searchMethodOn = SwitchOn("SearchMethodInPlaceSearch");
    g_switchesRead = true;
}

// The compass points of the octants 0..7, translated where they are shown.
const char* const kCompassPoints[] = {
    QT_TRANSLATE_NOOP("CCPOIListFlowBase", "N"),  QT_TRANSLATE_NOOP("CCPOIListFlowBase", "NE"),
    QT_TRANSLATE_NOOP("CCPOIListFlowBase", "E"),  QT_TRANSLATE_NOOP("CCPOIListFlowBase", "SE"),
    QT_TRANSLATE_NOOP("CCPOIListFlowBase", "S"),  QT_TRANSLATE_NOOP("CCPOIListFlowBase", "SW"),
    QT_TRANSLATE_NOOP("CCPOIListFlowBase", "W"),  QT_TRANSLATE_NOOP("CCPOIListFlowBase", "NW")};

QString CompassPoint(int octant)
{
    if (octant < 0 || octant > 7)
        return QString();
    return ListText(kCompassPoints[octant]);
}

void FillPlainRow(const ISearchableObject_Ptr& object, POIListItemData& item)
{
    item.hideDirection = true;
    item.directionState = 0;
    item.directionText.clear();
    object->GetIcon(item.icon, kRowIconSize, kRowIconSize);
    object->GetName(item.name);
    item.distance.clear();
    item.elevation.clear();
}

// The row's map object, or null: a plain object then has its plain row filled, a null one nothing.
ISearchableMapObject* MapObjectOfRow(const ISearchableObject_Ptr& object, POIListItemData& item)
{
    if (object.isNull())
        return nullptr;
    ISearchableMapObject* map = object->IsMapObject() == 1 ? object->AsMapObject() : nullptr;
    if (map == nullptr)
        FillPlainRow(object, item);
    return map;
}

class FullFormatter : public IPOIListItemFormatter {
public:
    void Format(const ISearchableObject_Ptr& object, POIListItemData& item) override
    {
        ISearchableMapObject* map = MapObjectOfRow(object, item);
        if (map == nullptr)
            return;
        const CPositionInfo_Ptr position = map->GetPositionInfo();
        if (position.isNull())
            return;
        map->GetName(item.name);
        item.distance = position->GetDistanceText();
        item.elevation = position->GetAltitudeText();
        map->GetIcon(item.icon, kRowIconSize, kRowIconSize);
        item.useIndicator = position->IsMoving();
        item.directionState = position->GetRelativeSector() + 1;
        item.directionText = CompassPoint(position->GetBearingSector());
        item.hideDirection = false;
    }
};

class FastFormatter : public IPOIListItemFormatter {
public:
    void Format(const ISearchableObject_Ptr& object, POIListItemData& item) override
    {
        ISearchableMapObject* map = MapObjectOfRow(object, item);
        if (map == nullptr)
            return;
        map->GetName(item.name);
        item.distance.clear();
        item.elevation.clear();
        map->GetIcon(item.icon, kRowIconSize, kRowIconSize);
        item.useIndicator = false;
        item.directionState = 1;
        item.directionText.clear();
        item.hideDirection = false;
    }
};

// The selection flow's rows never show a direction, an arrow or a button.
class SelectionFormatter : public IPOIListItemFormatter {
public:
    explicit SelectionFormatter(IPOIListItemFormatter_Ptr inner) : m_inner(std::move(inner)) {}
    void Format(const ISearchableObject_Ptr& object, POIListItemData& item) override
    {
        m_inner->Format(object, item);
        item.hideDirection = true;
    }

private:
    IPOIListItemFormatter_Ptr m_inner;
};

}  // namespace

IPOIListItemFormatter_Ptr MakePOIListFormatter(bool full, bool forSelection)
{
    IPOIListItemFormatter_Ptr formatter(full ? static_cast<IPOIListItemFormatter*>(new FullFormatter)
                                             : static_cast<IPOIListItemFormatter*>(new FastFormatter));
    if (forSelection)
        formatter = IPOIListItemFormatter_Ptr(new SelectionFormatter(formatter));
    return formatter;
}

bool StartFlowAndStays(UIFlowMngr* flow)
{
    if (flow == nullptr)
        return false;
    QPointer<UIFlowMngr> guard(flow);
    bool left = false;
    const QMetaObject::Connection watch =
        QObject::connect(flow, &UIFlowMngr::BackEvent, flow, [&left](UIFlowMngr*) { left = true; });
    flow->Start();
    if (guard == nullptr)
        return false;
    QObject::disconnect(watch);
    return !left;
}

// ---- The base ----

CCPOIListFlowBase::CCPOIListFlowBase() : UIFlowMngr(nullptr)
{
    RegisterPlaceSearchMetaTypes();
    m_context = NewSearchContext(QString());
    if (QObject* maps = GetMapManagerObject()) {
        connect(maps, SIGNAL(MapsReloading()), this, SLOT(OnMapsReloading()), Qt::DirectConnection);
        connect(maps, SIGNAL(MapsReloaded()), this, SLOT(OnMapsReloaded()), Qt::DirectConnection);
    }
}

CCPOIListFlowBase::~CCPOIListFlowBase()
{
    // The screens listen to the levels: they go first.
    DeleteScreens();
    m_context.reset();
}

void CCPOIListFlowBase::Start() { ShowPOIList(); }

bool CCPOIListFlowBase::CanShowList(const QString&) { return true; }

bool CCPOIListFlowBase::ShowPOIList() { return ShowPOIList(QString()); }

bool CCPOIListFlowBase::ShowPOIList(QString text)
{
    if (!CanShowList(text))
        return false;
    if (!text.isEmpty()) {
        DeleteScreens();
        m_context.reset();
        m_context = NewSearchContext(text);
    }
    ShowLevel(CurrentLevel());
    return true;
}

bool CCPOIListFlowBase::SetSearchLocation(double longitude, double latitude)
{
    if (m_context != nullptr)
        m_context->SetSearchCenter(longitude, latitude);
    if (CListQuery_Ptr level = CurrentLevel())
        level->Run(CQuery::kPreferredMode, 0);
    return true;
}

// The regions feature of the context follows the same ini switch as the menus' "Regions".
std::unique_ptr<CSearchContext> CCPOIListFlowBase::NewSearchContext(const QString& text)
{
    return SearchContextFromText(text, RegionsSwitch());
}

CListQuery_Ptr CCPOIListFlowBase::CurrentLevel() const
{
    return m_context != nullptr ? m_context->CurrentLevel() : CListQuery_Ptr();
}

ISearchableObject_Ptr CCPOIListFlowBase::ItemObject(const CListQuery_Ptr& level, int index)
{
    if (level.isNull() || index < 0)
        return {};
    // The level's item object, not the row: a place's row carries no details of its own.
    ISearchableMapObject_Ptr object;
    level->GetMapObject(object, index);
    return object;
}

void CCPOIListFlowBase::DeleteScreens()
{
    delete m_regions.data();
    m_regions = nullptr;
    delete m_screen.data();
    m_screen = nullptr;
}

void CCPOIListFlowBase::ShowLevel(const CListQuery_Ptr& level)
{
    if (m_screen != nullptr)
        m_screen->close();
    m_screen = nullptr;
    if (level.isNull())
        return;
    level->ConnectRequestStrFilter(this, SLOT(OnFilterRequest()), Qt::DirectConnection);
    if (level->HasSearchMethod() != 0) {
        m_screen = CreateObjectListScreen(level);
        return;
    }
    level->Run(CQuery::kPreferredMode, 0);
    m_screen = CreateCategoryScreen(level);
    if (m_screen != nullptr)
        m_screen->show();
}

TescaBaseScreen* CCPOIListFlowBase::CreateCategoryScreen(const CListQuery_Ptr& level)
{
    return new POICategoryListScreen(level, this, this);
}

POIListScreen* CCPOIListFlowBase::MakeListScreen(const CListQuery_Ptr& level, bool forSelection)
{
    if (m_fullFormatter.isNull()) {
        m_fullFormatter = MakePOIListFormatter(true, forSelection);
        m_fastFormatter = MakePOIListFormatter(false, forSelection);
    }
    auto* screen = new POIListScreen(m_fullFormatter, m_fastFormatter, level, this, this);
    if (!forSelection) {
        connect(screen, &POIListScreen::sigGotoObject, this, &CCPOIListFlowBase::OnGotoObject);
        connect(screen, &POIListScreen::sigPreviewObject, this, &CCPOIListFlowBase::OnPreviewObject);
    }
    connect(screen, &POIListScreen::sigShowObjectsOnMap, this, &CCPOIListFlowBase::OnMultiPointViewOnMapPressed);
    connect(screen, &POIListScreen::sigItemSelected, this, &CCPOIListFlowBase::OnItemSelected);
    screen->show();
    TescaBaseScreen::ConnectWidget(screen, QStringLiteral("btnBack"), SIGNAL(clicked()), this,
                                   SLOT(OnBackClicked()));
    TescaBaseScreen::ConnectWidget(screen, QStringLiteral("btnContextMenu"), SIGNAL(clicked()), this,
                                   SLOT(OnPOIContextMenuClicked()));
    return screen;
}

// The current screen: closed ones wait for their deletion among the children.
POIListScreen* CCPOIListFlowBase::ListScreen() const { return qobject_cast<POIListScreen*>(m_screen.data()); }

void CCPOIListFlowBase::ShowCurrentScreen()
{
    if (m_screen != nullptr)
        m_screen->show();
}

void CCPOIListFlowBase::GoBack()
{
    if (m_screen != nullptr)
        m_screen->close();
    m_screen = nullptr;
    const CListQuery_Ptr level = m_context != nullptr ? m_context->Back() : CListQuery_Ptr();
    if (level.isNull()) {
        SendBackEvent();
        return;
    }
    ShowLevel(level);
}

void CCPOIListFlowBase::OnBackClicked() { GoBack(); }

void CCPOIListFlowBase::OnItemSelected(int index)
{
    if (index == -1 || m_context == nullptr)
        return;
    const CListQuery_Ptr level = CurrentLevel();
    if (level.isNull())
        return;
    if (level->IsObjectList() != 0 && !OpensLevels(level, index)) {
        OnObjectSelected(level, index);
        return;
    }
    m_entryCancelled = false;
    const CListQuery_Ptr opened = m_context->OpenItem(index, false);
    if (m_entryCancelled)
        GoBack();
    else
        ShowLevel(opened);
    m_entryCancelled = false;
}

// A row of a place list that is no place and opens levels of its own: the chart's station
// groups that a search by name lists among the places.
bool CCPOIListFlowBase::OpensLevels(const CListQuery_Ptr& level, int index)
{
    if (level->IsItemMapObject(index) != 0)
        return false;
    const int mapped = level->MapVisibleIndex(index);
    return mapped >= 0 && !level->CreateChildQueries(mapped).isEmpty();
}

bool CCPOIListFlowBase::RunTextInput(QString& text)
{
    const TextInputScreenMaker& maker = GetTextInputScreenMaker();
    if (!maker)
        return false;
    if (m_screen != nullptr)
        m_screen->hide();
    QPointer<TescaBaseScreen> screen = maker(this);
    auto* entry = dynamic_cast<ITextInputScreen*>(screen.data());
    bool accepted = false;
    if (entry != nullptr) {
        entry->SetEditedField(QString(), m_lastName, 0);
        if (screen->Exec() == 1) {
            text = entry->GetInputText();
            m_lastName = text;
            accepted = true;
        }
    }
    // A child of the flow either way; not kept after its one use.
    if (screen != nullptr)
        screen->deleteLater();
    ShowCurrentScreen();
    return accepted;
}

void CCPOIListFlowBase::OnSearchByName()
{
    QString text;
    if (!RunTextInput(text) || m_context == nullptr)
        return;
    ShowLevel(m_context->SearchByName(text));
}

void CCPOIListFlowBase::OnFilterRequest()
{
    QString text;
    if (RunTextInput(text)) {
        if (CListQuery_Ptr level = CurrentLevel())
            level->SetFilterText(text);
    } else {
        m_entryCancelled = true;
    }
}

void CCPOIListFlowBase::OnSortByName()
{
    if (CListQuery_Ptr level = CurrentLevel())
        level->SetSortMode(1);
}

void CCPOIListFlowBase::OnSortByDistance()
{
    if (CListQuery_Ptr level = CurrentLevel())
        level->SetSortMode(0);
}

void CCPOIListFlowBase::ToggleSearchMethod()
{
    CListQuery_Ptr level = CurrentLevel();
    if (level.isNull())
        return;
    level->SetSearchMethod(level->GetSearchMethod() == 0 ? 1 : 0);
    level->Run(CQuery::kPreferredMode, 0);
}

void CCPOIListFlowBase::OnChangeLocation()
{
    MainMapFlowGetPointFromMap(this, "1OnPointOnMapData(IMapQuickInfo*)", kMapCanceledSlot);
}

void CCPOIListFlowBase::OnPointOnMapData(IMapQuickInfo* info)
{
    show();
    if (info != nullptr && m_context != nullptr) {
        double latitude = 0.0;
        double longitude = 0.0;
        info->GetPositionPair(latitude, longitude);
        m_context->SetSearchCenter(longitude, latitude);
        if (CListQuery_Ptr level = CurrentLevel())
            level->Run(CQuery::kPreferredMode, 0);
    }
    MainMapFlowDisconnect(this);
}

void CCPOIListFlowBase::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void CCPOIListFlowBase::OnSelectMap()
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MapSelectionFlowID"), true);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
}

void CCPOIListFlowBase::OnRegionsClicked()
{
    const CListQuery_Ptr level = CurrentLevel();
    if (level.isNull())
        return;
    delete m_regions.data();
    m_regions = new POIRegionInfoScreen(this, this, level);
    m_regions->show();
    TescaBaseScreen::ConnectClicked(m_regions, QStringLiteral("btnBack"), this, SLOT(OnRegionsBackClicked()));
    if (m_screen != nullptr)
        m_screen->hide();
}

void CCPOIListFlowBase::OnRegionsBackClicked()
{
    // Deletes itself once closed.
    if (m_regions != nullptr)
        m_regions->close();
    m_regions = nullptr;
    if (m_screen != nullptr)
        m_screen->show();
    else
        GoBack();
}

void CCPOIListFlowBase::QuerySearchThreadStarted() { m_queryRunning = true; }

void CCPOIListFlowBase::QuerySearchThreadStopped() { m_queryRunning = false; }

void CCPOIListFlowBase::AbortQuery()
{
    if (CListQuery_Ptr level = CurrentLevel())
        level->Abort(0);
    new TescaInfoPopup(this, ListText(QT_TRANSLATE_NOOP("CCPOIListFlowBase", "Query aborted")),
                       QStringLiteral(":Icons/i_MenuIcon_Cancel.mif"), nullptr, 0, kAbortNoticeMs);
}

bool CCPOIListFlowBase::RegionsSwitch()
{
    ReadSwitches();
    return g_regionsOn;
}

bool CCPOIListFlowBase::SearchMethodSwitch()
{
    ReadSwitches();
    return g_searchMethodOn;
}

void CCPOIListFlowBase::ForgetMenuSwitches()
{
    std::lock_guard<std::mutex> lock(g_switchMutex);
    g_switchesRead = false;
}

void CCPOIListFlowBase::FillContextMenu(TescaContextMenu* menu, int kind)
{
    if (menu == nullptr)
        return;
    const bool regions = RegionsSwitch();
    const bool searchMethod = SearchMethodSwitch();
    const auto icon = [](const char* path) { return QPixmap(QString::fromLatin1(path)); };
    if (kind == kPlaceListMenu) {
        if (m_queryRunning)
            menu->AddItem(icon(":/Icons/i_MenuIcon_Cancel.mif"), tr("Abort searching"), this, "1AbortQuery()", 0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on Map"), ListScreen(),
                      "1OnViewOnMapPressed()", 0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_SortbyName.mif"), tr("Sort by Name"), this, "1OnSortByName()", 0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_SortbyDistance.mif"), tr("Sort by Distance"), this,
                      "1OnSortByDistance()", 0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_SearchByName.mif"), tr("Search by Name..."), this, "1OnSearchByName()",
                      0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_Maps.mif"), tr("Select Location"), this, "1OnChangeLocation()", 0);
        if (searchMethod) {
            const CListQuery_Ptr level = CurrentLevel();
            const bool alphabetical = !level.isNull() && level->GetSearchMethod() != 0;
            menu->AddItem(icon(":/Icons/i_MenuIcon_SortbyName.mif"),
                          alphabetical ? tr("Alphabetical search") : tr("Distance search"), this,
                          "1ToggleSearchMethod()", 0);
        }
        if (regions)
            menu->AddItem(QPixmap(), tr("Regions"), this, "1OnRegionsClicked()", 0);
    } else if (kind == kCategoryMenu) {
        menu->AddItem(icon(":/Icons/i_MenuIcon_Maps.mif"), tr("Select Map"), this, "1OnSelectMap()", 0);
        menu->AddItem(icon(":/Icons/i_MenuIcon_SearchByName.mif"), tr("Search by Name..."), this, "1OnSearchByName()",
                      0);
        if (regions)
            menu->AddItem(QPixmap(), tr("Regions"), this, "1OnRegionsClicked()", 0);
    }
}

void CCPOIListFlowBase::OnPOIContextMenuClicked()
{
    auto* menu = new TescaContextMenu(this);
    FillContextMenu(menu, kPlaceListMenu);
    menu->UpdateGeometry();
    menu->Show();
}

void CCPOIListFlowBase::OnCategoryContextMenuClicked()
{
    auto* menu = new TescaContextMenu(this);
    FillContextMenu(menu, kCategoryMenu);
    menu->UpdateGeometry();
    menu->Show();
}

void CCPOIListFlowBase::OnMapsReloading()
{
    if (m_context != nullptr)
        m_savedSearch = SavedTextOf(*m_context);
    // The regions screen lists the engine's databases that the reload frees: it goes too.
    DeleteScreens();
    m_context.reset();
}

void CCPOIListFlowBase::OnMapsReloaded()
{
    DeleteScreens();
    m_context.reset();
    m_context = NewSearchContext(m_savedSearch);
    ShowLevel(CurrentLevel());
}

ISearchableMapObject* CCPOIListFlowBase::MapObjectOf(const ISearchableObject_Ptr& object)
{
    if (object.isNull() || object->IsMapObject() != 1)
        return nullptr;
    return object->AsMapObject();
}

IRoute_Ptr CCPOIListFlowBase::RouteOf(const ISearchableObject_Ptr& object)
{
    IRoute_Ptr route;
    if (ISearchableMapObject* map = MapObjectOf(object))
        map->CreateGotoRoute(route);
    return route;
}

void CCPOIListFlowBase::OnGotoObject(ISearchableObject_Ptr object)
{
    const IRoute_Ptr route = RouteOf(object);
    if (route.isNull())
        return;
    if (RouteManager::StartRouteToObject(route, 1))
        MainMapFlowShow(this);
}

void CCPOIListFlowBase::OnPreviewObject(ISearchableObject_Ptr object)
{
    // Without a route there is nothing to preview: the user would land on an empty map.
    const IRoute_Ptr route = RouteOf(object);
    if (route.isNull())
        return;
    MainMapFlowPreviewOnMap(this, route, kMapCanceledSlot);
}

void CCPOIListFlowBase::OnMultiPointViewOnMapPressed(int first, int count)
{
    if (m_context == nullptr)
        return;
    TMapRect rect;
    double north = 0.0;
    double south = 0.0;
    if (!m_context->GetItemsRect(first, count, &rect.west, &north, &rect.east, &south))
        return;
    rect.lat1 = north;
    rect.lat2 = south;
    MainMapFlowViewOnMap(this, rect, kMapCanceledSlot, 0);
}

void CCPOIListFlowBase::CloseAll() { SendBackEvent(); }

// ---- Browsing and opening places ----

POIListFlowMngr::POIListFlowMngr() = default;

TescaBaseScreen* POIListFlowMngr::CreateObjectListScreen(const CListQuery_Ptr& level)
{
    return MakeListScreen(level, false);
}

void POIListFlowMngr::OnObjectSelected(const CListQuery_Ptr& level, int index)
{
    const ISearchableObject_Ptr object = ItemObject(level, index);
    if (object.isNull())
        return;
    const ISearchableMapObject_Ptr mapObject = object.dynamicCast<ISearchableMapObject>();
    if (object->GetType() == CMarineObjectItem::kType && !mapObject.isNull()) {
        IMarineChartObject_Ptr marine;
        mapObject->GetMarineObject(marine);
        const int kind = marine.isNull() ? -1 : marine->GetKind();
        if (kind == IMarineChartObject::kCurrentStationKind || kind == IMarineChartObject::kTideStationKind) {
            if (UIFlowMngr* flow = TideStationFlowFor(mapObject)) {
                ConnectBackEvent(this, flow, 1);
                if (StartFlowAndStays(flow))
                    hide();
                return;
            }
        }
    }
    CPOIDetailsCreator creator;
    UIFlowMngr* flow = StartPOIDetailsFlow(&creator, mapObject);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    // The detail flow leaves during Start() when it has no object to show.
    if (StartFlowAndStays(flow))
        hide();
}

// ---- Selection for another flow ----

POIListFlowMngr_Select::POIListFlowMngr_Select() = default;

void POIListFlowMngr_Select::setVisible(bool visible) { UIFlowMngr::setVisible(visible); }

TescaBaseScreen* POIListFlowMngr_Select::CreateObjectListScreen(const CListQuery_Ptr& level)
{
    return MakeListScreen(level, true);
}

void POIListFlowMngr_Select::OnObjectSelected(const CListQuery_Ptr& level, int index)
{
    const ISearchableObject_Ptr object = ItemObject(level, index);
    if (object.isNull())
        return;
    IPOIAddressData_Ptr data;
    if (ISearchableMapObject* map = object->AsMapObject())
        map->GetAddressData(data);
    emit sigSelected(data);
}

void POIListFlowMngr_Select::AcceptSelection() { CloseAll(); }

// ---- Saving a search ----

POISetupFilterFlow::POISetupFilterFlow() = default;

void POISetupFilterFlow::FillContextMenu(TescaContextMenu* menu, int kind)
{
    if (menu == nullptr)
        return;
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Save.mif")), tr("Save"), this, "1OnSaveFilter()", 0);
    POIListFlowMngr::FillContextMenu(menu, kind);
}

void POISetupFilterFlow::OnSaveFilter()
{
    const CListQuery_Ptr level = CurrentLevel();
    QString title;
    if (!level.isNull())
        level->GetTitle(title);
    if (POIListScreen* list = ListScreen())
        InvokeBySignature(list, "1raise()");
    QString name = title;
    if (!TescaMessageBox::ShowTextInput(this, tr("Enter Name"), name, 0))
        return;
    if (name.isEmpty())
        name = title;
    const QString saved = SearchContext() != nullptr ? SavedTextOf(*SearchContext()) : QString();
    emit FilterSelected(saved, name);
    CloseAll();
}

// ---- Factories ----

UIFlowMngr* CreatePOIListFlow() { return new POIListFlowMngr; }
UIFlowMngr* CreatePOIListFlowSelect() { return new POIListFlowMngr_Select; }
UIFlowMngr* CreatePOISetupFilterFlow() { return new POISetupFilterFlow; }
