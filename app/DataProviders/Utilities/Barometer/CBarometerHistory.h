// The barometer history: one day of pressure samples in 96 quarter-hour slots of the universal
// day, kept in "barhistory.sav" in the folder of the active trip file ([ACTIVETRIP] File of the
// system ini file) and handed to the navigation-information component through its seam.
//
// The file is exactly 400 bytes, little-endian: a header word (written 0, skipped on reading:
// on the device it held the record's in-memory type marker), a word (1 at creation), the last
// sample time (signed seconds since 1970, -1 for none), the current slot (signed 16 bits), two
// unused bytes and the 96 samples (signed 32 bits, -1 for none).
//
// Loaded and read on the navigation-information component's thread, created and destroyed on
// the start-up and shutdown path: the object holds no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BarometerHistory.h"

class CBarometerHistory final : public IBarometerHistory {
public:
    static constexpr size_t kFileBytes = 400;
    static constexpr const char* kFileName = "barhistory.sav";
    // Folder and name of the file with their terminator, in bytes of the ini text.
    static constexpr size_t kMaxPathBytes = 260;
    static constexpr int32_t kSlotSeconds = 15 * 60;
    static constexpr int32_t kDaySeconds = 24 * 60 * 60;

    // No sample, no last time, slot 0.
    CBarometerHistory();

    // A file that is missing, shorter than 400 bytes or has no path that fits leaves the
    // record as at creation (-1); a longer one gives its first 400 bytes. The slot index is
    // taken as the file holds it.
    int Load() override;
    int Clear() override;
    // A current slot that is none of the slots starts the ring afresh: every slot emptied.
    int Advance(int flag) override;
    int Store(int32_t sample) override;
    const BarometerHistoryRecord& GetRecord() const override { return m_record; }

    // Writes the record to the file whole (a crash leaves the old file or the new one): 0; -1
    // when the path does not fit (logged) or the file cannot be written.
    int Save();

    // The file's device path for the configured active trip file (null for none): its folder,
    // up to and including the last "\", and the name; the bare name without a folder. Empty,
    // and logged, when the path with its terminator exceeds kMaxPathBytes.
    static std::u16string FilePath(const char* activeTripFile);

private:
    void Reset();
    void EmptySlots(int from, int to);

    BarometerHistoryRecord m_record;
    int32_t m_word = 1;
};

// The process-wide history, created on first use (by the start-up) and installed for the
// navigation-information component (GetBarometerHistoryInterface).
CBarometerHistory* GetBarometerHistory();
// Shutdown: saves the file, deletes the history and removes it from the seam. Nothing when it
// does not exist.
void DestroyBarometerHistory();
