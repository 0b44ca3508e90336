#include "WptFlowMngr.h"

#include "AwardsFlowMngr.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "IAwardsProvider.h"
#include "MediaKinds.h"
#include "ProductConfig.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UgdsManager.h"
#include "UgdsPointRecord.h"
#include "UiHelpers.h"
#include "WptFlowCreator.h"
#include "WptListScreen.h"
#include "WptSortByScreen.h"

#include <QPixmap>

#include <vector>

namespace {

constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 4;
// Message box flags: buttons and icons.
constexpr unsigned short kOk = 0x1;
constexpr unsigned short kCancel = 0x2;
constexpr unsigned short kYes = 0x4;
constexpr unsigned short kNo = 0x8;
constexpr unsigned short kWarningIcon = 0x1000;
constexpr unsigned short kQuestionIcon = 0x2000;
constexpr unsigned short kInfoIcon = 0x4000;
constexpr int kAttachBoxTimeoutMs = 600000;
constexpr unsigned kUnlockBoxTimeoutMs = 10000;

constexpr int kSortNearest = 1;
constexpr int kSortDateCreated = 2;
constexpr int kSortType = 3;
constexpr int kSortName = 4;

// The model whose list rows carry their own delete entry and no map entry.
constexpr int kModelKindWithRowDelete = 3;

QPixmap MenuIcon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

WptFlowServices Completed(WptFlowServices s)
{
    if (!s.systemManager)
        s.systemManager = []() -> QObject* { return SystemManager::Instance(); };
    if (!s.awards)
        s.awards = [] { return GetAwardsProvider(); };
    if (!s.showMessageBox)
        s.showMessageBox = [](QWidget* parent, const QString& text, const QString& title, unsigned flags,
                              int timeoutMs) { return ShowMessageBox(parent, text, title, flags, timeoutMs); };
    if (!s.startRoute)
        s.startRoute = [](const UserDataObjects::RoutePtr& route) {
            return RouteManager::StartRouteToObject(route, 1);
        };
    return s;
}

}  // namespace

const WptFlowMngr::UnlockWord WptFlowMngr::kUnlockWords[4] = {
    {"*Bramblefoxes*", "Waypoint Dinosaurus", ":/Icons/i_awardWaypoint_Dinosaurs1.mif"},
    {"~Kiteman~", "Waypoint Sports", ":/Icons/i_awardWaypoint_sport.mif"},
    {"#Plowbox#", "Waypoint Insects", ":/Icons/i_awardWaypoint_Insects1.mif"},
    {"@marigoldas@", "Waypoint Trees", ":/Icons/i_awardWaypoint_Tree.mif"},
};

WptFlowMngr::WptFlowMngr(QWidget* parent, WptFlowServices services)
    : UIFlowMngr(parent),
      m_services(Completed(std::move(services))),
      m_stateSetting(SettingsSchema::CurrentSettingId(SettingsSchema::Key::WP_SS_STATE))
{
    InstallWaypointFlowLinks();
    Waypoints::CreateWaypointsDataManager(m_data);
    Waypoints::CreateWaypointsSSProvider(m_provider);
    GetSettingsRef();
    if (m_data)
        m_data->ConnectPointInfoChanged(this, SLOT(OnPointInfoChanged()));
    connect(this, SIGNAL(filterScreenBack()), this, SLOT(OnFilterScreenBack()));
    if (QObject* system = m_services.systemManager())
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnRemoveSDCard(QString)));
}

WptFlowMngr::~WptFlowMngr()
{
    // The screens hold the list and the new waypoint, which need their manager: they go first.
    delete m_coordEntry.data();
    delete m_locationScreen.data();
    delete m_projectionScreen.data();
    delete m_createScreen.data();
    delete m_sortScreen.data();
    delete m_listScreen.data();
    m_newWaypoint.reset();
    m_list.reset();
    m_provider.reset();
    m_data.reset();
    ReleaseSettingsRef();
}

// ---- State and list -----------------------------------------------------------------------

int WptFlowMngr::SortKind() const
{
    int kind = 0;
    if (!m_provider || !m_provider->GetSortKind(&kind) || kind == 0)
        return kSortNearest;
    return kind;
}

void WptFlowMngr::SetSortKind(int kind)
{
    if (m_provider)
        m_provider->SetSortKind(&kind);
}

bool WptFlowMngr::FavoritesOnly() const
{
    bool on = false;
    return m_provider && m_provider->GetFavoritesOnly(&on) && on;
}

QString WptFlowMngr::SearchName() const
{
    QString name;
    if (m_provider)
        m_provider->GetNameFilter(&name);
    return name;
}

bool WptFlowMngr::SaveState()
{
    return m_provider && m_provider->QueryText()->SaveToSetting(static_cast<int>(m_stateSetting));
}

bool WptFlowMngr::EnsureList()
{
    if (!m_list && m_data && m_provider)
        m_list = m_data->CreateList(m_provider->QueryText()->BuildQueryWithPosition());
    return !m_list.isNull();
}

bool WptFlowMngr::MakeListScreen(bool goButtons)
{
    if (!EnsureList())
        return false;
    delete m_listScreen.data();
    m_listScreen = new WptListScreen(this, this, m_list, goButtons);
    return m_listScreen != nullptr;
}

bool WptFlowMngr::IsRow(int row) const { return m_list && row >= 0 && row < m_list->Count(); }

Waypoints::IWaypointPtr WptFlowMngr::OpenRow(int row)
{
    if (!IsRow(row) || !m_data)
        return {};
    Waypoints::IWaypointPtr waypoint = m_list->GetItem(row);
    return waypoint ? m_data->EditObject(waypoint) : Waypoints::IWaypointPtr();
}

void WptFlowMngr::UpdateSortText()
{
    if (m_listScreen != nullptr)
        m_listScreen->SetSortText(SortKind(), FavoritesOnly() ? WptListScreen::kFilterFavorites : 0);
}

void WptFlowMngr::RefreshKeepingPosition()
{
    if (m_listScreen != nullptr)
        m_listScreen->RefreshList(false);
}

// ---- Entries ------------------------------------------------------------------------------

void WptFlowMngr::Start()
{
    if (!m_provider)
        return;
    UserDataObjects::IUdoQueryText* state = m_provider->QueryText();
    if (state->LoadFromSetting(static_cast<int>(m_stateSetting))) {
        // A name search never survives a restart of the list.
        m_provider->SetNameFilter(QString());
    } else {
        m_provider->Reset();
        const bool off = false;
        m_provider->SetFavoritesOnly(&off);
        SetSortKind(kSortNearest);
        SaveState();
    }
    if (m_listScreen == nullptr) {
        if (!MakeListScreen(true))
            return;
        connect(m_listScreen, SIGNAL(WptListMapClicked(int,int)), this, SLOT(OnWptListMapClicked(int,int)));
        connect(m_listScreen, SIGNAL(WptViewOnMap(int)), this, SLOT(OnViewOnMap(int)));
        connect(m_listScreen, SIGNAL(WptContextMenu()), this, SLOT(OnWptListContextMenuClicked()));
        connect(m_listScreen, SIGNAL(WptListItemSelected(int)), this, SLOT(OnWptListItemSelected(int)));
        connect(m_listScreen, SIGNAL(Back()), this, SLOT(OnWptListBackClicked()));
        if (ProductConfig::GetModelKind() == kModelKindWithRowDelete)
            connect(m_listScreen, SIGNAL(WptListItemDelete(int)), this, SLOT(OnCtxMenuDeleteWaypoint(int)));
    } else if (m_list) {
        // Started again: the loaded state's query.
        m_list->SetQuery(state->BuildQueryWithPosition());
        m_listScreen->RefreshList(true);
    }
    m_listScreen->show();
    UpdateSortText();
}

void WptFlowMngr::StartForChildWPList(QString parentId)
{
    m_parentId = parentId;
    if (m_provider)
        m_provider->SetParentFilter(parentId);
    m_stateSetting = SettingsSchema::CurrentSettingId(SettingsSchema::Key::GC_CHILD_WP_SS_STATE);
    Start();
}

void WptFlowMngr::ShowWptList()
{
    if (m_listScreen != nullptr || m_list)
        return;
    if (!MakeListScreen(false))
        return;
    connect(m_listScreen, SIGNAL(WptListMapClicked(int,int)), this, SLOT(ListMode_OnViewOnMap(int,int)));
    connect(m_listScreen, SIGNAL(WptViewOnMap(int)), this, SLOT(OnViewOnMap(int)));
    connect(m_listScreen, SIGNAL(WptContextMenu()), this, SLOT(ListMode_OnContextMenu()));
    connect(m_listScreen, SIGNAL(WptListItemSelected(int)), this, SLOT(ListMode_OnItemSelected(int)));
    connect(m_listScreen, SIGNAL(Back()), this, SLOT(ListMode_OnWptListBack()));
    m_listScreen->show();
    UpdateSortText();
}

void WptFlowMngr::AttachMediaToWaypoint(QString& path)
{
    m_attachFile = path;
    if (!MakeListScreen(false))
        return;
    connect(m_listScreen, SIGNAL(WptListMapClicked(int,int)), this, SLOT(OnWptListMapClicked(int,int)));
    connect(m_listScreen, SIGNAL(WptViewOnMap(int)), this, SLOT(OnViewOnMap(int)));
    connect(m_listScreen, SIGNAL(WptContextMenu()), this, SLOT(AttachMode_OnContextMenu()));
    connect(m_listScreen, SIGNAL(WptListItemSelected(int)), this, SLOT(AttachMode_OnItemSelected(int)));
    connect(m_listScreen, SIGNAL(Back()), this, SLOT(SendBackEvent()));
    connect(m_listScreen, SIGNAL(Back()), this, SLOT(close()));
    m_listScreen->show();
    UpdateSortText();
}

void WptFlowMngr::ShowWaypointsFilter(QString)
{
    if (!MakeListScreen(false))
        return;
    connect(m_listScreen, SIGNAL(WptListMapClicked(int,int)), this, SLOT(OnWptListMapClicked(int,int)));
    connect(m_listScreen, SIGNAL(WptViewOnMap(int)), this, SLOT(OnViewOnMap(int)));
    connect(m_listScreen, SIGNAL(Back()), this, SLOT(FilterMode_OnFilterListBack()));
    // The page switch needs the screen's widgets, which otherwise come with its first showing.
    m_listScreen->LoadLayout();
    m_listScreen->ShowNextPage();
    OpenSortScreen();
    if (m_sortScreen != nullptr)
        m_sortScreen->EnterFilterMode();
    disconnect(this, SIGNAL(filterScreenBack()), this, SLOT(OnFilterScreenBack()));
    connect(this, SIGNAL(filterScreenBack()), this, SLOT(FilterMode_OnFilterScreenBack()), Qt::UniqueConnection);
}

void WptFlowMngr::ShowFilteredList(QString query)
{
    Start();
    QString current;
    if (m_provider && m_provider->QueryText()->BuildQuery(current) && current != query) {
        m_provider->QueryText()->Parse(query);
        if (m_list)
            m_list->SetQuery(m_provider->QueryText()->BuildQueryWithPosition());
        ReturnFromSortScreen(false);
    }
    // Later sort changes stay out of the saved state.
    disconnect(this, SIGNAL(filterScreenBack()), nullptr, nullptr);
    connect(this, SIGNAL(filterScreenBack()), this, SLOT(ListMode_OnFilterScreenBack()));
}

void WptFlowMngr::QueryInterface(Waypoints::IWaypointsSSProviderPtr* provider)
{
    if (provider != nullptr)
        *provider = m_provider;
}

// ---- List mode ----------------------------------------------------------------------------

void WptFlowMngr::OnWptListContextMenuClicked()
{
    if (m_listScreen == nullptr)
        return;
    const bool rows = m_list && m_list->Count() > 0;
    const bool mainList = !IsChildList();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const int model = ProductConfig::GetModelKind();
    auto* menu = new TescaContextMenu(this);
    if (mainList)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_AddWaypoint.mif"), tr("Add Waypoint"), this,
                      "1OnCtxMenuAddWaypoint()", 0);
    if (model != kModelKindWithRowDelete && rows)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewOnMap.mif"), tr("View On Map"), m_listScreen,
                      "1OnViewOnMapClicked()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("Sort & Search"), this, "1OnCtxMenuWaypointSort()",
                  0);
    if (!keypad)
        menu->AddItem(MenuIcon(":/Icons/i_MenuItem_Import.mif"), tr("Import..."), this, "1OnCtxMenuImport()", 0);
    if (rows && !keypad)
        menu->AddItem(MenuIcon(":Icons/i_MenuItem_Export.mif"), tr("Export..."), this, "1OnCtxMenuExport()", 0);
    if (rows && mainList && model == kModelKindWithRowDelete)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), m_listScreen,
                      "1OnCtxMenuDeleteWaypoint()", 0);
    if (rows && mainList)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), this,
                      "1OnCtxMenuWaypointDeleteAll()", 0);
    if (FavoritesOnly() || !SearchName().isEmpty())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("View All"), this, "1OnCtxMenuViewAll()", 0);
    if (IsChildList())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewNearbyCaches.mif"), tr("View Parent Geocache"), this,
                      "1OnWptListBackClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void WptFlowMngr::ShowSelectModeMenu()
{
    if (m_listScreen == nullptr)
        return;
    auto* menu = new TescaContextMenu(this);
    if (ProductConfig::GetModelKind() != kModelKindWithRowDelete && m_list && m_list->Count() > 0)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewOnMap.mif"), tr("View On Map"), m_listScreen,
                      "1OnViewOnMapClicked()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("Sort & Search"), this, "1OnCtxMenuWaypointSort()",
                  0);
    menu->UpdateGeometry();
    menu->Show();
}

void WptFlowMngr::ListMode_OnContextMenu() { ShowSelectModeMenu(); }

void WptFlowMngr::AttachMode_OnContextMenu() { ShowSelectModeMenu(); }

void WptFlowMngr::OnWptListBackClicked()
{
    SendBackEvent();
    close();
}

void WptFlowMngr::OnWptListItemSelected(int row)
{
    if (row == -1)
        return;
    Waypoints::IWaypointPtr waypoint = OpenRow(row);
    if (!waypoint)
        return;
    const bool child = IsChildList();
    if (CWptFlowCreator::CreateFlow(QStringLiteral("WptDetailsFlow"),
                                    child ? QStringLiteral("GcChildWptDetailsFlow")
                                          : QStringLiteral("WptDetailsFlowInstance"),
                                    waypoint, this, "1onExitWptDetailsFlow(bool)", nullptr,
                                    child ? "1OnWptListBackClicked()" : nullptr))
        hide();
}

void WptFlowMngr::onExitWptDetailsFlow(bool changed)
{
    show();
    if (changed)
        RefreshKeepingPosition();
}

// ---- Sort and search ----------------------------------------------------------------------

void WptFlowMngr::OnWptListHeaderClicked() { OpenSortScreen(); }

void WptFlowMngr::OnCtxMenuWaypointSort() { OpenSortScreen(); }

void WptFlowMngr::OpenSortScreen()
{
    if (!m_provider)
        return;
    m_savedSortKind = SortKind();
    m_savedFavorites = FavoritesOnly();
    m_provider->SetNameFilter(QString());
    if (m_sortScreen == nullptr)
        m_sortScreen = new WptSortByScreen(this, this, m_provider);
    if (m_sortScreen == nullptr)
        return;
    m_sortScreen->show();
    m_sortScreen->raise();
    m_sortScreen->Refresh();
    if (m_listScreen != nullptr)
        m_listScreen->hide();
}

void WptFlowMngr::OnWptSortByNearestButtonClick() { SetSortKind(kSortNearest); }
void WptFlowMngr::OnWptSortByDateCreatedButtonClick() { SetSortKind(kSortDateCreated); }
void WptFlowMngr::OnWptSortByTypeButtonClick() { SetSortKind(kSortType); }
void WptFlowMngr::OnWptSortByNameButtonClick() { SetSortKind(kSortName); }

void WptFlowMngr::OnWptSortByFilterClick()
{
    if (!m_provider)
        return;
    const bool on = !FavoritesOnly();
    m_provider->SetFavoritesOnly(&on);
    if (m_sortScreen != nullptr)
        m_sortScreen->UpdateFilterLabel();
}

void WptFlowMngr::OnWptSortBySearchButtonClicked()
{
    if (!m_provider)
        return;
    if (m_sortScreen != nullptr)
        m_sortScreen->raise();
    QString text = SearchName();
    QPointer<WptFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, tr("Search by name"), text, 0) || self == nullptr)
        return;
    if (ProductConfig::HasAwards()) {
        for (const UnlockWord& unlock : kUnlockWords) {
            if (text.compare(QLatin1String(unlock.word), Qt::CaseInsensitive) != 0)
                continue;
            if (IAwardsProvider* awards = m_services.awards())
                awards->SetValue(QByteArray(unlock.set), 1);
            ExecMessageBoxFlow(tr("New Waypoints Icon Unlocked!"), tr("Congratulations!"), kOk,
                               QString::fromLatin1(unlock.icon), kUnlockBoxTimeoutMs);
            return;
        }
    }
    m_provider->SetNameFilter(text);
    ReturnFromSortScreen(false);
}

void WptFlowMngr::OnWptSortByBackClick()
{
    UpdateSortText();
    emit filterScreenBack();
}

void WptFlowMngr::OnFilterScreenBack() { ReturnFromSortScreen(true); }

void WptFlowMngr::ListMode_OnFilterScreenBack() { ReturnFromSortScreen(false); }

void WptFlowMngr::ReturnFromSortScreen(bool save)
{
    if (m_listScreen == nullptr)
        return;
    const QString search = SearchName();
    const int kind = SortKind();
    const bool favorites = FavoritesOnly();
    if (m_sortScreen != nullptr) {
        if (save)
            SaveState();
        if (m_list)
            m_list->SetQuery(m_provider->QueryText()->BuildQueryWithPosition());
        m_sortScreen->hide();
    }
    const bool unchanged = kind == m_savedSortKind && favorites == m_savedFavorites && search.isEmpty();
    m_listScreen->RefreshList(!unchanged);
    UpdateSortText();
    m_listScreen->show();
    m_listScreen->raise();
}

void WptFlowMngr::OnCtxMenuViewAll()
{
    if (!m_provider)
        return;
    const bool off = false;
    m_provider->SetFavoritesOnly(&off);
    m_provider->SetNameFilter(QString());
    if (m_listScreen == nullptr)
        return;
    SaveState();
    if (m_list)
        m_list->SetQuery(m_provider->QueryText()->BuildQueryWithPosition());
    m_listScreen->SetSortText(SortKind(), 0);
    m_listScreen->RefreshList(false);
}

// ---- Map ----------------------------------------------------------------------------------

void WptFlowMngr::ViewRect(double minLat, double minLon, double maxLat, double maxLon)
{
    TMapRect rect;
    rect.west = minLon;
    rect.lat1 = maxLat;
    rect.east = maxLon;
    rect.lat2 = minLat;
    MainMapFlowViewOnMap(this, rect, "1OnMapCanceled()", 0);
}

void WptFlowMngr::OnWptListMapClicked(int firstRow, int rowCount)
{
    double minLat = 0.0, minLon = 0.0, maxLat = 0.0, maxLon = 0.0;
    if (m_data && m_list && m_data->GetBoundingBox(m_list, firstRow, rowCount, &minLat, &minLon, &maxLat, &maxLon))
        ViewRect(minLat, minLon, maxLat, maxLon);
}

void WptFlowMngr::ListMode_OnViewOnMap(int firstRow, int rowCount) { OnWptListMapClicked(firstRow, rowCount); }

void WptFlowMngr::OnViewOnMap(int row)
{
    if (!IsRow(row))
        return;
    Waypoints::IWaypointPtr waypoint = m_list->GetItem(row);
    if (!waypoint)
        return;
    const UserDataObjects::UdoPosition at = waypoint->GetPosition();
    ViewRect(at.latitude, at.longitude, at.latitude, at.longitude);
}

void WptFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void WptFlowMngr::OnItemGoClicked(int row)
{
    if (!IsRow(row))
        return;
    Waypoints::IWaypointPtr waypoint = m_list->GetItem(row);
    if (waypoint && m_services.startRoute(waypoint->CreateGotoRoute()))
        MainMapFlowShow(this);
}

void WptFlowMngr::OnItemPreview(int row)
{
    if (!IsRow(row))
        return;
    if (Waypoints::IWaypointPtr waypoint = m_list->GetItem(row))
        MainMapFlowPreviewOnMap(this, waypoint->CreateGotoRoute(), "1OnMapCanceled()");
}

// ---- Deletion, import, export -------------------------------------------------------------

void WptFlowMngr::OnCtxMenuDeleteWaypoint(int row)
{
    if (!IsRow(row))
        return;
    // The question is not modal: the list may change before the answer, so the answer names
    // the waypoint, not the row.
    const UserDataObjects::UdoID_t id = m_list->GetID(row);
    if (id == 0)
        return;
    ExecMessageBoxFlow(tr("Do you want to delete waypoint?"), tr("Waypoints"), kYes | kNo | kQuestionIcon, this,
                       "1DeleteWaypoint(int,QVariant)", QVariant::fromValue(static_cast<uint>(id)), 0);
}

void WptFlowMngr::DeleteWaypoint(int answer, QVariant userData)
{
    if (answer != kAnswerYes || !m_data || !userData.canConvert<uint>())
        return;
    bool ok = false;
    const UserDataObjects::UdoID_t id = userData.toUInt(&ok);
    if (!ok || id == 0)
        return;
    // Only while it is still stored: an import or a storage sync may have removed it.
    const UserDataObjects::UdoServices& services = UserDataObjects::Services();
    UserDataObjects::UgdsManager* store = services.ugds ? services.ugds() : nullptr;
    UgdsCellPoint info;
    if (UserDataObjects::StoreKindOfId(id) != UGDS_Object_e::Waypoint || store == nullptr ||
        !store->GetObjectShortInfo(id, info))
        return;
    Waypoints::IWaypointPtr waypoint = m_data->GetObject(id);
    if (!waypoint)
        return;
    waypoint->Delete();
    RefreshKeepingPosition();
}

void WptFlowMngr::OnCtxMenuWaypointDeleteAll()
{
    ExecMessageBoxFlow(tr("Do you want to delete all waypoints?"), tr("Waypoints"), kOk | kCancel | kQuestionIcon,
                       this, "1DeleteAllWaypoints(int,QVariant)", QVariant(), 0);
}

void WptFlowMngr::DeleteAllWaypoints(int answer, QVariant)
{
    if (answer != kAnswerOk || !m_data)
        return;
    m_data->DeleteAll();
    RefreshKeepingPosition();
}

void WptFlowMngr::OnCtxMenuImport() { StartImportFlow(this, "1OnImportCompleted()", UGDS_Object_e::Waypoint); }

void WptFlowMngr::OnImportCompleted() { RefreshKeepingPosition(); }

void WptFlowMngr::OnCtxMenuExport()
{
    std::vector<UserDataObjects::UdoID_t> ids;
    if (!m_list || !m_list->GetIDs(ids))
        return;
    QVector<uint> listed;
    listed.reserve(static_cast<int>(ids.size()));
    for (UserDataObjects::UdoID_t id : ids)
        listed.append(id);
    StartExportFlow(this, UGDS_Object_e::Waypoint, listed);
}

// ---- Other notices ------------------------------------------------------------------------

void WptFlowMngr::OnPointInfoChanged()
{
    if (isVisible() && m_listScreen != nullptr)
        m_listScreen->UpdateView();
}

void WptFlowMngr::OnRemoveSDCard(QString)
{
    if (m_listScreen != nullptr && m_listScreen->isVisible())
        return;
    MainMapFlowShow(this);
}

// ---- Select and attach modes --------------------------------------------------------------

void WptFlowMngr::ListMode_OnItemSelected(int row)
{
    if (!IsRow(row))
        return;
    Waypoints::IWaypointPtr waypoint = m_list->GetItem(row);
    if (!waypoint)
        return;
    hide();
    emit ListMode_WaypointSelected(waypoint->GetId());
    close();
}

void WptFlowMngr::ListMode_OnWptListBack()
{
    emit ListMode_WaypointSelected(0);
    close();
}

void WptFlowMngr::AttachMode_OnItemSelected(int row)
{
    Waypoints::IWaypointPtr waypoint = OpenRow(row);
    if (!waypoint)
        return;
    if (!m_attachFile.isEmpty()) {
        const int kind = GetMediaTypeOfFile(m_attachFile);
        UserDataObjects::CMediaAttachments* media = waypoint->Media();
        if (kind == 0) {
            m_services.showMessageBox(this, tr("The media file type is not supported."), tr("Warning"),
                                      kCancel | kWarningIcon, kAttachBoxTimeoutMs);
        } else if (media != nullptr && media->GetMedia(m_attachFile)) {
            m_services.showMessageBox(this, tr("This media file is already in the selected Waypoint!"), tr("Info"),
                                      kCancel | kInfoIcon, kAttachBoxTimeoutMs);
            // The user may pick another waypoint.
            return;
        } else if (media != nullptr && media->AddMedia(m_attachFile, kind)) {
            waypoint->Save();
        }
    }
    close();
    SendBackEvent();
}

// ---- Filter mode --------------------------------------------------------------------------

void WptFlowMngr::FilterMode_OnFilterScreenNext()
{
    if (m_sortScreen == nullptr)
        return;
    if (m_list)
        m_list->SetQuery(m_provider->QueryText()->BuildQueryWithPosition());
    m_sortScreen->hide();
    if (m_listScreen != nullptr) {
        m_listScreen->RefreshList(false);
        m_listScreen->show();
    }
}

void WptFlowMngr::FilterMode_OnFilterScreenBack()
{
    SendBackEvent();
    close();
}

void WptFlowMngr::FilterMode_OnFilterListBack() { OpenSortScreen(); }

void WptFlowMngr::FilterMode_OnFilterListNext()
{
    if (m_listScreen != nullptr)
        InvokeBySignature(m_listScreen, "1hide()");
    QString name = tr("Waypoints");
    QPointer<WptFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, tr("Enter Name"), name, 0) || self == nullptr) {
        // Cancelled: back to the list rather than an empty flow.
        if (self != nullptr && m_listScreen != nullptr)
            m_listScreen->show();
        return;
    }
    if (name.isEmpty())
        name = tr("Waypoints");
    if (m_listScreen != nullptr)
        InvokeBySignature(m_listScreen, "1show()");
    QString query;
    if (m_provider)
        m_provider->QueryText()->BuildQuery(query);
    emit FilterMode_FilterSelected(name, query);
    SendBackEvent();
    close();
}

UIFlowMngr* CreateWptFlow() { return new WptFlowMngr(); }
