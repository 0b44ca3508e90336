// The dispatcher of an IPC client: its thread receives each packet from the channel and calls
// the service named by the packet's first word, so every consumer runs on this thread.
#pragma once

#include <cstdint>
#include <map>

#include "cvnBCIpcChannel.h"
#include "cvnBCIpcDispatcher.h"
#include "cvnOSAbstraction.h"
#include "cvnTRefPtr.h"

class cvnCIpcDispatcher : public cvnBCIpcDispatcher {
public:
    // The shortest packet read: service id, two words, message code and payload length.
    static constexpr uint32_t kHeaderBytes = 20;
    static constexpr uint32_t kServiceWords = 12;  // bytes before the message

    explicit cvnCIpcDispatcher(cvnBCIpcChannel* channel);

    // False for null or an id already registered.
    bool RegisterService(cvnBCIpcService* service) override;
    bool UnregisterService(uint32_t serviceId) override;
    // True at once when the thread runs.
    bool Start() override;
    // Ends the thread cooperatively: the stop wakes its wait for a packet. Returns once the
    // thread has ended (after the consumer call in progress, if any).
    void Stop() override;

protected:
    ~cvnCIpcDispatcher() override;

private:
    static uint32_t ThreadEntry(void* self);
    void Run();
    // True when a service handled the packet.
    bool Dispatch(const uint8_t* packet, uint32_t length, cvn_ipc_addr_t sender);

    cvnTRefPtr<cvnBCIpcChannel> m_channel;
    std::map<uint32_t, cvnTRefPtr<cvnBCIpcService>> m_services;
    cvnOSCriticalSection_t m_cs;
    cvnHANDLE m_stopEvent;
    cvnHANDLE m_thread = nullptr;
};
