#include "cvnSavedSettingsComponent.h"

#include <mutex>
#include <new>
#include <vector>

#include "bvErrorLog.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnCSettingsCommandQueue.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnOSAbstraction.h"
#include "cvnSavedSettingsThread.h"
#include "cvnXml.h"

namespace {

constexpr const char* kSource = "cvnSavedSettings";
constexpr const char* kBackupSuffix = ".bak";
constexpr uint32_t kCopyChunkBytes = 64 * 1024;

std::mutex g_instanceMutex;
cvnSavedSettingsComponent* g_instance = nullptr;

bool IsSettingId(uint32_t dataId) { return cvnDataID_Prefix(dataId) == CVN_ID_SETTINGS; }

// Replaces to by a copy of from through the safe write, so that neither the restore of a
// damaged file nor its backup can leave both copies broken. Files larger than the XML reader
// takes are not copied.
bool CopyWhole(const std::string& from, const std::string& to)
{
    const std::u16string source = cvnHost::ToUtf16(from);
    const std::u16string target = cvnHost::ToUtf16(to);
    cvnHANDLE file = cvnOS_CreateFile(source.c_str(), CVN_OPEN_READ);
    if (file == CVN_INVALID_HANDLE_VALUE) {
        return false;
    }
    std::vector<uint8_t> bytes;
    bool ok = true;
    try {
        for (;;) {
            const size_t used = bytes.size();
            bytes.resize(used + kCopyChunkBytes);
            const int32_t got = cvnOS_ReadFile(file, bytes.data() + used, kCopyChunkBytes);
            if (got < 0) {
                ok = false;
                break;
            }
            bytes.resize(used + static_cast<size_t>(got));
            if (got == 0) {
                break;
            }
            if (bytes.size() > kCvnXmlMaxInputBytes) {
                ok = false;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    cvnOS_CloseFile(file);
    return ok && cvnXml_SafeWriteFile(target.c_str(), bytes.data(), bytes.size()) == 1;
}

// Not there at all, as on a first start: unlike a file that is there and does not load, that
// is no damage.
bool IsMissing(const std::string& path)
{
    cvnOSFileInfo_t info;
    if (cvnOS_GetFileInfo(cvnHost::ToUtf16(path).c_str(), &info) != 0) {
        return false;
    }
    const uint32_t error = cvnOS_GetLastError();
    return error == cvnHost::kErrorFileNotFound || error == cvnHost::kErrorPathNotFound;
}

}  // namespace

// ---- Setting item -------------------------------------------------------------------------

cvnCSettingItem::cvnCSettingItem(uint32_t dataId)
    : cvnCDataItem<cvnCSettingValue>(dataId, static_cast<int32_t>(sizeof(cvnCSettingItem)), true, 1)
{
    static_assert(sizeof(cvnCSettingItem) == sizeof(cvnCDataItem<cvnCSettingValue>),
                  "the setting item must keep the value item's size");
}

cvnCSettingItem::~cvnCSettingItem() { Record().Clear(); }

int cvnCSettingItem::SetData(cvnData* source)
{
    if (source == nullptr || (source->GetDataID() & CVN_ID_SETTINGS) != CVN_ID_SETTINGS) {
        return -1;
    }
    auto* valueItem = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(source);
    if (valueItem == nullptr) {
        return -1;
    }
    if (valueItem == this) {
        return 0;
    }
    cvnCSettingValue copy;
    if (valueItem->Lock() != 0) {
        return -1;
    }
    valueItem->GetRecord(copy);
    valueItem->Unlock();
    if (Lock() != 0) {
        return -1;
    }
    SetRecord(copy);
    return Unlock();
}

// ---- Instance -------------------------------------------------------------------------------

cvnSavedSettingsComponent* cvnSavedSettingsComponent::Instance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (g_instance == nullptr) {
        g_instance = new (std::nothrow) cvnSavedSettingsComponent();
    }
    return g_instance;
}

void cvnSavedSettingsComponent::DestroyInstance()
{
    cvnSavedSettingsComponent* instance = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        instance = g_instance;
        g_instance = nullptr;
    }
    delete instance;
}

void cvnSavedSettingsComponent::DisposeInstance(cvnBCComponent* component)
{
    bool isInstance = false;
    {
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        isInstance = component != nullptr && component == g_instance;
    }
    if (isInstance) {
        DestroyInstance();
    } else {
        delete component;
    }
}

int cvnSavedSettingsComponent::RegisterInManager()
{
    cvnSavedSettingsComponent* instance = Instance();
    if (instance == nullptr) {
        return -1;
    }
    return cvnCManager::RegisterComponent(CVN_ID_SETTINGS, instance, &DisposeInstance);
}

cvnSavedSettingsComponent::cvnSavedSettingsComponent()
{
    m_lockReady = cvnOS_InitCS(&m_lock) == 0;
}

cvnSavedSettingsComponent::~cvnSavedSettingsComponent()
{
    {
        std::lock_guard<std::mutex> guard(g_instanceMutex);
        if (g_instance == this) {
            g_instance = nullptr;
        }
    }
    cvnSavedSettingsThread* worker = nullptr;
    if (m_lockReady) {
        cvnCLockGuard guard(&m_lock);
        worker = m_worker.exchange(nullptr);
    }
    if (worker != nullptr) {
        // The worker carries out what is queued, writes the current document and ends.
        worker->Signal(cvnSavedSettingsThread::kStopEvent);
        UnregisterThread(worker);
    }
    // A worker stopped before its thread first ran has done neither.
    if (m_commands != nullptr) {
        CarryOutCommands(true);
    }
    for (auto& entry : m_items) {
        delete entry.second;
    }
    m_items.clear();
    for (cvnCSettingItem* item : m_retired) {
        delete item;
    }
    m_retired.clear();
    delete m_commands;
    m_commands = nullptr;
    m_current.reset();
    m_default.reset();
    m_customDefault.reset();
    if (m_lockReady) {
        cvnOS_DeleteCS(&m_lock);
    }
}

// ---- Configuration ----------------------------------------------------------------------------

int cvnSavedSettingsComponent::SetSettingsPath(const char* file, const char* defaultFile, const char* customDefaultFile)
{
    if (!m_lockReady) {
        return -1;
    }
    cvnCLockGuard guard(&m_lock);

    if (m_commands != nullptr) {
        m_commands->Clear();
    } else {
        m_commands = new (std::nothrow) cvnCSettingsCommandQueue();
        if (m_commands == nullptr) {
            return -1;
        }
    }
    RetireItems();

    if (file == nullptr || *file == 0) {
        bvErrorLog_Write(kSource, __LINE__, "No settings file name");
        return -1;
    }
    bool failed = false;
    try {
        m_fileName = file;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (OpenCurrentDocument() != 0) {
        failed = true;
    }

    const struct {
        const char* path;
        std::unique_ptr<cvnSettingsDocument>& document;
    } defaults[] = {{defaultFile, m_default}, {customDefaultFile, m_customDefault}};
    for (const auto& entry : defaults) {
        if (failed || entry.path == nullptr || *entry.path == 0) {
            continue;
        }
        entry.document.reset(new (std::nothrow) cvnSettingsDocument());
        if (entry.document == nullptr || cvnSettingsDocument_Open(entry.document.get(), entry.path, 0) != 0) {
            entry.document.reset();
            bvErrorLog_Write(kSource, __LINE__, "Failed to load a default settings file");
            failed = true;
        }
    }

    if (!failed && m_worker.load() == nullptr) {
        auto* worker = new (std::nothrow) cvnSavedSettingsThread(this);
        if (worker == nullptr || RegisterThread(worker) != 0) {
            delete worker;
            bvErrorLog_Write(kSource, __LINE__, "Failed to start the saved-settings worker");
            failed = true;
        } else {
            m_worker.store(worker);
        }
    }
    if (!failed) {
        SetItemsOnDemand();
        return 0;
    }

    // Posting happens under the lock, so once the worker is taken out here nobody reaches it;
    // it is stopped outside the lock, which its last write needs.
    cvnSavedSettingsThread* worker = m_worker.exchange(nullptr);
    guard.Release();
    if (worker != nullptr) {
        UnregisterThread(worker);
    }
    return -1;
}

int cvnSavedSettingsComponent::OpenCurrentDocument()
{
    // The old document writes its changes before the file may be read again.
    m_current.reset();
    auto* document = new (std::nothrow) cvnSettingsDocument();
    if (document == nullptr) {
        return -1;
    }
    m_current.reset(document);
    std::string backup;
    try {
        backup = m_fileName + kBackupSuffix;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const char* path = m_fileName.c_str();
    if (cvnSettingsDocument_Open(document, path, 0) != 0) {
        const bool fileMissing = IsMissing(m_fileName);
        const bool backupMissing = IsMissing(backup);
        bool restored = false;
        if (backupMissing) {
            if (!fileMissing) {
                bvErrorLog_Write(kSource, __LINE__, "Settings file damaged and it has no backup, starting an empty settings file");
            }
        } else {
            bvErrorLog_Write(kSource, __LINE__,
                             fileMissing ? "Settings file missing, restoring it from its backup"
                                         : "Settings file damaged, restoring it from its backup");
            restored = CopyWhole(backup, m_fileName) && cvnSettingsDocument_Open(document, path, 0) == 0;
            if (!restored) {
                bvErrorLog_Write(kSource, __LINE__, "Settings backup damaged, starting an empty settings file");
            }
        }
        if (!restored && cvnSettingsDocument_Open(document, path, 1) != 0) {
            return -1;
        }
    }
    // Only a file that holds the document is a backup; a new document that could not be
    // written leaves the old backup alone.
    if (document->changed == 0 && !CopyWhole(m_fileName, backup)) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to back up the settings file");
    }
    return 0;
}

void cvnSavedSettingsComponent::RetireItems()
{
    try {
        m_retired.reserve(m_retired.size() + m_items.size());
    } catch (const std::bad_alloc&) {
        // Kept in the cache instead: still valid, only not refreshed.
        return;
    }
    for (auto& entry : m_items) {
        m_retired.push_back(entry.second);
    }
    m_items.clear();
}

void cvnSavedSettingsComponent::SetNameResolver(cvnSettingNameResolver resolver)
{
    cvnSettingsDocument_SetNameResolver(resolver);
}

// ---- Values -----------------------------------------------------------------------------------

cvnCSettingValue cvnSavedSettingsComponent::GetValue(uint32_t dataId)
{
    if (!m_lockReady || m_worker.load() == nullptr) {
        return cvnCSettingValue();
    }
    cvnCLockGuard guard(&m_lock);
    if (m_worker.load() == nullptr) {
        return cvnCSettingValue();
    }
    // A value set a moment ago is in its item before the worker has put it in the document.
    const auto cached = m_items.find(dataId);
    if (cached != m_items.end() && cached->second->Lock() == 0) {
        cvnCSettingValue value;
        cached->second->GetRecord(value);
        cached->second->Unlock();
        if (value.GetKind() != cvnCSettingValue::kEmpty) {
            return value;
        }
    }
    cvnCSettingValue value = cvnSettingsDocument_GetValue(m_current.get(), dataId);
    if (value.GetKind() != cvnCSettingValue::kEmpty) {
        return value;
    }
    value = GetDefaultValue(dataId);
    if (value.GetKind() != cvnCSettingValue::kEmpty &&
        cvnSettingsDocument_SetValue(m_current.get(), dataId, value) == 0) {
        PostLocked(kCommandArmSave, dataId, nullptr);
    }
    return value;
}

cvnCSettingValue cvnSavedSettingsComponent::GetDefaultValue(uint32_t dataId)
{
    if (!m_lockReady) {
        return cvnCSettingValue();
    }
    cvnCLockGuard guard(&m_lock);
    cvnCSettingValue value = cvnSettingsDocument_GetValue(m_customDefault.get(), dataId);
    if (value.GetKind() == cvnCSettingValue::kEmpty) {
        value = cvnSettingsDocument_GetValue(m_default.get(), dataId);
    }
    return value;
}

int cvnSavedSettingsComponent::SetValue(uint32_t dataId, const cvnCSettingValue& value)
{
    if (!m_lockReady || !IsSettingId(dataId)) {
        return -1;
    }
    if (!cvnSettingsDocument_CanStore(value)) {
        bvErrorLog_Write(kSource, __LINE__, "Setting text holds a character the settings file cannot store");
        return -1;
    }
    cvnCLockGuard guard(&m_lock);
    if (m_worker.load() == nullptr || m_commands == nullptr) {
        return -1;
    }
    int32_t command = kCommandChanged;
    cvnCSettingItem* item = nullptr;
    const auto cached = m_items.find(dataId);
    if (cached != m_items.end()) {
        item = cached->second;
        if (item->Lock() != 0) {
            return -1;
        }
        const char16_t* oldText = item->Record().GetText();
        const char16_t* newText = value.GetText();
        if (oldText != nullptr && newText != nullptr && std::u16string_view(oldText) == newText) {
            command = kCommandUnchanged;
        }
        item->SetRecord(value);
        item->Unlock();
    } else {
        item = new (std::nothrow) cvnCSettingItem(dataId);
        if (item == nullptr) {
            return -1;
        }
        item->Lock();
        item->SetRecord(value);
        item->Unlock();
        try {
            m_items.emplace(dataId, item);
        } catch (const std::bad_alloc&) {
            delete item;
            return -1;
        }
    }
    guard.Release();

    // Outside the worker lock: the node's item lock comes first.
    SetDataObject(dataId, item);

    cvnCLockGuard again(&m_lock);
    return PostLocked(command, dataId, item);
}

int cvnSavedSettingsComponent::ResetToDefault(uint32_t dataId)
{
    if (m_worker.load() == nullptr) {
        return -1;
    }
    const cvnCSettingValue value = GetDefaultValue(dataId);
    if (value.GetKind() == cvnCSettingValue::kEmpty) {
        return -1;
    }
    return SetValue(dataId, value);
}

int cvnSavedSettingsComponent::Save()
{
    if (!m_lockReady) {
        return -1;
    }
    cvnCLockGuard guard(&m_lock);
    return PostLocked(kCommandSave, 0, nullptr);
}

int cvnSavedSettingsComponent::SaveNow()
{
    if (!m_lockReady || m_worker.load() == nullptr || m_commands == nullptr) {
        return -1;
    }
    // The queue hands each command out once, so the worker and this thread never carry out
    // the same one.
    CarryOutCommands(false);
    cvnCLockGuard guard(&m_lock);
    WriteCurrentDocument();
    return 0;
}

cvnData* cvnSavedSettingsComponent::GetDataObject(uint32_t dataId)
{
    if (!m_lockReady || !IsSettingId(dataId)) {
        return nullptr;
    }
    cvnCLockGuard guard(&m_lock);
    if (m_worker.load() == nullptr) {
        return nullptr;
    }
    const auto cached = m_items.find(dataId);
    if (cached != m_items.end()) {
        return cached->second;
    }
    const cvnCSettingValue value = GetValue(dataId);
    if (value.GetKind() == cvnCSettingValue::kEmpty) {
        return nullptr;
    }
    auto* item = new (std::nothrow) cvnCSettingItem(dataId);
    if (item == nullptr) {
        return nullptr;
    }
    item->Lock();
    item->SetRecord(value);
    item->Unlock();
    try {
        m_items.emplace(dataId, item);
    } catch (const std::bad_alloc&) {
        delete item;
        return nullptr;
    }
    return item;
}

// ---- Worker side ------------------------------------------------------------------------------

int cvnSavedSettingsComponent::PostLocked(int32_t code, uint32_t dataId, cvnCSettingItem* item)
{
    cvnSavedSettingsThread* worker = m_worker.load();
    if (worker == nullptr || m_commands == nullptr) {
        return -1;
    }
    cvnSettingsCommand command;
    command.code = code;
    command.dataId = dataId;
    command.item = item;
    if (m_commands->Post(command) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to queue a settings command");
        return -1;
    }
    return worker->Signal(cvnSavedSettingsThread::kCommandsEvent);
}

void cvnSavedSettingsComponent::CarryOutCommands(bool stopping)
{
    cvnSettingsCommand command;
    while (m_commands->Take(command) == 0) {
        CarryOut(command, stopping);
    }
}

void cvnSavedSettingsComponent::CarryOut(const cvnSettingsCommand& command, bool stopping)
{
    switch (command.code) {
    case kCommandSave:
        if (!stopping) {
            cvnCLockGuard guard(&m_lock);
            WriteCurrentDocument();
        }
        return;
    case kCommandArmSave:
        if (!stopping) {
            if (cvnSavedSettingsThread* worker = m_worker.load()) {
                worker->ArmSaveTimer();
            }
        }
        return;
    case kCommandChanged: {
        bool stored = false;
        {
            cvnCLockGuard guard(&m_lock);
            // A command of an item that a new SetSettingsPath retired belongs to the old file.
            const auto cached = m_items.find(command.dataId);
            if (cached == m_items.end() || cached->second != command.item) {
                return;
            }
            cvnCSettingValue value;
            if (command.item->Lock() != 0) {
                return;
            }
            command.item->GetRecord(value);
            command.item->Unlock();
            stored = cvnSettingsDocument_SetValue(m_current.get(), command.dataId, value) == 0;
        }
        if (stored && !stopping) {
            Publish(command.dataId);
        }
        return;
    }
    case kCommandUnchanged:
        if (!stopping) {
            Publish(command.dataId);
        }
        return;
    case kCommandVersion: {
        cvnCLockGuard guard(&m_lock);
        cvnSettingsDocument_SetVersion(m_current.get(), static_cast<int32_t>(command.dataId & 0xFFFF));
        return;
    }
    default:
        return;
    }
}

void cvnSavedSettingsComponent::WriteCurrentDocument()
{
    if (m_current != nullptr && cvnSettingsDocument_Write(m_current.get()) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to save the settings; kept for the next save");
    }
}
