#include "cvnCIpcSegmentView.h"

#include <cstring>

static_assert(cvnCIpcSegmentView::kEntries + cvnCIpcSegmentView::kMaxEntries * cvnCIpcSegmentView::kEntrySize ==
              cvnCIpcSegmentView::kPortMasks);
static_assert(cvnCIpcSegmentView::kPayload + cvnCIpcSegmentView::kMaxPayload + 4 == cvnCIpcSegmentView::kSize);

uint32_t cvnCIpcSegmentView::EntryCount() const
{
    const uint32_t count = RawEntryCount();
    return count < kMaxEntries ? count : kMaxEntries;
}

uint32_t cvnCIpcSegmentView::EntryAddress(uint32_t index) const
{
    return index < kMaxEntries ? U32(kEntries + index * kEntrySize + kEntryAddress) : 0;
}

uint16_t cvnCIpcSegmentView::EntryMissCount(uint32_t index) const
{
    return index < kMaxEntries ? U16(kEntries + index * kEntrySize + kEntryMissCount) : 0;
}

void cvnCIpcSegmentView::SetEntryMissCount(uint32_t index, uint16_t count)
{
    if (index < kMaxEntries)
        SetU16(kEntries + index * kEntrySize + kEntryMissCount, count);
}

void cvnCIpcSegmentView::SetEntry(uint32_t index, uint32_t address, uint16_t missCount)
{
    if (index >= kMaxEntries)
        return;
    const uint32_t at = kEntries + index * kEntrySize;
    SetU32(at + kEntryAddress, address);
    SetU16(at + kEntryMissCount, missCount);
    SetU16(at + 6, 0);
    SetU32(at + 8, 0);
}

int cvnCIpcSegmentView::FindEntry(uint32_t address) const
{
    uint32_t low = 0;
    uint32_t high = EntryCount();
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        const uint32_t here = EntryAddress(mid);
        if (here == address)
            return static_cast<int>(mid);
        if (here < address)
            low = mid + 1;
        else
            high = mid;
    }
    return -1;
}

bool cvnCIpcSegmentView::ReadPayload(void* out, uint32_t length) const
{
    if (length > kMaxPayload || (length != 0 && !out))
        return false;
    if (length != 0)
        std::memcpy(out, m_base + kPayload, length);
    return true;
}

bool cvnCIpcSegmentView::WritePayload(const void* bytes, uint32_t length)
{
    if (length > kMaxPayload || (length != 0 && !bytes))
        return false;
    if (length != 0)
        std::memcpy(m_base + kPayload, bytes, length);
    return true;
}

void cvnCIpcSegmentView::Clear()
{
    std::memset(m_base, 0, kSize);
}

uint16_t cvnCIpcSegmentView::U16(uint32_t offset) const
{
    const uint8_t* p = m_base + offset;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t cvnCIpcSegmentView::U32(uint32_t offset) const
{
    const uint8_t* p = m_base + offset;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t cvnCIpcSegmentView::U64(uint32_t offset) const
{
    return static_cast<uint64_t>(U32(offset)) | (static_cast<uint64_t>(U32(offset + 4)) << 32);
}

void cvnCIpcSegmentView::SetU16(uint32_t offset, uint16_t value)
{
    uint8_t* p = m_base + offset;
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void cvnCIpcSegmentView::SetU32(uint32_t offset, uint32_t value)
{
    uint8_t* p = m_base + offset;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void cvnCIpcSegmentView::SetU64(uint32_t offset, uint64_t value)
{
    SetU32(offset, static_cast<uint32_t>(value));
    SetU32(offset + 4, static_cast<uint32_t>(value >> 32));
}

uint32_t cvnCIpcSegmentView::NodeWord(uint32_t array, int node) const
{
    return node >= 0 && node < static_cast<int>(kNodes) ? U32(array + 4 * static_cast<uint32_t>(node)) : 0;
}

void cvnCIpcSegmentView::SetNodeWord(uint32_t array, int node, uint32_t value)
{
    if (node >= 0 && node < static_cast<int>(kNodes))
        SetU32(array + 4 * static_cast<uint32_t>(node), value);
}
