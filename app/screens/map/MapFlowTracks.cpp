// The map flow's track recording and saving, the area overview after a save from the area
// screen, and the quick waypoint of a long key press.
#include "MapFlowMngr.h"
#include "MapFlowParts.h"

#include "CvnMapViewProvider.h"
#include "ExecMessageBoxFlow.h"
#include "MapDrawInterface.h"
#include "MapPreviewScreens.h"
#include "MapTrackLinks.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "RecordingSwitches.h"
#include "TescaInfoPopup.h"
#include "UgdsObjects.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnMapQuickInfo.h"

#include <QApplication>

namespace {

IMapTrackLink* g_trackLink = nullptr;

// The waypoint creation warning's reason for a waypoint the store did not keep.
constexpr int kInternalError = 2;

constexpr unsigned short kQuestionYesNo = 8204;
constexpr unsigned short kWarningKeyboardOk = 4112;
constexpr int kSavingPopupMs = 2000;
constexpr int kWaypointSavedPopupMs = 1500;
// A full redraw of the map.
constexpr int32_t kRedrawAll = 1;

const char* const kSaveIcon = ":Icons/i_MenuIcon_Save.mif";

// OK, Yes and the keyboard-style OK.
bool Accepted(int result) { return result == 1 || result == 4 || result == 16; }

using MapFlowParts::Reconnect;

// The active track from a tracks data provider; null without a store, a provider or the track.
Tracks::ITrack_Ptr ActiveTrackOf(const MapTracks::ITracksDataProvider_Ptr& data)
{
    return data != nullptr ? data->GetTrack(UgdsIds::kActiveTrack) : nullptr;
}

MapTracks::ITracksDataProvider_Ptr NewTracksDataProvider()
{
    IMapUserDataLink* store = GetMapUserDataLink();
    return store != nullptr ? store->CreateTracksDataProvider() : nullptr;
}

}  // namespace

void SetMapTrackLink(IMapTrackLink* link) { g_trackLink = link; }
IMapTrackLink* GetMapTrackLink() { return g_trackLink; }

// ---- Recording ----

void MapFlowMngr::OnStartTrip()
{
    ExecMessageBoxFlow(tr("Clear Active Track & Start New Track?"), tr("Start New Track"), kQuestionYesNo, this,
                       "1OnStartMboxConfirm(int)", QVariant(), 0);
}

void MapFlowMngr::OnStartMboxConfirm(int result)
{
    // The question came from the menu, which is gone: the keys go back to the map.
    KeysToMapScreen();
    if (Accepted(result))
        StartTripRecording(true);
}

void MapFlowMngr::KeysToMapScreen()
{
    // Only keys that went nowhere: a box or screen shown meanwhile keeps its own.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->isVisible())
        return;
    QWidget* screen = CurrentMapScreen();
    if (screen != nullptr && screen->isVisible())
        screen->setFocus(Qt::OtherFocusReason);
}

void MapFlowMngr::OnStopTrip()
{
    ExecMessageBoxFlow(tr("Save Active Track?"), tr("Save Track"), kQuestionYesNo, this, "1OnStopMboxConfirm(int)",
                       QVariant(), 0);
}

void MapFlowMngr::OnStopMboxConfirm(int result)
{
    KeysToMapScreen();
    if (!Accepted(result))
        return;
    // Recording goes on while the track could not be kept.
    if (MapFlowParts::NoRoomForTrack())
        return;
    bool saved = false;
    IMapTrackLink* tracks = GetMapTrackLink();
    if (tracks != nullptr && tracks->ActiveTrackHasPoints()) {
        const MapTracks::ITracksDataProvider_Ptr data = NewTracksDataProvider();
        if (const Tracks::ITrack_Ptr track = ActiveTrackOf(data)) {
            if (!ProductConfig::GetFlag10())
                tracks->PrepareSave(track, false);
            // The keys go back to the map when the pop-up has gone.
            connect(ShowSavingPopup(tracks->TrackName(track)), &QObject::destroyed, this,
                    [this] { KeysToMapScreen(); });
            saved = tracks->SaveTrack(track);
        }
    }
    StopTripRecording();
    if (!saved)
        ShowTrackNotSaved();
}

void MapFlowMngr::OnPauseTrip() { PauseTrackRecording(); }

void MapFlowMngr::OnResumeTrip() { ClearBacktrack(); }

TescaInfoPopup* MapFlowMngr::ShowSavingPopup(const QString& trackName)
{
    return new TescaInfoPopup(this, tr("%1 %2...").arg(tr("Saving"), trackName), QString::fromLatin1(kSaveIcon),
                              nullptr, 0, kSavingPopupMs);
}

void MapFlowMngr::ShowTrackNotSaved()
{
    ExecMessageBoxFlow(tr("Track is not saved. No active track is available."), QString(), kWarningKeyboardOk,
                       nullptr, nullptr, QVariant(), 0);
}

// ---- Saving from the area screen, and the area overview ----

void MapFlowMngr::OnSaveTrackFromAreaCalc()
{
    // A store without room ends here as the save from the menu does, with its warning, the
    // recording left running.
    if (MapFlowParts::NoRoomForTrack())
        return;
    bool saved = false;
    IMapTrackLink* tracks = GetMapTrackLink();
    if (tracks != nullptr && tracks->ActiveTrackHasPoints()) {
        m_areaTracks = NewTracksDataProvider();
        m_areaTrack = ActiveTrackOf(m_areaTracks);
        if (m_areaTrack != nullptr) {
            TescaInfoPopup* popup = ShowSavingPopup(tracks->TrackName(m_areaTrack));
            saved = tracks->SaveTrack(m_areaTrack);
            // Only a stored track has an overview. Queued: the pop-up also goes when the flow
            // itself is destroyed, and the call then never comes.
            if (saved)
                connect(popup, SIGNAL(destroyed()), this, SLOT(ShowAreaOverView()), Qt::QueuedConnection);
        }
    }
    StopTripRecording();
    if (!saved)
        ShowTrackNotSaved();
}

void MapFlowMngr::ShowAreaOverView()
{
    IMapTrackLink* tracks = GetMapTrackLink();
    if (tracks == nullptr || m_areaTracks == nullptr || m_areaTrack == nullptr)
        return;
    Tracks::ITrack_Ptr stored = tracks->FindStoredTrack(m_areaTracks, m_areaTrack);
    if (stored == nullptr)
        return;
    IMapUserDataLink* store = GetMapUserDataLink();
    CTrackDetailsCreator creator;
    UIFlowMngr* flow = StartTrackDetailsFlow(&creator, std::move(stored), m_areaTracks,
                                             store != nullptr ? store->CreateTracksFuncProvider() : nullptr, false,
                                             true);
    if (flow == nullptr)
        return;
    if (InvokeBySignature(flow, "1OnAreaCalculationClicked()")) {
        flow->show();
        if (MapAreaScreen* area = findChild<MapAreaScreen*>(QString(), Qt::FindDirectChildrenOnly))
            area->close();
    }
    Reconnect(flow, "2BackEvent(UIFlowMngr*)", this, "1OnBackFromAreaOverViewClicked()");
    hide();
}

void MapFlowMngr::OnBackFromAreaOverViewClicked()
{
    WidgetsTransition::ShowMainFrame();
    MapFlowParts::CloseFlowsBeside(this);
    UIFlowMngr* menu = GetOrCreateFlow(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow"), false);
    if (menu != nullptr && InvokeBySignature(menu, "1GobackFromTracks()"))
        menu->show();
}

// ---- The quick waypoint ----

void MapFlowMngr::OnWptCreateSave()
{
    if (m_view == nullptr)
        return;
    QPoint point;
    if (!m_view->GetKeypadCursor(&point)) {
        MapDrawInterface* draw = m_view->MapDraw();
        if (draw == nullptr)
            return;
        EnginePoint anchor;
        draw->GetAnchor(&anchor);
        point = QPoint(anchor.x, anchor.y);
    }
    cvnMapQuickInfo* pick = PickAt(point);
    if (pick == nullptr)
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    pick->GetPositionPair(latitude, longitude);
    const double elevation = pick->GetElevation();

    if (MapFlowParts::NoRoomForWaypoint())
        return;
    IMapTrackLink* store = GetMapTrackLink();
    const std::unique_ptr<IMapNewWaypoint> waypoint =
        store != nullptr ? store->CreateWaypoint(latitude, longitude, elevation) : nullptr;
    if (waypoint == nullptr)
        return;
    // A waypoint the store did not keep is not reported as saved.
    if (!waypoint->Save()) {
        ShowWaypointCreateError(kInternalError, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (MapDrawInterface* draw = m_view->MapDraw())
        draw->Invalidate(kRedrawAll);
    OnPanScreenClick(point);
    const QString quoted = QStringLiteral("\"%1\"").arg(waypoint->GetName());
    new TescaInfoPopup(this, tr("%1 %2 %3").arg(tr("Waypoint"), quoted, tr("Saved")), QString::fromLatin1(kSaveIcon),
                       nullptr, 0, kWaypointSavedPopupMs);
}
