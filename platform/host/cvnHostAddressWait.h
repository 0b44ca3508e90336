// Sleeping on a word of memory, for locks and flags of this process that spin first and only
// sleep when that fails: a waiter sleeps while the word holds the value it last saw, and a
// thread that changed the word wakes it. Neither call allocates or takes a lock, so a memory
// allocator may use them under its own lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace cvnHost {

// Sleeps while word holds expected, until a WakeAddress on it. Returns at once when the word
// holds another value already; it may also return without a wake (a signal), so a caller tests
// its condition again. Only threads of this process meet on a word.
void WaitOnAddress(const std::atomic<uint32_t>& word, uint32_t expected);
// Wakes one thread sleeping on word, if any.
void WakeAddress(const std::atomic<uint32_t>& word);

// A full memory barrier on every running thread of this process, as if each ran a sequentially
// consistent fence: the side of a lock that runs rarely pays it, so that the frequent side needs
// only a compiler fence. False when the system offers none; the caller must then not rely on it.
bool ProcessMemoryBarrier();

}  // namespace cvnHost
