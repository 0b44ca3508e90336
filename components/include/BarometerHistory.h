// The barometer history of the settings providers: one pressure slot for each 15 minutes of
// the last 24 hours, kept in "barhistory.sav" beside the active trip file.
//
// The history is created by the utilities' start-up, which installs it here. Until then
// GetBarometerHistory gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

// The history record (item 0x04000004). Byte form (390 bytes): last update, current slot,
// the 96 slots; the format word is not part of it.
class BarometerHistoryRecord : public cvnSerialObject {
public:
    static constexpr int kSlots = 96;
    static constexpr int32_t kEmptySlot = -1;
    static constexpr int32_t kNever = -1;
    static constexpr uint32_t kByteFormSize = 390;

    BarometerHistoryRecord()
    {
        for (int32_t& slot : slots) {
            slot = kEmptySlot;
        }
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, lastUpdate, currentSlot, slots);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, lastUpdate, currentSlot, slots); }

    // Whether currentSlot names one of the slots.
    bool HasCurrentSlot() const { return currentSlot >= 0 && currentSlot < kSlots; }

    int16_t format = 1;
    int32_t lastUpdate = kNever;  // seconds since 1970
    int16_t currentSlot = 0;      // 0..95 when valid
    int32_t slots[kSlots];
};

class BarometerHistory {
public:
    // Reads the history file: 0, or -1 when it cannot be read (the record is cleared first).
    virtual int Load() = 0;
    virtual const BarometerHistoryRecord& GetRecord() const = 0;

protected:
    virtual ~BarometerHistory() = default;
};

inline std::atomic<BarometerHistory*>& BarometerHistorySlot()
{
    static std::atomic<BarometerHistory*> history{nullptr};
    return history;
}
// The history, or null when it was not created.
inline BarometerHistory* GetBarometerHistory() { return BarometerHistorySlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetBarometerHistory(BarometerHistory* history) { BarometerHistorySlot().store(history); }
