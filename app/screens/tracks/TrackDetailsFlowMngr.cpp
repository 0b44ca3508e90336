#include "TrackDetailsFlowMngr.h"

#include "CPlayTrackProvider.h"
#include "CTrackVerticalProfile.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "IconSelectorScreen.h"
#include "MediaKinds.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "RouteTrackFlowBoxes.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TrackDDEScreen.h"
#include "TrackDetailPages.h"
#include "TrackFlowLinks.h"
#include "TrackMediaScreen.h"
#include "TrackPageBase.h"
#include "TrackSortScreen.h"
#include "TrackVPScreen.h"
#include "UgdsManager.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPixmap>

namespace {

// The boxes' flags and answers, the menus' icons.
using namespace RouteTrackFlowBoxes;
// The model without replay.
constexpr int kModelKindNoReplay = 2;
constexpr uint16_t kFallbackSymbol = 10;

void RegisterTypes()
{
    TrackPages::RegisterMetaTypes();
    qRegisterMetaType<Tracks::ITracksDataProvider_Ptr*>("Tracks::ITracksDataProvider_Ptr*");
    qRegisterMetaType<Tracks::ITrackInfoList_Ptr*>("Tracks::ITrackInfoList_Ptr*");
    qRegisterMetaType<ITrackVerticalProfile_Ptr*>("ITrackVerticalProfile_Ptr*");
    qRegisterMetaType<Tracks::ITracksDataProvider_Ptr>("Tracks::ITracksDataProvider_Ptr");
    qRegisterMetaType<Tracks::ITrack_Ptr>("Tracks::ITrack_Ptr");
    qRegisterMetaType<Tracks::ITracksFuncProvider_Ptr>("Tracks::ITracksFuncProvider_Ptr");
}

TrackDetailsFlowServices Completed(TrackDetailsFlowServices s)
{
    // The replay reads the track's points from the store; without a store there is none.
    if (!s.createReplay)
        s.createReplay = [](const PlayTrackObject& track) -> IPlayTrackManager* {
            UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
            if (manager == nullptr || manager->Store() == nullptr)
                return nullptr;
            return new CPlayTrackProvider(manager->Store(), track);
        };
    if (!s.askModal)
        s.askModal = [](QWidget* parent, const QString& text, unsigned flags, int timeoutMs) {
            return ShowMessage(parent, text, flags, timeoutMs);
        };
    if (!s.destroyReplay)
        s.destroyReplay = [](IPlayTrackManager* replay) { delete replay; };
    return s;
}

// The replay's view of the track: its id and its media with the points they belong to, so that
// the replay can stop at them.
PlayTrackObject ReplayObjectOf(Tracks::UdoID_t id, Tracks::ITrack* track)
{
    PlayTrackObject object;
    object.id = id;
    const UserDataObjects::IMediaItemListPtr list = track != nullptr ? track->GetMediaList(0) : nullptr;
    if (list == nullptr || list->Count() <= 0)
        return object;
    // The paths as the media screens open them.
    const QStringList paths = list->GetPaths();
    auto media = std::make_shared<std::vector<PlayTrackMedia>>();
    for (int i = 0; i < list->Count() && i < paths.size(); ++i) {
        if (const UserDataObjects::IMediaItemPtr item = list->GetItem(i))
            media->push_back({paths[i], item->GetPointId()});
    }
    object.media = std::move(media);
    return object;
}

void InitPage(QWidget* page, QObject* flow)
{
    if (auto* base = dynamic_cast<CTrackPageBaseScreen*>(page))
        base->Init(flow);
}

}  // namespace

TrackDetailsFlowMngr::TrackDetailsFlowMngr(QWidget* parent, TrackDetailsFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    RegisterTypes();
}

TrackDetailsFlowMngr::~TrackDetailsFlowMngr()
{
    DestroyReplay();
    delete m_statistics;
    m_statistics = nullptr;
    // The pages hold the track through the flow's answers: they go before it.
    delete m_mediaPage.data();
    for (QPointer<QWidget>& page : m_pages)
        delete page.data();
    for (TrackDescriptionScreen* page : findChildren<TrackDescriptionScreen*>(Qt::FindDirectChildrenOnly))
        delete page;
    delete m_details.data();
    m_profile.reset();
    m_functions.reset();
    m_track.reset();
    m_data.reset();
}

TrackDetailsScreen* TrackDetailsFlowMngr::DetailsScreen() const { return m_details; }

Tracks::ITrackInfo* TrackDetailsFlowMngr::Info() const { return TrackPages::InfoOf(m_track); }

void TrackDetailsFlowMngr::OnInitializeData(Tracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                                            Tracks::ITracksFuncProvider_Ptr functions, bool newTrack)
{
    if (track != m_track)
        m_profile.reset();
    m_data = data;
    m_track = track;
    m_functions = functions;
    m_newTrack = newTrack;
}

void TrackDetailsFlowMngr::OnInitializeData(MapTracks::ITracksDataProvider_Ptr mapTracks, Tracks::ITrack_Ptr track,
                                            Tracks::ITracksFuncProvider_Ptr functions, bool newTrack)
{
    if (mapTracks == nullptr || !track)
        return;
    OnInitializeData(Tracks::ITracksDataProvider_Ptr(Tracks::CreateTracksDataProvider()), std::move(track),
                     std::move(functions), newTrack);
}

void TrackDetailsFlowMngr::Start()
{
    if (m_currentPage != nullptr) {
        m_currentPage->hide();
        m_currentPage = nullptr;
    }
    m_pageIndex = kNoPage;
    if (m_details != nullptr)
        m_details->Init(this);
    else
        m_details = new TrackDetailsScreen(this, this);
    delete m_statistics;
    m_statistics = nullptr;
    show();
    m_details->show();
}

// ---- Pages --------------------------------------------------------------------------------

void TrackDetailsFlowMngr::EnsurePage(int index)
{
    if (index < 0 || index >= kNoPage)
        return;
    if (m_pages[index] != nullptr) {
        InitPage(m_pages[index], this);
        return;
    }
    QWidget* page = nullptr;
    switch (index) {
    case kDataFields: page = new TrackDDEScreen(this, this); break;
    case kDescription: page = new TrackDescriptionScreen(this, this); break;
    case kProfile: page = new TrackVPScreen(this, this); break;
    case kArea: page = new TrackAreaScreen(this, this); break;
    case kOptions: page = new TrackOptionsScreen(this, this); break;
    default: break;
    }
    m_pages[index] = page;
}

void TrackDetailsFlowMngr::ShowPage(QWidget* page)
{
    if (page == nullptr)
        return;
    m_currentPage = page;
    page->show();
    page->setFocus();
    if (m_details != nullptr)
        m_details->hide();
}

void TrackDetailsFlowMngr::HideCurrentPage()
{
    if (m_currentPage == nullptr)
        return;
    if (m_pageIndex == kArea)
        TrackFlowLinks::EndShowAreaOnMap();
    m_currentPage->hide();
    m_currentPage = nullptr;
    m_pageIndex = kNoPage;
}

void TrackDetailsFlowMngr::OnDDEButtonClicked()
{
    EnsurePage(kDataFields);
    m_pageIndex = kDataFields;
    ShowPage(m_pages[kDataFields]);
}

void TrackDetailsFlowMngr::OnVerticalProfileButtonClicked()
{
    EnsurePage(kProfile);
    m_pageIndex = kProfile;
    ShowPage(m_pages[kProfile]);
}

void TrackDetailsFlowMngr::OnAreaCalculationClicked()
{
    EnsurePage(kArea);
    m_pageIndex = kArea;
    ShowPage(m_pages[kArea]);
}

void TrackDetailsFlowMngr::OnTrackOptionsClicked()
{
    EnsurePage(kOptions);
    m_pageIndex = kOptions;
    ShowPage(m_pages[kOptions]);
}

void TrackDetailsFlowMngr::OnTrackDescriptionClicked()
{
    // A new page at every press; the earlier ones stay hidden children until the flow goes.
    auto* page = new TrackDescriptionScreen(this, this);
    m_pageIndex = kDescription;
    ShowPage(page);
}

void TrackDetailsFlowMngr::OnBackButtonClicked()
{
    if (m_currentPage == nullptr)
        return;
    HideCurrentPage();
    if (m_details != nullptr)
        m_details->show();
}

void TrackDetailsFlowMngr::OnPicturesClicked()
{
    if (m_mediaPage == nullptr) {
        m_mediaPage = new TrackMediaScreen(this, this);
        if (m_mediaPage == nullptr)
            return;
    }
    m_mediaPage->Init(this);
    m_mediaPage->show();
    if (m_details != nullptr)
        m_details->hide();
}

void TrackDetailsFlowMngr::CloseMediaPage()
{
    if (m_mediaPage == nullptr)
        return;
    m_mediaPage->close();
    m_mediaPage->deleteLater();
    m_mediaPage = nullptr;
}

void TrackDetailsFlowMngr::OnPicturesBackClicked()
{
    CloseMediaPage();
    if (m_details != nullptr)
        m_details->show();
}

void TrackDetailsFlowMngr::OnAddMedia()
{
    OnPicturesBackClicked();
    if (!ProductConfig::HasMedia() || !m_track)
        return;
    // The media flow picks among the files, the ones already attached marked.
    QStringList paths;
    if (const UserDataObjects::IMediaItemListPtr list = m_track->GetMediaList(0))
        paths = list->GetPaths();
    UIFlowMngr* media = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), false);
    if (media == nullptr || !InvokeBySignature(media, "1OnEnterSelectMode(QStringList&)", Q_ARG(QStringList&, paths)))
        return;
    connect(media, &QObject::destroyed, this, &QWidget::show);
    hide();
    connect(media, SIGNAL(onMediaSelected(QStringList&,int)), this, SLOT(onMediaSelected(QStringList&,int)),
            Qt::UniqueConnection);
    connect(media, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)), Qt::UniqueConnection);
    media->show();
}

void TrackDetailsFlowMngr::OnDeleteMedia()
{
    constexpr int kDeleteMediaTimeoutMs = 600000;
    if (m_mediaPage == nullptr || !m_mediaPage->isVisible() || !m_track)
        return;
    QPointer<TrackDetailsFlowMngr> self(this);
    const bool accepted =
        m_services.askModal(this, tr("Are you sure?"), kYes | kNo | kQuestionIcon, kDeleteMediaTimeoutMs);
    // The box runs its own loop: the flow, its track or the page may be gone.
    if (self == nullptr || !accepted || m_mediaPage == nullptr || !m_track)
        return;
    const QString file = m_mediaPage->GetCurrentFile();
    if (file.isEmpty())
        return;
    m_track->RemoveMedia(file);
    m_track->Save();
    m_mediaPage->RemoveCurrent();
}

void TrackDetailsFlowMngr::onMediaSelected(QStringList& paths, int kind)
{
    bool added = false;
    for (const QString& path : paths)
        added = (m_track && m_track->AddMedia(path, kind)) || added;
    if (added)
        m_track->Save();
    if (m_details != nullptr)
        m_details->show();
}

void TrackDetailsFlowMngr::OnMediaCreated(QString path)
{
    if (!path.isEmpty() && m_track) {
        m_track->AddMedia(path, GetMediaTypeOfFile(path));
        m_track->Save();
    }
    if (m_details != nullptr)
        m_details->show();
}

QWidget* TrackDetailsFlowMngr::ScreenInFront() const
{
    if (m_currentPage != nullptr)
        return m_currentPage;
    if (m_mediaPage != nullptr && m_mediaPage->isVisible())
        return m_mediaPage;
    return m_details;
}

// ---- Editing ------------------------------------------------------------------------------

void TrackDetailsFlowMngr::OnTrackNameClicked()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr || info->IsActiveTrack())
        return;
    QString name = TrackPages::NameOf(info);
    const Tracks::ITrack_Ptr track = m_track;
    if (!TrackFlowLinks::EditText(this, ScreenInFront(), tr("Track Name"), &name))
        return;
    if (name.isEmpty()) {
        ExecMessageBoxFlow(tr("Track name cannot be empty."), tr("Tracks"), kKeyboardOk | kWarningIcon, QString(), this,
                           nullptr, QVariant(), 0);
        return;
    }
    if (track)
        track->SetName(name);
}

void TrackDetailsFlowMngr::OnEditDescriptionClicked()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr || info->IsActiveTrack())
        return;
    QString text = TrackPages::DescriptionOf(info);
    const Tracks::ITrack_Ptr track = m_track;
    if (TrackFlowLinks::EditText(this, ScreenInFront(), QStringLiteral("Description"), &text) && track)
        track->SetDescription(text);
}

void TrackDetailsFlowMngr::OnTrackIconClicked()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr || info->IsActiveTrack())
        return;
    auto* selector = new TrackIconSelectorScreen(this);
    selector->show();
}

void TrackDetailsFlowMngr::OnSymbolSelected(int id)
{
    if (m_track)
        m_track->SetSymbolById(static_cast<uint16_t>(id));
}

void TrackDetailsFlowMngr::SaveIfModified()
{
    if (m_track && m_track->IsModified())
        m_track->Save();
}

// ---- Leaving and saving -------------------------------------------------------------------

void TrackDetailsFlowMngr::OnBackToListButtonClicked()
{
    if (m_newTrack) {
        ExecMessageBoxFlow(tr("Save Track?"), tr("Save Track?"), kYes | kNo | kQuestionIcon, QString(), this,
                           "1OnCancelSaveMboxConfirm(int)", QVariant(), 0);
        return;
    }
    if (m_details != nullptr)
        m_details->hide();
    SaveIfModified();
    CloseDetails();
}

void TrackDetailsFlowMngr::OnCancelSaveMboxConfirm(int result)
{
    if (result == kResultYes)
        OnSaveNewTrack();
    else if (result == kResultNo)
        CloseDetails();
}

void TrackDetailsFlowMngr::ShowSavingInfo()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr)
        return;
    auto* popup = new TescaInfoPopupEx(this,
                                       QStringLiteral("%1 %2...").arg(tr("Saving"), TrackPages::NameOf(info)),
                                       QStringLiteral(":Icons/i_MenuIcon_Save.mif"), "1OnSaveTrackInfoBoxTimeOut(int)",
                                       0, kSavingInfoMs);
    popup->ConnectRemoveSignal(this, "2sigRemovePopup()");
    popup->WaitUntilPainted();
}

void TrackDetailsFlowMngr::OnSaveNewTrack()
{
    if (!m_track)
        return;
    m_saveSucceeded = false;
    QPointer<TrackDetailsFlowMngr> self(this);
    ShowSavingInfo();
    if (self == nullptr)
        return;
    const bool stored = m_track && m_track->Save() == 1;
    if (!stored) {
        // A full store refused the copy: the notice goes at once and the track stays open, so
        // that the recording is not lost behind a "Saving..." that reads as success.
        for (auto* popup : findChildren<TescaInfoPopupEx*>())
            popup->deleteLater();
        ShowTrackCreateError(0, nullptr, nullptr, QVariant(), 0);
        return;
    }
    m_saveSucceeded = true;
    emit sigRemovePopup();
}

void TrackDetailsFlowMngr::OnSaveTrackInfoBoxTimeOut(int)
{
    if (!m_saveSucceeded)
        return;
    m_saveSucceeded = false;
    CloseDetails();
}

void TrackDetailsFlowMngr::CloseDetails()
{
    if (Tracks::ITrackInfo* info = Info())
        info->FollowActiveTrack(false);
    m_track.reset();
    emit sigReleaseData();
    CloseMediaPage();
    HideCurrentPage();
    if (m_details != nullptr)
        m_details->hide();
    SendBackEvent();
}

void TrackDetailsFlowMngr::OnDeleteTrack()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr)
        return;
    ExecMessageBoxFlow(info->IsActiveTrack() ? tr("Clear Active Track?") : tr("Delete Track?"), tr("Confirm"),
                       kYes | kNo | kQuestionIcon, QString(), this, "1OnMB_DeleteTrack(int)", QVariant(), 0);
}

void TrackDetailsFlowMngr::OnMB_DeleteTrack(int result)
{
    Tracks::ITrackInfo* info = Info();
    if (result != kResultYes || info == nullptr || !m_data)
        return;
    m_data->DeleteTrack(info->GetId());
    CloseDetails();
}

// ---- Map, guidance, replay ----------------------------------------------------------------

void TrackDetailsFlowMngr::OnPreviewTrackClicked()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr)
        return;
    if (m_pageIndex == kArea && m_currentPage != nullptr)
        TrackFlowLinks::EndShowAreaOnMap();
    SaveIfModified();
    TrackFlowLinks::PreviewOnMap(this, info->CreateRoute(true),
                                 m_pageIndex == kArea ? "1OnMapCanceledAfterAreaShow()" : "1OnMapCanceled()");
}

void TrackDetailsFlowMngr::OnGotoTrack()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr)
        return;
    SaveIfModified();
    const RouteManager::IRoutePtr route = info->CreateRoute(false);
    if (m_functions && m_functions->GoTo(route) != 0) {
        if (m_pageIndex == kArea && m_currentPage != nullptr)
            TrackFlowLinks::EndShowAreaOnMap();
        TrackFlowLinks::ShowMap();
    }
}

void TrackDetailsFlowMngr::OnCancelRoute()
{
    if (m_functions)
        m_functions->StopNavigation();
}

void TrackDetailsFlowMngr::OnMapCanceled() { show(); }

void TrackDetailsFlowMngr::OnMapCanceledAfterAreaShow()
{
    if (UIFlowMngr* map = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false))
        disconnect(map, SIGNAL(MapCanceled()), this, SLOT(OnMapCanceledAfterAreaShow()));
    if (m_pages[kArea] != nullptr)
        InitPage(m_pages[kArea], this);
    show();
}

void TrackDetailsFlowMngr::DestroyReplay()
{
    if (m_replay == nullptr)
        return;
    // The map view reads the replay's position: it stops before the replay goes.
    TrackFlowLinks::StopPlayTrack();
    IPlayTrackManager* replay = m_replay;
    m_replay = nullptr;
    m_services.destroyReplay(replay);
}

void TrackDetailsFlowMngr::OnPlayTrack()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr || !m_data)
        return;
    if (m_mediaPage != nullptr)
        OnPicturesBackClicked();
    if (m_pageIndex == kArea && m_currentPage != nullptr)
        TrackFlowLinks::EndShowAreaOnMap();
    const Tracks::UdoID_t id = info->GetId();
    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    m_data->GetTrackBounds(id, minLat, minLon, maxLat, maxLon);
    DestroyReplay();
    m_replay = m_services.createReplay(ReplayObjectOf(id, m_track.data()));
    TrackFlowLinks::StartPlayTrack(this, "1OnMapCanceledAfterPlayTrack()", minLat, minLon, maxLat, maxLon, id,
                                   m_replay);
}

void TrackDetailsFlowMngr::OnMapCanceledAfterPlayTrack()
{
    if (UIFlowMngr* map = FindFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow")))
        disconnect(map, SIGNAL(MapCanceled()), this, SLOT(OnMapCanceledAfterPlayTrack()));
    if (m_replay != nullptr)
        TrackFlowLinks::StopPlayTrack();
    if (m_pageIndex == kArea && m_pages[kArea] != nullptr)
        InitPage(m_pages[kArea], this);
    show();
    DestroyReplay();
}

// ---- Save the active track ----------------------------------------------------------------

void TrackDetailsFlowMngr::OnSaveActiveTrack()
{
    const Tracks::ITrack_Ptr copy = TrackFlowLinks::CopyActiveTrackToSave(m_data);
    if (!copy)
        return;
    Tracks::CTrackDetailsCreator creator;
    UIFlowMngr* flow = StartTrackDetailsFlow(&creator, m_data, copy, m_functions, true, true,
                                             QStringLiteral("SaveActiveTrack"));
    if (flow == nullptr)
        return;
    Tracks::ITrackInfoList_Ptr tracks;
    if (UIFlowMngr* list = FindFlow(QStringLiteral("TrackListFlow"), QStringLiteral("TrackList")))
        InvokeBySignature(list, "1QueryInterface(Tracks::ITrackInfoList_Ptr*)",
                          Q_ARG(Tracks::ITrackInfoList_Ptr*, &tracks));
    if (!tracks) {
        const Tracks::ITrackSSProvider_Ptr state = Tracks::CreateTrackSSProvider();
        if (state && state->LoadFromSettings())
            tracks = m_data->CreateTrackList(state->GetQuery());
    }
    copy->SetSymbolById(tracks ? TrackFlowLinks::FirstUnusedSymbol(m_data->GetSymbolList(), tracks)
                               : kFallbackSymbol);
    ConnectBackEvent(this, flow, 1);
    hide();
}

// ---- Context menu -------------------------------------------------------------------------

void TrackDetailsFlowMngr::OnContextMenuClicked()
{
    Tracks::ITrackInfo* info = Info();
    if (info == nullptr)
        return;
    const bool active = info->IsActiveTrack();
    const bool media = ProductConfig::HasMedia();
    const bool mediaShown = m_mediaPage != nullptr && m_mediaPage->isVisible();
    auto* menu = new TescaContextMenu(this);
    if (!m_newTrack && m_data && m_data->ActiveTrackHasPoints())
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Save.mif"), tr("Save Active Track"), this, "1OnSaveActiveTrack()", 0);
    if (m_pageIndex == kDescription && m_currentPage != nullptr && !active)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit..."), this, "1OnEditDescriptionClicked()", 0);
    if (m_newTrack)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Save.mif"), tr("Save"), this, "1OnSaveNewTrack()", 0);
    if (!m_newTrack) {
        if (m_functions && m_functions->IsNavigating() != 0)
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_CancelRoute.mif"), tr("Cancel Route"), this, "1OnCancelRoute()",
                          0);
        else
            menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Go.mif"), tr("Go"), this, "1OnGotoTrack()", 0);
    }
    if (!m_newTrack && ProductConfig::GetModelKind() != kModelKindNoReplay && !active)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PlaySlideShow.mif"), tr("Playback"), this, "1OnPlayTrack()", 0);
    QObject* trackObject = info->GetQObject();
    if (info->IsVisible())
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Hide.mif"), tr("Hide Track"), trackObject, "1OnTogleIsVisible()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Show.mif"), tr("Show Track"), trackObject, "1OnTogleIsVisible()", 0);
    if (CorvanaControls::IsKeypadNavigation())
        menu->AddItem(MenuIcon(info->IsReversed() ? ":/Icons/i_MenuIcon_Checkmark.mif" : ":/Icons/i_MenuIcon_Cancel.mif"),
                      tr("Reverse"), trackObject, "1OnTogleIsReversed()", 0);
    if (!active)
        menu->AddItem(MenuIcon(info->IsFavorite() ? ":Icons/i_MenuIcon_Favorites_Checked.mif"
                                                  : ":Icons/i_MenuIcon_Favorites.mif"),
                      tr("Favorite"), trackObject, "1OnTogleIsFavorite()", 0);
    const bool browsing = media && mediaShown && info->HasMedia();
    if (browsing) {
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewDetails.mif"),
                      tr("View %1 Details").arg(m_mediaPage->GetCurrentTypeName()), m_mediaPage,
                      "1ShowCurrentMediaDetails()", 0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add More Media"), this, "1OnAddMedia()", 0);
    } else if (media) {
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add Media"), this, "1OnAddMedia()", 0);
    }
    if (browsing)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_DeletePicture.mif"),
                      tr("Delete ") + m_mediaPage->GetCurrentTypeName(), this, "1OnDeleteMedia()", 0);
    if (!m_newTrack)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDeleteTrack()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PreviewOnMap.mif"), tr("Preview on Map"), this,
                  "1OnPreviewTrackClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

// ---- Queries ------------------------------------------------------------------------------

void TrackDetailsFlowMngr::QueryInterface(Tracks::ITrack_Ptr* track)
{
    if (track != nullptr)
        *track = m_track;
}

void TrackDetailsFlowMngr::QueryInterface(Tracks::ITrackStatistics** statistics)
{
    if (statistics == nullptr)
        return;
    QString points;
    if (Tracks::ITrackInfo* info = Info())
        info->GetPointCountText(points);
    // Statistics of fewer points than the track now holds would give a grown track's old times.
    if (m_statistics != nullptr && points != m_statisticsPoints) {
        delete m_statistics;
        m_statistics = nullptr;
    }
    if (m_statistics == nullptr && m_data && m_track) {
        m_statistics = m_data->CreateTrackStatistics(m_track.dynamicCast<Tracks::ITrackInfo>());
        m_statisticsPoints = points;
    }
    *statistics = m_statistics;
}

void TrackDetailsFlowMngr::QueryInterface(ITrackVerticalProfile_Ptr* profile)
{
    if (profile == nullptr)
        return;
    if (!m_profile) {
        if (Tracks::ITrackInfo* info = Info()) {
            std::vector<TrackPoint> points;
            info->GetPoints(points);
            m_profile = CreateTrackVerticalProfile(QVector<TrackPoint>(points.begin(), points.end()));
        }
    }
    *profile = m_profile;
}

void TrackDetailsFlowMngr::QueryState(bool* newTrack)
{
    if (newTrack != nullptr)
        *newTrack = m_newTrack;
}

void TrackDetailsFlowMngr::QueryInterface(Tracks::ITracksDataProvider_Ptr* data)
{
    if (data != nullptr)
        *data = m_data;
}

// ---- Factory and entry --------------------------------------------------------------------

UIFlowMngr* CreateTrackDetailsFlow() { return new TrackDetailsFlowMngr(); }

UIFlowMngr* StartTrackDetailsFlow(Tracks::CTrackDetailsCreator* creator, const Tracks::ITracksDataProvider_Ptr& data,
                                  const Tracks::ITrack_Ptr& track, const Tracks::ITracksFuncProvider_Ptr& functions,
                                  bool newTrack, bool start, const QString& instance)
{
    if (creator == nullptr || !data)
        return nullptr;
    RegisterTypes();
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("TrackDetailsFlow"),
                                       instance.isEmpty() ? QStringLiteral("TrackDetails") : instance, false);
    if (flow == nullptr)
        return nullptr;
    if (Tracks::ITrackInfo* info = TrackPages::InfoOf(track); info != nullptr && (newTrack || info->IsActiveTrack()))
        info->FollowActiveTrack(true);
    const char* signal = SIGNAL(sigInitializeData(Tracks::ITracksDataProvider_Ptr, Tracks::ITrack_Ptr,
                                                  Tracks::ITracksFuncProvider_Ptr, bool));
    const char* slot = SLOT(OnInitializeData(Tracks::ITracksDataProvider_Ptr, Tracks::ITrack_Ptr,
                                             Tracks::ITracksFuncProvider_Ptr, bool));
    QObject::connect(creator, signal, flow, slot, Qt::DirectConnection);
    emit creator->sigInitializeData(data, track, functions, newTrack);
    QObject::disconnect(creator, signal, flow, slot);
    if (start)
        flow->Start();
    return flow;
}
