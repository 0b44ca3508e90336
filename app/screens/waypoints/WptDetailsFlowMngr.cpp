#include "WptDetailsFlowMngr.h"

#include "CalcPosScreen.h"
#include "CoordEntryScreen.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "IUnitFormatter.h"
#include "IconSelectorScreen.h"
#include "MediaKinds.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "TescaMainFrame.h"
#include "UiHelpers.h"
#include "UnitTexts.h"
#include "WptFlowCreator.h"
#include "WptLocationScreen.h"
#include "WptOptionsScreen.h"
#include "WptPicturesScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDebug>
#include <QPixmap>

#include <memory>

namespace {

constexpr unsigned kYes = 0x4;
constexpr unsigned kNo = 0x8;
constexpr unsigned kOk = 0x1;
constexpr unsigned kWarningIcon = 0x1000;
constexpr unsigned kQuestionIcon = 0x2000;
constexpr int kQuestionTimeoutMs = 600000;

// ShowWaypointCreateError's cases.
constexpr int kNoFreeSpace = 0;
constexpr int kLimitReached = 1;
constexpr int kInternalError = 2;

// The elevation editor's field: input mask and range per elevation unit.
constexpr const char* kElevationMask = "#00000";
constexpr double kFeetTop = 32808.0, kFeetBottom = -32802.0;
constexpr double kYardsTop = 10936.0, kYardsBottom = -10934.0;
constexpr double kMetresTop = 10000.0, kMetresBottom = -9998.0;

QPixmap MenuIcon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

WptDetailsFlowServices Completed(WptDetailsFlowServices s)
{
    if (!s.showMessageBox)
        s.showMessageBox = [](QWidget* parent, const QString& text, const QString& title, unsigned flags,
                              int timeoutMs) { return ShowMessageBox(parent, text, title, flags, timeoutMs); };
    if (!s.startRoute)
        s.startRoute = [](const UserDataObjects::RoutePtr& route) {
            return RouteManager::StartRouteToObject(route, 1);
        };
    if (!s.hasActiveRoute)
        s.hasActiveRoute = [] { return RouteManager::HasActiveRoute(); };
    if (!s.stopActiveRoute)
        s.stopActiveRoute = [] { RouteManager::StopActiveRoute(); };
    return s;
}

// The position object as the common screens hold it; the waypoint's pointer keeps it alive.
std::shared_ptr<UserDataObjects::CPositionInfo> Shared(const QSharedPointer<UserDataObjects::CPositionInfo>& info)
{
    if (info.isNull())
        return {};
    return std::shared_ptr<UserDataObjects::CPositionInfo>(info.data(), [keep = info](UserDataObjects::CPositionInfo*) {});
}

void ShowChild(QWidget* page, const char* name, bool visible)
{
    QWidget* child = page != nullptr ? page->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    if (child == nullptr)
        return;
    child->setVisible(visible);
    if (visible)
        child->raise();
}

}  // namespace

WptDetailsFlowMngr::WptDetailsFlowMngr(QWidget* parent, WptDetailsFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    qRegisterMetaType<TEditionInformation>("TEditionInformation");
    qRegisterMetaType<Waypoints::IWaypointPtr*>("Waypoints::IWaypointPtr*");
    qRegisterMetaType<Waypoints::IWaypointsDataManagerPtr*>("Waypoints::IWaypointsDataManagerPtr*");
    qRegisterMetaType<Waypoints::IWaypointsSSProviderPtr*>("Waypoints::IWaypointsSSProviderPtr*");
    qRegisterMetaType<ICommonSettings**>("ICommonSettings**");
    qRegisterMetaType<UserDataObjects::UdoID_t>("UserDataObjects::UdoID_t");
    qRegisterMetaType<CoordData>("CoordData");
    qRegisterMetaType<InputType>("InputType");
    Waypoints::CreateWaypointsDataManager(m_data);
    Waypoints::CreateWaypointsSSProvider(m_provider);
    GetSettingsRef();
    if (m_data)
        m_data->ConnectPointInfoChanged(this, SLOT(OnPointInfoChanged()));
    // The program's stop, with the store still open: a stop request (Ctrl-C) ends the event
    // loop; the shell's unload, the power-off and a restart close the program's window, whose
    // widgets, this flow among them, go before the loop ends.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &WptDetailsFlowMngr::SaveOnStop);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::lastWindowClosed, this, &WptDetailsFlowMngr::SaveOnStop);
}

WptDetailsFlowMngr::~WptDetailsFlowMngr()
{
    // The pages hold the waypoint: they go first.
    for (QWidget* page : {static_cast<QWidget*>(m_detail.data()), static_cast<QWidget*>(m_dde.data()),
                          static_cast<QWidget*>(m_location.data()), static_cast<QWidget*>(m_description.data()),
                          static_cast<QWidget*>(m_pictures.data()), static_cast<QWidget*>(m_options.data()),
                          static_cast<QWidget*>(m_coordEntry.data())})
        delete page;
    m_edition.reset();
    m_waypoint.reset();
    m_provider.reset();
    m_data.reset();
    ReleaseSettingsRef();
}

// ---- Start and data -------------------------------------------------------------------------

bool WptDetailsFlowMngr::MakeDetailPage()
{
    if (m_detail == nullptr)
        m_detail = new WptDetailScreen(this, this, m_waypoint, m_creation);
    return m_detail != nullptr;
}

void WptDetailsFlowMngr::Start()
{
    if (!MakeDetailPage())
        return;
    m_detail->ShowWaypoint(m_waypoint, m_creation);
    m_current = m_detail;
    ShowPage(m_detail);
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        frame->ShowTitleBar();
}

void WptDetailsFlowMngr::OnSetWaypointData(Waypoints::IWaypointPtr& waypoint)
{
    if (waypoint.isNull()) {
        qDebug() << ">>>>>>>>>>>>>> WptDetailsFlowMngr::OnSetWaypointData receive a NULL pointer.";
        m_waypoint = m_data ? m_data->CreateObject() : Waypoints::IWaypointPtr();
    } else {
        m_waypoint = waypoint;
    }
}

void WptDetailsFlowMngr::viewWaypoint(UserDataObjects::UdoID_t id)
{
    Waypoints::IWaypointPtr waypoint;
    if (m_data) {
        waypoint = m_data->GetObject(id);
        if (waypoint)
            waypoint = m_data->EditObject(waypoint);
    }
    OnSetWaypointData(waypoint);
}

void WptDetailsFlowMngr::QueryInterface(Waypoints::IWaypointsDataManagerPtr* data)
{
    if (data != nullptr)
        *data = m_data;
}

void WptDetailsFlowMngr::QueryInterface(Waypoints::IWaypointsSSProviderPtr* provider)
{
    if (provider != nullptr)
        *provider = m_provider;
}

void WptDetailsFlowMngr::QueryInterface(ICommonSettings** settings)
{
    if (settings != nullptr)
        *settings = GetCommonSettings();
}

void WptDetailsFlowMngr::QueryInterface(Waypoints::IWaypointPtr* waypoint)
{
    if (waypoint != nullptr)
        *waypoint = m_waypoint;
}

bool WptDetailsFlowMngr::IsChild() const { return m_waypoint && m_waypoint->IsChildWaypoint(); }

bool WptDetailsFlowMngr::PicturesVisible() const { return m_pictures != nullptr && m_pictures->isVisible(); }

// ---- Saving ---------------------------------------------------------------------------------

bool WptDetailsFlowMngr::SaveOrWarn()
{
    if (!m_waypoint)
        return false;
    const int result = m_waypoint->Save();
    if (result == 0)
        return true;
    // Reported, and the edits stay in the flow for another try.
    const bool full = m_data && !m_data->HasFreeSpace();
    ShowWaypointCreateError(full ? kNoFreeSpace : kInternalError, nullptr, nullptr, QVariant(), 0);
    return false;
}

int WptDetailsFlowMngr::SaveIfModified()
{
    if (!m_modified)
        return 0;
    if (!SaveOrWarn())
        return -1;
    m_modified = false;
    return 0;
}

void WptDetailsFlowMngr::SaveOnStop()
{
    // A new waypoint is stored only when the user saves it; nothing can be asked any more.
    if (m_creation || !m_modified || !m_waypoint)
        return;
    if (const int result = m_waypoint->Save(); result != 0) {
        qWarning() << "WptDetailsFlowMngr: the edit of" << m_waypoint->GetName() << "not saved at the stop:" << result;
        return;
    }
    m_modified = false;
}

// ---- Pages ----------------------------------------------------------------------------------

void WptDetailsFlowMngr::ShowPage(QWidget* page)
{
    if (page == nullptr)
        return;
    page->show();
    page->raise();
}

void WptDetailsFlowMngr::HidePage(QWidget* page)
{
    if (page != nullptr)
        page->hide();
}

void WptDetailsFlowMngr::OnDDEButtonClick()
{
    if (m_dde == nullptr)
        m_dde = new WptDDEScreen(this, this, m_waypoint);
    ShowPage(m_dde);
    m_dde->ShowWaypoint(m_waypoint, m_creation);
    m_current = m_dde;
    HidePage(m_detail);
}

void WptDetailsFlowMngr::FillLocationPage()
{
    if (m_location != nullptr)
        m_location->SetWaypointLocation(m_waypoint, GetCommonSettings(), false, m_creation);
}

void WptDetailsFlowMngr::OnLocationClick()
{
    if (m_location == nullptr)
        m_location = new WptLocationScreen(this, this, m_waypoint);
    ShowPage(m_location);
    FillLocationPage();
    m_current = m_location;
    HidePage(m_detail);
}

void WptDetailsFlowMngr::OnDescriptionBtnClick()
{
    if (m_description == nullptr)
        m_description = new WptDescriptionScreen(this, this, m_waypoint);
    ShowPage(m_description);
    m_description->ShowWaypoint(m_waypoint, m_creation);
    m_current = m_description;
    HidePage(m_detail);
}

void WptDetailsFlowMngr::OnPicturiesClick()
{
    if (m_pictures == nullptr)
        m_pictures = new WptPicturesScreen(this, this);
    ShowPage(m_pictures);
    m_pictures->SetWaypointMedia(m_waypoint, m_creation);
    HidePage(m_detail);
}

void WptDetailsFlowMngr::OnOptionsClick()
{
    if (m_options == nullptr)
        m_options = new WptOptionsScreen(this, this, m_waypoint);
    ShowPage(m_options);
    m_options->SetWaypointOptions(m_waypoint, m_creation, GetCommonSettings());
    m_current = m_options;
    HidePage(m_detail);
}

void WptDetailsFlowMngr::OnWptDDEBackBtnClick()
{
    if (m_dde == nullptr)
        return;
    ReturnToDetailPage();
    HidePage(m_dde);
}

void WptDetailsFlowMngr::OnWptDescriptionScreenBackBtnClick()
{
    if (m_description == nullptr)
        return;
    ReturnToDetailPage();
    HidePage(m_description);
}

void WptDetailsFlowMngr::OnWptLocationBackClick()
{
    if (m_location == nullptr)
        return;
    m_detailStale = true;
    ReturnToDetailPage();
    HidePage(m_location);
}

void WptDetailsFlowMngr::OnWptPicturesBackClick()
{
    if (m_pictures == nullptr)
        return;
    m_detailStale = true;
    ReturnToDetailPage();
    HidePage(m_pictures);
}

void WptDetailsFlowMngr::OnWptOptionsBackClick()
{
    if (m_options == nullptr || m_detail == nullptr)
        return;
    ReturnToDetailPage();
    HidePage(m_options);
}

void WptDetailsFlowMngr::ReturnToDetailPage()
{
    if (m_detail == nullptr)
        return;
    if (m_detailStale) {
        m_detail->FillPage(m_waypoint);
        m_detailStale = false;
    }
    ShowPage(m_detail);
    m_current = m_detail;
    const bool favorite = m_waypoint && m_waypoint->IsFavorite();
    ShowChild(m_detail, "iconFavorite", favorite);
    ShowChild(m_detail, "iconFavoriteCover", favorite);
    ShowChild(m_detail, "mediaIcon", m_waypoint && m_waypoint->HasMedia());
}

void WptDetailsFlowMngr::ShowDescription()
{
    OnDescriptionBtnClick();
    if (m_description == nullptr)
        return;
    // Leaving the description leaves the flow.
    for (const char* name : {"btnBack", "btnTitle"}) {
        QObject* button = m_description->findChild<QObject*>(QLatin1String(name));
        if (button == nullptr)
            continue;
        disconnect(button, SIGNAL(clicked()), nullptr, nullptr);
        connect(button, SIGNAL(clicked()), this, SLOT(OnWptDetailBackClicked()));
    }
}

// ---- Leaving --------------------------------------------------------------------------------

void WptDetailsFlowMngr::OnWptDetailBackClicked()
{
    const bool saved = m_modified;
    if (SaveIfModified() != 0)
        return;
    emit exit(saved);
    SendBackEvent();
    close();
}

void WptDetailsFlowMngr::OnViewParentGeocache()
{
    emit sigViewParentGeocache();
    SendBackEvent();
    close();
}

// ---- Name and description -------------------------------------------------------------------

void WptDetailsFlowMngr::OnEditField(TEditionInformation info)
{
    if (info.isNull() || info->screen == nullptr)
        return;
    PrepareEdit(info);
    QString text;
    if (m_waypoint && info->kind == WptPages::kEditName)
        text = m_waypoint->GetName();
    else if (m_waypoint && info->kind == WptPages::kEditDescription)
        text = m_waypoint->GetComment();
    const int limit = info->kind == WptPages::kEditName ? kMaxNameLength : 0;
    QPointer<WptDetailsFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, info->label, text, limit) || self == nullptr)
        return;
    ApplyEdit(text);
    if (info->screen != nullptr)
        info->screen->setFocus();
}

void WptDetailsFlowMngr::ApplyEdit(const QString& entered)
{
    if (m_edition.isNull() || m_edition->screen == nullptr || !m_waypoint)
        return;
    m_modified = true;
    QWidget* page = m_edition->screen;
    if (m_edition->kind == WptPages::kEditName) {
        // The text input may hand back more than its limit allows.
        const QString name = entered.left(kMaxNameLength);
        if (name.isEmpty())
            ExecMessageBoxFlow(tr("Waypoint name cannot be empty."), tr("Waypoints"), kOk | kWarningIcon, this,
                               nullptr, QVariant(), 0);
        else
            m_waypoint->SetName(name);
    } else if (m_edition->kind == WptPages::kEditDescription) {
        m_waypoint->SetComment(entered);
    }
    if (page != m_detail)
        m_detailStale = true;
    if (auto* dataPage = qobject_cast<WptDataScreen*>(page))
        dataPage->FillPage(m_waypoint);
    if (m_pictures != nullptr)
        m_pictures->SetWaypointMedia(m_waypoint, m_creation);
}

// ---- Symbol ---------------------------------------------------------------------------------

void WptDetailsFlowMngr::OnWptDetailIconClick()
{
    auto* selector = new WaypointIconSelectorScreen(this);
    selector->SetSettings(GetSystemSettings());
    selector->show();
}

void WptDetailsFlowMngr::OnIconForWaypointSelected(int symbol)
{
    if (!m_waypoint)
        return;
    m_waypoint->SetSymbol(static_cast<uint16_t>(symbol));
    if (m_provider)
        m_provider->AddRecentSymbol(symbol);
    m_modified = true;
    m_detailStale = true;
    if (auto* page = qobject_cast<WptDataScreen*>(m_current.data()))
        page->SetWaypoint(m_waypoint);
    if (m_detail != nullptr)
        m_detail->ShowWaypoint(m_waypoint, m_creation);
    if (m_pictures != nullptr)
        m_pictures->SetWaypointMedia(m_waypoint, m_creation);
    MainMapFlowUpdateMap();
}

// ---- Favourite ------------------------------------------------------------------------------

void WptDetailsFlowMngr::OnWaypointMarkAsFavorite()
{
    if (!m_waypoint)
        return;
    const bool favorite = !m_waypoint->IsFavorite();
    m_waypoint->SetFavorite(favorite);
    m_modified = true;
    if (m_current == nullptr)
        m_current = m_detail;
    ShowChild(m_current, "iconFavorite", favorite);
    ShowChild(m_current, "iconFavoriteCover", favorite);
    if (m_pictures != nullptr)
        ShowChild(m_pictures, "iconFavorite", favorite);
}

// ---- Position -------------------------------------------------------------------------------

void WptDetailsFlowMngr::OnCoordEntryClicked(bool primary)
{
    HidePage(m_location);
    if (m_coordEntry == nullptr)
        m_coordEntry = new CoordEntryScreen(this, this);
    disconnect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
               SLOT(saveLocation(double,double,double,bool)));
    connect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
            SLOT(saveLocation(double,double,double,bool)));
    m_coordEntry->Setup(Shared(m_waypoint ? m_waypoint->GetPositionInfo() : nullptr), GetCommonSettings(), primary);
    ShowPage(m_coordEntry);
}

void WptDetailsFlowMngr::saveLocation(double latitude, double longitude, double, bool keep)
{
    if (!m_waypoint)
        return;
    // The entry edits only the two coordinates (its altitude is always 0): the waypoint keeps
    // its elevation, or its lack of one.
    m_waypoint->SetPosition(latitude, longitude);
    m_modified = true;
    if (keep && m_coordEntry != nullptr)
        m_coordEntry->SetPosition(Shared(m_waypoint->GetPositionInfo()));
}

void WptDetailsFlowMngr::saveLocation(double latitude, double longitude, QString altitudeText)
{
    if (!m_waypoint)
        return;
    m_waypoint->SetPosition(latitude, longitude);
    m_waypoint->SetAltitudeText(altitudeText);
    m_modified = true;
}

void WptDetailsFlowMngr::OnCoordEntryBack()
{
    HidePage(m_coordEntry);
    if (m_location == nullptr)
        return;
    FillLocationPage();
    ShowPage(m_location);
}

void WptDetailsFlowMngr::onEditElevation()
{
    if (!ConnectElevationEditor(this))
        return;
    QString unit;
    const CoordData data = WptElevationEditData(m_waypoint, &unit);
    emit editElev(0, data, unit);
}

void WptDetailsFlowMngr::saveElevation(InputType, QString text)
{
    if (!m_waypoint)
        return;
    m_waypoint->SetAltitudeText(text);
    m_modified = true;
    FillLocationPage();
}

// ---- Averaging ------------------------------------------------------------------------------

void WptDetailsFlowMngr::onCalculatePosition()
{
    if (!m_data)
        return;
    if (m_averagingStarted)
        m_data->DisconnectPositionAveraged(this, SLOT(onAveragePosition(double,double,double,float,int)));
    m_data->ConnectPositionAveraged(this, SLOT(onAveragePosition(double,double,double,float,int)));
    m_averagingStarted = true;
    auto* popup = new CalcPosScreen(m_current != nullptr ? m_current.data() : static_cast<QWidget*>(this));
    popup->show();
}

void WptDetailsFlowMngr::onAveragePosition(double latitude, double longitude, double, float accuracy, int state)
{
    CalcPosScreen* popup = findChild<CalcPosScreen*>();
    if (popup == nullptr || !m_waypoint)
        return;
    m_waypoint->SetPosition(latitude, longitude);
    if (m_current == m_detail && m_detail != nullptr)
        m_detail->ShowWaypoint(m_waypoint, m_creation);
    else if (m_current == m_location && m_location != nullptr)
        FillLocationPage();
    IUnitFormatter* formatter = GetUnitFormatter();
    const QString text = formatter != nullptr ? formatter->FormatDistanceText(accuracy, false) : QString();
    popup->UpdateDisplay(Shared(m_waypoint->GetPositionInfo()), text, state);
    if (state == 0 && !m_creation)
        SaveOrWarn();
}

// ---- Map and route --------------------------------------------------------------------------

void WptDetailsFlowMngr::OnPreviewOnMap()
{
    if (!m_waypoint || SaveIfModified() != 0)
        return;
    MainMapFlowPreviewOnMap(this, m_waypoint->CreateGotoRoute(), "1OnMapCanceled()");
}

void WptDetailsFlowMngr::OnWaypointGo()
{
    if (!m_waypoint || SaveIfModified() != 0)
        return;
    if (m_services.startRoute(m_waypoint->CreateGotoRoute()))
        MainMapFlowShow(this);
}

void WptDetailsFlowMngr::OnCancelRoute() { m_services.stopActiveRoute(); }

void WptDetailsFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void WptDetailsFlowMngr::OnPointInfoChanged()
{
    if (!isVisible())
        return;
    if (m_detail != nullptr && m_detail->isVisible())
        m_detail->UpdateDirection();
    else if (m_dde != nullptr && m_dde->isVisible())
        m_dde->UpdateDirection();
}

// ---- Media ----------------------------------------------------------------------------------

void WptDetailsFlowMngr::ShowMediaIcon()
{
    ShowChild(m_current, "mediaIcon", m_waypoint && m_waypoint->HasMedia());
}

void WptDetailsFlowMngr::OnWaypointAddMedia()
{
    if (!ProductConfig::HasMedia())
        return;
    OnWptPicturesBackClick();
    QStringList paths;
    UserDataObjects::CMediaAttachments* media = m_waypoint ? m_waypoint->Media() : nullptr;
    if (media != nullptr) {
        if (UserDataObjects::IMediaItemListPtr list = media->GetMediaList(0))
            paths = list->GetPaths();
    }
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), false);
    if (flow == nullptr || !InvokeBySignature(flow, "1OnEnterSelectMode(QStringList&)", Q_ARG(QStringList&, paths)))
        return;
    connect(flow, &QObject::destroyed, this, &QWidget::show);
    hide();
    connect(flow, SIGNAL(onMediaSelected(QStringList&,int)), this, SLOT(onMediaSelected(QStringList&,int)));
    connect(flow, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)));
    flow->show();
}

void WptDetailsFlowMngr::OnTakePicture()
{
    if (!ProductConfig::HasMedia())
        return;
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), false);
    if (flow == nullptr || !InvokeBySignature(flow, "1RunTakeOnePhoto()"))
        return;
    flow->show();
    hide();
    connect(flow, &QObject::destroyed, this, &QWidget::show);
    connect(flow, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)));
    OnWptPicturesBackClick();
}

void WptDetailsFlowMngr::onMediaSelected(QStringList& files, int kind)
{
    UserDataObjects::CMediaAttachments* media = m_waypoint ? m_waypoint->Media() : nullptr;
    if (media == nullptr)
        return;
    if (media->SyncMedia(files, kind) >= 0 && !m_creation)
        SaveOrWarn();
    m_detailStale = true;
    ShowMediaIcon();
}

void WptDetailsFlowMngr::OnMediaCreated(QString path)
{
    UserDataObjects::CMediaAttachments* media = m_waypoint ? m_waypoint->Media() : nullptr;
    if (path.isEmpty() || media == nullptr)
        return;
    // Under its own kind, so that the counters and the per-kind lists see it.
    media->AddMedia(path, GetMediaTypeOfFile(path));
    const bool wasStored = m_waypoint->GetId() != 0;
    // A new picture is kept with the waypoint even in creation mode.
    if (SaveOrWarn() && m_creation && !wasStored)
        m_storedByPicture = true;
    m_detailStale = true;
    ShowMediaIcon();
}

void WptDetailsFlowMngr::OnWaypointDeleteMedia()
{
    if (!PicturesVisible() || !m_waypoint)
        return;
    if (!m_services.showMessageBox(this, tr("Are you sure?"), tr("Message"), kYes | kNo | kWarningIcon,
                                   kQuestionTimeoutMs))
        return;
    if (m_pictures == nullptr)
        return;
    const QString file = m_pictures->GetCurrentFile();
    if (UserDataObjects::CMediaAttachments* media = m_waypoint->Media())
        media->RemoveMedia(file);
    if (!m_creation)
        SaveOrWarn();
    m_pictures->RemoveCurrent();
    ShowChild(m_pictures, "mediaIcon", m_waypoint->HasMedia());
}

// ---- Delete and child waypoints -------------------------------------------------------------

void WptDetailsFlowMngr::OnWaypointDelete()
{
    if (!m_services.showMessageBox(this, tr("Are you sure?"), tr("Delete"), kYes | kNo | kQuestionIcon,
                                   kQuestionTimeoutMs))
        return;
    if (m_waypoint)
        m_waypoint->Delete();
    emit exit(true);
    SendBackEvent();
    close();
}

void WptDetailsFlowMngr::OnSaveChildWptAsCommon()
{
    if (!m_data || !m_waypoint)
        return;
    if (!m_data->HasFreeSpace()) {
        ShowWaypointCreateError(kNoFreeSpace, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (!m_data->IsBelowLimit()) {
        ShowWaypointCreateError(kLimitReached, nullptr, nullptr, QVariant(), 0);
        return;
    }
    Waypoints::IWaypointPtr copy = m_data->CreateObject();
    if (!copy)
        return;
    copy->SetName(m_waypoint->GetName());
    copy->SetComment(m_waypoint->GetComment());
    copy->SetSymbol(m_waypoint->GetSymbolId());
    const UserDataObjects::UdoPosition at = m_waypoint->GetPosition();
    copy->SetAltitude(&at.altitude);
    copy->SetPosition(at.latitude, at.longitude);
    if (CWptFlowCreator::CreateFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"), copy,
                                    this, "1show()", "1show()"))
        hide();
}

// ---- Context menu ---------------------------------------------------------------------------

void WptDetailsFlowMngr::OnContextMenuClick()
{
    if (SaveIfModified() != 0)
        return;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool child = IsChild();
    const bool descriptionCurrent = m_description != nullptr && m_current == m_description;
    const bool locationCurrent = m_location != nullptr && m_current == m_location;
    const bool media = ProductConfig::HasMedia();
    const bool withAttachments = media && PicturesVisible() && m_waypoint && m_waypoint->HasMedia();
    auto* menu = new TescaContextMenu(this);
    if (!keypad && descriptionCurrent && !child)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit..."), m_description,
                      "1OnEditDescriptionClick()", 0);
    if (m_services.hasActiveRoute())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_CancelRoute.mif"), tr("Cancel Route"), this, "1OnCancelRoute()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Go.mif"), tr("Go"), this, "1OnWaypointGo()", 0);
    if (keypad)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on map"), this, "1OnPreviewOnMap()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PreviewOnMap.mif"), tr("Preview on map"), this,
                      "1OnPreviewOnMap()", 0);
    if (!keypad)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_SetAccuratePosition.mif"),
                      m_averagingStarted ? tr("Recalculate Position") : tr("Calculate Position"), this,
                      "1onCalculatePosition()", 0);
    if (!child) {
        const bool favorite = m_waypoint && m_waypoint->IsFavorite();
        menu->AddItem(MenuIcon(favorite ? ":Icons/i_MenuIcon_Favorites_Checked.mif" : ":Icons/i_MenuIcon_Favorites.mif"),
                      tr("Favorite"), this, "1OnWaypointMarkAsFavorite()", 0);
    }
    if (withAttachments) {
        const QString type = m_pictures->GetCurrentTypeName();
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewDetails.mif"), tr("View %1 Details").arg(type), m_pictures,
                      "1ShowCurrentMediaDetails()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add More Media"), this,
                      "1OnWaypointAddMedia()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_DeletePicture.mif"), tr("Delete ") + type, this,
                      "1OnWaypointDeleteMedia()", 0);
    } else if (media) {
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add Media"), this, "1OnWaypointAddMedia()",
                      0);
    }
    if (keypad && descriptionCurrent && !child)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit..."), m_description,
                      "1OnEditDescriptionClick()", 0);
    if (keypad && locationCurrent && !child)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit..."), m_location, "1OnEditCoord()", 0);
    if (!child)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnWaypointDelete()", 0);
    if (child) {
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewNearbyCaches.mif"), tr("View Parent Geocache"), this,
                      "1OnViewParentGeocache()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_AddWaypoint.mif"), tr("Save as Waypoint"), this,
                      "1OnSaveChildWptAsCommon()", 0);
    }
    menu->UpdateGeometry();
    menu->Show();
}

bool ConnectElevationEditor(QObject* flow)
{
    UIFlowMngr* editor = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (editor == nullptr)
        return false;
    QObject::connect(editor, SIGNAL(edited(InputType,QString)), flow, SLOT(saveElevation(InputType,QString)),
                     Qt::UniqueConnection);
    QObject::connect(flow, SIGNAL(editElev(int,CoordData,QString)), editor,
                     SLOT(OnCoordEntryClicked(int,CoordData,QString)), Qt::UniqueConnection);
    return true;
}

CoordData WptElevationEditData(const Waypoints::IWaypointPtr& waypoint, QString* unit)
{
    QString value;
    QString unitText;
    if (waypoint) {
        const QSharedPointer<UserDataObjects::CPositionInfo> info = waypoint->GetPositionInfo();
        const QStringList parts =
            info ? info->GetAltitudeText().split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
        if (!parts.isEmpty()) {
            bool number = false;
            parts.first().toInt(&number);
            if (number)
                value = parts.first();
        }
        if (parts.size() > 1)
            unitText = parts.at(1);
    }
    double top = kMetresTop, bottom = kMetresBottom;
    if (unitText == UnitTexts::ElevationFeet()) {
        top = kFeetTop;
        bottom = kFeetBottom;
    } else if (unitText == UnitTexts::ElevationYards()) {
        top = kYardsTop;
        bottom = kYardsBottom;
    }
    if (unit != nullptr)
        *unit = unitText;
    return CoordData(cvnInputWidget::NUMERIC, value, QString::fromLatin1(kElevationMask), 0, false, false, top, bottom,
                     0);
}

UIFlowMngr* CreateWptDetailsFlow() { return new WptDetailsFlowMngr(); }
