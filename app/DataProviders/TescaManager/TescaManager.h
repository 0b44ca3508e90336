// The application's engine manager: the last of the manager chain. It fills in the hooks the
// component manager calls while it starts the engine components and runs the fixed start-up
// sequence on the initialisation thread; it owns the non-interface helpers of the engine side.
//
// Services whose subsystems are not in the program yet (store manager, route
// manager, communications manager, unit formatter, the tools' utilities, the resource
// manager, the shell link) are reached through StartupServices: each member left empty is a
// step that does nothing and succeeds, as the stand-in of that service.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "cvnDataIDs.h"
#include "cvnZephraManager.h"

class CvnMapViewProvider;
class DrawResourceTable;
class IMessageBox;
class LdpCommandsManager;
namespace ns_MapManager {
class MapManager;
}
class UnitFormatter;

// The optional start-up log: one wide line at a time.
class IStartupLog {
public:
    virtual ~IStartupLog() = default;
    virtual void Write(const QString& line) = 0;
};

// The error-reporter interface that the manager publishes while the components start.
class IErrorReporter {
public:
    virtual ~IErrorReporter() = default;
    virtual void ReportError(int subsystem, int code) = 0;
};

struct StartupServices {
    std::function<void()> registerSettingsSchema;  // empty: the settings schema of the program
    // The tool objects: created by the utilities step, released by the destructor once the
    // engine components that use them are shut down.
    std::function<void()> createLumoUtilities;
    std::function<void()> releaseLumoUtilities;
    std::function<bool()> initializeComManager;
    // The store manager: its initialisation, and its last error code when that failed.
    std::function<bool()> initializeStore;
    std::function<int()> storeLastError;
    // After the store started: the resource manager loads the store's attribute skin.
    std::function<void()> loadStoreSkin;
    std::function<void()> setStoreToUtilities;
    // Empty: the manager's own unit formatter, installed for the providers once it started.
    std::function<bool()> initializeUnitFormatter;
    std::function<void()> applyActiveProfile;  // empty: the program's profile copy
    // Inside the platform step.
    std::function<bool()> ensureShellLink;
    std::function<void()> waitForShell;
    // Empty: the manager's own drawing-resource table (LoadDrawResources).
    std::function<bool()> loadDrawResources;
    // Inside Configure: the resource manager loads the user attribute file.
    std::function<void()> loadUserAttributes;
    std::function<void()> loadLanguageData;
};

class TescaManager : public QObject, public cvnZephraManager, public IErrorReporter {
    Q_OBJECT
public:
    static constexpr uint32_t kLanguageSetting = 0x1B000100;
    static constexpr uint32_t kWorldRegionSetting = 0x1B000103;
    static constexpr uint32_t kGuidanceConfigItem = CVN_ID_GUIDANCE_CONFIG;
    static constexpr uint32_t kSoundConfigItem = CVN_ID_GUIDANCE_SOUND_CONFIG;
    static constexpr uint32_t kSoundResetItem = CVN_ID_GUIDANCE_SOUND_RESET;
    static constexpr uint32_t kStartTrackRecording = 0x04002001;
    static constexpr uint32_t kStopTrackRecording = 0x04002000;

    explicit TescaManager(StartupServices services = {});
    ~TescaManager() override;

    // The start-up sequence (initialisation thread): ten steps that all run; the AND of the
    // counted ones. A null log writes no text; timing marks follow the timing switch.
    bool Initialize(const QString& iniPath, IStartupLog* log);

    void SetMessageBox(IMessageBox* box) { m_messageBox = box; }
    IMessageBox* GetMessageBox() const { return m_messageBox; }
    void SetRouteStartHook(std::function<void(QObject* routeManager)> hook) { m_routeStartHook = std::move(hook); }
    // No engine service of this system has a factory: the slots stay empty.
    void CreateEngineServices() {}
    void* GetMapEngineService() const { return nullptr; }
    // After the start-up, in the interface thread (route manager: a stand-in).
    void StartRouteManager();
    // The awards live in the screens, which this library cannot link: the program installs
    // the maker where the product has awards; without one nothing is made.
    void SetAwardsProviderMaker(std::function<void()> maker) { m_awardsMaker = std::move(maker); }
    void CreateAwardsProvider()
    {
        if (m_awardsMaker)
            m_awardsMaker();
    }
    // The store step's services, installed by the program before the start-up runs.
    void SetStoreSteps(std::function<bool()> initializeStore, std::function<int()> storeLastError)
    {
        m_services.initializeStore = std::move(initializeStore);
        m_services.storeLastError = std::move(storeLastError);
    }

    // Locale of the interface whose language and country the guidance codes come from; set
    // by the program from its main frame before the start-up.
    void SetGuidanceLocale(const QLocale& locale);
    int GetGuidanceLanguage();
    int GetWorldRegion() override;
    int GetLanguageCode() override { return GetGuidanceLanguage(); }
    // Stores region and language in the settings and configures the guidance sounds of the
    // folder: false (logged) unless the sound component took it.
    bool ConfigureGuidanceSound(const QString& folder);

    // The location-data start-up (last step of Initialize).
    void InitLDP();
    static bool IsTrackRecordingActive();
    LdpCommandsManager* GetLdpCommandsManager() const { return m_ldpCommands.get(); }
    // The map manager: made with the manager, initialised by the platform step.
    ns_MapManager::MapManager* GetMapManager() const { return m_mapManager.get(); }
    // The program's unit formatter: made with the manager, initialised by the start-up.
    UnitFormatter* GetUnitFormatter() const { return m_unitFormatter.get(); }
    // The map view provider, made on the first call over the whole screen and connected to
    // the map manager's reloads; the same one afterwards.
    CvnMapViewProvider* GetMapViewProvider();
    // The provider when one was made; never makes one.
    CvnMapViewProvider* ExistingMapViewProvider() const { return m_mapViewProvider.get(); }

    // A new drawing-resource table read from the ini file's [ZANTRO] DrawResPath: whether it
    // loaded. The platform step runs it each time; a missing file leaves an empty table.
    bool LoadDrawResources();
    // The table of the last platform step; null before the first.
    const DrawResourceTable* GetDrawResources() const { return m_drawResources.get(); }

    // The ini file's value; null without an ini file or for a null or empty section or key.
    static const char* GetIniString(const char* section, const char* key);
    int ReinitPlatform();

    bool IsInitialized() const { return m_initialized.load(); }
    // Any thread: the sequence skips the steps it has not begun (the program is ending).
    void RequestStop() { m_stopRequested.store(true); }

    // The component manager's hooks.
    // Before the platform: the language data (the search folding table of the language).
    void PreparePlatform() override;
    int InitPlatform(const char16_t* iniPath) override;
    int Configure() override;
    int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) override;

    void ReportError(int subsystem, int code) override;
    // The reporter published while the components start; null otherwise.
    static IErrorReporter* ActiveErrorReporter();

private:
    void Log(const QString& line);
    void SendGuidanceConfiguration();

    StartupServices m_services;
    IStartupLog* m_log = nullptr;
    QString m_iniPath;
    IMessageBox* m_messageBox = nullptr;
    std::unique_ptr<LdpCommandsManager> m_ldpCommands;
    std::unique_ptr<UnitFormatter> m_unitFormatter;
    std::unique_ptr<ns_MapManager::MapManager> m_mapManager;
    std::unique_ptr<CvnMapViewProvider> m_mapViewProvider;
    std::unique_ptr<DrawResourceTable> m_drawResources;
    std::function<void(QObject*)> m_routeStartHook;
    std::function<void()> m_awardsMaker;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_utilitiesCreated{false};
    std::atomic<bool> m_pointToPointCreated{false};  // the off-road guidance utility

    mutable std::mutex m_localeLock;
    QLocale m_locale;
    std::atomic<int> m_worldRegion{0};
    std::atomic<int> m_language{0};
};
