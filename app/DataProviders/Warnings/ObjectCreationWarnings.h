// The warnings of a waypoint or track the user data store would not create, by the store's
// reason: 0 memory low, 1 the most objects of the kind reached, 2 an internal error (waypoints
// only); any other reason shows an empty warning. Shown through the message-box flow; each
// returns at once.
#pragma once

#include <QString>
#include <QVariant>

class QObject;

// The warning's text for the reason; empty for a reason without one.
QString WaypointCreateErrorText(int reason);
QString TrackCreateErrorText(int reason);

// receiver and resultSlot may be null; the answer goes to the slot with the user data.
void ShowWaypointCreateError(int reason, QObject* receiver, const char* resultSlot, const QVariant& userData,
                             unsigned int timeoutMs);
void ShowTrackCreateError(int reason, QObject* receiver, const char* resultSlot, const QVariant& userData,
                          unsigned int timeoutMs);
