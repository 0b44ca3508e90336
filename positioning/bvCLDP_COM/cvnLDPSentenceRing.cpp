#include "cvnLDPSentenceRing.h"

#include <chrono>
#include <cstring>

namespace {

// Sentences are printable ASCII; a tab may stand before the line end.
bool SentenceByte(uint8_t byte) { return (byte >= 0x20 && byte <= 0x7E) || byte == '\t'; }

}  // namespace

void cvnLDPSentenceRing::Reset()
{
    m_write.store(0, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
    m_dropped.store(0, std::memory_order_relaxed);
    std::memset(m_slots, 0, sizeof m_slots);
}

bool cvnLDPSentenceRing::Commit()
{
    const int write = m_write.load(std::memory_order_relaxed);
    const int next = Next(write);
    if (next == m_read.load(std::memory_order_acquire)) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    m_write.store(next, std::memory_order_release);
    return true;
}

bool cvnLDPSentenceRing::Full() const
{
    return Next(m_write.load(std::memory_order_relaxed)) == m_read.load(std::memory_order_seq_cst);
}

bool cvnLDPSentenceRing::WaitForRoom(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_roomLock);
    // Marked before the look at the read index, which Take moves before it looks at the mark:
    // one of the two sees the other, so no taken slot goes unnoticed.
    m_writerWaiting.store(true, std::memory_order_seq_cst);
    const bool room = m_room.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return !Full(); });
    m_writerWaiting.store(false, std::memory_order_seq_cst);
    return room;
}

bool cvnLDPSentenceRing::Take(char* out, size_t capacity, size_t& length)
{
    length = 0;
    const int read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire) || capacity == 0) {
        return false;
    }
    const char* slot = m_slots[read];
    size_t n = 0;
    while (n < kMaxSentenceChars && n + 1 < capacity && slot[n] != '\0') {
        out[n] = slot[n];
        ++n;
    }
    out[n] = '\0';
    length = n;
    // The slot is free for the writer only once copied.
    m_read.store(Next(read), std::memory_order_seq_cst);
    if (m_writerWaiting.load(std::memory_order_seq_cst)) {
        std::lock_guard<std::mutex> hold(m_roomLock);
        m_room.notify_one();
    }
    return true;
}

void cvnLDPSentenceScanner::ClearSlot() { std::memset(m_ring.WriteSlot(), 0, cvnLDPSentenceRing::kMaxSentenceChars); }

void cvnLDPSentenceScanner::Restart()
{
    m_inSentence = false;
    m_length = 0;
    ClearSlot();
}

void cvnLDPSentenceScanner::EndSentence()
{
    char* slot = m_ring.WriteSlot();
    slot[m_length] = '\0';
    const bool wanted = m_length >= 6 && (std::memcmp(slot, "$GP", 3) == 0 ||
                                          (m_length >= 8 && std::memcmp(slot, "$PSRFTXT", 8) == 0));
    m_inSentence = false;
    m_length = 0;
    if (!wanted) {
        ClearSlot();
        m_sink.OnDiscarded();
        return;
    }
    if (m_ring.Full()) {
        // Waiting, the slot stays the write slot and its sentence with it.
        m_sink.AwaitRoom();
    }
    const bool committed = m_ring.Commit();
    ClearSlot();
    m_sink.OnCommitted(committed);
}

bool cvnLDPSentenceScanner::Scan(const uint8_t* bytes, size_t count, bool live)
{
    char* slot = m_ring.WriteSlot();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (!m_inSentence) {
            if (byte == '$') {
                slot[0] = '$';
                m_length = 1;
                m_inSentence = true;
            }
        } else if (byte == '\r' || byte == '\n' || byte == '$') {
            EndSentence();
            slot = m_ring.WriteSlot();
        } else if (m_length == cvnLDPSentenceRing::kMaxSentenceChars || !SentenceByte(byte)) {
            // One character too many, or binary data that no sentence holds: the whole
            // sentence goes, so that a "$" in binary output cannot swallow the next sentence.
            m_inSentence = false;
            m_length = 0;
            ClearSlot();
            m_sink.OnDiscarded();
        } else {
            slot[m_length++] = static_cast<char>(byte);
        }
        if (live && m_sink.OnLiveByte(byte)) {
            return false;
        }
    }
    return true;
}
