// Small pieces the map flow's source files share: connecting a flow's signal once however often
// it is reopened, finding a shown child screen, clearing the other areas' flows off the root
// frame and the store's room for a kind of object. Private to the map screens.
#pragma once

#include "MapObjectLinks.h"
#include "ObjectCreationWarnings.h"
#include "UIFlowMngr.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace MapFlowParts {

// Connected once, however often the flow is reopened; nothing without a receiver or a slot.
inline void Reconnect(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return;
    QObject::disconnect(sender, signal, receiver, slot);
    QObject::connect(sender, signal, receiver, slot);
}

// The flow's direct child screen of this class when it is shown; null otherwise.
template <class Screen>
Screen* VisibleChild(const QObject* flow)
{
    auto* screen = flow->findChild<Screen*>(QString(), Qt::FindDirectChildrenOnly);
    return screen != nullptr && screen->isVisible() ? screen : nullptr;
}

// Every flow directly under the root frame but the kept one and the persistent ones hidden and
// closed, as the areas do when they go back to the map.
inline void CloseFlowsBeside(const UIFlowMngr* kept)
{
    AppFrame* root = RootFrame();
    if (root == nullptr)
        return;
    for (UIFlowMngr* flow : root->findChildren<UIFlowMngr*>(Qt::FindDirectChildrenOnly)) {
        if (flow == kept || flow->IsPersistent())
            continue;
        flow->hide();
        flow->close();
    }
}

// The store's object kinds.
constexpr int kStoreWaypointKind = 1;
constexpr int kStoreTrackKind = 0x80;

// The store's answers for a kind; without a store there is room.
struct StoreRoom {
    bool freeSpace = true;
    bool belowLimit = true;
    bool Fits() const { return freeSpace && belowLimit; }
};
inline StoreRoom RoomFor(int kind)
{
    StoreRoom room;
    if (IMapUserDataLink* store = GetMapUserDataLink()) {
        room.freeSpace = store->HasFreeSpace(kind);
        room.belowLimit = store->IsBelowLimit(kind);
    }
    return room;
}

// The creation warning's reasons for a store without room.
constexpr int kNoFreeSpace = 0;
constexpr int kLimitReached = 1;

// True, after the creation warning, when the store has no room for a new waypoint.
inline bool NoRoomForWaypoint()
{
    const StoreRoom room = RoomFor(kStoreWaypointKind);
    if (room.Fits())
        return false;
    ShowWaypointCreateError(room.freeSpace ? kLimitReached : kNoFreeSpace, nullptr, nullptr, QVariant(), 0);
    return true;
}

// The same for a track saved from the recording.
inline bool NoRoomForTrack()
{
    const StoreRoom room = RoomFor(kStoreTrackKind);
    if (room.Fits())
        return false;
    ShowTrackCreateError(room.freeSpace ? kLimitReached : kNoFreeSpace, nullptr, nullptr, QVariant(), 0);
    return true;
}

}  // namespace MapFlowParts
