// Opens the waypoint area's flow over one waypoint (a new one to be created, or one to be
// edited), its exit and save tied to the caller's slots. The waypoint area installs how; until
// it does, nothing opens.
#pragma once

#include <QSharedPointer>
#include <QString>

#include <functional>

class QObject;

namespace Waypoints {
class IWaypoint;
}  // namespace Waypoints

class CWptFlowCreator {
public:
    using WaypointPtr = QSharedPointer<Waypoints::IWaypoint>;
    using Creator = std::function<bool(const QString& type, const QString& instance, const WaypointPtr& waypoint,
                                       QObject* receiver, const char* exitSlot, const char* saveSlot,
                                       const char* viewParentSlot)>;

    // The flow of the type and instance started over the waypoint; false when none opened.
    static bool CreateFlow(const QString& type, const QString& instance, const WaypointPtr& waypoint, QObject* receiver,
                           const char* exitSlot, const char* saveSlot, const char* viewParentSlot = nullptr);
    // An empty creator removes the one there is.
    static void SetCreator(Creator creator);
};
