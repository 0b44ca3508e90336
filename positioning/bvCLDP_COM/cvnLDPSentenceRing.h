// The sentence ring between the reader thread (the one writer) and the worker (the one
// reader): 15 fixed slots, no lock on the indices. The writer assembles into the slot at the
// write index, which the reader never touches, and publishes it by moving the index
// (release); the reader takes slots up to the index it sees (acquire). A full ring never
// writes over a slot being read: a writer that can wait waits for the reader to take one
// (the bytes behind stay in the port meanwhile); one that cannot has its sentence dropped
// and counted.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

class cvnLDPSentenceRing {
public:
    static constexpr int kSlots = 15;
    static constexpr size_t kSlotBytes = 114;
    // Characters of one sentence, the "$" included.
    static constexpr size_t kMaxSentenceChars = 94;

    // Both indices to 0, the drop count too. Only while neither side runs.
    void Reset();

    // Writer side. The slot being assembled (kSlotBytes, cleared by the caller).
    char* WriteSlot() { return m_slots[m_write.load(std::memory_order_relaxed)]; }
    // Publishes the write slot: true; false when the ring is full (the sentence is dropped and
    // counted, the slot stays the write slot).
    bool Commit();
    uint32_t Dropped() const { return m_dropped.load(std::memory_order_relaxed); }
    // True when a Commit now would fail.
    bool Full() const;
    // The ring full: waits until the reader takes a sentence, or timeoutMs at most; true when
    // there is room.
    bool WaitForRoom(uint32_t timeoutMs);
    // The writer is in WaitForRoom.
    bool WriterWaiting() const { return m_writerWaiting.load(); }

    // Reader side: the oldest sentence into out (NUL-terminated, at most kMaxSentenceChars);
    // false when the ring is empty.
    bool Take(char* out, size_t capacity, size_t& length);
    bool Empty() const
    {
        return m_read.load(std::memory_order_relaxed) == m_write.load(std::memory_order_acquire);
    }

private:
    static int Next(int index) { return index + 1 == kSlots ? 0 : index + 1; }

    char m_slots[kSlots][kSlotBytes] = {};
    std::atomic<int> m_write{0};
    std::atomic<int> m_read{0};
    std::atomic<uint32_t> m_dropped{0};
    // Only a full ring's writer sleeps on these; the reader takes the lock only to wake it.
    std::atomic<bool> m_writerWaiting{false};
    std::mutex m_roomLock;
    std::condition_variable m_room;
};

// Cuts a byte stream into sentences in the ring: a sentence runs from "$" to CR, LF or the
// next "$" (which is consumed, not a new start); it is kept when it has at least 6
// characters, at most kMaxSentenceChars, and begins "$GP" or "$PSRFTXT". A byte outside
// printable ASCII (tab aside) discards the sentence it falls in. A kept sentence waits for
// room in a full ring as long as the sink's AwaitRoom does. No allocation.
class cvnLDPSentenceScanner {
public:
    class Sink {
    public:
        // A sentence entered the ring (committed true) or was dropped because it was full.
        virtual void OnCommitted(bool committed) = 0;
        // A foreign, short or over-long sentence was discarded.
        virtual void OnDiscarded() = 0;
        // Live bytes only: true when a binary frame boundary ends the scan of this buffer.
        virtual bool OnLiveByte(uint8_t byte) = 0;
        // The ring is full before a commit: true once there is room, false to drop the
        // sentence. A sink that cannot wait drops it.
        virtual bool AwaitRoom() { return false; }

    protected:
        ~Sink() = default;
    };

    cvnLDPSentenceScanner(cvnLDPSentenceRing& ring, Sink& sink) : m_ring(ring), m_sink(sink) {}

    // Scans the bytes; false when OnLiveByte stopped it (the rest is dropped).
    bool Scan(const uint8_t* bytes, size_t count, bool live);
    // Outside a sentence, current slot cleared (after Reset of the ring, or per replayed unit).
    void Restart();

private:
    void EndSentence();
    void ClearSlot();

    cvnLDPSentenceRing& m_ring;
    Sink& m_sink;
    size_t m_length = 0;
    bool m_inSentence = false;
};
