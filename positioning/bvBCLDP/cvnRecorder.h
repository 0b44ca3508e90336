// The location recorder: PVT recordings (binary records of timestamp, length and one NMEA
// sentence), text logs of the receiver's raw bytes, and their paced replay.
//
// Each of the four files has its own lock; the replay sleeps happen outside the locks, in
// slices of at most kSleepSliceMs, so a command can stop or seek a replay while the reader
// waits, and a stopping reader is never held by a timestamp from a damaged file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cvnOSAbstraction.h"

class cvnRecorder {
public:
    // Record header: timestamp (ms) and length, both unsigned 32-bit little-endian.
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr int kMaxNumberedFiles = 200;
    static constexpr size_t kMaxPathChars = 64;
    static constexpr uint32_t kSleepSliceMs = 100;
    // A replayed timestamp further ahead than this is taken as damage: the clock re-bases.
    static constexpr uint32_t kMaxLeadMs = 10000;
    // Text replay: about one epoch per 900 ms, 20 ms per line read.
    static constexpr uint32_t kEpochMs = 900;
    static constexpr uint32_t kLineMs = 20;
    // Synthetic clock of a text log converted into a PVT recording.
    static constexpr uint32_t kSentenceStepMs = 50;
    static constexpr uint32_t kLateGgaCountMs = 300;
    static constexpr int32_t kSkipStepBytes = 500;
    static constexpr int kLogFlushEvery = 100;

    // What the recorder asks of the system; tests replace single members.
    struct Hooks {
        std::function<uint32_t()> tick;
        std::function<void(uint32_t ms)> sleep;
        std::function<int32_t(cvnHANDLE file, const void* bytes, uint32_t count)> write;
    };

    cvnRecorder();
    explicit cvnRecorder(Hooks hooks);
    ~cvnRecorder();
    cvnRecorder(const cvnRecorder&) = delete;
    cvnRecorder& operator=(const cvnRecorder&) = delete;

    // Asked between sleep slices of a paced read; false ends the wait early (reader stopping,
    // replay left). Set before the reader thread starts.
    void SetKeepWaiting(std::function<bool()> keepWaiting) { m_keepWaiting = std::move(keepWaiting); }

    // PVT recording. Numbered: the first free of "<base>_000<ext>" .. "_199"; when all exist
    // the recording fails (logged) rather than overwrite one.
    bool StartPvtRecording(const std::u16string& path);
    bool StartPvtRecordingNamed(const std::u16string& path);
    void StopPvtRecording();
    bool IsPvtRecording();
    // True when the whole record was written; a failed record leaves the file as before it.
    bool WriteRecord(uint32_t length, const char* sentence);

    // PVT replay.
    bool OpenPvtReplay(const std::u16string& path, uint32_t startSeconds);
    // The next record NUL-terminated in buffer, after waiting for its time.
    bool ReadRecord(uint32_t& length, char* buffer, uint32_t capacity);
    void RewindPvtReplay();
    void SeekPvtReplay(uint32_t seconds);
    void ClosePvtReplay();
    bool IsPvtReplaying();
    // Seconds of recording time at the replay's current record (0 before the first).
    uint32_t PvtReplaySeconds();
    // After a pause: the replay clock goes on from the last record played, now.
    void RebaseReplayClock();

    // Text log.
    bool StartLogRecording(const std::u16string& path);
    bool WriteLog(uint32_t length, const void* bytes);
    void StopLogRecording();
    bool IsLogRecording();
    bool OpenLogReplay(const std::u16string& path, int32_t skip);
    // One line without CR and LF; paced to one epoch per GGA unless noPacing.
    bool ReadLine(bool noPacing, uint32_t& length, char* buffer, uint32_t capacity);
    void SkipLogReplay(int32_t steps);
    void RewindLogReplay();
    void CloseLogReplay();
    bool IsLogReplaying();

    // 1 text replay (re)opened or open, 0 PVT replay, -1 no remembered file.
    int ReopenLastReplay();

    // "<base>_<nnn><ext>" split as the numbered recording does it.
    static std::u16string NumberedName(const std::u16string& path, int number);

private:
    struct File {
        cvnHANDLE handle = CVN_INVALID_HANDLE_VALUE;
        cvnOSCriticalSection_t lock{};
        bool IsOpen() const { return handle != CVN_INVALID_HANDLE_VALUE; }
        void Close();
    };

    bool StartPvtRecordingLocked(const std::u16string& path);
    bool OpenPvtReplayLocked(const std::u16string& path, uint32_t startSeconds);
    bool OpenLogReplayLocked(const std::u16string& path, int32_t skip);
    void SeekPvtReplayLocked(uint32_t seconds);
    void SkipLogReplayLocked(int32_t steps);
    bool ReadExact(cvnHANDLE file, void* bytes, uint32_t count);
    bool WriteExact(cvnHANDLE file, const void* bytes, uint32_t count);
    uint32_t SyntheticTimestamp(uint32_t length, const char* sentence);
    void SleepSliced(uint32_t ms);

    Hooks m_hooks;
    std::function<bool()> m_keepWaiting;
    File m_pvtRecord;
    File m_pvtReplay;
    File m_logRecord;
    File m_logReplay;

    uint32_t m_recordStartTick = 0;
    uint32_t m_lastSyntheticMs = 0;
    uint32_t m_sinceGgaMs = 0;

    bool m_replayStarted = false;
    uint32_t m_replayStartTick = 0;
    uint32_t m_firstTimestamp = 0;
    uint32_t m_lastTimestamp = 0;
    // Recording time at m_replayStartTick.
    int64_t m_clockBase = 0;
    int64_t m_replayPositionMs = 0;

    uint32_t m_paceMs = 0;
    int m_logWrites = 0;
    std::u16string m_lastReplay;
};
