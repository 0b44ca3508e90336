// The barometer history of the settings providers: one pressure slot for each 15 minutes of
// the last 24 hours, kept in "barhistory.sav" beside the active trip file.
//
// The history is created by the utilities' start-up, which installs it here. Until then
// GetBarometerHistoryInterface gives null.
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
        for (int32_t& slot : samples) {
            slot = kEmptySlot;
        }
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, lastUpdate, currentSlot, samples);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, lastUpdate, currentSlot, samples); }

    // Whether currentSlot names one of the slots.
    bool HasCurrentSlot() const { return currentSlot >= 0 && currentSlot < kSlots; }

    int16_t format = 1;
    int32_t lastUpdate = kNever;  // seconds since 1970
    int16_t currentSlot = 0;      // 0..95 when valid
    int32_t samples[kSlots];  // not "slots": Qt names a macro so
};

// The history's operations: 0 success, -1 failure.
class IBarometerHistory {
public:
    // Reads the history file: 0, or -1 when it cannot be read (the record then holds no
    // sample, no last time and slot 0).
    virtual int Load() = 0;
    // Empties every slot; the last time and the current slot stay. 0.
    virtual int Clear() = 0;
    // Moves the current slot to the quarter hour of the clock's universal time, emptying the
    // slots skipped since the last one. -1, nothing changed, when flag is 0, the clock is not
    // set or the last move is less than 15 minutes ago; else 0.
    virtual int Advance(int flag) = 0;
    // Writes the sample into the current slot and saves the file: 0; -1 when the current slot
    // is none of the slots or the file cannot be written.
    virtual int Store(int32_t sample) = 0;
    virtual const BarometerHistoryRecord& GetRecord() const = 0;

protected:
    virtual ~IBarometerHistory() = default;
};

inline std::atomic<IBarometerHistory*>& BarometerHistorySlot()
{
    static std::atomic<IBarometerHistory*> history{nullptr};
    return history;
}
// The history, or null when it was not created.
inline IBarometerHistory* GetBarometerHistoryInterface() { return BarometerHistorySlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetBarometerHistoryInterface(IBarometerHistory* history) { BarometerHistorySlot().store(history); }
