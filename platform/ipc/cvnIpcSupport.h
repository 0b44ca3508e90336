// Small helpers of the IPC: the names of the objects it shares between programs, the clock it
// stamps packets with, and its debug-output lines.
#pragma once

#include <cstdint>

#include "cvnIpcAddr.h"
#include "cvnOSAbstraction.h"
#include <string>
#include <string_view>
#include <vector>

constexpr std::u16string_view CVN_IPC_SH_KEY = u"CVN_IPC_SH_KEY";
constexpr std::u16string_view CVN_IPC_SH_LOCK = u"CVN_IPC_SH_LOCK";
constexpr std::u16string_view CVN_IPC_SH_PKT_DTR_KEY = u"CVN_IPC_SH_PKT_DTR_KEY";
constexpr std::u16string_view CVN_IPC_SH_PKT_CTS_KEY = u"CVN_IPC_SH_PKT_CTS_KEY";
constexpr std::u16string_view CVN_IPC_SH_PKT_RTS_KEY = u"CVN_IPC_SH_PKT_RTS_KEY";
// The shell's door (cvnHostPeerDoor.h): before a request that ends a program or clears data,
// the sender leaves the message's note there, so that the shell learns from the kernel, not
// from the packet, which process sent it.
constexpr std::u16string_view CVN_IPC_SHELL_DOOR = u"CVN_IPC_SHELL_DOOR";

// The name a shared object is opened under: the base name, behind the prefix. The prefix is
// empty in the programs; tests set their own so that runs side by side never meet. Set it
// before any IPC object is made.
void cvnIpcSetNamePrefix(std::u16string_view prefix);
std::u16string cvnIpcNamePrefix();
std::u16string cvnIpcObjectName(std::u16string_view baseName);

// The note of one message as its sender leaves it at a door: the sender's address and the
// code as 32-bit little-endian words, then the payload. Empty when it would not fit a note.
std::vector<uint8_t> cvnIpcMessageNote(cvn_ipc_addr_t sender, uint32_t code, const void* payload, uint32_t length);

// The performance counter of the delivery statistics: nanoseconds of the monotonic clock,
// which every process of the machine reads alike.
uint64_t cvnIpcPerformanceCounter();

// One line to the debug output, printf-style, "\r\n" added.
void cvnIpcDebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An unnamed event of this program, for cvnOS_WaitForObject(s); closed with cvnOS_CloseEvent.
// Null when it cannot be made.
cvnHANDLE cvnIpcCreateLocalEvent(bool manualReset, bool initiallySet);
