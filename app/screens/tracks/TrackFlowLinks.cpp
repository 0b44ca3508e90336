#include "TrackFlowLinks.h"

#include "ITextInputScreen.h"
#include "ObjectCreationWarnings.h"
#include "ScreenLinks.h"
#include "TescaBaseScreen.h"
#include "TrackReplayScreen.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QSet>

namespace TrackFlowLinks {

UIFlowMngr* PreviewOnMap(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot)
{
    return MainMapFlowPreviewOnMap(caller, route, cancelSlot);
}

void ShowMap() { MainMapFlowShow(nullptr); }

void EndShowAreaOnMap() { MainMapFlowEndShowAreaOnMap(); }

void DisconnectMap(QObject* receiver) { MainMapFlowDisconnect(receiver); }

UIFlowMngr* StartPlayTrack(QWidget* caller, const char* cancelSlot, double minLat, double minLon, double maxLat,
                           double maxLon, uint32_t track, IPlayTrackManager* manager)
{
    TMapRect rect;
    rect.west = minLon;
    rect.east = maxLon;
    rect.lat1 = minLat;
    rect.lat2 = maxLat;
    UIFlowMngr* flow = MainMapFlowStartPlayTrack(caller, cancelSlot, rect, track, manager);
    // The replay screen comes over the map once the map flow holds the replay manager; a replay
    // started again finds its screen there.
    if (flow != nullptr && manager != nullptr &&
        flow->findChild<PlayTrackScreen*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        if (PlayTrackScreen* screen = CreatePlayTrackScreen(flow))
            screen->show();
    }
    return flow;
}

void StopPlayTrack() { MainMapFlowStopPlayTrack(); }

UIFlowMngr* StartTrackImport(UIFlowMngr* previous, const char* completionSlot)
{
    return StartImportFlow(previous, completionSlot, UGDS_Object_e::Track);
}

UIFlowMngr* StartTrackExport(UIFlowMngr* previous, const QVector<uint>& ids)
{
    return StartExportFlow(previous, UGDS_Object_e::Track, ids);
}

bool EditText(UIFlowMngr* flow, QWidget* hidden, const QString& title, QString* text)
{
    const TextInputScreenMaker& maker = GetTextInputScreenMaker();
    if (!maker || flow == nullptr || text == nullptr)
        return false;
    QPointer<UIFlowMngr> self(flow);
    QPointer<QWidget> screen(hidden);
    if (screen != nullptr)
        screen->hide();
    QPointer<TescaBaseScreen> input = maker(flow);
    auto* field = dynamic_cast<ITextInputScreen*>(input.data());
    bool accepted = false;
    if (field != nullptr) {
        input->setObjectName(QStringLiteral("TextInputScreen"));
        field->SetEditedField(title, *text, -1);
        // Other slots may run meanwhile; the flow or the screens may go.
        const int result = input->Exec();
        if (self == nullptr)
            return false;
        if (result == 1 && input != nullptr) {
            *text = dynamic_cast<ITextInputScreen*>(input.data())->GetInputText();
            accepted = true;
        }
    }
    if (input != nullptr)
        input->close();
    if (screen != nullptr)
        screen->show();
    return accepted;
}

Tracks::ITrack_Ptr CopyActiveTrackToSave(const Tracks::ITracksDataProvider_Ptr& data)
{
    if (!data)
        return {};
    if (!data->HasFreeSpace()) {
        ShowTrackCreateError(0, nullptr, nullptr, QVariant(), 0);
        return {};
    }
    if (!data->IsBelowLimit()) {
        ShowTrackCreateError(1, nullptr, nullptr, QVariant(), 0);
        return {};
    }
    Tracks::ITrack_Ptr copy = data->CreateTrackCopy(Tracks::kActiveTrackId);
    if (copy)
        copy->SetCreationTimeNow();
    return copy;
}

uint16_t FirstUnusedSymbol(const UserDataObjects::ISymbolListPtr& symbols, const Tracks::ITrackInfoList_Ptr& tracks)
{
    constexpr uint16_t kFallback = 10;
    if (!symbols || !tracks)
        return kFallback;
    QSet<uint16_t> used;
    const int count = tracks->Count();
    for (int i = 0; i < count; ++i)
        if (const Tracks::ITrackInfo_Ptr track = tracks->GetItem(i))
            used.insert(track->GetSymbolId());
    const int symbolCount = symbols->Count();
    for (int i = 0; i < symbolCount; ++i) {
        const UserDataObjects::ISymbolItemPtr item = symbols->GetItem(i);
        if (item && !used.contains(item->GetId()))
            return item->GetId();
    }
    return kFallback;
}

}  // namespace TrackFlowLinks
