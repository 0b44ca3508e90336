#include "cvnCSettingsCommandQueue.h"

#include <new>

#include "cvnCLockGuard.h"

cvnCSettingsCommandQueue::cvnCSettingsCommandQueue() { cvnOS_InitCS(&m_lock); }

cvnCSettingsCommandQueue::~cvnCSettingsCommandQueue() { cvnOS_DeleteCS(&m_lock); }

int cvnCSettingsCommandQueue::Post(const cvnSettingsCommand& command)
{
    cvnCLockGuard guard(&m_lock);
    try {
        m_records.push_back(command);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int cvnCSettingsCommandQueue::Take(cvnSettingsCommand& command)
{
    cvnCLockGuard guard(&m_lock);
    if (m_records.empty()) {
        return -1;
    }
    command = m_records.front();
    m_records.pop_front();
    return 0;
}

void cvnCSettingsCommandQueue::Clear()
{
    cvnCLockGuard guard(&m_lock);
    m_records.clear();
}
