#include "SettingsAccessors.h"

#include "CAlarmClockSettingsImp.h"
#include "CCommonSettingsImp.h"
#include "CDateTimeSettingsImp.h"
#include "CPlayRecLogSettingsImp.h"
#include "CProfileSettingsImp.h"
#include "CSystemSettingsImp.h"
#include "CUserDatumSettingsImp.h"
#include "CUserGridSettingsImp.h"
#include "GeofencingSettingsImpl.h"

#include <new>

namespace {

struct Objects {
    int users = 0;
    QPointer<CProfileSettingsImp> profile;
    QPointer<CCommonSettingsImp> common;
    QPointer<CSystemSettingsImp> system;
    QPointer<CDateTimeSettingsImp> dateTime;
    QPointer<CPlayRecLogSettingsImp> playRecLog;
    QPointer<CMmSimulatorSettingsImp> simulator;
    QPointer<CUserGridSettingsImp> userGrids[2];    // primary, secondary
    QPointer<CUserDatumSettingsImp> userDatums[2];
    QPointer<GeofencingSettingsImpl> geofencing;
    QPointer<CAlarmClockSettingsImp> alarmClock;
    IPlayRecLogSettings* playRecLogOther = nullptr;
    IMmSimulatorSettings* simulatorOther = nullptr;
};

Objects& Held()
{
    static Objects objects;
    return objects;
}

template <class T>
void Retire(QPointer<T>& object)
{
    if (object)
        object->deleteLater();
    object.clear();
}

}  // namespace

void GetSettingsRef()
{
    ++Held().users;
}

void ReleaseSettingsRef()
{
    Objects& held = Held();
    if (held.users <= 0)
        return;
    if (--held.users == 0) {
        Retire(held.profile);
        Retire(held.system);
        Retire(held.common);
        Retire(held.dateTime);
        Retire(held.playRecLog);
        Retire(held.simulator);
        Retire(held.userGrids[0]);
        Retire(held.userGrids[1]);
        Retire(held.userDatums[0]);
        Retire(held.userDatums[1]);
        Retire(held.geofencing);
        Retire(held.alarmClock);
    }
}

int GetSettingsUserCount()
{
    return Held().users;
}

ICommonSettings* GetCommonSettings()
{
    Objects& held = Held();
    if (!held.common)
        held.common = new (std::nothrow) CCommonSettingsImp;
    return held.common.data();
}

ICommonSettings* ExistingCommonSettings()
{
    return Held().common.data();
}

ISystemSettings* GetSystemSettings()
{
    Objects& held = Held();
    if (!held.system)
        held.system = new (std::nothrow) CSystemSettingsImp;
    return held.system.data();
}

IProfileSettings* GetProfileSettings()
{
    Objects& held = Held();
    ICommonSettings* common = GetCommonSettings();
    if (common == nullptr)
        return nullptr;
    const int selected = common->GetSelectedProfile();
    if (held.profile && held.profile->GetShownProfile() == selected)
        return held.profile.data();
    Retire(held.profile);
    held.profile = new (std::nothrow) CProfileSettingsImp(common->GetActiveProfile(), selected);
    return held.profile.data();
}

namespace {

template <class T>
T* MadeOnce(QPointer<T>& object, bool primary)
{
    if (!object)
        object = new (std::nothrow) T(primary);
    return object.data();
}

}  // namespace

IUserGridSettings* GetPrimaryUserGridSettings()
{
    return MadeOnce(Held().userGrids[0], true);
}

IUserGridSettings* GetSecondaryUserGridSettings()
{
    return MadeOnce(Held().userGrids[1], false);
}

IUserDatumSettings* GetPrimaryUserDatumSettings()
{
    return MadeOnce(Held().userDatums[0], true);
}

IUserDatumSettings* GetSecondaryUserDatumSettings()
{
    return MadeOnce(Held().userDatums[1], false);
}

IGeofencingSettings* GetGeofencingSettings()
{
    Objects& held = Held();
    if (!held.geofencing)
        held.geofencing = new (std::nothrow) GeofencingSettingsImpl;
    return held.geofencing.data();
}

IDateTimeSettings* GetDateTimeSettings()
{
    Objects& held = Held();
    if (!held.dateTime)
        held.dateTime = new (std::nothrow) CDateTimeSettingsImp;
    return held.dateTime.data();
}

IAlarmClockSettings* GetAlarmClockSettings()
{
    Objects& held = Held();
    if (!held.alarmClock)
        held.alarmClock = new (std::nothrow) CAlarmClockSettingsImp(-1);
    return held.alarmClock.data();
}

IPlayRecLogSettings* GetPlayRecLogSettings()
{
    Objects& held = Held();
    if (held.playRecLogOther != nullptr)
        return held.playRecLogOther;
    if (!held.playRecLog)
        held.playRecLog = new (std::nothrow) CPlayRecLogSettingsImp;
    return held.playRecLog.data();
}

IMmSimulatorSettings* GetMmSimulatorSettings()
{
    Objects& held = Held();
    if (held.simulatorOther != nullptr)
        return held.simulatorOther;
    if (!held.simulator)
        held.simulator = new (std::nothrow) CMmSimulatorSettingsImp;
    return held.simulator.data();
}

void SetPlayRecLogSettings(IPlayRecLogSettings* settings)
{
    Held().playRecLogOther = settings;
}

void SetMmSimulatorSettings(IMmSimulatorSettings* settings)
{
    Held().simulatorOther = settings;
}
