// The file provider's table of system files opened by name; container images are read
// through it. CloseAll and ReopenAll bracket a time when the storage is away: CloseAll closes
// every handle and keeps the table's lock, so every other table operation waits until the
// same thread calls ReopenAll.
#pragma once

#include "EngServices.h"

#include <mutex>
#include <string>
#include <vector>

class COsFileTable final : public IOsFileTable {
public:
    COsFileTable() = default;
    ~COsFileTable() override;
    COsFileTable(const COsFileTable&) = delete;
    COsFileTable& operator=(const COsFileTable&) = delete;

    int Open(const char* path) override;
    void Close(int index) override;
    int32_t ReadAt(int index, void* buffer, uint32_t length, uint32_t offset) override;
    int32_t GetSize(int index) override;
    void CloseAll() override;
    void ReopenAll() override;

private:
    // An entry is in use while it has a path; its handle is invalid while the storage is away
    // or when it could not be reopened, and the entry is then not handed out again.
    struct Entry {
        std::string path;
        void* handle;
    };

    Entry* InUse(int index);

    std::recursive_mutex m_mutex;
    std::vector<Entry> m_entries;
    bool m_suspended = false;
};
