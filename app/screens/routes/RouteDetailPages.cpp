#include "RouteDetailPages.h"

#include "CorvanaControls.h"
#include "CvnPushRadioButton.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "IRouteHeaderInfo.h"
#include "RouteHeaderView.h"
#include "RouteScreenParts.h"
#include "SettingsAccessors.h"
#include "SettingsServices.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

using RouteScreen::Child;
using RouteScreen::SetText;

// A plain connection from a button's clicked(); nothing without the button or the slot.
void ConnectButton(const QWidget* page, const char* button, const QObject* receiver, const char* slot)
{
    auto* child = Child<QAbstractButton>(page, button);
    if (child != nullptr && receiver != nullptr &&
        receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0)
        QObject::connect(child, SIGNAL(clicked()), receiver, slot, Qt::UniqueConnection);
}

// One button's clicked() raises another's (a title that works as Back).
void ForwardClick(const QWidget* page, const char* from, const char* to)
{
    auto* source = Child<QAbstractButton>(page, from);
    auto* target = Child<QAbstractButton>(page, to);
    if (source != nullptr && target != nullptr)
        QObject::connect(source, SIGNAL(clicked()), target, SIGNAL(clicked()), Qt::UniqueConnection);
}

// The bar every details sub-page shares.
void ConnectBar(const QWidget* page, QObject* flow, const char* backSlot)
{
    ConnectButton(page, "btnBack", flow, backSlot);
    ConnectButton(page, "btnGo", flow, SLOT(OnGo()));
    ConnectButton(page, "btnContextMenu", flow, SLOT(OnDetailsMenuClicked()));
    ConnectButton(page, "btnMap", flow, SLOT(OnMap()));
}

bool MapSetRoutes()
{
    return GetSettingsServices().GetMapDisplayState() != 0;
}

// The header's view of a route the flow announces without handing it over.
using RouteScreen::BorrowedRouteView;

}  // namespace

namespace RoutePages {

bool QueryRoute(QObject* flow, Routes::IRouteDataPtr* route)
{
    return flow != nullptr &&
           InvokeBySignature(flow, "1QueryInterface(Routes::IRouteDataPtr*)", Q_ARG(Routes::IRouteDataPtr*, route));
}

QString DistanceToRoute(const Routes::IRouteDataPtr& route)
{
    const Routes::IRoutePointsPtr points = route ? route->GetPoints() : Routes::IRoutePointsPtr();
    if (!points || points->Count() <= 0)
        return QString();
    const Routes::IRoutePointPtr first = points->GetPoint(0);
    const auto info = first ? first->GetPositionInfo() : nullptr;
    return info ? info->GetDistanceText() : QString();
}

RouteHeaderLink::RouteHeaderLink(QObject* page, RouteHeaderItem* header) : QObject(page), m_header(header) {}

RouteHeaderLink* RouteHeaderLink::Attach(TescaBaseScreen* page)
{
    RouteHeaderItem* header = CreateRouteHeaderItem(Child<QWidget>(page, "routeHeaderItem"));
    if (header == nullptr)
        return nullptr;
    auto* link = new RouteHeaderLink(page, header);
    if (QObject* flow = page->Owner()) {
        const QMetaObject* meta = flow->metaObject();
        if (meta->indexOfSlot("OnRouteIconChange()") >= 0)
            connect(header, SIGNAL(IconClicked()), flow, SLOT(OnRouteIconChange()), Qt::UniqueConnection);
        if (meta->indexOfSlot("OnRouteNameChange()") >= 0)
            connect(header, SIGNAL(NameClicked()), flow, SLOT(OnRouteNameChange()), Qt::UniqueConnection);
        if (meta->indexOfSignal("sigRouteIconChanged(const Routes::IRouteDataInfo*)") >= 0)
            connect(flow, SIGNAL(sigRouteIconChanged(const Routes::IRouteDataInfo*)), link,
                    SLOT(OnRouteIconChanged(const Routes::IRouteDataInfo*)), Qt::UniqueConnection);
    }
    if (CorvanaControls::IsKeypadNavigation())
        page->installEventFilter(header);
    return link;
}

void RouteHeaderLink::Fill(const Routes::IRouteDataPtr& route) const
{
    if (!m_header || !route)
        return;
    const Routes::RouteHeaderView view(route);
    FillRouteHeader(m_header, &view);
}

void RouteHeaderLink::OnRouteIconChanged(const Routes::IRouteDataInfo* route)
{
    if (!m_header || route == nullptr)
        return;
    const BorrowedRouteView view(route);
    m_header->OnToggleIcon(&view);
}

}  // namespace RoutePages

using RoutePages::QueryRoute;
using RoutePages::RouteHeaderLink;

// ---- Overview ----------------------------------------------------------------------------

UserDataObjects::UdoID_t RouteDetailsScreen::s_lastRouteId = 0;

RouteDetailsScreen::RouteDetailsScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    GetSettingsRef();
}

RouteDetailsScreen::~RouteDetailsScreen()
{
    ReleaseSettingsRef();
}

void RouteDetailsScreen::OnLayoutLoaded()
{
    m_header = RouteHeaderLink::Attach(this);
    if (QObject* flow = Owner()) {
        struct Page {
            const char* button;
            const char* slot;
        };
        static const Page pages[] = {
            {"buttonDDE", SLOT(OnDDEClicked())},
            {"buttonDescription", SLOT(OnDescriptionClicked())},
            {"buttonPoints", SLOT(OnPointsClicked())},
            {"buttonVerticalProfile", SLOT(OnVerticalProfile())},
            {"buttonAreaCalc", SLOT(OnAreaCalcClicked())},
            {"buttonPictures", SLOT(OnPicturesClicked())},
            {"buttonOption", SLOT(OnOptionsClicked())},
        };
        for (const Page& page : pages)
            ConnectClicked(this, QLatin1String(page.button), flow, page.slot);
        ConnectButton(this, "btnContextMenu", flow, SLOT(OnDetailsMenuClicked()));
        ConnectButton(this, "btnBack", flow, SLOT(OnBackButton()));
        ConnectButton(this, "btnGo", flow, SLOT(OnGo()));
        ConnectButton(this, "btnMap", flow, SLOT(OnMap()));
    }
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("buttonPictures"), false);
        SetWidgetVisible(this, QStringLiteral("buttonOption"), false);
    }
    Update();
}

void RouteDetailsScreen::Update()
{
    Routes::IRouteDataPtr route;
    if (!QueryRoute(Owner(), &route))
        return;
    if (m_header != nullptr)
        m_header->Fill(route);
    if (route) {
        const QString change = route->GetElevationDifferenceText();
        SetText(this, "labelHeight", change);
        SetText(this, "labelHeight2", change);
        const Routes::IRoutePointsPtr points = route->GetPoints();
        if (points && points->Count() > 0)
            SetText(this, "labelDistance", RoutePages::DistanceToRoute(route));
        // Another route starts at the top; the same one keeps where the user left it.
        if (route->GetId() != s_lastRouteId) {
            s_lastRouteId = route->GetId();
            if (auto* area = Child<CvnScrollArea>(this, "scrollArea"))
                area->verticalScrollBar()->setValue(0);
        }
        SetText(this, "labelDistance2", route->GetLengthText());
        SetText(this, "labelDescription", route->GetComment().trimmed());
        SetText(this, "txtPoints", route->GetPointCountText());
        SetText(this, "txtArea", route->GetAreaText());
        QMap<int, int> counts;
        if (auto* media = dynamic_cast<UserDataObjects::CMediaAttachments*>(route.data()))
            counts = media->GetMediaTypeCounts();
        const QString counter = QStringLiteral("(%1)");
        SetText(this, "labelPicturesCounter", counter.arg(counts.value(1, 0)));
        SetText(this, "labelVideoCounter", counter.arg(counts.value(4, 0)));
        SetText(this, "labelMemoCounter", counter.arg(counts.value(2, 0)));
    }
    if (auto* method = Child<CvnStatusIndicator>(this, "statRoutingMethod")) {
        if (ICommonSettings* settings = GetCommonSettings())
            method->setStatus(settings->GetRoutingMethod() + 1);
    }
}

// ---- Data fields -------------------------------------------------------------------------

RouteDDEScreen::RouteDDEScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

RouteDDEScreen::~RouteDDEScreen() = default;

void RouteDDEScreen::OnLayoutLoaded()
{
    m_header = RouteHeaderLink::Attach(this);
    ForwardClick(this, "btnSubTitle", "btnBack");
    ConnectBar(this, Owner(), SLOT(OnBackFromSubscreen()));
    Update();
}

void RouteDDEScreen::Update()
{
    Routes::IRouteDataPtr route;
    if (!QueryRoute(Owner(), &route) || !route)
        return;
    const QString distance = RoutePages::DistanceToRoute(route);
    if (m_header != nullptr)
        m_header->Fill(route);
    const QString change = route->GetElevationDifferenceText();
    SetText(this, "txtDistance", distance);
    SetText(this, "txtElevationChange", change);
    const Routes::IRoutePointsPtr points = route->GetPoints();
    if (points && points->Count() > 0)
        SetText(this, "txtDistanceToolBar", distance);
    SetText(this, "txtElevation", change);
}

// ---- Description -------------------------------------------------------------------------

RouteDescriptionScreen::RouteDescriptionScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true)
{
}

RouteDescriptionScreen::~RouteDescriptionScreen() = default;

void RouteDescriptionScreen::OnLayoutLoaded()
{
    m_header = RouteHeaderLink::Attach(this);
    QObject* flow = Owner();
    ConnectBar(this, flow, SLOT(OnBackFromSubscreen()));
    ForwardClick(this, "btnDescription", "btnBack");
    auto* text = Child<CvnTextArea>(this, "txtDescription");
    if (text != nullptr && flow != nullptr && flow->metaObject()->indexOfSlot("OnEditDescription()") >= 0)
        connect(text, SIGNAL(clicked()), flow, SLOT(OnEditDescription()), Qt::UniqueConnection);
    Update();
}

void RouteDescriptionScreen::Update()
{
    auto* area = Child<CvnTextArea>(this, "txtDescription");
    if (area == nullptr)
        return;
    Routes::IRouteDataPtr route;
    if (!QueryRoute(Owner(), &route))
        return;
    if (m_header != nullptr)
        m_header->Fill(route);
    QString text = route ? route->GetComment().trimmed() : QString();
    if (text.isEmpty() && !CorvanaControls::IsKeypadNavigation())
        text += QCoreApplication::translate("RouteDescriptionScreen", "[Click here to edit description]");
    area->setHtml(text + QStringLiteral("<br><br>"));
}

// ---- Area --------------------------------------------------------------------------------

RouteAreaScreen::RouteAreaScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

RouteAreaScreen::~RouteAreaScreen() = default;

void RouteAreaScreen::OnLayoutLoaded()
{
    m_header = RouteHeaderLink::Attach(this);
    QObject* flow = Owner();
    ConnectButton(this, "btnBack", flow, SLOT(OnBackFromAreaScreen()));
    ConnectButton(this, "btnGo", flow, SLOT(OnGoFromAreaScreen()));
    ConnectButton(this, "btnContextMenu", flow, SLOT(OnMenuFromAreaScreen()));
    ConnectButton(this, "btnMap", flow, SLOT(OnMapFromAreaScreen()));
    ForwardClick(this, "btnSubTitle", "btnBack");
    Update();
}

void RouteAreaScreen::Update()
{
    QObject* flow = Owner();
    Routes::IRouteDataPtr route;
    if (!QueryRoute(flow, &route) || !route)
        return;
    if (m_header != nullptr)
        m_header->Fill(route);
    SetText(this, "lbl_AreaVal", route->GetAreaText());
    SetText(this, "lbl_PerimeterVal", route->GetPerimeterText());
    auto* total = Child<CvnTextBox>(this, "lbl_TotalValue");
    auto* unit = Child<CvnTextBox>(this, "lbl_UnitCostVal");
    if (total != nullptr && unit != nullptr) {
        QString cost;
        QString rate;
        route->GetAreaCostTexts(cost, rate);
        total->setContent(cost);
        unit->setContent(rate);
    }
    RouteManager::IRoutePtr drawn;
    InvokeBySignature(flow, "1QueryInterface(RouteManager::IRoutePtr*)", Q_ARG(RouteManager::IRoutePtr*, &drawn));
    UIFlowMngr* map = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false);
    auto* widget = Child<QWidget>(this, "MapWidget");
    if (map != nullptr && widget != nullptr && drawn)
        QMetaObject::invokeMethod(map, "BeginShowRouteAreaOnMap", Qt::DirectConnection,
                                  Q_ARG(RouteManager::IRoutePtr, drawn), Q_ARG(QWidget*, widget));
}

// ---- Options -----------------------------------------------------------------------------

RouteOptionsScreen::RouteOptionsScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    GetSettingsRef();
}

RouteOptionsScreen::~RouteOptionsScreen()
{
    ReleaseSettingsRef();
}

void RouteOptionsScreen::OnLayoutLoaded()
{
    m_header = RouteHeaderLink::Attach(this);
    QObject* flow = Owner();
    ForwardClick(this, "btnSubTitle", "btnBack");
    ConnectButton(this, "btnDelete", flow, SLOT(OnRouteDelete()));
    ConnectButton(this, "btnOptions", flow, SLOT(OnShowGlobalOptions()));
    ConnectBar(this, flow, SLOT(OnBackFromSubscreen()));
    if (auto* method = Child<QComboBox>(this, "cmbRouteMethod"))
        connect(method, qOverload<int>(&QComboBox::activated), this, &RouteOptionsScreen::OnRouteMethodChanged,
                Qt::UniqueConnection);
    if (auto* vehicle = Child<QComboBox>(this, "cmbRouteVehicle"))
        connect(vehicle, qOverload<int>(&QComboBox::activated), this,
                &RouteOptionsScreen::OnVehicleRouteTypeChanged, Qt::UniqueConnection);
    Update();
}

void RouteOptionsScreen::Update()
{
    Routes::IRouteDataPtr route;
    if (!QueryRoute(Owner(), &route))
        return;
    FillCombos();
    if (route)
        SetText(this, "txtWaypointSource", route->GetFilePath());
    if (m_header != nullptr)
        m_header->Fill(route);
}

void RouteOptionsScreen::FillCombos()
{
    auto* method = Child<QComboBox>(this, "cmbRouteMethod");
    auto* vehicle = Child<QComboBox>(this, "cmbRouteVehicle");
    if (!MapSetRoutes()) {
        if (method != nullptr)
            method->hide();
        if (vehicle != nullptr)
            vehicle->hide();
        return;
    }
    ICommonSettings* settings = GetCommonSettings();
    if (settings == nullptr)
        return;
    const int current = settings->GetRoutingMethod();
    if (method != nullptr)
        FillComboBox(method, settings->GetRoutingMethodNames(), current);
    if (vehicle != nullptr)
        FillComboBox(vehicle, settings->GetVehicleRoutingNames(), settings->GetVehicleRouting());
    OnRouteMethodChanged(current);
}

void RouteOptionsScreen::OnRouteMethodChanged(int method)
{
    if (MapSetRoutes()) {
        if (auto* vehicle = Child<QComboBox>(this, "cmbRouteVehicle"))
            vehicle->setVisible(method == kVehicleMethod);
    }
    if (auto* icon = Child<CvnStatusIndicator>(this, "iconOptions"))
        icon->setStatus(method + 1);
    if (ICommonSettings* settings = GetCommonSettings())
        settings->SetRoutingMethod(method);
}

void RouteOptionsScreen::OnVehicleRouteTypeChanged(int vehicleRouting)
{
    if (ICommonSettings* settings = GetCommonSettings())
        settings->SetVehicleRouting(vehicleRouting);
}

// ---- Media -------------------------------------------------------------------------------

RouteMediaScreen::RouteMediaScreen(QObject* owner, QWidget* parent) : MediaAttachmentBrowserBase(owner, parent, true)
{
}

RouteMediaScreen::~RouteMediaScreen() = default;

void RouteMediaScreen::OnLayoutLoaded()
{
    MediaAttachmentBrowserBase::OnLayoutLoaded();
    m_header = RouteHeaderLink::Attach(this);
    QObject* flow = Owner();
    ConnectButton(this, "btnBack", flow, SLOT(OnBackFromSubscreen()));
    ConnectButton(this, "btnGo", flow, SLOT(OnGo()));
    ConnectButton(this, "btnContextMenu", flow, SLOT(OnContextMenu()));
    ConnectButton(this, "btnContextMenu", this, SLOT(OnMenuPopup()));
    ConnectButton(this, "btnMap", flow, SLOT(OnMap()));
    ForwardClick(this, "btnMediaAttachment", "btnBack");
    Update();
}

void RouteMediaScreen::Update()
{
    Routes::IRouteDataPtr route;
    if (!QueryRoute(Owner(), &route))
        return;
    if (m_header != nullptr)
        m_header->Fill(route);
}

// ---- Sort and search ---------------------------------------------------------------------

RouteSortAndSearchScreen::RouteSortAndSearchScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true)
{
    LoadLayout();
    // The favourites page's button asks for all routes, the all page's for favourites only.
    struct Choice {
        const char* button;
        const char* slot;
    };
    static const Choice choices[] = {
        {"btnBack", SLOT(OnBackFromSortClick())},     {"btnShowAll", SLOT(OnShowFavorites())},
        {"btnShowFavorites", SLOT(OnShowAll())},      {"btnNearestSort", SLOT(OnSortByNearest())},
        {"btnDateCreatedSort", SLOT(OnSortByDate())}, {"btnNameSort", SLOT(OnSortByName())},
        {"btnSearch", SLOT(OnSearchByName())},
    };
    if (owner != nullptr) {
        for (const Choice& choice : choices)
            ConnectClicked(this, QLatin1String(choice.button), owner, choice.slot);
    }
    Update();
}

RouteSortAndSearchScreen::~RouteSortAndSearchScreen() = default;

void RouteSortAndSearchScreen::Update()
{
    QObject* flow = Owner();
    Routes::IRoutesSSManagerPtr state;
    if (flow == nullptr ||
        !InvokeBySignature(flow, "1QuerySSInterface(Routes::IRoutesSSManagerPtr*)",
                           Q_ARG(Routes::IRoutesSSManagerPtr*, &state)) ||
        !state)
        return;
    auto* nearest = Child<CvnPushRadioButton>(this, "btnNearestSort");
    auto* date = Child<CvnPushRadioButton>(this, "btnDateCreatedSort");
    auto* name = Child<CvnPushRadioButton>(this, "btnNameSort");
    int sort = 0;
    if (nearest != nullptr && date != nullptr && name != nullptr && state->GetSortKind(&sort)) {
        // All three off first: the buttons exclude each other only while one is checked.
        for (CvnPushRadioButton* button : {nearest, date, name})
            button->setAutoExclusive(false);
        nearest->setChecked(sort == 1);
        date->setChecked(sort == 2);
        name->setChecked(sort == 3);
        for (CvnPushRadioButton* button : {nearest, date, name})
            button->setAutoExclusive(true);
    }
    auto* stack = Child<QStackedWidget>(this, "stackedWidget");
    auto* favorites = Child<QWidget>(this, "pageFavorites");
    auto* all = Child<QWidget>(this, "pageAll");
    bool favoritesOnly = false;
    if (stack != nullptr && favorites != nullptr && all != nullptr && state->GetFavoritesOnly(&favoritesOnly))
        stack->setCurrentWidget(favoritesOnly ? favorites : all);
}
