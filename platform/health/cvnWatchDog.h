// The system-health link: a program keeps a software watchdog in the health server (Vigilo),
// which resets or dumps the device when the program stops refreshing it. Each operation asks
// the server's window (class "VIGILO") first and falls back to the operating system's
// watchdog interface when the window is absent or refuses.
//
// The kernel watchdog interface of the device does not exist on this host: the fallback
// writes what it would have asked to the debug output and answers 0 (no watchdog, not done)
// with the last error kErrorNotSupported. Tests put their own interface in its place.
#pragma once

#include <cstdint>

// The kernel's watchdog control code and its operations.
constexpr uint32_t CVN_WATCHDOG_CONTROL_CODE = 19;
constexpr uint32_t CVN_WATCHDOG_CREATE = 0;
constexpr uint32_t CVN_WATCHDOG_START = 2;
constexpr uint32_t CVN_WATCHDOG_STOP = 3;
constexpr uint32_t CVN_WATCHDOG_REFRESH = 4;

// The six words of the kernel call: for create the name's address and the five numbers, for
// the others the identifier, zeros and the flags.
struct cvnWatchDogKernelArgs {
    uintptr_t first;
    uint32_t period;
    uint32_t wait;
    uint32_t defaultAction;
    uint32_t parameter;
    uint32_t flags;
};
using cvnWatchDogKernelCall = uintptr_t (*)(uint32_t controlCode, uint32_t operation,
                                           const cvnWatchDogKernelArgs& args);

// The watchdog's identifier: the server's answer to the create message, or the kernel
// interface's handle when the server did not take the description. 0 for a null name.
uintptr_t cvnCreateWatchDog(const char16_t* name, uint32_t periodMs, uint32_t waitMs, uint32_t defaultAction,
                            uint32_t parameter, uint32_t flags);
// 1 when the server handled it, else the kernel interface's result.
int cvnStartWatchDog(uintptr_t watchdog, uint32_t flags);
int cvnRefreshWatchDog(uintptr_t watchdog, uint32_t flags);
int cvnStopWatchDog(uintptr_t watchdog, uint32_t flags);

// Replaces the kernel interface; null restores the one that only logs.
void cvnSetWatchDogKernelCall(cvnWatchDogKernelCall call);
// Tests only: forget the cached windows and the replaced interface, as in a new process.
void cvnWatchDogResetForTest();
