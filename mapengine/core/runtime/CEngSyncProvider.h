// The synchronisation provider of this system: threads are supported, every lock is a
// re-entrant critical section of the OS abstraction.
#pragma once

#include "EngServices.h"

#include "cvnOSAbstraction.h"

#include <atomic>
#include <thread>

class CEngCriticalSection final : public IEngLock {
public:
    CEngCriticalSection();
    ~CEngCriticalSection() override;
    CEngCriticalSection(const CEngCriticalSection&) = delete;
    CEngCriticalSection& operator=(const CEngCriticalSection&) = delete;
    void Enter() override;
    void Leave() override;

private:
    cvnOSCriticalSection_t m_cs;
};

class CEngThreadId final : public IEngThreadId {
public:
    void Clear() override { m_id.store(std::thread::id(), std::memory_order_release); }
    bool IsSet() const override { return m_id.load(std::memory_order_acquire) != std::thread::id(); }
    bool IsCallingThread() const override { return m_id.load(std::memory_order_acquire) == std::this_thread::get_id(); }
    void SetToCallingThread() override { m_id.store(std::this_thread::get_id(), std::memory_order_release); }
    void Touch() override {}

private:
    std::atomic<std::thread::id> m_id{};
};

class CEngSyncProvider final : public IEngSyncProvider {
public:
    int SupportsThreads() override { return 1; }
    IEngLock* CreateLock() override;
    IRWLock* CreateRWLock() override;   // through the installed maker, null without one
    IEngThreadId* CreateThreadId() override;
};
