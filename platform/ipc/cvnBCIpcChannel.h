// One program's end of the shared-memory IPC, as the client and its dispatcher use it.
#pragma once

#include <cstdint>

#include "cvnBCRefObject.h"
#include "cvnIpcAddr.h"
#include "cvnOSAbstraction.h"

class cvnBCIpcChannel : public cvnBCRefObject {
public:
    // Attaches the shared segment and starts the channel's threads.
    virtual bool Open() = 0;
    // Starts closing: from now on every wait of the channel (Send's wait for room, the sender
    // thread's waits for the slot and its lock, Unbind's) ends by a deadline shortly ahead,
    // whatever other programs do. Until then packets already sent are still posted; what is
    // not posted by then is dropped and logged. Close completes it.
    virtual void BeginClose() = 0;
    // Stops the threads and detaches; a closed channel is not opened again.
    virtual void Close() = 0;
    virtual bool Bind(cvn_ipc_addr_t address) = 0;
    virtual void Unbind(cvn_ipc_addr_t address) = 0;
    // Queues a copy of the bytes for the destination. Whether it is delivered is not reported.
    virtual bool Send(cvn_ipc_addr_t destination, const void* bytes, uint32_t length) = 0;
    // Takes the next received packet into buffer (at most size bytes; the rest is dropped).
    // Waits until one arrives, the channel is closed, or wake (when given) is signalled.
    virtual bool Receive(void* buffer, uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender,
                         cvnHANDLE wake) = 0;
    virtual cvn_ipc_addr_t GetLocalAddress() = 0;
    virtual uint16_t GetMissedCount() = 0;
    virtual uint64_t GetAverageDeliveryTime() = 0;
};
