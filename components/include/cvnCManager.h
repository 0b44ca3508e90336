// The component manager: the table of engine components, their start-up, suspension and
// shutdown, the routing of data items to the component that owns their identifier, and the
// application's ini file.
//
// The table is filled explicitly at start-up (by main, or a test) with RegisterComponent, in
// the order that is also the order of Init and of deletion. It is not changed afterwards
// except by Shutdown, so lookups take no lock. Table and ini file are process-wide; the
// derived managers (the platform's, then the application's) supply the virtual steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnBCComponent.h"
#include "cvnData.h"

class cvnCIniFile;

// How Shutdown disposes of a component; null deletes it. The saved-settings component passes
// the function that destroys its process-wide instance.
using cvnComponentDisposer = void (*)(cvnBCComponent* component);

class cvnCManager {
public:
    static constexpr size_t kMaxComponents = 32;
    // Records per error-log file.
    static constexpr int kErrorLogRecords = 1000;
    // InitialIniFileHandle: the ini file could not be created or loaded.
    static constexpr int kIniFailed = 302;
    // After the early component's Init.
    static constexpr uint32_t kEarlyInitPauseMs = 300;

    cvnCManager() = default;
    virtual ~cvnCManager();
    cvnCManager(const cvnCManager&) = delete;
    cvnCManager& operator=(const cvnCManager&) = delete;

    // The steps of the derived managers.
    // Starts the platform (the map database).
    virtual int InitPlatform(const char16_t* iniPath) = 0;
    // Gives the saved-settings component its files; deleteFiles asks it to start afresh.
    virtual int OnSetSavedSettingsPath(int deleteFiles) = 0;
    virtual int ShutdownPlatform() = 0;
    // Settings that need the started platform.
    virtual int Configure() = 0;
    // Called just before InitPlatform.
    virtual void PreparePlatform() {}

    // Appends the pair {id, component}; the table owns the component from then on. A null
    // component stands for one that could not be created. 0; -1 (the caller keeps the
    // component) for identifier 0 or a full table.
    static int RegisterComponent(uint32_t id, cvnBCComponent* component, cvnComponentDisposer disposer = nullptr);

    // The component registered under exactly this identifier, else under its prefix; null.
    static cvnBCComponent* GetComponent(uint32_t dataId);
    // Hands the item to the ProcessData of the component owning its identifier, on this
    // thread: 0; -1 for a null item or no owner. The caller keeps the item.
    static int SendData(cvnData* item);
    // As SendData, but to the component owning target when that differs from the item's own
    // identifier; without such a component "DataIDs do not match" is logged and the item goes
    // to its own identifier's component.
    static int SendDataTo(uint32_t target, cvnData* item);
    // The owner's ReadData into the item (0, -1 or 106); -1 for a null item or no owner.
    static int GetData(cvnData* item);
    // The owner's ActivateData; -1 without an owner.
    static int ActivateData(uint32_t dataId);

    // In table order; every component is called even after a failure. 0, or -1 when any
    // failed. A suspension failure is logged as "Component Suspend Failure".
    static int SuspendComponents();
    static int ResumeComponents();
    // Init of every component except the early one (CVN_ID_EARLY_COMPONENT).
    static int InitializeComponents();

    // The value from the ini file; "" when none is loaded.
    static const char* GetIniValue(const char* section, const char* key);
    static bool IsIniFileLoaded();
    // Loads the ini file and opens the error log in its [SYSTEM_CONFIG] ERROR_LOG directory:
    // 0; -1 for a null path; kIniFailed when the file cannot be loaded (nothing stays loaded).
    static int InitialIniFileHandle(const char16_t* iniPath);

    // Runs once: ini file and error log, the saved-settings path, the early component, the
    // platform, every component's Init, then Configure. 0; -1 when a step fails (logged);
    // Configure's non-zero result. A second call returns 0 at once.
    int Initialize(const char16_t* iniPath);
    // Deletes the components in table order, the early one after them and the saved-settings
    // component last, then shuts the platform down. The table is empty afterwards.
    void Shutdown();

protected:
    // Frees the loaded ini file; lookups answer "" until the next InitialIniFileHandle.
    static void ReleaseIniFile();
};
