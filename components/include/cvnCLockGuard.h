// Holds a critical section for a scope: entered by the constructor, left by Release or at
// the latest by the destructor, so that no way out of a scope (an early return, an
// exception from a copy) leaves the section held.
#pragma once

#include "cvnOSAbstraction.h"

class cvnCLockGuard {
public:
    // A null section gives a guard that holds nothing.
    explicit cvnCLockGuard(cvnOSCriticalSection_t* section) : m_section(section)
    {
        if (m_section != nullptr && cvnOS_EnterCS(m_section) != 0) {
            m_section = nullptr;
        }
    }
    ~cvnCLockGuard() { Release(); }
    cvnCLockGuard(const cvnCLockGuard&) = delete;
    cvnCLockGuard& operator=(const cvnCLockGuard&) = delete;

    // Leaves the section when the guard holds it; a guard that holds none does nothing.
    void Release()
    {
        if (m_section != nullptr) {
            cvnOS_LeaveCS(m_section);
            m_section = nullptr;
        }
    }
    bool Holds() const { return m_section != nullptr; }

private:
    cvnOSCriticalSection_t* m_section;
};
