// A short list of sounds to play, the payload of a sound command item.
//
// Byte form, 649 bytes: 32 slots of 20 bytes (4 reserved zero bytes, then a cvnCSoundID),
// the entries first and zero slots after them; then count (int32), parameter (int32) and
// flag (one byte).
#pragma once

#include <cstdint>
#include <vector>

#include "cvnCSoundID.h"
#include "cvnSerialObject.h"

class cvnCSoundIDList : public cvnSerialObject {
public:
    static constexpr int32_t kSlots = 32;
    static constexpr uint32_t kSlotBytes = 4 + cvnCSoundID::kByteFormSize;
    static constexpr uint32_t kByteFormSize = kSlots * kSlotBytes + 4 + 4 + 1;
    static constexpr int32_t kDefaultParameter = 4;

    cvnCSoundIDList() = default;

    // Adds {soundId, value, 0, 0} as entry number count: 0; -1 (nothing changes) once count
    // is past 30, so a list takes at most 31 entries this way.
    int Add(int32_t soundId, int32_t value);

    // The slots after the first 32 entries are not written.
    int Serialize(cvnCSerialBuffer& buffer) const override;
    // Takes all 32 slots as entries, whatever count says; count, parameter and flag as
    // stored. -1, the list unchanged, when bytes are missing or count is outside 0..32.
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    int32_t GetCount() const { return m_count; }
    const std::vector<cvnCSoundID>& GetEntries() const { return m_entries; }
    int32_t GetParameter() const { return m_parameter; }
    void SetParameter(int32_t parameter) { m_parameter = parameter; }
    uint8_t GetFlag() const { return m_flag; }
    void SetFlag(uint8_t flag) { m_flag = flag; }

private:
    static constexpr int32_t kMaxAddedCount = 30;

    std::vector<cvnCSoundID> m_entries;
    int32_t m_count = 0;
    int32_t m_parameter = kDefaultParameter;
    uint8_t m_flag = 0;
};
