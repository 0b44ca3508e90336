// What a receiver of IPC messages implements. Calls arrive on the client's dispatcher thread.
#pragma once

#include <cstdint>

#include "cvnBCRefObject.h"
#include "cvnIpcAddr.h"

class cvnBCIpcConsumer : public cvnBCRefObject {
public:
    // length is the payload's byte count as received; payload is null when it is 0.
    virtual void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) = 0;
    // A request (message 1000) for the current value of requestedCode, read from the first
    // payload byte as a signed 8-bit value.
    virtual void OnIpcRequest(cvn_ipc_addr_t sender, int requestedCode) = 0;
};
