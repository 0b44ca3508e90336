// The fixed payload records of the shell-link messages the controller reads and writes, laid
// out byte for byte as they travel (little-endian, no padding beyond the named bytes).
#pragma once

#include <cstddef>
#include <cstdint>

// Message 3, both ways.
struct cvnBacklightSetting_t {
    uint8_t on = 0;
    uint8_t reserved[3] = {0, 0, 0};
    int32_t level = 0;
};
static_assert(sizeof(cvnBacklightSetting_t) == 8);

// Message 25.
struct cvnResumeNotice_t {
    uint8_t activeSuspendWakeup = 0;
    uint8_t reserved[3] = {0, 0, 0};
    uint32_t zero = 0;
};
static_assert(sizeof(cvnResumeNotice_t) == 8);

// Message 34: application ID, process id, requester address, clean-up flags.
struct cvnRestartRequest_t {
    uint32_t applicationId = 0;
    uint32_t processId = 0;
    uint32_t requester = 0;
    uint32_t cleanupFlags = 0;
};
static_assert(sizeof(cvnRestartRequest_t) == 16);

// Message 36: the screen id and its shown flag, both 32-bit words (the flag a zeroed int32).
struct cvnShellScreenState_t {
    int32_t screen = 0;
    int32_t shown = 0;
};
static_assert(sizeof(cvnShellScreenState_t) == 8);

// Message 37: on flag and duration in ms.
struct cvnVibrate_t {
    int32_t on = 0;
    int32_t durationMs = 0;
};
static_assert(sizeof(cvnVibrate_t) == 8);
