// A client's identification on the shell link: the payload of the unit-information request.
#pragma once

#include "cvnIpcAddr.h"

#include <cstdint>

struct cvnClientInfo_t {
    int32_t clientNumber = 0;  // the value its IPC client was connected with
    uint32_t processId = 0;
    cvn_ipc_addr_t address = 0;
};
static_assert(sizeof(cvnClientInfo_t) == 12);
