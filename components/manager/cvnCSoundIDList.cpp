#include "cvnCSoundIDList.h"

#include <algorithm>

#include "cvnCSerialBuffer.h"

int cvnCSoundIDList::Add(int32_t soundId, int32_t value)
{
    if (m_count > kMaxAddedCount) {
        return -1;
    }
    // After DeSerialize the list holds all 32 slots; the entry then goes into the first slot
    // past count, where Serialize will find it, not behind the slots.
    const cvnCSoundID entry(soundId, value);
    const auto index = static_cast<size_t>(m_count);
    if (index < m_entries.size()) {
        m_entries[index] = entry;
    } else {
        m_entries.push_back(entry);
    }
    ++m_count;
    return 0;
}

int cvnCSoundIDList::Serialize(cvnCSerialBuffer& buffer) const
{
    static constexpr uint8_t kZeroSlot[kSlotBytes] = {};
    const size_t written = std::min(m_entries.size(), static_cast<size_t>(kSlots));
    for (size_t i = 0; i < static_cast<size_t>(kSlots); ++i) {
        if (i < written) {
            if (buffer.Write(kZeroSlot, 4) != 0 || m_entries[i].Serialize(buffer) != 0) {
                return -1;
            }
        } else if (buffer.Write(kZeroSlot, kSlotBytes) != 0) {
            return -1;
        }
    }
    if (buffer.Write(&m_count, sizeof m_count) != 0 || buffer.Write(&m_parameter, sizeof m_parameter) != 0) {
        return -1;
    }
    return buffer.Write(&m_flag, sizeof m_flag);
}

int cvnCSoundIDList::DeSerialize(cvnCSerialBuffer& buffer)
{
    if (buffer.GetRemaining() < kByteFormSize) {
        return -1;
    }
    std::vector<cvnCSoundID> entries(kSlots);
    for (cvnCSoundID& entry : entries) {
        uint8_t reserved[4];
        if (buffer.Read(reserved, sizeof reserved) != 0 || entry.DeSerialize(buffer) != 0) {
            return -1;
        }
    }
    int32_t count = 0;
    int32_t parameter = 0;
    uint8_t flag = 0;
    if (buffer.Read(&count, sizeof count) != 0 || buffer.Read(&parameter, sizeof parameter) != 0 ||
        buffer.Read(&flag, sizeof flag) != 0) {
        return -1;
    }
    if (count < 0 || count > kSlots) {
        return -1;
    }
    m_entries = std::move(entries);
    m_count = count;
    m_parameter = parameter;
    m_flag = flag;
    return 0;
}
