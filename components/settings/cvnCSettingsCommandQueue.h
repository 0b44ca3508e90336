// The saved-settings worker's commands, in arrival order, under a lock of their own. Posted
// from any thread (the timers' thread too), taken by the worker.
#pragma once

#include <cstdint>
#include <deque>

#include "cvnOSAbstraction.h"

class cvnCSettingItem;

struct cvnSettingsCommand {
    int32_t code = 0;
    uint32_t dataId = 0;
    cvnCSettingItem* item = nullptr;  // the component's, never freed while it lives
};

class cvnCSettingsCommandQueue {
public:
    cvnCSettingsCommandQueue();
    ~cvnCSettingsCommandQueue();
    cvnCSettingsCommandQueue(const cvnCSettingsCommandQueue&) = delete;
    cvnCSettingsCommandQueue& operator=(const cvnCSettingsCommandQueue&) = delete;

    // Appends: 0; -1 when memory runs out.
    int Post(const cvnSettingsCommand& command);
    // Removes and returns the first record: 0; -1 when the queue is empty.
    int Take(cvnSettingsCommand& command);
    void Clear();

private:
    cvnOSCriticalSection_t m_lock{};
    std::deque<cvnSettingsCommand> m_records;
};
