#include "RouteListFlowMngr.h"

#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "ExecMessageBoxFlow.h"
#include "HeaderItems.h"
#include "MapServiceLinks.h"
#include "MediaKinds.h"
#include "ProductConfig.h"
#include "RouteDetailPages.h"
#include "RouteDetailsFlowMngr.h"
#include "RouteListFlowLinks.h"
#include "RouteListScreen.h"
#include "RouteManagerHelpers.h"
#include "RouteTrackFlowBoxes.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QMetaType>
#include <QPixmap>

#include <vector>

namespace {

// The boxes' flags and the menus' icons.
using namespace RouteTrackFlowBoxes;
constexpr int kAttachBoxTimeoutMs = 600000;

constexpr int kSortNearest = 1;
constexpr int kSortDate = 2;
constexpr int kSortName = 3;

// The model whose menu offers sorting only.
constexpr int kModelKindSortOnly = 2;

const char* const kDetailsType = "RouteDetailsFlow";
const char* const kDetailsInstance = "MainRouteDetailsFlow";

RouteListFlowServices Completed(RouteListFlowServices s)
{
    if (!s.systemManager)
        s.systemManager = []() -> QObject* { return SystemManager::Instance(); };
    if (!s.showMessageBox)
        s.showMessageBox = [](QWidget* parent, const QString& text, const QString& title, unsigned flags,
                              int timeoutMs) { return ShowMessageBox(parent, text, title, flags, timeoutMs); };
    if (!s.dataManager)
        s.dataManager = [] {
            Routes::IRoutesDataManagerPtr data;
            Routes::CreateRoutesDataManager(data);
            return data;
        };
    return s;
}

void RegisterTypes()
{
    qRegisterMetaType<Routes::IRouteDataInfoListPtr*>("Routes::IRouteDataInfoListPtr*");
    qRegisterMetaType<Routes::IRoutesSSManagerPtr*>("Routes::IRoutesSSManagerPtr*");
}

}  // namespace

RouteListFlowMngr::RouteListFlowMngr(QWidget* parent, RouteListFlowServices services)
    : UIFlowMngr(parent),
      m_services(Completed(std::move(services))),
      m_stateSetting(SettingsSchema::CurrentSettingId(SettingsSchema::Key::RTE_SS_STATE))
{
    RegisterTypes();
    m_data = m_services.dataManager();
    Routes::CreateRoutesSSManager(m_state);
    if (m_state) {
        UserDataObjects::IUdoQueryText* text = m_state->QueryText();
        if (!text->LoadFromSetting(static_cast<int>(m_stateSetting))) {
            m_state->Reset();
            SaveState();
        }
        // A name search never outlives the flow.
        m_state->SetNameFilter(QString());
        if (m_data)
            m_list = m_data->CreateList(text->BuildQueryWithPosition());
    }
    if (QObject* system = m_services.systemManager())
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnRemoveSDCard(QString)));
}

RouteListFlowMngr::~RouteListFlowMngr()
{
    // The screens hold the list, which needs its manager: they go first.
    delete m_sortScreen.data();
    delete m_listScreen.data();
    m_list.reset();
    m_state.reset();
    m_data.reset();
}

bool RouteListFlowMngr::SaveState()
{
    return m_state && m_state->QueryText()->SaveToSetting(static_cast<int>(m_stateSetting));
}

Routes::IRouteDataPtr RouteListFlowMngr::OpenRow(int row)
{
    if (!m_list || !m_data)
        return {};
    const Routes::IRouteDataInfoPtr info = m_list->GetItem(row);
    return info ? m_data->EditObject(info) : Routes::IRouteDataPtr();
}

// ---- Entries ------------------------------------------------------------------------------

void RouteListFlowMngr::Start()
{
    DoRecreateList();
    connect(this, SIGNAL(ItemClicked(int)), this, SLOT(OnRouteSelected(int)), Qt::UniqueConnection);
}

void RouteListFlowMngr::AttachMediaToRoute(QString& path)
{
    m_attachPath = path;
    delete m_listScreen.data();
    m_listScreen = new RouteListScreen(this, this, false);
    connect(this, SIGNAL(ItemClicked(int)), this, SLOT(AttachMode_OnItemSelected(int)), Qt::UniqueConnection);
    m_listScreen->show();
}

void RouteListFlowMngr::QuerySSInterface(Routes::IRoutesSSManagerPtr* state)
{
    if (state != nullptr)
        *state = m_state;
}

void RouteListFlowMngr::QueryListInterface(Routes::IRouteDataInfoListPtr* list)
{
    if (list != nullptr)
        *list = m_list;
}

// ---- The list screen ----------------------------------------------------------------------

void RouteListFlowMngr::DoRecreateList()
{
    // Every rebuild makes the screen anew over the current list; a closed screen deletes itself.
    if (m_listScreen != nullptr)
        InvokeBySignature(m_listScreen, "1close()");
    m_listScreen = new RouteListScreen(this, this, true);
    m_listScreen->show();
}

void RouteListFlowMngr::DoUpdateList()
{
    if (m_listScreen == nullptr)
        return;
    InvokeBySignature(m_listScreen, "1Update()");
    InvokeBySignature(m_listScreen, "1show()");
    InvokeBySignature(m_listScreen, "1raise()");
}

void RouteListFlowMngr::FollowDetailsFlow(UIFlowMngr* details)
{
    // Each pair once however often the details flow is reused.
    disconnect(details, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(DoRecreateList()));
    connect(details, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(DoRecreateList()));
    disconnect(details, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()));
    connect(details, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()));
    disconnect(details, SIGNAL(BackEvent(UIFlowMngr*)), details, SLOT(hide()));
    connect(details, SIGNAL(BackEvent(UIFlowMngr*)), details, SLOT(hide()));
    hide();
}

void RouteListFlowMngr::OnRouteSelected(int row)
{
    if (row == -1)
        return;
    const Routes::IRouteDataPtr route = OpenRow(row);
    if (!route)
        return;
    if (UIFlowMngr* details = StartRouteDetailsFlow(route))
        FollowDetailsFlow(details);
}

void RouteListFlowMngr::OnBackButton()
{
    SendBackEvent();
    close();
    // A details flow left hidden behind the list goes with it.
    if (UIFlowMngr* details = FindFlow(QLatin1String(kDetailsType), QLatin1String(kDetailsInstance)))
        details->close();
}

// ---- Context menu -------------------------------------------------------------------------

bool RouteListFlowMngr::IsOffDefault()
{
    if (!m_state)
        return false;
    UserDataObjects::IUdoQueryText* text = m_state->QueryText();
    QString kept;
    text->BuildQuery(kept);
    bool favorites = false;
    int sort = kSortNearest;
    QString search;
    m_state->GetFavoritesOnly(&favorites);
    m_state->GetSortKind(&sort);
    m_state->GetNameFilter(&search);
    m_state->SetNameFilter(QString());
    m_state->Reset();
    QString defaults;
    text->BuildQuery(defaults);
    // Restored value by value: the text of a name search does not carry the favourites filter.
    m_state->SetFavoritesOnly(&favorites);
    m_state->SetSortKind(&sort);
    m_state->SetNameFilter(search);
    return kept != defaults;
}

void RouteListFlowMngr::OnContextMenu()
{
    const bool rows = m_list && m_list->Count() > 0;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    auto* menu = new TescaContextMenu(this);
    if (IsOffDefault())
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Sort&Search.mif"), tr("View All"), this, "1OnViewAll()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Sort&Search.mif"),
                  ProductConfig::GetModelKind() == kModelKindSortOnly ? tr("Sort") : tr("Sort & Search"), this,
                  "1OnSortAndSearch()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_AddRoute.mif"), tr("Add Route"), this, "1OnAddRoute()", 0);
    if (!keypad)
        menu->AddItem(MenuIcon(":/Icons/i_MenuItem_Import.mif"), tr("Import..."), this, "1OnImport()", 0);
    if (rows && !keypad)
        menu->AddItem(MenuIcon(":/Icons/i_MenuItem_Export.mif"), tr("Export..."), this, "1OnExport()", 0);
    if (rows)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), this, "1OnDeleteAll()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void RouteListFlowMngr::OnAddRoute()
{
    if (!m_data)
        return;
    const unsigned short warning = kKeyboardOk | kWarningIcon;
    if (!m_data->HasFreeSpace()) {
        ExecMessageBoxFlow(tr("Route cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                              "space and re-save."),
                           tr("Warning"), warning, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (!m_data->IsBelowLimit()) {
        ExecMessageBoxFlow(tr("The maximum number of routes has been reached"), tr("Warning"), warning, nullptr,
                           nullptr, QVariant(), 0);
        return;
    }
    const Routes::IRouteDataPtr route = m_data->CreateObject();
    if (!route)
        return;
    if (UIFlowMngr* details = StartRouteEditing(route))
        FollowDetailsFlow(details);
}

void RouteListFlowMngr::OnImport() { RouteListLinks::StartRouteImport(this, "1DoRecreateList()"); }

void RouteListFlowMngr::OnExport()
{
    std::vector<UserDataObjects::UdoID_t> ids;
    if (!m_list || !m_list->GetIDs(ids))
        return;
    // In list order: the export follows the sort and filter shown.
    QVector<uint> listed;
    listed.reserve(static_cast<int>(ids.size()));
    for (UserDataObjects::UdoID_t id : ids)
        listed.append(id);
    RouteListLinks::StartRouteExport(this, listed);
}

void RouteListFlowMngr::OnDeleteAll()
{
    ExecMessageBoxFlow(tr("Are your sure to delete all the routes?"), tr("Delete"), kYes | kNo | kQuestionIcon,
                       QString(), this, "1OnDeleteAllMboxConfirm(int)", QVariant(), 0);
}

void RouteListFlowMngr::OnDeleteAllMboxConfirm(int answer)
{
    if ((answer != 1 && answer != 4 && answer != 16) || !m_data)
        return;
    m_data->DeleteAll();
    DoUpdateList();
}

// ---- Sort and search ----------------------------------------------------------------------

void RouteListFlowMngr::OnSortAndSearch()
{
    if (!m_state)
        return;
    m_state->SetNameFilter(QString());
    if (m_listScreen != nullptr)
        InvokeBySignature(m_listScreen, "1hide()");
    delete m_sortScreen.data();
    m_sortScreen = new RouteSortAndSearchScreen(this, this);
    m_sortScreen->show();
}

void RouteListFlowMngr::RefreshSortScreen()
{
    if (m_sortScreen != nullptr)
        InvokeBySignature(m_sortScreen, "1Update()");
}

void RouteListFlowMngr::OnShowAll()
{
    const bool off = false;
    if (m_state)
        m_state->SetFavoritesOnly(&off);
    RefreshSortScreen();
}

void RouteListFlowMngr::OnShowFavorites()
{
    const bool on = true;
    if (m_state)
        m_state->SetFavoritesOnly(&on);
    RefreshSortScreen();
}

void RouteListFlowMngr::OnSortByNearest()
{
    if (m_state)
        m_state->SetSortKind(&kSortNearest);
    RefreshSortScreen();
}

void RouteListFlowMngr::OnSortByDate()
{
    if (m_state)
        m_state->SetSortKind(&kSortDate);
    RefreshSortScreen();
}

void RouteListFlowMngr::OnSortByName()
{
    if (m_state)
        m_state->SetSortKind(&kSortName);
    RefreshSortScreen();
}

void RouteListFlowMngr::OnSearchByName()
{
    if (!m_state)
        return;
    QString text;
    QPointer<RouteListFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, tr("Enter name"), text, 0) || self == nullptr)
        return;
    m_state->SetNameFilter(text);
    OnBackFromSortClick();
}

void RouteListFlowMngr::OnBackFromSortClick()
{
    if (m_sortScreen != nullptr)
        InvokeBySignature(m_sortScreen, "1close()");
    SaveState();
    DoApplySortAndSearchFilter();
}

void RouteListFlowMngr::DoApplySortAndSearchFilter()
{
    if (m_data && m_state)
        m_list = m_data->CreateList(m_state->QueryText()->BuildQueryWithPosition());
    DoRecreateList();
}

void RouteListFlowMngr::OnViewAll()
{
    if (!m_state)
        return;
    m_state->SetNameFilter(QString());
    m_state->Reset();
    OnBackFromSortClick();
}

// ---- Map and guidance ---------------------------------------------------------------------

void RouteListFlowMngr::OnPreviewRoute(int row)
{
    // The row may be gone by the time the key or button reaches the flow.
    const Routes::IRouteDataInfoPtr route = m_list ? m_list->GetItem(row) : Routes::IRouteDataInfoPtr();
    if (!route || !route->HasMoreThanOnePoint() || GetRouteManagerLink() == nullptr)
        return;
    const RouteManager::IRoutePtr preview(RouteManager::CreateSavedRoute(route->GetId()));
    if (!preview)
        return;
    if (UIFlowMngr* map = RouteListLinks::PreviewOnMap(this, preview, "1OnMapCanceled()")) {
        map->show();
        hide();
    }
}

void RouteListFlowMngr::OnMapCanceled()
{
    if (UIFlowMngr* map = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false))
        disconnect(map, SIGNAL(MapCanceled()), this, SLOT(OnMapCanceled()));
    show();
}

void RouteListFlowMngr::OnGoRouteClicked(int row)
{
    const Routes::IRouteDataPtr route = OpenRow(row);
    if (!route)
        return;
    // Asks "Cancel current route and start new one?" first while a route runs.
    if (StartRouteGuidance(route))
        RouteListLinks::ShowMap(this);
}

void RouteListFlowMngr::OnRemoveSDCard(QString)
{
    // In front the list follows the store's notices itself.
    if (isVisible())
        return;
    RouteListLinks::ShowMap(this);
}

// ---- Picker mode --------------------------------------------------------------------------

void RouteListFlowMngr::AttachMode_OnItemSelected(int row)
{
    const Routes::IRouteDataPtr route = OpenRow(row);
    if (!route)
        return;
    if (!m_attachPath.isEmpty()) {
        const int kind = GetMediaTypeOfFile(m_attachPath);
        auto* media = dynamic_cast<UserDataObjects::CMediaAttachments*>(route.data());
        if (kind == 0) {
            m_services.showMessageBox(this, tr("The media file type is not supported."), tr("Not Supported"),
                                      kCancel | kWarningIcon, kAttachBoxTimeoutMs);
        } else if (media != nullptr && media->GetMedia(m_attachPath)) {
            m_services.showMessageBox(this, tr("This media file is already in the selected Route!"), tr("Info"),
                                      kCancel | kInfoIcon, kAttachBoxTimeoutMs);
            // The user may pick another route.
            return;
        } else if (media != nullptr && media->AddMedia(m_attachPath, kind)) {
            route->Save();
        }
    }
    close();
    SendBackEvent();
}

// ---- Factory and entry --------------------------------------------------------------------

UIFlowMngr* CreateRouteListFlow() { return new RouteListFlowMngr(); }

UIFlowMngr* RouteListFlowAttachMedia(const QString& path)
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("RouteListFlow"), QStringLiteral("MainRouteListFlow"), false);
    if (flow == nullptr)
        return nullptr;
    QString file = path;
    if (!InvokeBySignature(flow, "1AttachMediaToRoute(QString&)", Q_ARG(QString&, file)))
        return nullptr;
    flow->show();
    return flow;
}
