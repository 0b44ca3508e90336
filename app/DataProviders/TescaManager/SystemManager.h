// The one application-wide object of the navigation application. It owns the application
// manager and runs its start-up on a thread of its own, relays the shell's storage, suspend and
// resume notices, sets the clock once from GPS time, relays the engine's NMEA output to the
// shell while the shell asks for it, answers storage questions, and reacts to the receiver
// falling silent (firmware recovery) and to the low-memory notices of the navigation
// information.
//
// It lives in the interface thread. The start-up thread is stopped cooperatively: the
// destructor asks the application manager's sequence to end and waits for it, since killing it
// could leave locks held or the settings file half-written.
#pragma once

#include "CvnDataConsumer.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "cvnCSettingValue.h"
#include "cvnPVTData.h"

class QCoreApplication;
class ActiveSuspendManager;
class AlarmClockManager;
class IMessageBox;
class IStartupLog;
class ResourceManager;
class TescaManager;
struct StartupServices;
class SystemManager;

// The start-up thread: the application manager's sequence; its state -1 before the run, 0
// when it succeeded, 2 when it failed.
class InitThread : public QThread {
    Q_OBJECT
public:
    InitThread(SystemManager& owner, IStartupLog* log);
    int State() const { return m_state.load(); }

protected:
    void run() override;

private:
    SystemManager& m_owner;
    IStartupLog* m_log;
    std::atomic<int> m_state{-1};
};

// Sets the system clock once per run from the second live fix, and the time zone from the
// position while the user lets the zone follow it.
class SystemTimeSetter : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kTimeZoneAndDst = 0x1B001152;
    static constexpr uint32_t kTimeZoneShift = 0x1B001155;
    static constexpr uint32_t kDaylightSaving = 0x1B001158;
    static constexpr uint32_t kMainPosition = 0x02000003;

    // The time-zone data: true with the zone's offset and daylight shift at the position. The
    // device's time-zone data unless another is set.
    using ZoneLookup = std::function<bool(double latitude, double longitude, int& offset, int& daylight)>;

    SystemTimeSetter();
    ~SystemTimeSetter() override;
    void SetZoneLookup(ZoneLookup lookup) { m_lookup = std::move(lookup); }

    void SetClockFromGps(const cvnPVTData_t& record);
    void UpdateTimeZone(const cvnPVTData_t& record);
    // The same from the event loop: a delivery may run inside the position's publishing, under
    // its lock, where the settings store's lock is not to be taken.
    void UpdateTimeZoneLater(const cvnPVTData_t& record);

signals:
    void sigSystemTimeChanged();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    cvnPVTData_t m_record;
    cvnCSettingValue m_zoneSetting;
    bool m_seenFirst = false;
    bool m_clockSet = false;
    ZoneLookup m_lookup;
};

// The engine's NMEA output to the shell, while the shell asks for it.
class NmeaRelay : public cvnBCComponent {
public:
    static constexpr uint8_t kPriority = 251;
    ~NmeaRelay() override;
    void Open();
    void Close();
    bool IsOpen() const { return m_subscribed; }
    cvnDataCallback GetCallback(uint32_t dataId) override;

private:
    static int Deliver(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    bool m_subscribed = false;
};

class SystemManager : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kTrackSaveStopped = 0x04000005;
    static constexpr uint32_t kReceiverAlive = 0x02000014;
    static constexpr uint32_t kTrackRestoreFailed = 0x04000006;
    static constexpr qint64 kLowSpaceBytes = 0x1400000;
    static constexpr qint64 kCriticalSpaceBytes = 0x500000;

    // Made on first use; Destroy emits AppDestroying() first.
    static SystemManager* Instance();
    static bool Exists();
    static void Destroy();

    // Services still to come for the application manager (empty: stand-ins).
    explicit SystemManager(const StartupServices* services = nullptr);
    ~SystemManager() override;

    QString IniPath() const { return m_iniPath; }
    TescaManager* GetTescaManager() const { return m_tesca.get(); }
    ResourceManager* GetResourceManager() const { return m_resources.get(); }
    SystemTimeSetter* GetTimeSetter() const { return m_timeSetter.get(); }
    NmeaRelay* GetNmeaRelay() const { return m_nmea.get(); }
    ActiveSuspendManager* GetActiveSuspendManager() const { return m_activeSuspend.get(); }
    AlarmClockManager* GetAlarmClockManager() const { return m_alarmClock.get(); }

    // False when it was started before. Otherwise starts the start-up thread, whose end
    // emits InitializationComplete().
    bool StartInitialization(QCoreApplication* application, IStartupLog* log = nullptr);
    // Joins the start-up thread (state 0 or 2), subscribes and wires the shell's signals.
    // False when no start-up thread exists.
    bool CompleteInitialization(int& state);
    // Ends a start-up still running at its next step and joins its thread; nothing when none
    // runs. The program calls it before it takes down what the start-up works on.
    void StopInitialization();

    void SetMessageBox(IMessageBox* box);
    void CreateEngineServices();
    // The resource manager follows the interface's language switches.
    void ConnectLanguageData();

    // "INVALID" while no ini file is loaded (not cached); else, once, the canonical
    // PATH MediaRoot with one trailing backslash.
    QString GetMediaRoot();
    // PATH HddRoot the same way, cached at the first call whatever it gave.
    QString GetHddRoot();
    // Free bytes for the caller on the volume; -1 when the query fails.
    qint64 GetHddFreeSpace();
    qint64 GetMediaFreeSpace();
    bool IsHddSpaceLow();
    bool IsHddSpaceCritical();
    bool IsMediaStorageAvailable();
    static bool IsSdCardPresent();
    // The low-space warning, then the user geodata store's own memory warning.
    void CheckLowMemory();
    // The user geodata store's side of the check: whether it opened (it has a storage path),
    // its warning that memory did not suffice to open it, its one-time warning that memory did
    // not suffice to index it. Empty members: that part is skipped.
    struct StoreMemoryWarnings {
        std::function<bool()> opened;
        std::function<void()> notOpened;
        std::function<void()> notIndexed;
    };
    void SetStoreMemoryWarnings(StoreMemoryWarnings warnings) { m_storeWarnings = std::move(warnings); }

    // The firmware recovery ran in this run.
    bool RecoveryDone() const { return m_recoveryDone; }

signals:
    void ResourcesInitialized();
    void InitializationComplete();
    void AppDestroying();
    void SigSdCardInsert(QString root);
    void SigSdCardRemove(QString root);
    void SigSuspend();
    void SigResume(bool fromPowerOff);
    void sigSetAlarm(QString title, QString text, int a, int b, int c, bool d);

public slots:
    void OnPrepareForSuspend();
    void OnResume(bool fromPowerOff);
    void OnSigOpenNmeaRetranslator(bool open);
    void OnDataArrived(int dataId, int index);

private:
    friend class InitThread;
    void RecoverReceiverFirmware();
    QString RootFromIni(const char* key) const;

    QString m_iniPath;
    QCoreApplication* m_application = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<TescaManager> m_tesca;
    std::unique_ptr<InitThread> m_initThread;
    std::unique_ptr<SystemTimeSetter> m_timeSetter;
    std::unique_ptr<NmeaRelay> m_nmea;
    std::unique_ptr<ActiveSuspendManager> m_activeSuspend;
    std::unique_ptr<AlarmClockManager> m_alarmClock;
    IMessageBox* m_messageBox = nullptr;
    StoreMemoryWarnings m_storeWarnings;
    bool m_mediaRootCached = false;
    QString m_mediaRoot;
    bool m_hddRootCached = false;
    QString m_hddRoot;
    bool m_recoveryDone = false;
};
