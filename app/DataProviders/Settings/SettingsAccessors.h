// The accessors of the settings objects (interface thread only). Users call GetSettingsRef
// when they start using settings and ReleaseSettingsRef when they end, in pairs; the last
// release lets every settings object go, and the next accessor call builds fresh ones.
//
// Objects that go are deleted later (deleteLater), never while a caller may still be inside
// one of their operations. A user that keeps an interface across calls keeps a QPointer to its
// object (KeepSettingsObject) and asks the accessor again once it is null.
#pragma once

#include <QObject>
#include <QPointer>

class IAlarmClockSettings;
class ICommonSettings;
class IDateTimeSettings;
class IGeofencingSettings;
class IMmSimulatorSettings;
class IPlayRecLogSettings;
class IProfileSettings;
class ISystemSettings;
class IUserDatumSettings;
class IUserGridSettings;

void GetSettingsRef();
void ReleaseSettingsRef();
int GetSettingsUserCount();

// The profile selected for editing in the common settings; rebuilt when that selection
// changed. Null when the object cannot be made.
IProfileSettings* GetProfileSettings();
ICommonSettings* GetCommonSettings();
// The common settings object when one exists; null instead of making it.
ICommonSettings* ExistingCommonSettings();
// One object until the last release.
ISystemSettings* GetSystemSettings();
// The two user grids and the two user datums, one object each.
IUserGridSettings* GetPrimaryUserGridSettings();
IUserGridSettings* GetSecondaryUserGridSettings();
IUserDatumSettings* GetPrimaryUserDatumSettings();
IUserDatumSettings* GetSecondaryUserDatumSettings();
// One object until the last release; it scans the loaded maps when it is made.
IGeofencingSettings* GetGeofencingSettings();
// One object each until the last release; the alarm clock's has no alarm in edit.
IDateTimeSettings* GetDateTimeSettings();
IAlarmClockSettings* GetAlarmClockSettings();
// The log player and recorder's and the route simulator's, one object each until the last
// release; the setters put others in their place (null: the program's own again).
IPlayRecLogSettings* GetPlayRecLogSettings();
IMmSimulatorSettings* GetMmSimulatorSettings();
void SetPlayRecLogSettings(IPlayRecLogSettings* settings);
void SetMmSimulatorSettings(IMmSimulatorSettings* settings);

template <class Interface>
QPointer<QObject> KeepSettingsObject(Interface* settings)
{
    return QPointer<QObject>(dynamic_cast<QObject*>(settings));
}
