// A stand-in for the embedded database engine: serves the record files of a test description
// through the database calls of the map readers (EngDbCalls.h). A description names each
// database, gives its internal header and its record files (file number, record type, the
// records' bytes in slot order). Databases are numbered in the order a task opens them; a
// clone shares its source's databases. Every call is counted, and any kind of call can be made
// to fail from its n-th use on.
#pragma once

#include "EngDbCalls.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct DbRecordFile {
    uint32_t file = 0;
    int32_t recordType = 0;
    std::vector<std::string> records;   // slot 1 first
};

struct DbDescription {
    std::string name;
    std::string header;   // the internal header's leading bytes, the rest reads as zeros
    std::vector<DbRecordFile> files;
};

class CDbCallsDouble final : public IEngDbCalls {
public:
    enum Call {
        kOpenTask, kCloseTask, kOpen, kClose, kClone, kDbNum, kSetDb, kInternals,
        kRecFirst, kRecLast, kRecNext, kRecRead, kCrGet, kBeginRecordAt, kReadRecord, kEnd,
        kCallKinds
    };
    // What a navigation call answers when there is no such record.
    static constexpr int32_t kNotFound = 1;
    static constexpr int32_t kError = -1;

    explicit CDbCallsDouble(std::vector<DbDescription> databases);
    // Uninstalls itself when installed.
    ~CDbCallsDouble() override;
    CDbCallsDouble(const CDbCallsDouble&) = delete;
    CDbCallsDouble& operator=(const CDbCallsDouble&) = delete;

    void Install();

    // Calls of the kind fail with status from their n-th use (1-based) on.
    void FailFrom(Call call, int n, int32_t status = kError);
    int Calls(Call call) const;
    // Tasks not closed yet, and tasks inside BeginRecordAt without End.
    int OpenTasks() const;
    int EnteredTasks() const;
    // The names a task opened last, ";"-joined as given.
    std::string LastOpenNames() const;

    // Bytes of little-endian 16- and 32-bit values, for headers and records.
    static std::string Le16(std::initializer_list<uint16_t> values);
    static std::string Le32(std::initializer_list<uint32_t> values);

    int32_t OpenTask(EngDbTask* task, void* context) override;
    int32_t CloseTask(EngDbTask task) override;
    int32_t Open(const char* names, const char* mode, EngDbTask task) override;
    int32_t Close(EngDbTask task) override;
    int32_t Clone(EngDbTask* task, EngDbTask source) override;
    int32_t DbNum(const char* name, EngDbTask task) override;
    int32_t SetDb(int32_t database, EngDbTask task) override;
    int32_t Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer,
                      size_t size) override;
    int32_t RecFirst(int32_t recordType, EngDbTask task, int32_t database) override;
    int32_t RecLast(int32_t recordType, EngDbTask task, int32_t database) override;
    int32_t RecNext(EngDbTask task, int32_t database) override;
    int32_t RecRead(void* buffer, size_t size, EngDbTask task, int32_t database) override;
    int32_t CrGet(uint32_t* address, EngDbTask task, int32_t database) override;
    int32_t BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task) override;
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask task) override;
    int32_t End(EngDbTask task) override;

private:
    struct Current {
        int description = -1;   // index into m_databases
        int file = -1;          // index into its files
        uint32_t slot = 0;
    };
    struct Task {
        std::vector<int> databases;   // description indexes in database-number order
        int current = 0;
        Current record;
        bool entered = false;
    };

    // Counts the call; true with status set when it is to fail.
    bool Fails(Call call, int32_t& status);
    Task* FindTask(EngDbTask task);
    // The description index of database number (negative: the current one); -1 when unknown.
    int Database(const Task& task, int32_t database) const;
    int FileOfType(int description, int32_t recordType) const;
    int32_t Navigate(Call call, int32_t recordType, EngDbTask task, int32_t database);
    static int32_t CopyRecord(const std::string& bytes, void* buffer, size_t size);

    mutable std::mutex m_mutex;
    std::vector<DbDescription> m_databases;
    std::map<uintptr_t, Task> m_tasks;
    uintptr_t m_nextTask = 1;
    std::array<int, kCallKinds> m_calls{};
    std::array<int, kCallKinds> m_failFrom{};
    std::array<int32_t, kCallKinds> m_failStatus{};
    std::string m_lastOpen;
    bool m_installed = false;
};

}  // namespace cvnMapTesting
