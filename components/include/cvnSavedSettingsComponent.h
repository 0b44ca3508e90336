// The saved-settings component (table identifier 0x1B000000): every saved setting as a
// cvnCSettingValue in the current settings document, with the default and custom-default
// documents behind it, each setting a bus item made on demand, and a worker that writes the
// file: on Save, 3000 ms after a default value was copied in, and every 120000 ms.
//
// Lock order: the node's item lock (the bus asks GetDataObject under it), then the worker
// lock, then a setting item's lock. The worker lock is therefore never held while the node is
// entered: SetValue stores the item with SetDataObject and the worker publishes after
// releasing it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnOSAbstraction.h"
#include "cvnSettingsDocument.h"

class cvnCSettingsCommandQueue;
class cvnSavedSettingsThread;
struct cvnSettingsCommand;

// The bus item of one setting: a locking value item of record kind 1. It has the size of the
// plain value item, so that value items of the same identifier copy from it directly.
class cvnCSettingItem : public cvnCDataItem<cvnCSettingValue> {
public:
    explicit cvnCSettingItem(uint32_t dataId);
    ~cvnCSettingItem() override;

    // Takes the value of a value item whose identifier has the settings bits (AND 0x1B000000):
    // copied under the source's lock, then stored under this item's lock; the two locks are
    // never held together. 0 or -1.
    int SetData(cvnData* source) override;
};

class cvnSavedSettingsComponent : public cvnBCComponent {
public:
    // Worker command codes.
    static constexpr int32_t kCommandSave = 0;
    static constexpr int32_t kCommandArmSave = 1;
    static constexpr int32_t kCommandChanged = 2;
    static constexpr int32_t kCommandUnchanged = 3;
    static constexpr int32_t kCommandVersion = 4;

    // The process's instance, made on first use (null when memory runs out).
    static cvnSavedSettingsComponent* Instance();
    // Stops the worker (which writes the current document), then frees items, commands and
    // documents (a changed document is written), then the node.
    static void DestroyInstance();
    // The manager's disposer for the table entry of the instance.
    static void DisposeInstance(cvnBCComponent* component);
    // Enters the instance in the manager's table under 0x1B000000: 0, -1.
    static int RegisterInManager();

    // 8-bit (UTF-8) device paths; the default files may be null or empty. Loads the file (from
    // its ".bak" copy when it is damaged, else as a new empty document), backs it up to
    // ".bak", loads the default documents and starts the worker. 0; -1 without a file name,
    // when a default document does not load, or when the worker cannot start.
    int SetSettingsPath(const char* file, const char* defaultFile, const char* customDefaultFile);
    // The current value; else the default, which is then copied into the current document and
    // saved 3000 ms later. Empty when none or before SetSettingsPath.
    cvnCSettingValue GetValue(uint32_t dataId);
    // From the custom-default document, else from the default one; empty when neither has it.
    cvnCSettingValue GetDefaultValue(uint32_t dataId);
    // Stores the value in the setting's item and hands it to the worker, which writes it into
    // the document (when its text differs) and publishes it. 0; -1 before SetSettingsPath, for
    // an identifier outside 0x1B000000..0x1BFFFFFF, for a text the settings file cannot hold
    // (see cvnSettingsDocument_SetValue; nothing changes then), or when the worker cannot be
    // told.
    int SetValue(uint32_t dataId, const cvnCSettingValue& value);
    // SetValue with the default value: -1 without a worker or a default value.
    int ResetToDefault(uint32_t dataId);
    // Asks the worker to write the current document now: 0, -1 before SetSettingsPath.
    int Save();
    // Carries out the values handed over so far and writes the current document on the
    // calling thread, before it returns: for a caller that is about to reset the device.
    // 0; -1 before SetSettingsPath.
    int SaveNow();
    static void SetNameResolver(cvnSettingNameResolver resolver);

    // The setting's item, made when the setting has a value; null outside the settings range,
    // before SetSettingsPath and for a setting without a value.
    cvnData* GetDataObject(uint32_t dataId) override;

private:
    friend class cvnSavedSettingsThread;

    cvnSavedSettingsComponent();
    ~cvnSavedSettingsComponent() override;

    // Under the worker lock: command and commands event. 0, -1 without a worker.
    int PostLocked(int32_t code, uint32_t dataId, cvnCSettingItem* item);
    // Loads the current document from m_fileName with the ".bak" rule; 0 or -1.
    int OpenCurrentDocument();
    // Worker side. Carries out the queued commands; when stopping, only what changes the
    // document, so that nothing queued is lost.
    void CarryOutCommands(bool stopping);
    void CarryOut(const cvnSettingsCommand& command, bool stopping);
    // Under the worker lock.
    void WriteCurrentDocument();
    void RetireItems();

    // The worker lock: documents and item cache. It lives in the component, not in the worker,
    // so that a worker can be stopped and freed while callers wait for the lock.
    cvnOSCriticalSection_t m_lock{};
    bool m_lockReady = false;
    std::string m_fileName;
    std::unique_ptr<cvnSettingsDocument> m_current;
    std::unique_ptr<cvnSettingsDocument> m_default;
    std::unique_ptr<cvnSettingsDocument> m_customDefault;
    std::atomic<cvnSavedSettingsThread*> m_worker{nullptr};
    // Posted to by the timer callbacks too; made once and kept until destruction.
    cvnCSettingsCommandQueue* m_commands = nullptr;
    std::map<uint32_t, cvnCSettingItem*> m_items;
    // Items dropped from the cache by a repeated SetSettingsPath: the bus and queued commands
    // may still point at them, so they are freed with the component.
    std::vector<cvnCSettingItem*> m_retired;
};
