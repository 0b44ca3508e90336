#include "RouteDetailsFlowMngr.h"

#include "CRouteVerticalProfile.h"
#include "ContextMenuItem.h"
#include "CvnVirtualList.h"
#include "ExecMessageBoxFlow.h"
#include "MediaKinds.h"
#include "ProductConfig.h"
#include "RouteCoverage.h"
#include "RouteDetailPages.h"
#include "RouteDetailsMapLinks.h"
#include "RouteManagerHelpers.h"
#include "RoutePointsScreen.h"
#include "RouteTrackFlowBoxes.h"
#include "RouteVPScreen.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"

#include <QPixmap>
#include <QPointer>

namespace {

// The boxes' flags and answers, the menus' icons.
using namespace RouteTrackFlowBoxes;
constexpr int kModalTimeoutMs = 600000;
// The coordinate editor's field for the step: five digits, 1 to 99999 metres.
constexpr double kStepTop = 99999.0;
constexpr double kStepBottom = 1.0;

RouteDetailsFlowServices Completed(RouteDetailsFlowServices s)
{
    if (!s.routeFromStore)
        s.routeFromStore = [](UserDataObjects::UdoID_t id) {
            return RouteManager::IRoutePtr(RouteManager::CreateSavedRoute(id));
        };
    if (!s.startRoute)
        s.startRoute = [](const RouteManager::IRoutePtr& route) { return RouteManager::StartRouteToObject(route, 1); };
    if (!s.showMessage)
        s.showMessage = [](QWidget* parent, const QString& text, const QString& title, unsigned flags, int timeoutMs) {
            return ShowMessageBox(parent, text, title, flags, timeoutMs);
        };
    if (!s.routesData)
        s.routesData = [] {
            Routes::IRoutesDataManagerPtr data;
            Routes::CreateRoutesDataManager(data);
            return data;
        };
    return s;
}

template <class Page>
bool IsPage(QObject* child)
{
    return qobject_cast<Page*>(child) != nullptr;
}

bool IsRoutePage(QObject* child)
{
    return IsPage<RouteDetailsScreen>(child) || IsPage<RouteDDEScreen>(child) ||
           IsPage<RouteDescriptionScreen>(child) || IsPage<RouteAreaScreen>(child) ||
           IsPage<RouteOptionsScreen>(child) || IsPage<RouteMediaScreen>(child) || IsPage<RouteVPScreen>(child) ||
           IsPage<RoutePointsScreen>(child);
}

QSharedPointer<UserDataObjects::CMediaAttachments> MediaOf(const Routes::IRouteDataPtr& route)
{
    return route.dynamicCast<UserDataObjects::CMediaAttachments>();
}

QStringList AttachedPaths(const Routes::IRouteDataPtr& route)
{
    const auto media = MediaOf(route);
    const UserDataObjects::IMediaItemListPtr list = media ? media->GetMediaList(0) : nullptr;
    return list ? list->GetPaths() : QStringList();
}

int AttachmentCount(const Routes::IRouteDataPtr& route)
{
    const auto media = MediaOf(route);
    const UserDataObjects::IMediaItemListPtr list = media ? media->GetMediaList(0) : nullptr;
    return list ? list->Count() : 0;
}

}  // namespace

RouteDetailsFlowMngr::RouteDetailsFlowMngr(QWidget* parent, RouteDetailsFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    qRegisterMetaType<Routes::IRouteDataPtr*>("Routes::IRouteDataPtr*");
    qRegisterMetaType<RouteManager::IRoutePtr*>("RouteManager::IRoutePtr*");
    qRegisterMetaType<IRouteVerticalProfile_Ptr*>("IRouteVerticalProfile_Ptr*");
    qRegisterMetaType<ns_PlaceSearch::IPOIAddressData_Ptr>("ns_PlaceSearch::IPOIAddressData_Ptr");
    CorvanaControls::RegisterCoordinateTypes();
}

RouteDetailsFlowMngr::~RouteDetailsFlowMngr() = default;

// ---- The route and its pages ----------------------------------------------------------------

void RouteDetailsFlowMngr::SetRoute(Routes::IRouteDataPtr* route)
{
    if (route == nullptr)
        return;
    if (route->data() != m_route.data())
        m_profile.reset();
    m_route = *route;
    m_newRoute = m_route && m_route->GetId() == 0;
    RefreshTopScreen();
}

QWidget* RouteDetailsFlowMngr::TopPage() const
{
    const QObjectList& all = children();
    for (qsizetype i = all.size(); i-- > 0;)
        if (IsRoutePage(all.at(i)))
            return static_cast<QWidget*>(all.at(i));
    return nullptr;
}

RoutePointsScreen* RouteDetailsFlowMngr::PointsPage() const
{
    return findChild<RoutePointsScreen*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class Page>
Page* RouteDetailsFlowMngr::ShowPage()
{
    Page* page = findChild<Page*>(QString(), Qt::FindDirectChildrenOnly);
    if (page != nullptr) {
        InvokeBySignature(page, "1Update()");
    } else {
        page = new Page(this, this);
        page->setGeometry(rect());
    }
    HideOtherScreens(page);
    page->show();
    page->raise();
    return page;
}

void RouteDetailsFlowMngr::HideOtherScreens(QWidget* page)
{
    for (QObject* child : children())
        if (child != page && IsRoutePage(child))
            static_cast<QWidget*>(child)->hide();
}

void RouteDetailsFlowMngr::HideAllPages() { HideOtherScreens(nullptr); }

void RouteDetailsFlowMngr::RefreshTopScreen()
{
    const QObjectList all = children();
    for (qsizetype i = all.size(); i-- > 0;)
        if (InvokeBySignature(all.at(i), "1Update()"))
            return;
}

bool RouteDetailsFlowMngr::SaveWhenComplete()
{
    return m_route && m_route->HasMoreThanOnePoint() && m_route->Save();
}

void RouteDetailsFlowMngr::ShowRouteDetails() { ShowPage<RouteDetailsScreen>(); }
void RouteDetailsFlowMngr::OnBackFromSubscreen() { ShowPage<RouteDetailsScreen>(); }
void RouteDetailsFlowMngr::OnDDEClicked() { ShowPage<RouteDDEScreen>(); }
void RouteDetailsFlowMngr::OnDescriptionClicked() { ShowPage<RouteDescriptionScreen>(); }
void RouteDetailsFlowMngr::OnAreaCalcClicked() { ShowPage<RouteAreaScreen>(); }
void RouteDetailsFlowMngr::OnOptionsClicked() { ShowPage<RouteOptionsScreen>(); }
void RouteDetailsFlowMngr::OnVerticalProfile() { ShowPage<RouteVPScreen>(); }

void RouteDetailsFlowMngr::OnPicturesClicked()
{
    RouteMediaScreen* page = ShowPage<RouteMediaScreen>();
    // The browser starts the device's media clients: only where media exist.
    if (ProductConfig::HasMedia())
        page->SetAttachments(MediaOf(m_route));
}

void RouteDetailsFlowMngr::OnPointsClicked() { ShowRoutePoints(false); }
void RouteDetailsFlowMngr::ShowRoutePoints() { ShowRoutePoints(true); }

void RouteDetailsFlowMngr::ShowRoutePoints(bool bottom)
{
    RoutePointsScreen* page = ShowPage<RoutePointsScreen>();
    InvokeBySignature(page, "1ScrollToBottom(bool)", Q_ARG(bool, bottom));
}

void RouteDetailsFlowMngr::OnBackButton() { SendBackEvent(); }

// ---- Queries --------------------------------------------------------------------------------

void RouteDetailsFlowMngr::QueryInterface(Routes::IRouteDataPtr* route)
{
    if (route != nullptr)
        *route = m_route;
}

void RouteDetailsFlowMngr::QueryInterface(RouteManager::IRoutePtr* route)
{
    if (route != nullptr)
        *route = MakeGuidanceRoute();
}

void RouteDetailsFlowMngr::QueryInterface(IRouteVerticalProfile_Ptr* profile)
{
    if (profile == nullptr)
        return;
    if (!m_profile && m_route) {
        m_route->GetPoints();
        if (Routes::IRoutePointRecords* records = m_route->GetPointRecords())
            m_profile = CreateRouteVerticalProfile(records->GetRecords());
    }
    *profile = m_profile;
}

RouteManager::IRoutePtr RouteDetailsFlowMngr::MakeGuidanceRoute()
{
    if (!m_route || !m_route->HasMoreThanOnePoint())
        return {};
    if (!m_route->Save())
        return {};
    return m_services.routeFromStore(m_route->GetId());
}

// ---- Map and navigation ---------------------------------------------------------------------

void RouteDetailsFlowMngr::Preview(const RouteManager::IRoutePtr& route, const char* cancelSlot)
{
    if (!route)
        return;
    if (UIFlowMngr* map = RouteDetailsMap::Preview(this, route, cancelSlot)) {
        map->show();
        hide();
    }
}

void RouteDetailsFlowMngr::OnMap() { Preview(MakeGuidanceRoute(), "1OnMapCanceled()"); }

void RouteDetailsFlowMngr::OnMapCanceled()
{
    RouteDetailsMap::Disconnect(this);
    show();
}

void RouteDetailsFlowMngr::OnGo()
{
    const RouteManager::IRoutePtr route = MakeGuidanceRoute();
    if (route && m_services.startRoute(route))
        RouteDetailsMap::Show(this);
}

void RouteDetailsFlowMngr::OnBackFromAreaScreen()
{
    RouteDetailsMap::EndShowArea();
    ShowPage<RouteDetailsScreen>();
}

void RouteDetailsFlowMngr::OnGoFromAreaScreen()
{
    RouteDetailsMap::EndShowArea();
    OnGo();
}

void RouteDetailsFlowMngr::OnMapFromAreaScreen()
{
    RouteDetailsMap::EndShowArea();
    Preview(MakeGuidanceRoute(), "1OnMapCanceledAfterAreaShow()");
}

void RouteDetailsFlowMngr::OnMapCanceledAfterAreaShow()
{
    RouteDetailsMap::Disconnect(this);
    RefreshTopScreen();
    show();
}

// ---- The menu -------------------------------------------------------------------------------

void RouteDetailsFlowMngr::OnContextMenu() { ShowContextMenu(false); }
void RouteDetailsFlowMngr::OnDetailsMenuClicked() { ShowContextMenu(false); }
void RouteDetailsFlowMngr::OnMenuFromAreaScreen() { ShowContextMenu(true); }

void RouteDetailsFlowMngr::ShowContextMenu(bool fromArea)
{
    if (!m_route)
        return;
    QWidget* top = TopPage();
    auto* menu = new TescaContextMenu(this);
    const bool complete = m_route->HasMoreThanOnePoint();
    if (qobject_cast<RouteDescriptionScreen*>(top) != nullptr)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Edit.mif"), tr("Edit"), this, "1OnEditDescription()", 0);
    if (auto* points = qobject_cast<RoutePointsScreen*>(top)) {
        if (points->IsEditMode()) {
            menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Checkmark.mif"), tr("Done"), points, "1OnEditCompleted()", 0);
            menu->UpdateGeometry();
            menu->Show();
            return;
        }
        if (m_newRoute && complete)
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Save.mif"), tr("Save"), this, "1OnSaveRoute()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_AddWaypoint.mif"), tr("Add Point"), this, "1OnAddPoint()", 0);
        if (complete)
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit Points"), points, "1OnEditPoints()", 0);
        if (points->List() != nullptr && points->List()->currentIndex().isValid())
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete Point"), points, "1OnDeletePoint()", 0);
    }
    if (complete) {
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Go.mif"), tr("Go"), this,
                      fromArea ? "1OnGoFromAreaScreen()" : "1OnGo()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PreviewOnMap.mif"), tr("Preview on Map"), this,
                      fromArea ? "1OnMapFromAreaScreen()" : "1OnMap()", 0);
    }
    menu->AddItem(MenuIcon(m_route->IsFavorite() ? ":/Icons/i_MenuIcon_Favorites_Checked.mif"
                                                 : ":/Icons/i_MenuIcon_Favorites.mif"),
                  tr("Favorite"), this, "1OnToggleFavorite(int,ContextMenuItem*)", 0, true);
    if (ProductConfig::HasMedia() && complete) {
        auto* media = qobject_cast<RouteMediaScreen*>(top);
        if (media != nullptr && AttachmentCount(m_route) > 0) {
            const QString type = media->GetCurrentTypeName();
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewDetails.mif"), tr("View %1 Details").arg(type), media,
                          "1ShowCurrentMediaDetails()", 0);
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add More Media"), this, "1OnAddMedia()",
                          0);
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_DeletePicture.mif"), tr("Delete ") + type, this,
                          "1OnDeleteMedia()", 0);
        } else {
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add Media"), this, "1OnAddMedia()", 0);
        }
    }
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this,
                  fromArea ? "1OnRouteDeleteFromAreaScreen()" : "1OnRouteDelete()", 0);
    if (ProductConfig::GetModelKind() == 0)
        menu->AddItem(QPixmap(), tr("Coverage route"), this, "1OnCoverageRoute()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

// ---- Route properties -----------------------------------------------------------------------

void RouteDetailsFlowMngr::OnRouteNameChange()
{
    if (!m_route)
        return;
    QString name = m_route->GetName();
    QPointer<RouteDetailsFlowMngr> self(this);
    const bool accepted = TescaMessageBox::ShowTextInput(this, tr("Route name"), name, kMaxNameLength);
    if (self == nullptr || !m_route)
        return;
    if (accepted) {
        if (name.isEmpty()) {
            ExecMessageBoxFlow(tr("Route name cannot be empty."), tr("Routes"), kKeyboardOk | kWarningIcon, nullptr, nullptr,
                               QVariant(), 0);
        } else {
            m_route->SetName(name.left(kMaxNameLength));
            SaveWhenComplete();
        }
    }
    RefreshTopScreen();
}

void RouteDetailsFlowMngr::OnRouteIconChange()
{
    if (!m_route)
        return;
    // A route without a type shows the default symbol: a simple route.
    const QString type = m_route->GetSymbolName();
    const bool simple = type.isEmpty() || type == QLatin1String(kSimpleRoute);
    m_route->SetSymbolName(QLatin1String(simple ? kAreaRoute : kSimpleRoute));
    SaveWhenComplete();
    emit sigRouteIconChanged(m_route.data());
}

void RouteDetailsFlowMngr::OnEditDescription()
{
    if (!m_route)
        return;
    QString text = m_route->GetComment();
    QPointer<RouteDetailsFlowMngr> self(this);
    const bool accepted = TescaMessageBox::ShowTextInput(this, tr("Edit description"), text, 0);
    if (self == nullptr || !m_route || !accepted)
        return;
    m_route->SetComment(text);
    SaveWhenComplete();
    ShowPage<RouteDescriptionScreen>();
}

void RouteDetailsFlowMngr::OnToggleFavorite(int, ContextMenuItem* item)
{
    if (!m_route)
        return;
    const bool favorite = !m_route->IsFavorite();
    m_route->SetFavorite(favorite);
    SaveWhenComplete();
    RefreshTopScreen();
    if (item != nullptr)
        item->SetIconAndText(MenuIcon(favorite ? ":/Icons/i_MenuIcon_Favorites_Checked.mif"
                                               : ":/Icons/i_MenuIcon_Favorites.mif"),
                             tr("Favorite"));
}

// ---- Media ----------------------------------------------------------------------------------

void RouteDetailsFlowMngr::OnAddMedia()
{
    auto* mediaPage = findChild<RouteMediaScreen*>(QString(), Qt::FindDirectChildrenOnly);
    const bool mediaVisible = mediaPage != nullptr && mediaPage->isVisible();
    ShowPage<RouteDetailsScreen>();
    if (!ProductConfig::HasMedia())
        return;
    QStringList paths = AttachedPaths(m_route);
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), false);
    if (flow == nullptr || !InvokeBySignature(flow, "1OnEnterSelectMode(QStringList&)", Q_ARG(QStringList&, paths)))
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
    connect(flow, SIGNAL(onMediaSelected(QStringList&,int)), this, SLOT(OnMediaSelected(QStringList&,int)),
            Qt::UniqueConnection);
    connect(flow, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)), Qt::UniqueConnection);
    if (mediaVisible) {
        connect(flow, SIGNAL(onMediaSelected(QStringList&,int)), this, SLOT(OnPicturesClicked()),
                Qt::UniqueConnection);
        connect(flow, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnPicturesClicked()), Qt::UniqueConnection);
    }
    flow->show();
}

void RouteDetailsFlowMngr::OnMediaSelected(QStringList& files, int kind)
{
    const auto media = MediaOf(m_route);
    if (!media)
        return;
    if (media->SyncMedia(files, kind) >= 0)
        SaveWhenComplete();
    RefreshTopScreen();
}

void RouteDetailsFlowMngr::OnMediaCreated(QString path)
{
    const auto media = MediaOf(m_route);
    if (!media || path.isEmpty())
        return;
    media->AddMedia(path, GetMediaTypeOfFile(path));
    SaveWhenComplete();
    RefreshTopScreen();
}

void RouteDetailsFlowMngr::OnDeleteMedia()
{
    auto* page = findChild<RouteMediaScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (page == nullptr || !page->isVisible())
        return;
    QPointer<RouteDetailsFlowMngr> self(this);
    if (!m_services.showMessage(this, tr("Are you sure?"), tr("Message"), kYes | kNo | kQuestionIcon,
                                kModalTimeoutMs) ||
        self == nullptr)
        return;
    if (const auto media = MediaOf(m_route))
        media->RemoveMedia(page->GetCurrentFile());
    SaveWhenComplete();
    page->RemoveCurrent();
    RefreshTopScreen();
}

// ---- Deleting -------------------------------------------------------------------------------

void RouteDetailsFlowMngr::OnRouteDelete()
{
    ExecMessageBoxFlow(tr("Are you sure?"), tr("Confirmation"), kYes | kNo | kQuestionIcon, QString(), this,
                       "1OnRouteDeleteMboxConfirm(int)", QVariant(), 0);
}

void RouteDetailsFlowMngr::OnRouteDeleteMboxConfirm(int result)
{
    if (!Accepted(result))
        return;
    if (m_route)
        m_route->Delete();
    HideAllPages();
    SendBackEvent();
}

void RouteDetailsFlowMngr::OnRouteDeleteFromAreaScreen()
{
    ExecMessageBoxFlow(tr("Are you sure?"), tr("Confirmation"), kYes | kNo | kWarningIcon, QString(), this,
                       "1OnDeleteConfirmFromAreaScreen(int)", QVariant(), 0);
}

void RouteDetailsFlowMngr::OnDeleteConfirmFromAreaScreen(int result)
{
    if (!Accepted(result))
        return;
    RouteDetailsMap::EndShowArea();
    HideAllPages();
    if (m_route)
        m_route->Delete();
    SendBackEvent();
}

// ---- Profile settings -----------------------------------------------------------------------

void RouteDetailsFlowMngr::OnShowGlobalOptions()
{
    UIFlowMngr* tools = ShowActiveProfileSettings();
    if (tools == nullptr)
        return;
    connect(tools, &QObject::destroyed, this, &RouteDetailsFlowMngr::OnOptionsClicked);
    connect(tools, &QObject::destroyed, this, &QWidget::show);
    hide();
}

// ---- Coverage route -------------------------------------------------------------------------

void RouteDetailsFlowMngr::OnCoverageRoute()
{
    UIFlowMngr* editor = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (editor == nullptr)
        return;
    const CoordData request(cvnInputWidget::NUMERIC, QString(), QStringLiteral("00000"), 0, false, false, kStepTop,
                            kStepBottom, 0);
    connect(editor, SIGNAL(edited(InputType,QString)), this, SLOT(DoCoverageRoute(InputType,QString)),
            Qt::UniqueConnection);
    connect(this, SIGNAL(editCoverageRoute_Delta(int,CoordData,QString)), editor,
            SLOT(OnCoordEntryClicked(int,CoordData,QString)), Qt::UniqueConnection);
    emit editCoverageRoute_Delta(0, request, QStringLiteral("m"));
}

void RouteDetailsFlowMngr::DoCoverageRoute(InputType, QString text)
{
    bool number = false;
    const double step = text.trimmed().toDouble(&number);
    // A step below a metre would sweep without end or not at all.
    if (!number || !(step >= 1.0)) {
        ExecMessageBoxFlow(tr("Incorrect coverage step"), tr("Warning"), kKeyboardOk | kWarningIcon, nullptr, nullptr,
                           QVariant(), 0);
        return;
    }
    if (!m_route)
        return;
    const Routes::IRoutesDataManagerPtr data = m_services.routesData();
    if (!data)
        return;
    if (!data->HasFreeSpace()) {
        ExecMessageBoxFlow(tr("Route cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                              "space and re-save."),
                           tr("Warning"), kKeyboardOk | kWarningIcon, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (!data->IsBelowLimit()) {
        ExecMessageBoxFlow(tr("The maximum number of routes has been reached"), tr("Warning"), kKeyboardOk | kWarningIcon,
                           nullptr, nullptr, QVariant(), 0);
        return;
    }
    const Routes::IRouteDataPtr cover = data->CreateObject();
    if (!cover)
        return;
    if (!Routes::FillCoverageRoute(*m_route, *cover, step, Routes::CoverageVector{}))
        return;
    cover->SetName(m_route->GetName() + QLatin1String(Routes::kCoverageNameSuffix));
    // Kept whatever its point count: a step wider than the area sweeps one point, a source of
    // fewer than three none, and the user sees that route in the list rather than nothing.
    if (!cover->Save())
        return;
    // The sweep stops at the point limit: say so rather than keep a cut route silently.
    const Routes::IRoutePointsPtr points = cover->GetPoints();
    if (points && points->Count() >= cover->GetMaxPointCount())
        ShowRouteFull();
    SendBackEvent();
}

void RouteDetailsFlowMngr::ShowRouteFull()
{
    const int maximum = m_route ? m_route->GetMaxPointCount() : 0;
    ExecMessageBoxFlow(tr("Route can't include more than %1 points.").arg(maximum), tr("Route is full"),
                       kKeyboardOk | kInfoIcon, nullptr, nullptr, QVariant(), 0);
}

// ---- Entry functions ------------------------------------------------------------------------

namespace {

UIFlowMngr* StartDetailsOn(Routes::IRouteDataPtr route, const char* page)
{
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("RouteDetailsFlow"), QStringLiteral("MainRouteDetailsFlow"), false);
    if (flow == nullptr)
        return nullptr;
    if (!InvokeBySignature(flow, "1SetRoute(Routes::IRouteDataPtr*)", Q_ARG(Routes::IRouteDataPtr*, &route)) ||
        !InvokeBySignature(flow, page))
        return nullptr;
    flow->show();
    return flow;
}

}  // namespace

UIFlowMngr* StartRouteDetailsFlow(Routes::IRouteDataPtr route)
{
    return StartDetailsOn(std::move(route), "1ShowRouteDetails()");
}

UIFlowMngr* StartRouteAreaDetails(Routes::IRouteDataPtr route)
{
    return StartDetailsOn(std::move(route), "1OnAreaCalcClicked()");
}

UIFlowMngr* StartRouteEditing(Routes::IRouteDataPtr route)
{
    UIFlowMngr* flow = StartRouteDetailsFlow(std::move(route));
    if (flow != nullptr)
        InvokeBySignature(flow, "1ShowRoutePoints()");
    return flow;
}

bool StartRouteGuidance(Routes::IRouteDataInfoPtr route)
{
    if (!route || !route->HasMoreThanOnePoint())
        return false;
    const RouteManager::IRoutePtr guidance(RouteManager::CreateSavedRoute(route->GetId()));
    route.reset();
    return guidance && RouteManager::StartRouteToObject(guidance, 1);
}

UIFlowMngr* CreateRouteDetailsFlow() { return new RouteDetailsFlowMngr(); }
