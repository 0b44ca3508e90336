#include "MapFlowMngr.h"

#include "CompassDataProvider.h"
#include "CorvanaControls.h"
#include "CSunMoonProvider.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "DashboardNavFieldsPages.h"
#include "IRoutePreviewInfo.h"
#include "ITescaKeyHandler.h"
#include "LockScreen.h"
#include "MapExtraProvider.h"
#include "MapOverlays.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapRouteLinks.h"
#include "MapServiceLinks.h"
#include "NearestObjectsListScreen.h"
#include "OneTouchLaunchers.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "RegularMapScreen.h"
#include "SettingsAccessors.h"
#include "ISystemSettings.h"
#include "SystemManager.h"
#include "TescaApplication.h"
#include "TescaContextMenu.h"
#include "TescaMainFrame.h"
#include "TescaManager.h"
#include "TurnListScreen.h"
#include "UiHelpers.h"
#include "VehicleInfoProvider.h"
#include "cvnMapQuickInfo.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

CvnMapViewProvider* ApplicationMapView()
{
    if (!SystemManager::Exists())
        return nullptr;
    TescaManager* manager = SystemManager::Instance()->GetTescaManager();
    return manager != nullptr ? manager->GetMapViewProvider() : nullptr;
}

// The program's pick result: the quick information over the provider's view and user store,
// owned together.
std::shared_ptr<cvnMapQuickInfo> ProgramPickResult(CvnMapViewProvider& view)
{
    auto holder = std::make_shared<ProviderQuickInfo>(view);
    return std::shared_ptr<cvnMapQuickInfo>(holder, &holder->Info());
}

template <class Provider>
std::unique_ptr<Provider> Make(const std::function<std::unique_ptr<Provider>()>& maker)
{
    return maker ? maker() : std::make_unique<Provider>();
}

// An open brightness pop-up anywhere under the layout host.
bool IsBrightnessPopupOpen()
{
    AppLayout* host = AppLayout::Instance();
    if (host == nullptr)
        return false;
    for (const QWidget* widget : host->findChildren<QWidget*>()) {
        if (widget->inherits("BrightnessPopupScreen"))
            return true;
    }
    return false;
}

bool IsMapScreenClosed(const QWidget* screen)
{
    const auto* base = qobject_cast<const TescaBaseScreen*>(screen);
    return base != nullptr && base->IsClosed();
}

}  // namespace

MapFlowMngr::MapFlowMngr() : MapFlowMngr(MapFlowServices{}) {}

void MapFlowMngr::RegisterArgumentTypes()
{
    qRegisterMetaType<Qt::Key>("Qt::Key");
    qRegisterMetaType<RouteManager::IRoutePtrConst>("RouteManager::IRoutePtrConst");
    qRegisterMetaType<UIFlowMngr*>("UIFlowMngr*");
    CvnDataFieldUtility::RegisterMetaType();
    RegisterRequestTypes();
}

MapFlowMngr::MapFlowMngr(MapFlowServices services) : UIFlowMngr(nullptr), m_services(std::move(services))
{
    RegisterArgumentTypes();
    if (!m_services.mapView)
        m_services.mapView = ApplicationMapView;
    if (!m_services.pickResult)
        m_services.pickResult = ProgramPickResult;

    m_compass = Make(m_services.compass);
    m_sunMoon = Make(m_services.sunMoon);
    m_view = m_services.mapView();
    m_extras = Make(m_services.extras);
    if (IMapRouteLink* link = GetMapRouteLink())
        m_routePreview = link->MakeRoutePreview();
    m_vehicleInfo = Make(m_services.vehicleInfo);
    GetSettingsRef();
    m_settingsRef = true;

    if (QObject* maps = GetMapManagerObject()) {
        connect(maps, SIGNAL(MapsReloading()), this, SLOT(OnMapsReloading()), Qt::DirectConnection);
        connect(maps, SIGNAL(MapsReloaded()), this, SLOT(OnMapsReloaded()), Qt::DirectConnection);
    }
    if (IMapRouteLink* link = GetMapRouteLink()) {
        link->ConnectRouteStarted(this, SLOT(OnStartRouteEvent(RouteManager::IRoutePtrConst)));
        link->ConnectRouteStopped(this, SLOT(OnStopRouteEvent(RouteManager::IRoutePtrConst)));
    }
    connect(this, &MapFlowMngr::MapCanceled, this, &MapFlowMngr::OnCancel);
    if (m_view != nullptr) {
        connect(m_view, &CvnMapViewProvider::MapClicked, this, &MapFlowMngr::MapClicked);
        connect(m_view, &CvnMapViewProvider::MapLongPress, this, &MapFlowMngr::MapLongPress);
        connect(m_view, &CvnMapViewProvider::PanModeStarted, this, &MapFlowMngr::PanModeStarted);
        connect(m_view, &CvnMapViewProvider::PanModeEnded, this, &MapFlowMngr::PanModeEnded);
        connect(m_view, &CvnMapViewProvider::BitmapUpdated, this, &MapFlowMngr::OnMapBitmapChanged);
    }
    if (m_sunMoon != nullptr && m_compass != nullptr) {
        CompassDataProvider* compass = m_compass.get();
        connect(m_sunMoon.get(), &CSunMoonProvider::sunMoonPos, this,
                [compass](cvnSunMoonAzEl_t position) { compass->SetSunMoonPos(position); });
    }
    if (CorvanaControls::IsKeypadNavigation()) {
        if (ITescaKeyHandler* keys = InstalledKeyHandler())
            keys->ConnectLongPress(this, SLOT(OnKeyLongPressed(Qt::Key)));
    }
}

MapFlowMngr::~MapFlowMngr()
{
    // The highlight dies with the screens after this part of the flow is gone: it must not
    // call back into it.
    if (m_destHighlight != nullptr)
        disconnect(m_destHighlight, nullptr, this, nullptr);
    m_destHighlight = nullptr;
    // The screens and lists let go of the providers and the pick result as they go: before
    // those are deleted, not after, as the base would delete them.
    m_nearestList = nullptr;
    m_fieldsList = nullptr;
    // A menu or notice going with the flow gives no keys back to it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, &QObject::destroyed, this, nullptr);
    QList<QPointer<QWidget>> children;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QWidget>& child : children)
        delete child.data();
    m_sunMoon.reset();
    m_compass.reset();
    m_extras.reset();
    m_routePreview.reset();
    m_vehicleInfo.reset();
    m_pickResult.reset();
    if (m_settingsRef)
        ReleaseSettingsRef();
}

NearestObjectsListScreen* MapFlowMngr::NearestList() const { return m_nearestList.data(); }

DashboardFieldsListScr* MapFlowMngr::FieldsList() const { return m_fieldsList.data(); }

void MapFlowMngr::Start() { StartSteps(true); }

void MapFlowMngr::StartSteps(bool fromStart)
{
    IMapRouteLink* link = GetMapRouteLink();
    if (link != nullptr && link->HasActiveRoute() && m_view != nullptr) {
        m_view->SetActiveRoute(link->DrawingOf({}));
        CreateDestHighlight();
    }
    if (fromStart && ProductConfig::GetWord16() == 1)
        OnMainMenu();
    else
        ShowMapScreen<MapRegularScreen>();
}

// ---- Screens ----

QWidget* MapFlowMngr::VisibleScreen() const
{
    for (TescaBaseScreen* screen : findChildren<TescaBaseScreen*>(Qt::FindDirectChildrenOnly)) {
        if (screen->isVisible())
            return screen;
    }
    return nullptr;
}

QWidget* MapFlowMngr::CurrentMapScreen() const
{
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly)) {
        if (!screen->isHidden())
            return screen;
    }
    return nullptr;
}

template <class Screen>
Screen* MapFlowMngr::ShowMapScreen()
{
    Screen* screen = findChild<Screen*>(QString(), Qt::FindDirectChildrenOnly);
    HideMapScreens(screen);
    if (screen == nullptr || screen->IsClosed()) {
        screen = new Screen(this, this);
        if (m_view != nullptr && screen->metaObject()->indexOfSignal("languageChanged()") >= 0)
            connect(screen, SIGNAL(languageChanged()), m_view, SLOT(OnLanguageChanged()));
    }
    screen->show();
    return screen;
}

void MapFlowMngr::HideMapScreens(QWidget* spare)
{
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly)) {
        if (screen == spare)
            continue;
        RemovePopups(screen);
        screen->hide();
    }
    CloseNearestList();
    CloseFieldsList();
}

void MapFlowMngr::RemovePopups(QWidget* screen)
{
    if (screen == nullptr)
        return;
    for (BaseMapPopUp* popUp : screen->findChildren<BaseMapPopUp*>()) {
        if (m_view != nullptr)
            disconnect(m_view, nullptr, popUp, nullptr);
        popUp->close();
    }
    if (auto* map = qobject_cast<MapBaseScreen*>(screen))
        map->SetLatLongAndGoVisible(false, qobject_cast<MapPreviewScreen*>(screen) != nullptr);
}

void MapFlowMngr::ShowPannedScreen()
{
    if (CorvanaControls::IsKeypadNavigation())
        ShowMapScreen<MapRegularScreen>();
    else
        ShowMapScreen<MapPanScreen>();
}

void MapFlowMngr::CloseNearestList()
{
    if (NearestObjectsListScreen* list = m_nearestList.data()) {
        m_nearestList = nullptr;
        list->close();
    }
}

void MapFlowMngr::CloseFieldsList()
{
    if (DashboardFieldsListScr* list = m_fieldsList.data()) {
        m_fieldsList = nullptr;
        list->close();
    }
}

bool MapFlowMngr::IsMapPanned() const
{
    if (CorvanaControls::IsKeypadNavigation())
        return m_view != nullptr && m_view->IsPanned();
    const MapPanScreen* pan = findChild<MapPanScreen*>(QString(), Qt::FindDirectChildrenOnly);
    return pan != nullptr && pan->isVisible();
}

// The provider's scale is its zoom level, of which 0 is one: anything below 0 means nothing
// is saved.
void MapFlowMngr::RestoreSavedView()
{
    if (m_savedScale < 0.0)
        return;
    if (m_view != nullptr)
        m_view->CenterOn(m_savedLongitude, m_savedLatitude, m_savedScale);
    m_savedScale = -1.0;
}

// The provider's view centre and zoom level, as its CenterOn takes them back.
void MapFlowMngr::SaveViewState()
{
    if (m_view != nullptr && m_view->MapDraw() != nullptr)
        m_view->GetViewCenter(m_savedLongitude, m_savedLatitude, m_savedScale);
}

void MapFlowMngr::setVisible(bool visible)
{
    if (!visible && isVisible() && IsMapPanned())
        SaveViewState();
    UIFlowMngr::setVisible(visible);
}

void MapFlowMngr::ReturnToMap()
{
    QWidget* shown = VisibleScreen();
    if (shown == nullptr) {
        if (m_savedScale >= 0.0) {
            RestoreSavedView();
            ShowPannedScreen();
        } else {
            if (m_view != nullptr)
                m_view->EndPanMode();
            ShowMapScreen<MapRegularScreen>();
        }
    } else if (BaseMapPopUp* popUp = shown->findChild<BaseMapPopUp*>()) {
        popUp->show();
        if (m_pickResult != nullptr)
            emit MapClicked(m_pickResult->GetScreenPoint());
    }
    if (NearestObjectsListScreen* list = m_nearestList.data())
        list->Refresh();
}

// ---- Home, cancel and returns ----

void MapFlowMngr::OnMap()
{
    ShowMapScreen<MapRegularScreen>();
    if (m_view != nullptr && m_multiPointMode)
        m_view->HideEditedRoute();
    m_multiPointMode = false;
    if (m_view != nullptr)
        m_view->HideAreaPreview();
    if (MapAreaScreen* area = findChild<MapAreaScreen*>(QString(), Qt::FindDirectChildrenOnly))
        area->close();
    if (m_view != nullptr)
        m_view->SetAreaDisplay(false);
    if (TurnListScreen* turns = findChild<TurnListScreen*>(QString(), Qt::FindDirectChildrenOnly))
        turns->close();
    if (m_playTrack != nullptr) {
        // Stopping the replay also resets the replayed track of the saved tracks' layer.
        if (m_view != nullptr)
            m_view->StopTrackReplay();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->inherits("PlayTrackScreen"))
                child->close();
        }
        m_playTrack = nullptr;
    }
    if (m_view != nullptr) {
        m_view->ClearRoutePreview();
        m_view->EndPanMode();
        m_view->ClearCursorMode();
    }
    m_savedScale = -1.0;
}

void MapFlowMngr::OnCancel()
{
    m_areaPreview = false;
    if (m_view != nullptr) {
        m_view->ClearCursorMode();
        m_view->ClearHighlightedObjects();
    }
    HideMapScreens();
    hide();
}

void MapFlowMngr::OnDestroyOverlappedFlow()
{
    show();
    ReturnToMap();
}

void MapFlowMngr::OnDestroyOverlappedFlowWithUpdate()
{
    show();
    m_keypadDetailsArmed = false;
    if (m_view != nullptr)
        m_view->UpdateScreen();
    ReturnToMap();
}

void MapFlowMngr::OnBackEvent(UIFlowMngr* flow)
{
    if (flow != nullptr && flow != this)
        flow->close();
    show();
    ReturnToMap();
}

void MapFlowMngr::OnMapsReloading()
{
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly))
        RemovePopups(screen);
    // The list reads the nearest objects of the pick result, which the reload deletes.
    CloseNearestList();
}

void MapFlowMngr::OnMapsReloaded()
{
    CloseNearestList();
    m_pickResult.reset();
    RestoreSavedView();
}

// ---- Other flows ----

void MapFlowMngr::OnMainMenu()
{
    if (GetOrCreateFlow(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow"), true) == nullptr)
        return;
    HideMapScreens();
}

void MapFlowMngr::OnDashBoard()
{
    UIFlowMngr* dashboard = GetOrCreateFlow(QStringLiteral("DashboardFlow"), QStringLiteral("MainDashboardFlow"), true);
    if (dashboard == nullptr)
        return;
    disconnect(dashboard, SIGNAL(BackEvent(UIFlowMngr *)), this, SLOT(OnBackFromDashBoard(UIFlowMngr *)));
    connect(dashboard, SIGNAL(BackEvent(UIFlowMngr *)), this, SLOT(OnBackFromDashBoard(UIFlowMngr *)));
    HideMapScreens();
}

void MapFlowMngr::OnBackFromDashBoard(UIFlowMngr* flow)
{
    StartSteps(false);
    if (flow != nullptr && flow != this)
        flow->close();
}

void MapFlowMngr::OnTurnList()
{
    TurnListScreen* turns = findChild<TurnListScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (turns == nullptr || turns->IsClosed())
        turns = new TurnListScreen(this, this);
    turns->show();
    HideMapScreens();
}

void MapFlowMngr::OnTurnListBack()
{
    TurnListScreen* turns = findChild<TurnListScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (turns == nullptr || turns->IsClosed())
        return;
    turns->close();
    OnMap();
}

void MapFlowMngr::LockScreen()
{
    OnMap();
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        frame->ShowLockScreen();
}

void MapFlowMngr::OnOneTouch()
{
    // No factory makes the one-touch flow in this program: then the map stays.
    UIFlowMngr* oneTouch = OneTouchShowMenu();
    if (oneTouch == nullptr)
        return;
    ConnectBackEvent(this, oneTouch, 0);
    disconnect(oneTouch, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnMap()));
    connect(oneTouch, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnMap()));
    disconnect(oneTouch, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnOneTouchBackEvent()));
    connect(oneTouch, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnOneTouchBackEvent()));
    oneTouch->show();
    hide();
}

void MapFlowMngr::OnOneTouchBackEvent()
{
    OneTouchDisconnect(this);
}

// ---- Taps and keys ----

void MapFlowMngr::OnRegularScreenClick(QPoint)
{
    if (!CorvanaControls::IsKeypadNavigation())
        ShowMapScreen<MapControlsScreen>();
}

void MapFlowMngr::OnControlsScreenClick() { ShowMapScreen<MapRegularScreen>(); }

void MapFlowMngr::OnPanMap() { ShowPannedScreen(); }

void MapFlowMngr::OnPressBack()
{
    if (m_view != nullptr && m_view->IsPanned())
        m_view->EndPanMode();
    else
        OnMainMenu();
}

void MapFlowMngr::OnLongPressKey()
{
    ISystemSettings* system = GetSystemSettings();
    if (system != nullptr && system->GetJoystickMode() != 0)
        OnDashBoard();
    else
        OnWptCreateSave();
}

void MapFlowMngr::OnArrowKey() { m_keypadDetailsArmed = false; }

void MapFlowMngr::OnWptCreateExit() {}

void MapFlowMngr::OnKeyLongPressed(Qt::Key key)
{
    TescaMainFrame* frame = TescaMainFrame::Existing();
    if ((frame != nullptr && frame->findChild<::LockScreen*>() != nullptr) || IsBrightnessPopupOpen())
        return;
    if (key != Qt::Key_Escape && key != Qt::Key_Alt && key != Qt::Key_F1)
        return;
    if (AppLayout* host = AppLayout::Instance()) {
        for (UIFlowMngr* flow : host->findChildren<UIFlowMngr*>()) {
            if (flow->inherits("MessageBoxFlow") || flow->objectName() == QLatin1String("MessageBoxFlow"))
                InvokeBySignature(flow, "1CloseAll()");
        }
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("TextInputScreen"))
            child->close();
    }
    if (auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu()))
        menu->OnCloseClicked();
    SetOpenMessageBox(nullptr);
    const UIFlowMngr* top = GetTopVisibleFlow();
    if (top != nullptr && top->objectName() == QLatin1String("Main_MainMenuFlow"))
        return;
    if (MapRegularScreen* regular = findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (CvnDashboardDataFieldsBar* bar = regular->findChild<CvnDashboardDataFieldsBar*>()) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &release);
        }
        regular->LeaveFieldEditing();
        RemovePopups(regular);
    }
    TescaMainFrame::ShowMainScreen();
}

// ---- Zoom and redraw ----

bool MapFlowMngr::IsPreviewOnMapMode()
{
    const auto shownChild = [this](const QMetaObject& type) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->metaObject()->inherits(&type))
                return !IsMapScreenClosed(child) && child->isVisible();
        }
        return false;
    };
    if (shownChild(MapPreviewScreen::staticMetaObject) || shownChild(MapMultiPointsScreen::staticMetaObject))
        return true;
    // The track replay screen comes with the track screens.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("PlayTrackScreen"))
            return !IsMapScreenClosed(child) && child->isVisible();
    }
    return false;
}

bool MapFlowMngr::ZoomIn()
{
    if (VisibleScreen() == nullptr)
        return false;
    QWidget* button = findChild<QWidget*>(QStringLiteral("ZoomIn"));
    return button != nullptr && InvokeBySignature(button, "1click()");
}

bool MapFlowMngr::ZoomOut()
{
    if (VisibleScreen() == nullptr)
        return false;
    QWidget* button = findChild<QWidget*>(QStringLiteral("ZoomOut"));
    return button != nullptr && InvokeBySignature(button, "1click()");
}

void MapFlowMngr::UpdateMap()
{
    if (m_view != nullptr)
        m_view->UpdateScreen();
}

// ---- Active route and destination highlight ----

void MapFlowMngr::OnStartRouteEvent(RouteManager::IRoutePtrConst route)
{
    IMapRouteLink* link = GetMapRouteLink();
    if (m_view != nullptr && link != nullptr)
        m_view->SetActiveRoute(link->DrawingOf(route));
    CreateDestHighlight();
}

void MapFlowMngr::OnStopRouteEvent(RouteManager::IRoutePtrConst)
{
    if (m_view != nullptr)
        m_view->ClearActiveRoute();
    if (AnimatedHighlight* highlight = m_destHighlight) {
        disconnect(highlight, SIGNAL(destroyed()), this, SLOT(OnTryDestroyDestinationHighlight()));
        m_destHighlight = nullptr;
        highlight->Stop();
        highlight->close();
    }
}

void MapFlowMngr::OnMapBitmapChanged() { CreateDestHighlight(); }

void MapFlowMngr::CreateDestHighlight()
{
    QWidget* shown = VisibleScreen();
    CvnMapControl* control =
        shown != nullptr ? shown->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")) : nullptr;
    if (m_view != nullptr && m_view->IsArrivalHighlightShown() && control != nullptr) {
        if (m_destHighlight == nullptr) {
            m_destHighlight = new AnimatedHighlight(this);
            connect(m_destHighlight, SIGNAL(destroyed()), this, SLOT(OnTryDestroyDestinationHighlight()));
        }
        if (m_destHighlight->parentWidget() != control)
            m_destHighlight->setParent(control);
        m_destHighlight->Start();
        m_destHighlight->show();
        m_destHighlight->raise();
        m_destHighlight->MoveCenterTo(m_view->GetArrivalHighlightPoint());
    } else if (m_destHighlight != nullptr) {
        m_destHighlight->Stop();
        m_destHighlight->hide();
    }
}

// The highlight went with its map control, perhaps while that control's screen is being torn
// down: forget it now, make the next one once the deletions are over.
void MapFlowMngr::OnTryDestroyDestinationHighlight()
{
    if (m_destHighlight == nullptr)
        return;
    m_destHighlight = nullptr;
    QMetaObject::invokeMethod(this, &MapFlowMngr::CreateDestHighlight, Qt::QueuedConnection);
}

// ---- Data fields ----

void MapFlowMngr::OnChangeDataField()
{
    HideMapScreens();
    if (m_fieldsList == nullptr || m_fieldsList->IsClosed()) {
        m_fieldsList = new DashboardFieldsListScr(this, this);
        connect(m_fieldsList.data(), &DashboardFieldsListScr::sigDataTypeSelected, this, &MapFlowMngr::onDataTypeSelect);
    }
    m_fieldsList->show();
}

void MapFlowMngr::onDataTypeSelect(CvnDataFieldUtility::TDataType type)
{
    if (MapRegularScreen* regular = findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly))
        regular->SetSelectedFieldType(type);
    ShowMapScreen<MapRegularScreen>();
}

void MapFlowMngr::onFieldsListBack()
{
    ShowMapScreen<MapRegularScreen>()->ClearFieldSelection();
}

void MapFlowMngr::CloseNavFieldsListAndShowMap() { ShowMapScreen<MapRegularScreen>(); }

// ---- Provider queries ----

void MapFlowMngr::QueryInterface(ICompassDataProvider** out)
{
    if (out != nullptr)
        *out = m_compass.get();
}

void MapFlowMngr::QueryInterface(ISunMoonProvider** out)
{
    if (out != nullptr)
        *out = m_sunMoon.get();
}

void MapFlowMngr::QueryInterface(IMapViewProvider** out)
{
    if (out != nullptr)
        *out = m_view;
}

void MapFlowMngr::QueryInterface(IMapExtraProvider** out)
{
    if (out != nullptr)
        *out = m_extras.get();
}

void MapFlowMngr::QueryInterface(INearestObjectsProvider** out)
{
    if (out != nullptr)
        *out = m_pickResult.get();
}

void MapFlowMngr::QueryInterface(IRoutePreviewInfo** out)
{
    if (out != nullptr)
        *out = m_routePreview.get();
}

void MapFlowMngr::QueryInterface(IPlayTrackManager** out)
{
    if (out != nullptr)
        *out = m_playTrack;
}

void MapFlowMngr::QueryInterface(ICommonSettings** out)
{
    if (out != nullptr)
        *out = GetCommonSettings();
}

void MapFlowMngr::QueryInterface(ISystemSettings** out)
{
    if (out != nullptr)
        *out = GetSystemSettings();
}

void MapFlowMngr::QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out)
{
    const MapRegularScreen* regular = findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly);
    const CvnDashboardDataFieldsBar* bar =
        regular != nullptr ? regular->findChild<CvnDashboardDataFieldsBar*>() : nullptr;
    if (out == nullptr || bar == nullptr)
        return;
    // A field without a type (-1, or a value from the settings beyond the types) names none.
    out->clear();
    for (const int type : bar->GetFieldTypes()) {
        if (type >= 0 && type <= CvnDataFieldUtility::kLastType)
            out->append(static_cast<CvnDataFieldUtility::TDataType>(type));
    }
}

void MapFlowMngr::QueryInterface(IVehicleInfo** out)
{
    if (out != nullptr && m_vehicleInfo != nullptr)
        *out = m_vehicleInfo.get();
}

UIFlowMngr* CreateMapFlow()
{
    return new MapFlowMngr();
}

// The flow's parts in other sources show the screens through the same operation.
template MapRegularScreen* MapFlowMngr::ShowMapScreen<MapRegularScreen>();
template MapPanScreen* MapFlowMngr::ShowMapScreen<MapPanScreen>();
template MapControlsScreen* MapFlowMngr::ShowMapScreen<MapControlsScreen>();
template MapPreviewScreen* MapFlowMngr::ShowMapScreen<MapPreviewScreen>();
template MapAreaScreen* MapFlowMngr::ShowMapScreen<MapAreaScreen>();
template MapViewScreen* MapFlowMngr::ShowMapScreen<MapViewScreen>();
template MapPointScreen* MapFlowMngr::ShowMapScreen<MapPointScreen>();
template MapMultiPointsScreen* MapFlowMngr::ShowMapScreen<MapMultiPointsScreen>();
