#include "GcFlowMngr.h"

#include "CorvanaControls.h"
#include "FileUtils.h"
#include "GcAttributesScreen.h"
#include "GeoCacheListScreen.h"
#include "GeocacheDDEScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheFieldNoteInputScreen.h"
#include "GeocacheLocationScreen.h"
#include "GeocacheLogScreen.h"
#include "GeocacheOptionsScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheStatusScreen.h"
#include "GeocacheTextScreens.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"

#include <QStringList>

namespace {

void RegisterParamsType()
{
    // Qt 6 names the type by its C++ name; the boxes' user data is looked up by the short one.
    static const int id = qRegisterMetaType<GcFlowMngr::SOnStatusChangedParams>("SOnStatusChangedParams");
    (void)id;
}

GcFlowServices Completed(GcFlowServices s)
{
    if (!s.createDataManager)
        s.createDataManager = [] {
            Geocaches::IGeocachesDataManagerPtr out;
            Geocaches::CreateGeocachesDataManager(out);
            return out;
        };
    if (!s.createSearch)
        s.createSearch = [] {
            Geocaches::IGeocachesSSManagerPtr out;
            Geocaches::CreateGeocachesSSProvider(out);
            return out;
        };
    if (!s.systemManager)
        s.systemManager = []() -> QObject* { return SystemManager::Instance(); };
    if (!s.showMap)
        s.showMap = [](QWidget* caller) { MainMapFlowShow(caller); };
    if (!s.createFieldNoteScreen)
        s.createFieldNoteScreen = [](GcFlowMngr* flow) -> TescaBaseScreen* {
            return new GeocacheFieldNoteInputScreen(flow, flow);
        };
    return s;
}

// The details button the keypad focus returns to, by the class of the screen left; -1 none.
int FocusButtonFor(const QWidget* left)
{
    if (left == nullptr)
        return -1;
    if (qobject_cast<const GeocacheDDEScreen*>(left))
        return 0;
    if (qobject_cast<const GeocacheDescriptionScreen*>(left))
        return 1;
    if (qobject_cast<const GeocacheLogScreen*>(left))
        return 2;
    if (qobject_cast<const GeocacheHintScreen*>(left))
        return 3;
    if (qobject_cast<const GeocacheStatusScreen*>(left))
        return 4;
    if (qobject_cast<const GeocacheLocationScreen*>(left))
        return 5;
    if (qobject_cast<const GcAttributesScreen*>(left))
        return 6;
    if (qobject_cast<const GeocachePicturesScreen*>(left))
        return 7;
    if (qobject_cast<const GeocacheHistoryScreen*>(left))
        return 8;
    return -1;
}

}  // namespace

GcFlowMngr::GcFlowMngr(QWidget* parent, GcFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    RegisterParamsType();
    m_dataManager = m_services.createDataManager();
    m_search = m_services.createSearch();
    GetSettingsRef();

    connect(this, SIGNAL(SaveQuery()), this, SLOT(OnSaveQuery()));
    connect(this, SIGNAL(BackFromSubScreen()), this, SLOT(OnBackFromSubScreen()));

    if (m_search) {
        // The setting always holds a valid search afterwards.
        if (!m_search->LoadFromSetting(static_cast<int>(Geocaches::kGcSsState))) {
            m_search->Reset();
            m_search->SaveToSetting(static_cast<int>(Geocaches::kGcSsState));
        }
        m_search->SetName(QString());
    }
    RebuildList();

    if (QObject* system = m_services.systemManager())
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnRemoveSDCard(QString)));
}

GcFlowMngr::~GcFlowMngr()
{
    // The screens hold the list and the geocache: they go before the objects they read.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    m_pendingStatusGeocache.reset();
    m_mediaPath.clear();
    ReleaseSettingsRef();
    CommitCurrentGeocache();
    m_current.reset();
    m_list.reset();
    m_search.reset();
    m_dataManager.reset();
}

void GcFlowMngr::Start() { ShowListScreen(); }

// ---- The current geocache --------------------------------------------------------------------

void GcFlowMngr::CommitCurrentGeocache()
{
    if (!m_current)
        return;
    if (m_fullSaveNeeded)
        m_current->Save(true);
    if (m_changed)
        m_current->Save(false);
}

void GcFlowMngr::ReleaseCurrentGeocache()
{
    CommitCurrentGeocache();
    m_current.reset();
    m_changed = false;
    m_fullSaveNeeded = false;
}

void GcFlowMngr::DeleteCurrentGeocache()
{
    if (m_current)
        m_current->Delete();
    m_changed = false;
    m_fullSaveNeeded = false;
    m_current.reset();
}

void GcFlowMngr::SetCurrentGeocache(const Geocaches::IGeocachePtr& geocache)
{
    if (m_current == geocache)
        return;
    ReleaseCurrentGeocache();
    m_current = geocache;
}

void GcFlowMngr::MarkChanged(bool coreField)
{
    if (coreField && m_current && !m_current->IsUserCreated())
        m_fullSaveNeeded = true;
    else
        m_changed = true;
}

Geocaches::IGeocacheInfoPtr GcFlowMngr::OrCurrent(const Geocaches::IGeocacheInfoPtr& geocache) const
{
    return geocache ? geocache : Geocaches::IGeocacheInfoPtr(m_current);
}

void GcFlowMngr::RefreshHeaderWidgets()
{
    for (GeocacheHeaderWidget* header : findChildren<GeocacheHeaderWidget*>())
        FillGeocacheHeader(header, m_current.data());
}

QVariant GcFlowMngr::PackStatusParams() const
{
    SOnStatusChangedParams params;
    params.geocache = m_pendingStatusGeocache;
    params.status = static_cast<int>(m_pendingStatus);
    params.wasDestination = m_pendingWasDestination;
    return QVariant::fromValue(params);
}

GcFlowMngr::SOnStatusChangedParams GcFlowMngr::UnpackStatusParams(const QVariant& value)
{
    RegisterParamsType();
    const QMetaType own = QMetaType::fromType<SOnStatusChangedParams>();
    if (value.metaType() == own)
        return value.value<SOnStatusChangedParams>();
    // Only a core type (id below 256) converts through Qt; anything else gives an empty record.
    constexpr int kLastCoreTypeId = 255;
    if (value.isValid() && value.metaType().id() <= kLastCoreTypeId && value.canConvert(own))
        return value.value<SOnStatusChangedParams>();
    return {};
}

// ---- Screens ---------------------------------------------------------------------------------

void GcFlowMngr::ShowSubScreen(QWidget* screen)
{
    if (screen == nullptr)
        return;
    if (m_subScreen != nullptr && m_subScreen != screen)
        m_subScreen->close();
    m_subScreen = screen;
    screen->show();
}

void GcFlowMngr::RebuildList()
{
    if (!m_dataManager || !m_search)
        return;
    // Nearest first takes the current position into the query.
    m_list = m_dataManager->CreateList(m_search->BuildQueryWithPosition());
}

void GcFlowMngr::ShowListScreen()
{
    ReleaseCurrentGeocache();
    auto* screen = new GeoCacheListScreen(m_dataManager, m_search, m_list, &m_listPosition, this, this);
    if (m_selectedRow != -1)
        screen->SetCurrentRow(m_selectedRow);
    connect(screen, SIGNAL(GoClicked(Geocaches::IGeocacheInfoPtr&)), this,
            SLOT(OnGoClicked(Geocaches::IGeocacheInfoPtr&)));
    connect(screen, SIGNAL(SignalPreview(Geocaches::IGeocacheInfoPtr&)), this,
            SLOT(OnShowOneCacheOnMap(Geocaches::IGeocacheInfoPtr&)));
    connect(screen, SIGNAL(GcListMapClicked(int,int)), this, SLOT(OnShowAllCachesOnMap(int,int)));
    if (m_listMode) {
        connect(screen, SIGNAL(GcListItemSelected(int)), this, SLOT(ListMode_OnItemSelected(int)));
        connect(screen, SIGNAL(GcContextMenu()), this, SLOT(ListMode_OnContextMenu()));
        connect(screen, SIGNAL(Back()), this, SLOT(ListMode_OnListBack()));
    } else {
        connect(screen, SIGNAL(GcListItemSelected(int)), this, SLOT(OnItemSelected(int)));
        connect(screen, SIGNAL(GcContextMenu()), screen, SLOT(OnContextMenuClicked()));
        connect(screen, SIGNAL(Back()), this, SLOT(OnGCListBackClicked()));
    }
    ShowSubScreen(screen);
}

void GcFlowMngr::ShowDetailsScreen(const Geocaches::IGeocachePtr& geocache)
{
    auto* screen = new GeocacheDetailsScreen(m_dataManager, geocache, this, this);
    if (CorvanaControls::IsKeypadNavigation() && m_subScreen != nullptr) {
        const int focus = FocusButtonFor(m_subScreen);
        if (focus >= 0)
            screen->SetFocusButton(focus);
    }
    disconnect(screen, SIGNAL(Back()), this, nullptr);
    if (m_detailsMode)
        connect(screen, SIGNAL(Back()), this, SLOT(DetailsMode_OnBack()));
    else
        connect(screen, SIGNAL(Back()), this, SLOT(OnGCDetailsBackClicked()));
    ShowSubScreen(screen);
}

Geocaches::IGeocachePtr GcFlowMngr::EditRow(int row)
{
    if (!m_list || !m_dataManager || row < 0 || row >= m_list->Count())
        return {};
    const Geocaches::IGeocacheInfoPtr item = m_list->GetItem(row);
    if (!item)
        return {};
    const Geocaches::IGeocachePtr edited = m_dataManager->EditObject(item);
    if (edited)
        SetCurrentGeocache(edited);
    return edited;
}

// ---- Navigation slots ------------------------------------------------------------------------

void GcFlowMngr::OnGCListBackClicked()
{
    close();
    SendBackEvent();
}

void GcFlowMngr::OnItemSelected(int row)
{
    if (row == -1)
        return;
    const Geocaches::IGeocachePtr geocache = EditRow(row);
    if (!geocache)
        return;
    m_selectedRow = row;
    ShowDetailsScreen(geocache);
}

void GcFlowMngr::OnDDEClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheDDEScreen(m_dataManager, geocache, this, this));
}

void GcFlowMngr::OnDescriptionClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheDescriptionScreen(geocache, this, this));
}

void GcFlowMngr::OnDescriptionClicked()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnDescriptionClicked(geocache);
}

void GcFlowMngr::OnHintClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheHintScreen(geocache, this, this));
}

void GcFlowMngr::OnHintClicked()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnHintClicked(geocache);
}

void GcFlowMngr::OnLocationClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheLocationScreen(geocache, GetCommonSettings(), this, this));
}

void GcFlowMngr::OnStatusClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheStatusScreen(geocache, this, this));
}

void GcFlowMngr::OnOptionsClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ICommonSettings* settings = GetCommonSettings();
    int method = settings != nullptr ? settings->GetRoutingMethod() : 0;
    if (method == -1)
        method = 0;
    ShowSubScreen(new GeocacheOptionsScreen(geocache, method, this, this));
}

void GcFlowMngr::OnLogClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheLogScreen(geocache, GetCommonSettings(), this, this));
}

void GcFlowMngr::OnLogClicked()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnLogClicked(geocache);
}

void GcFlowMngr::OnHistoryClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    ShowSubScreen(new GeocacheHistoryScreen(geocache, this, this));
}

void GcFlowMngr::OnAttributesClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    if (!geocache)
        return;
    ShowSubScreen(new GcAttributesScreen(geocache, this, this));
}

void GcFlowMngr::OnGCDetailsBackClicked()
{
    ReleaseCurrentGeocache();
    ShowListScreen();
}

void GcFlowMngr::OnBackFromSubScreen()
{
    if (m_current)
        ShowDetailsScreen(m_current);
}

void GcFlowMngr::OnRemoveSDCard(QString)
{
    // The list follows the store itself.
    if (qobject_cast<GeoCacheListScreen*>(m_subScreen) != nullptr && m_subScreen->isVisible())
        return;
    if (m_current && IsUnderHddRoot(m_current->GetFilePath()))
        return;
    m_services.showMap(this);
}

void GcFlowMngr::ListMode_OnItemSelected(int row)
{
    if (!m_list || row < 0 || row >= m_list->Count())
        return;
    const Geocaches::IGeocacheInfoPtr item = m_list->GetItem(row);
    if (!item)
        return;
    const UserDataObjects::UdoID_t id = item->GetId();
    close();
    emit GeocacheSelected(id);
}

void GcFlowMngr::ListMode_OnListBack()
{
    emit GeocacheSelected(0);
    close();
}

void GcFlowMngr::DetailsMode_OnBack()
{
    CommitCurrentGeocache();
    m_changed = false;
    m_fullSaveNeeded = false;
    emit DetailsClosed();
    close();
}

// ---- Invokables ------------------------------------------------------------------------------

void GcFlowMngr::QueryInterface(Geocaches::IGeocachesDataManagerPtr* out)
{
    if (out != nullptr)
        *out = m_dataManager;
}

void GcFlowMngr::QueryInterface(Geocaches::IGeocachesSSManagerPtr* out)
{
    if (out != nullptr)
        *out = m_search;
}

void GcFlowMngr::QueryInterface(Geocaches::IGeocachesSSProviderPtr* out)
{
    if (out != nullptr)
        *out = m_search;
}

void GcFlowMngr::QueryInterface(Geocaches::IGeocacheInfoPtr* out)
{
    if (out != nullptr)
        *out = m_current;
}

void GcFlowMngr::QueryInterface(Geocaches::IGeocacheInfoListPtr* out)
{
    if (out != nullptr)
        *out = m_list;
}

void GcFlowMngr::ShowGeocacheList()
{
    m_listMode = true;
    ShowListScreen();
    disconnect(this, SIGNAL(SaveQuery()), nullptr, nullptr);
    connect(this, SIGNAL(SaveQuery()), this, SLOT(ListMode_DontSaveQuery()));
}

void GcFlowMngr::ShowGeocacheDetails(UserDataObjects::UdoID_t id)
{
    if (!m_dataManager)
        return;
    const Geocaches::IGeocachePtr stored = m_dataManager->GetObject(id);
    if (!stored)
        return;
    const Geocaches::IGeocachePtr edited = m_dataManager->EditObject(stored);
    if (!edited)
        return;
    SetCurrentGeocache(edited);
    m_detailsMode = true;
    ShowDetailsScreen(edited);
    if (m_subScreen != nullptr)
        m_subScreen->raise();
    raise();
    if (TescaMainFrame* frame = TescaMainFrame::Existing()) {
        frame->ShowTitleBar();
        if (QWidget* bar = frame->TitleBar())
            bar->raise();
    }
}

void GcFlowMngr::ShowGeocacheDescription()
{
    // Back on the shown text ends the whole view.
    disconnect(this, SIGNAL(BackFromSubScreen()), nullptr, nullptr);
    connect(this, SIGNAL(BackFromSubScreen()), this, SLOT(DetailsMode_OnBack()));
    OnDescriptionClicked();
}

void GcFlowMngr::ShowGeocacheLogs()
{
    ShowGeocacheDescription();
    OnLogClicked();
}

void GcFlowMngr::ShowGeocacheHints()
{
    ShowGeocacheDescription();
    OnHintClicked();
}

// ---- Factory ---------------------------------------------------------------------------------

UIFlowMngr* CreateGcFlow() { return new GcFlowMngr(); }

void RegisterGcFlow() { RegisterFlowFactory(QStringLiteral("GcFlow"), [] { return CreateGcFlow(); }); }
