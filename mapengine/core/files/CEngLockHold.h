// Holds an engine lock object for a scope; a null lock is not taken.
#pragma once

#include "IEngLock.h"

class CEngLockHold {
public:
    explicit CEngLockHold(IEngLock* lock) : m_lock(lock)
    {
        if (m_lock != nullptr) {
            m_lock->Enter();
        }
    }
    ~CEngLockHold()
    {
        if (m_lock != nullptr) {
            m_lock->Leave();
        }
    }
    CEngLockHold(const CEngLockHold&) = delete;
    CEngLockHold& operator=(const CEngLockHold&) = delete;

private:
    IEngLock* m_lock;
};
