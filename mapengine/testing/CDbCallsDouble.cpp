#include "CDbCallsDouble.h"

#include <algorithm>
#include <cstring>

namespace cvnMapTesting {

CDbCallsDouble::CDbCallsDouble(std::vector<DbDescription> databases) : m_databases(std::move(databases)) {}

CDbCallsDouble::~CDbCallsDouble()
{
    if (m_installed) {
        EngSetDbCalls(nullptr);
    }
}

void CDbCallsDouble::Install()
{
    EngSetDbCalls(this);
    m_installed = true;
}

void CDbCallsDouble::FailFrom(Call call, int n, int32_t status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failFrom[call] = n;
    m_failStatus[call] = status;
}

int CDbCallsDouble::Calls(Call call) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls[call];
}

int CDbCallsDouble::OpenTasks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_tasks.size());
}

int CDbCallsDouble::EnteredTasks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int entered = 0;
    for (const auto& [id, task] : m_tasks) {
        entered += task.entered ? 1 : 0;
    }
    return entered;
}

std::string CDbCallsDouble::LastOpenNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastOpen;
}

std::string CDbCallsDouble::Le16(std::initializer_list<uint16_t> values)
{
    std::string bytes;
    for (uint16_t v : values) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }
    return bytes;
}

std::string CDbCallsDouble::Le32(std::initializer_list<uint32_t> values)
{
    std::string bytes;
    for (uint32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    return bytes;
}

bool CDbCallsDouble::Fails(Call call, int32_t& status)
{
    ++m_calls[call];
    if (m_failFrom[call] > 0 && m_calls[call] >= m_failFrom[call]) {
        status = m_failStatus[call];
        return true;
    }
    return false;
}

CDbCallsDouble::Task* CDbCallsDouble::FindTask(EngDbTask task)
{
    auto it = m_tasks.find(reinterpret_cast<uintptr_t>(task));
    return it != m_tasks.end() ? &it->second : nullptr;
}

int CDbCallsDouble::Database(const Task& task, int32_t database) const
{
    const int32_t number = database < 0 ? task.current : database;
    if (number < 0 || static_cast<size_t>(number) >= task.databases.size()) {
        return -1;
    }
    return task.databases[static_cast<size_t>(number)];
}

int CDbCallsDouble::FileOfType(int description, int32_t recordType) const
{
    const std::vector<DbRecordFile>& files = m_databases[static_cast<size_t>(description)].files;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].recordType == recordType) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int32_t CDbCallsDouble::CopyRecord(const std::string& bytes, void* buffer, size_t size)
{
    if (buffer == nullptr || bytes.size() > size) {
        return kError;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return 0;
}

int32_t CDbCallsDouble::OpenTask(EngDbTask* task, void*)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    if (task == nullptr || Fails(kOpenTask, status)) {
        if (task != nullptr) {
            *task = nullptr;
        }
        return task == nullptr ? kError : status;
    }
    const uintptr_t id = m_nextTask++;
    m_tasks[id] = Task{};
    *task = reinterpret_cast<EngDbTask>(id);
    return 0;
}

int32_t CDbCallsDouble::CloseTask(EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    if (Fails(kCloseTask, status)) {
        return status;
    }
    return m_tasks.erase(reinterpret_cast<uintptr_t>(task)) == 1 ? 0 : kError;
}

int32_t CDbCallsDouble::Open(const char* names, const char* /*mode*/, EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kOpen, status)) {
        return status;
    }
    if (t == nullptr || names == nullptr) {
        return kError;
    }
    m_lastOpen = names;
    std::vector<int> opened;
    std::string all = names;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string name = all.substr(start, end - start);
        int found = -1;
        for (size_t i = 0; i < m_databases.size(); ++i) {
            if (m_databases[i].name == name) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0) {
            return kError;
        }
        opened.push_back(found);
        start = end + 1;
    }
    t->databases = opened;
    t->current = 0;
    return 0;
}

int32_t CDbCallsDouble::Close(EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kClose, status)) {
        return status;
    }
    if (t == nullptr) {
        return kError;
    }
    t->databases.clear();
    return 0;
}

int32_t CDbCallsDouble::Clone(EngDbTask* task, EngDbTask source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    if (Fails(kClone, status)) {
        return status;
    }
    Task* target = FindTask(task != nullptr ? *task : nullptr);
    Task* from = FindTask(source);
    if (target == nullptr || from == nullptr) {
        return kError;
    }
    target->databases = from->databases;
    target->current = 0;
    return 0;
}

int32_t CDbCallsDouble::DbNum(const char* name, EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kDbNum, status)) {
        return status;
    }
    if (t == nullptr || name == nullptr) {
        return kEngDbUnknownName;
    }
    for (size_t i = 0; i < t->databases.size(); ++i) {
        if (m_databases[static_cast<size_t>(t->databases[i])].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return kEngDbUnknownName;
}

int32_t CDbCallsDouble::SetDb(int32_t database, EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kSetDb, status)) {
        return status;
    }
    if (t == nullptr || database < 0 || static_cast<size_t>(database) >= t->databases.size()) {
        return kError;
    }
    t->current = database;
    return 0;
}

int32_t CDbCallsDouble::Internals(EngDbTask task, int32_t topic, int32_t /*item*/, int32_t database, void* buffer,
                                  size_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kInternals, status)) {
        return status;
    }
    const int description = t != nullptr ? Database(*t, database) : -1;
    if (description < 0 || topic != kEngDbHeaderTopic || buffer == nullptr) {
        return kError;
    }
    const std::string& header = m_databases[static_cast<size_t>(description)].header;
    std::memset(buffer, 0, size);
    std::memcpy(buffer, header.data(), std::min(size, header.size()));
    return 0;
}

int32_t CDbCallsDouble::Navigate(Call call, int32_t recordType, EngDbTask task, int32_t database)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(call, status)) {
        return status;
    }
    const int description = t != nullptr ? Database(*t, database) : -1;
    if (description < 0) {
        return kError;
    }
    Current& current = t->record;
    if (call == kRecNext) {
        if (current.description != description || current.file < 0) {
            return kNotFound;
        }
        const DbRecordFile& file = m_databases[static_cast<size_t>(description)].files[static_cast<size_t>(current.file)];
        if (current.slot >= file.records.size()) {
            return kNotFound;
        }
        ++current.slot;
        return 0;
    }
    const int file = FileOfType(description, recordType);
    if (file < 0) {
        return kError;
    }
    const size_t records = m_databases[static_cast<size_t>(description)].files[static_cast<size_t>(file)].records.size();
    if (records == 0) {
        return kNotFound;
    }
    current = Current{description, file, call == kRecFirst ? 1u : static_cast<uint32_t>(records)};
    return 0;
}

int32_t CDbCallsDouble::RecFirst(int32_t recordType, EngDbTask task, int32_t database)
{
    return Navigate(kRecFirst, recordType, task, database);
}

int32_t CDbCallsDouble::RecLast(int32_t recordType, EngDbTask task, int32_t database)
{
    return Navigate(kRecLast, recordType, task, database);
}

int32_t CDbCallsDouble::RecNext(EngDbTask task, int32_t database)
{
    return Navigate(kRecNext, 0, task, database);
}

int32_t CDbCallsDouble::RecRead(void* buffer, size_t size, EngDbTask task, int32_t database)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kRecRead, status)) {
        return status;
    }
    const int description = t != nullptr ? Database(*t, database) : -1;
    if (description < 0 || t->record.description != description || t->record.file < 0) {
        return kError;
    }
    const DbRecordFile& file = m_databases[static_cast<size_t>(description)].files[static_cast<size_t>(t->record.file)];
    return CopyRecord(file.records[t->record.slot - 1], buffer, size);
}

int32_t CDbCallsDouble::CrGet(uint32_t* address, EngDbTask task, int32_t database)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kCrGet, status)) {
        return status;
    }
    const int description = t != nullptr ? Database(*t, database) : -1;
    if (description < 0 || address == nullptr || t->record.description != description || t->record.file < 0) {
        return kError;
    }
    const DbRecordFile& file = m_databases[static_cast<size_t>(description)].files[static_cast<size_t>(t->record.file)];
    *address = (file.file << 24) | (t->record.slot & 0x00FFFFFFu);
    return 0;
}

int32_t CDbCallsDouble::BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kBeginRecordAt, status)) {
        return status;
    }
    const int description = t != nullptr ? Database(*t, database) : -1;
    if (description < 0 || t->entered) {
        return kError;
    }
    const std::vector<DbRecordFile>& files = m_databases[static_cast<size_t>(description)].files;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].file == file) {
            if (slot == 0 || slot > files[i].records.size()) {
                return kError;
            }
            t->record = Current{description, static_cast<int>(i), slot};
            t->entered = true;
            return 0;
        }
    }
    return kError;
}

int32_t CDbCallsDouble::ReadRecord(void* buffer, size_t size, EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (Fails(kReadRecord, status)) {
        return status;
    }
    if (t == nullptr || !t->entered) {
        return kError;
    }
    const DbRecordFile& file =
        m_databases[static_cast<size_t>(t->record.description)].files[static_cast<size_t>(t->record.file)];
    return CopyRecord(file.records[t->record.slot - 1], buffer, size);
}

int32_t CDbCallsDouble::End(EngDbTask task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t status = 0;
    Task* t = FindTask(task);
    if (t != nullptr) {
        t->entered = false;
    }
    if (Fails(kEnd, status)) {
        return status;
    }
    return t != nullptr ? 0 : kError;
}

}  // namespace cvnMapTesting
