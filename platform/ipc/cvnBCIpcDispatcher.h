// Receives packets from a channel on its own thread and hands each to its service.
#pragma once

#include <cstdint>

#include "cvnBCIpcService.h"
#include "cvnBCRefObject.h"

class cvnBCIpcDispatcher : public cvnBCRefObject {
public:
    virtual bool RegisterService(cvnBCIpcService* service) = 0;
    virtual bool UnregisterService(uint32_t serviceId) = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};
