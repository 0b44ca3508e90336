#include "ObjectCreationWarnings.h"

#include "ExecMessageBoxFlow.h"

#include <QObject>

namespace {

// A warning icon with the keyboard-style OK.
constexpr unsigned short kWarningButtons = 0x1010;

void ShowWarning(const QString& text, QObject* receiver, const char* resultSlot, const QVariant& userData,
                 unsigned int timeoutMs)
{
    ExecMessageBoxFlow(text, QObject::tr("Warning"), kWarningButtons, QString(), receiver, resultSlot, userData,
                       timeoutMs);
}

}  // namespace

QString WaypointCreateErrorText(int reason)
{
    switch (reason) {
    case 0:
        return QObject::tr("Waypoint cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                           "space and re-save.");
    case 1:
        return QObject::tr("The maximum number of waypoints has been reached");
    case 2:
        return QObject::tr("Waypoint cannot be created. Sorry, internal error.");
    default:
        return QString();
    }
}

QString TrackCreateErrorText(int reason)
{
    switch (reason) {
    case 0:
        return QObject::tr("Track cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                           "space and re-save.");
    case 1:
        return QObject::tr("The maximum number of tracks has been reached");
    default:
        return QString();
    }
}

void ShowWaypointCreateError(int reason, QObject* receiver, const char* resultSlot, const QVariant& userData,
                             unsigned int timeoutMs)
{
    ShowWarning(WaypointCreateErrorText(reason), receiver, resultSlot, userData, timeoutMs);
}

void ShowTrackCreateError(int reason, QObject* receiver, const char* resultSlot, const QVariant& userData,
                          unsigned int timeoutMs)
{
    ShowWarning(TrackCreateErrorText(reason), receiver, resultSlot, userData, timeoutMs);
}
