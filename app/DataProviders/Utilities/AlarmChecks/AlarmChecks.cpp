#include "AlarmChecks.h"

#include "CAnchorAlarm.h"
#include "CGeofenceAlarm.h"
#include "CGpsFixAlarm.h"
#include "CNavigationAlarm.h"
#include "CSunAlarm.h"

void CreateAlarmChecks()
{
    CreateGpsFixAlarm();
    CreateNavigationAlarm();
    CreateSunAlarm();
    CreateAnchorAlarm();
    CreateGeofenceAlarm();
}

void DestroyAlarmChecks()
{
    DestroyGeofenceAlarm();
    DestroyAnchorAlarm();
    DestroySunAlarm();
    DestroyNavigationAlarm();
    DestroyGpsFixAlarm();
}
