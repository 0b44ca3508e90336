#include "TrackListFlowMngr.h"

#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "MediaKinds.h"
#include "ObjectCreationWarnings.h"
#include "RouteTrackFlowBoxes.h"
#include "SystemManager.h"
#include "TescaContextMenu.h"
#include "TrackDetailsFlowMngr.h"
#include "TrackFlowLinks.h"
#include "TrackListScreen.h"
#include "TrackPageBase.h"
#include "TrackSortScreen.h"
#include "UiHelpers.h"

#include <QMetaType>
#include <QPixmap>

namespace {

// The boxes' flags and answers, the menus' icons.
using namespace RouteTrackFlowBoxes;

TrackListFlowServices Completed(TrackListFlowServices s)
{
    if (!s.systemManager)
        s.systemManager = []() -> QObject* { return SystemManager::Instance(); };
    if (!s.dataProvider)
        s.dataProvider = [] { return Tracks::ITracksDataProvider_Ptr(Tracks::CreateTracksDataProvider()); };
    if (!s.functionProvider)
        s.functionProvider = [] { return Tracks::ITracksFuncProvider_Ptr(Tracks::CreateTracksFuncProvider()); };
    return s;
}

}  // namespace

TrackListFlowMngr::TrackListFlowMngr(QWidget* parent, TrackListFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    qRegisterMetaType<Tracks::ITrackInfoList_Ptr*>("Tracks::ITrackInfoList_Ptr*");
    qRegisterMetaType<Tracks::ITrackSSProvider_Ptr*>("Tracks::ITrackSSProvider_Ptr*");
    qRegisterMetaType<Tracks::ITracksDataProvider_Ptr*>("Tracks::ITracksDataProvider_Ptr*");
    if (QObject* system = m_services.systemManager())
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnRemoveSDCard(QString)));
}

TrackListFlowMngr::~TrackListFlowMngr()
{
    if (UIFlowMngr* details = FindFlow(QStringLiteral("TrackDetailsFlow"), QStringLiteral("TrackDetails")))
        details->close();
    // The screens hold the list, which needs its provider: they go first.
    delete m_sortScreen.data();
    for (TrackListScreen* screen : findChildren<TrackListScreen*>(Qt::FindDirectChildrenOnly))
        delete screen;
    m_functions.reset();
    m_list.reset();
    m_state.reset();
    m_data.reset();
}

void TrackListFlowMngr::Start()
{
    m_state = Tracks::CreateTrackSSProvider();
    if (m_state)
        m_state->LoadFromSettings();
    m_data = m_services.dataProvider();
    m_functions = m_services.functionProvider();
    m_list = m_data && m_state ? m_data->CreateTrackList(m_state->GetQuery()) : Tracks::ITrackInfoList_Ptr();
    // A later start (attach mode, or a plain one after it) replaces the screen and with it the mode.
    if (m_listScreen != nullptr) {
        m_listScreen->hide();
        m_listScreen->deleteLater();
    }
    m_listScreen = new TrackListScreen(this, this);
    m_listScreen->show();
    show();
}

void TrackListFlowMngr::QueryInterface(Tracks::ITracksDataProvider_Ptr* data)
{
    if (data != nullptr)
        *data = m_data;
}

void TrackListFlowMngr::QueryInterface(Tracks::ITrackSSProvider_Ptr* state)
{
    if (state != nullptr)
        *state = m_state;
}

void TrackListFlowMngr::QueryInterface(Tracks::ITrackInfoList_Ptr* list)
{
    if (list != nullptr)
        *list = m_list;
}

void TrackListFlowMngr::OnBackButton()
{
    if (m_state)
        m_state->SaveToSettings();
    SendBackEvent();
}

void TrackListFlowMngr::ReQuery()
{
    if (m_data && m_state)
        m_list = m_data->CreateTrackList(m_state->GetQuery());
    if (m_listScreen != nullptr) {
        InvokeBySignature(m_listScreen, "1ReQueryList(UIFlowMngr*)", Q_ARG(UIFlowMngr*, this));
        m_listScreen->UpdatePageInfo();
    }
}

Tracks::ITrackInfo_Ptr TrackListFlowMngr::AvailableItem(int row, bool warn)
{
    const Tracks::ITrackInfo_Ptr item = m_list ? m_list->GetItem(row) : Tracks::ITrackInfo_Ptr();
    if (!item)
        return {};
    // A record that cannot be read, or the active track's row without a recording to show.
    if (item->IsNotAvailable() || (item->IsActiveTrack() && (!m_data || !m_data->ActiveTrackHasPoints()))) {
        if (warn)
            ExecMessageBoxFlow(tr("Active track is not available"), tr("Warning"), kKeyboardOk | kWarningIcon, QString(),
                               nullptr, nullptr, QVariant(), 0);
        return {};
    }
    return item;
}

void TrackListFlowMngr::OnItemSelected(int row)
{
    const Tracks::ITrackInfo_Ptr item = AvailableItem(row, true);
    if (!item || !m_data)
        return;
    // The full record may be unreadable where its header was read: the same warning, no details.
    const Tracks::ITrack_Ptr track = m_data->EditObject(item);
    if (!track) {
        ExecMessageBoxFlow(tr("Active track is not available"), tr("Warning"), kKeyboardOk | kWarningIcon, QString(),
                           nullptr, nullptr, QVariant(), 0);
        return;
    }
    Tracks::CTrackDetailsCreator creator;
    UIFlowMngr* details = StartTrackDetailsFlow(&creator, m_data, track, m_functions, false, true,
                                                QStringLiteral("TrackDetails"));
    if (details != nullptr) {
        ConnectBackEvent(this, details, 0);
        hide();
    }
}

void TrackListFlowMngr::OnSaveActiveTrack()
{
    const Tracks::ITrack_Ptr copy = TrackFlowLinks::CopyActiveTrackToSave(m_data);
    if (!copy)
        return;
    Tracks::CTrackDetailsCreator creator;
    UIFlowMngr* details =
        StartTrackDetailsFlow(&creator, m_data, copy, m_functions, true, true, QStringLiteral("TrackDetails"));
    if (details == nullptr)
        return;
    Tracks::ITracksDataProvider_Ptr theirs;
    InvokeBySignature(details, "1QueryInterface(Tracks::ITracksDataProvider_Ptr*)",
                      Q_ARG(Tracks::ITracksDataProvider_Ptr*, &theirs));
    copy->SetSymbolById(TrackFlowLinks::FirstUnusedSymbol(theirs ? theirs->GetSymbolList() : nullptr, m_list));
    ConnectBackEvent(this, details, 0);
    hide();
}

void TrackListFlowMngr::OnContextMenu()
{
    if (!m_data || !m_state)
        return;
    const bool points = m_data->ActiveTrackHasPoints();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool several = m_list && m_list->Count() > 1;
    auto* menu = new TescaContextMenu(this);
    if (points)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Save.mif"), tr("Save Active Track"), this, "1OnSaveActiveTrack()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("Sort & Search"), this, "1OnSortAndSearch()", 0);
    if (!m_state->IsShowingAll())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("View All"), this, "1OnViewAllRecords()", 0);
    if (points)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Delete.mif"), tr("Clear Active Track"), this,
                      "1OnClearActiveTrack()", 0);
    if (m_data->IsActiveTrackVisible())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Hide.mif"), tr("Hide Active Track"), this,
                      "1OnTogleActiveTrackVisiblity()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Show.mif"), tr("Show Active Track"), this,
                      "1OnTogleActiveTrackVisiblity()", 0);
    if (m_functions && m_functions->AreTracksVisible())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Hide.mif"), tr("Hide All Tracks"), this,
                      "1OnTogleAllTracksVisiblity()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Show.mif"), tr("Show All Tracks"), this,
                      "1OnTogleAllTracksVisiblity()", 0);
    if (!keypad)
        menu->AddItem(MenuIcon(":/Icons/i_MenuItem_Import.mif"), tr("Import..."), this, "1OnImport()", 0);
    if (several && !keypad)
        menu->AddItem(MenuIcon(":/Icons/i_MenuItem_Export.mif"), tr("Export..."), this, "1OnExport()", 0);
    if (several)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), this, "1OnDeleteAllTracks()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

// ---- Sort and search ----------------------------------------------------------------------

void TrackListFlowMngr::OnSortAndSearch()
{
    if (m_listScreen != nullptr)
        m_listScreen->hide();
    delete m_sortScreen.data();
    m_sortScreen = new TrackSortScreen(this, this);
    m_sortScreen->show();
}

void TrackListFlowMngr::OnViewAllRecords()
{
    if (m_state)
        m_state->ShowAllRecords();
    ReQuery();
}

void TrackListFlowMngr::OnSortBackButton()
{
    if (m_sortScreen != nullptr) {
        m_sortScreen->close();
        m_sortScreen->deleteLater();
        m_sortScreen = nullptr;
    }
    if (m_state && m_state->IsChanged()) {
        m_state->ClearChanged();
        ReQuery();
    }
    if (m_listScreen != nullptr)
        m_listScreen->show();
}

void TrackListFlowMngr::OnTrackFilter()
{
    if (!m_state)
        return;
    bool favorites = false;
    m_state->GetFavoritesOnly(favorites);
    m_state->SetFavoritesOnly(!favorites);
}

void TrackListFlowMngr::OnSearchTrack()
{
    if (!m_state)
        return;
    QPointer<TrackListFlowMngr> self(this);
    QString name;
    m_state->GetNameFilter(name);
    const bool accepted = TrackFlowLinks::EditText(this, m_sortScreen, tr("Search by name"), &name);
    if (self == nullptr)
        return;
    if (m_sortScreen != nullptr)
        m_sortScreen->show();
    if (accepted && m_state)
        m_state->SetNameFilter(name);
    if (m_sortScreen != nullptr)
        InvokeBySignature(m_sortScreen, "1Finish()");
}

// ---- Active track and all tracks ----------------------------------------------------------

void TrackListFlowMngr::OnClearActiveTrack()
{
    ExecMessageBoxFlow(tr("Clear Active Track?"), tr("Confirm"), kYes | kNo | kWarningIcon, QString(), this,
                       "1OnMB_ClearActiveTrack(int)", QVariant(), 0);
}

void TrackListFlowMngr::OnMB_ClearActiveTrack(int result)
{
    if (result != kResultYes || !m_data)
        return;
    m_data->ClearActiveTrack();
    TrackFlowLinks::ShowMap();
}

void TrackListFlowMngr::OnTogleActiveTrackVisiblity()
{
    if (m_data)
        m_data->SetActiveTrackVisibility(!m_data->IsActiveTrackVisible());
}

void TrackListFlowMngr::OnTogleAllTracksVisiblity()
{
    if (m_functions)
        m_functions->SetTracksVisible(!m_functions->AreTracksVisible());
}

void TrackListFlowMngr::OnDeleteAllTracks()
{
    ExecMessageBoxFlow(tr("Delete All Tracks?"), tr("Delete"), kYes | kNo | kQuestionIcon, QString(), this,
                       "1OnMB_DeleteAllTracks(int)", QVariant(), 0);
}

void TrackListFlowMngr::OnMB_DeleteAllTracks(int result)
{
    if (result != kResultYes || !m_data)
        return;
    m_data->DeleteAll();
    if (m_listScreen != nullptr)
        m_listScreen->UpdatePageInfo();
}

// ---- Import and export --------------------------------------------------------------------

void TrackListFlowMngr::OnImport() { TrackFlowLinks::StartTrackImport(this, "1OnImportCompleted()"); }

void TrackListFlowMngr::OnExport()
{
    QVector<uint> ids;
    const int count = m_list ? m_list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const Tracks::ITrackInfo_Ptr item = m_list->GetItem(i);
        // The recording itself is never exported from here.
        if (item && item->GetId() != Tracks::kActiveTrackId)
            ids.append(item->GetId());
    }
    TrackFlowLinks::StartTrackExport(this, ids);
}

void TrackListFlowMngr::OnImportCompleted()
{
    if (m_listScreen != nullptr)
        m_listScreen->RefreshList();
}

// ---- Map and guidance ---------------------------------------------------------------------

void TrackListFlowMngr::OnPreviewOnMap(int row)
{
    const Tracks::ITrackInfo_Ptr item = AvailableItem(row, false);
    if (item)
        TrackFlowLinks::PreviewOnMap(this, item->CreateRoute(true), "1OnMapCanceled()");
}

void TrackListFlowMngr::OnGoButtonClicked(int row)
{
    if (AvailableItem(row, false))
        GoToTrack(row);
}

void TrackListFlowMngr::GoToTrack(int row)
{
    if (row < 0 || !m_list || row >= m_list->Count())
        return;
    const Tracks::ITrackInfo_Ptr item = AvailableItem(row, false);
    if (!item)
        return;
    const RouteManager::IRoutePtr route = item->CreateRoute(false);
    if (m_functions && m_functions->GoTo(route) != 0)
        TrackFlowLinks::ShowMap();
}

void TrackListFlowMngr::OnMapCanceled()
{
    TrackFlowLinks::DisconnectMap(this);
    show();
}

void TrackListFlowMngr::OnRemoveSDCard(QString)
{
    // In front the list follows the store's notices itself.
    if (m_listScreen != nullptr && m_listScreen->isVisible())
        return;
    TrackFlowLinks::ShowMap();
}

// ---- Attach mode --------------------------------------------------------------------------

void TrackListFlowMngr::AttachMediaToTrack(QString& path)
{
    m_attachPath = path;
    Start();
    if (m_listScreen == nullptr)
        return;
    disconnect(m_listScreen, SIGNAL(sigItemSelected(int)), nullptr, nullptr);
    connect(m_listScreen, SIGNAL(sigItemSelected(int)), this, SLOT(AttachMode_OnItemSelected(int)));
}

void TrackListFlowMngr::AttachMode_OnItemSelected(int row)
{
    const Tracks::ITrackInfo_Ptr item = AvailableItem(row, false);
    const Tracks::ITrack_Ptr track = item && m_data ? m_data->EditObject(item) : Tracks::ITrack_Ptr();
    if (!track)
        return;
    if (m_attachPath.isEmpty()) {
        close();
        SendBackEvent();
        return;
    }
    const int kind = GetMediaTypeOfFile(m_attachPath);
    if (kind == 0) {
        ExecMessageBoxFlow(tr("The media file type is not supported."), tr("Warning"), kCancel | kWarningIcon,
                           QString(), nullptr, nullptr, QVariant(), 0);
        close();
        SendBackEvent();
        return;
    }
    if (track->GetMedia(m_attachPath)) {
        // The user may pick another track.
        ExecMessageBoxFlow(tr("This media file is already in the selected Track!"), tr("Info"), kCancel | kInfoIcon,
                           QString(), nullptr, nullptr, QVariant(), 0);
        return;
    }
    track->AddMedia(m_attachPath, kind);
    track->Save();
    close();
    SendBackEvent();
}

// ---- Factory and entry --------------------------------------------------------------------

UIFlowMngr* CreateTrackListFlow() { return new TrackListFlowMngr(); }

UIFlowMngr* TrackListFlowAttachMedia(QString path)
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("TrackListFlow"), QStringLiteral("TrackList"), false);
    if (flow == nullptr)
        return nullptr;
    if (!InvokeBySignature(flow, "1AttachMediaToTrack(QString&)", Q_ARG(QString&, path)))
        return nullptr;
    flow->show();
    return flow;
}
