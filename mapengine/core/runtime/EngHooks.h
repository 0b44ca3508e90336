// The hooks through which the map engine reports to its host: the error callback, the print
// and memory-report callbacks, the time callbacks, lock creation and the embedded database's
// lock port. Each function answers neutrally while its hook is missing.
#pragma once

#include "EngServices.h"

#include <cstdint>

// Codes of the error callback.
constexpr int kEngErrorNoMemory = 0;
constexpr int kEngErrorDecompress = 1;
constexpr int kEngErrorBlockData = 2;
constexpr int kEngErrorFile = 3;
constexpr int kEngErrorRouteSetup = 4;

// Called as callback(code, 0).
using EngErrorCallback = int (*)(int code, int reserved);
void EngSetErrorCallback(EngErrorCallback callback);
// The callback's result; the code itself without a callback.
int EngReportError(int code);

// A null table clears both.
void EngSetLogCallbacks(const EngLogCallbacks* callbacks);
void EngClearLogCallbacks();
// 1 when a print callback was called, else 0.
int EngLogPrint(const char* text);
// Formats into a buffer on the caller's stack, cut to 511 characters; 0 without a print callback.
int EngLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Calls the memory-report callback, then prints "cur_alloc: %ld\r\n" with the engine pool's
// bytes in use; 1 when both happened, else 0.
int EngReportMemory(uintptr_t a, uintptr_t b);

void EngSetTimeCallbacks(const EngTimeCallbacks* callbacks);
void EngClearTimeCallbacks();
// Milliseconds of the tick-count callback, -1 without it.
int64_t EngTimeNow(uint32_t value);
// Seconds between two tick counts / of a tick count; 0.0 without the callback.
double EngTimeElapsed(uint32_t first, uint32_t second);
double EngTimeToSeconds(uint32_t ticks);

// The work-area release: the engine's destruction calls it so that the layer that keeps long-lived
// buffers in the engine's work area (the line clipper) gives them back. Null clears.
using EngWorkAreaRelease = void (*)();
void EngSetWorkAreaRelease(EngWorkAreaRelease release);
// Calls the installed release; nothing without one.
void EngReleaseWorkAreas();

void EngSetSyncProvider(IEngSyncProvider* provider);
void EngSetRWLockProvider(IEngSyncProvider* provider);
// The services call this when they destroy a provider, so that no kept pointer outlives it.
void EngForgetSyncProvider(IEngSyncProvider* provider);
// A new re-entrant lock, or null. Without a kept provider the services' provider is taken and kept.
IEngLock* EngCreateLock();
// The provider's reader/writer lock, null without a provider.
IRWLock* EngCreateRWLock();

// Embedded database lock port; only lock number 0 exists.
int EngDbLocksInit();   // 1 when the port is active, 0 when no registry slot is free
int EngDbLockAcquire(int number);   // the number unchanged while the port is not active
int EngDbLockRelease(int number);
int EngDbLocksActive();
void EngDbLocksDone();
