#include "cvnRecorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bvErrorLog.h"
#include "cvnCLockGuard.h"
#include "cvnHost.h"

namespace {

constexpr const char* kSource = "bvBCLDP\\Private\\cvnRecorder";
constexpr uint32_t kSeekFailed = 0xFFFFFFFF;
constexpr size_t kMaxExtensionChars = 6;

cvnRecorder::Hooks WithDefaults(cvnRecorder::Hooks hooks)
{
    if (!hooks.tick) {
        hooks.tick = [] { return cvnHost::TickCount(); };
    }
    if (!hooks.sleep) {
        hooks.sleep = [](uint32_t ms) { cvnOS_Sleep(ms); };
    }
    if (!hooks.write) {
        hooks.write = [](cvnHANDLE file, const void* bytes, uint32_t count) {
            return cvnOS_WriteFile(file, bytes, count);
        };
    }
    return hooks;
}

bool IsGga(uint32_t length, const char* sentence)
{
    return length >= 6 && std::memcmp(sentence + 3, "GGA", 3) == 0;
}

uint32_t LoadU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

void cvnRecorder::File::Close()
{
    if (IsOpen()) {
        cvnOS_CloseFile(handle);
        handle = CVN_INVALID_HANDLE_VALUE;
    }
}

cvnRecorder::cvnRecorder() : cvnRecorder(Hooks{}) {}

cvnRecorder::cvnRecorder(Hooks hooks) : m_hooks(WithDefaults(std::move(hooks)))
{
    for (File* file : {&m_pvtRecord, &m_pvtReplay, &m_logRecord, &m_logReplay}) {
        cvnOS_InitCS(&file->lock);
    }
}

cvnRecorder::~cvnRecorder()
{
    for (File* file : {&m_pvtRecord, &m_pvtReplay, &m_logRecord, &m_logReplay}) {
        file->Close();
        cvnOS_DeleteCS(&file->lock);
    }
}

std::u16string cvnRecorder::NumberedName(const std::u16string& path, int number)
{
    const std::u16string whole = path.substr(0, kMaxPathChars);
    std::u16string base = whole;
    std::u16string extension = u".bin";
    const size_t from = whole.size() > kMaxExtensionChars ? whole.size() - kMaxExtensionChars : 1;
    const size_t dot = whole.rfind(u'.');
    if (dot != std::u16string::npos && dot >= std::max<size_t>(from, 1)) {
        base = whole.substr(0, dot);
        extension = whole.substr(dot, kMaxExtensionChars);
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "_%03d", number);
    return base + std::u16string(digits, digits + std::strlen(digits)) + extension;
}

// ---- PVT recording ----------------------------------------------------------------------

bool cvnRecorder::StartPvtRecording(const std::u16string& path)
{
    cvnCLockGuard guard(&m_pvtRecord.lock);
    return StartPvtRecordingLocked(path);
}

bool cvnRecorder::StartPvtRecordingLocked(const std::u16string& path)
{
    if (m_pvtRecord.IsOpen() || path.empty()) {
        return false;
    }
    for (int n = 0; n < kMaxNumberedFiles; ++n) {
        const std::u16string name = NumberedName(path, n);
        cvnOSFileInfo_t info{};
        if (cvnOS_GetFileInfo(name.c_str(), &info) != 0) {
            continue;
        }
        // A new file only: a name taken meanwhile is never emptied.
        m_pvtRecord.handle = cvnOS_CreateFile(name.c_str(), CVN_OPEN_READWRITE | CVN_OPEN_CREATE_NEW);
        if (m_pvtRecord.IsOpen()) {
            m_recordStartTick = m_hooks.tick();
            return true;
        }
        break;
    }
    bvErrorLog_Write(kSource, __LINE__, "Failed to open PVT record file");
    return false;
}

bool cvnRecorder::StartPvtRecordingNamed(const std::u16string& path)
{
    cvnCLockGuard guard(&m_pvtRecord.lock);
    if (m_pvtRecord.IsOpen() || path.empty()) {
        return false;
    }
    m_lastSyntheticMs = 0;
    m_sinceGgaMs = 0;
    m_pvtRecord.handle = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE | CVN_OPEN_CREATE_NEW);
    if (m_pvtRecord.IsOpen()) {
        m_recordStartTick = m_hooks.tick();
        return true;
    }
    return StartPvtRecordingLocked(path);
}

void cvnRecorder::StopPvtRecording()
{
    cvnCLockGuard guard(&m_pvtRecord.lock);
    m_pvtRecord.Close();
}

bool cvnRecorder::IsPvtRecording()
{
    cvnCLockGuard guard(&m_pvtRecord.lock);
    return m_pvtRecord.IsOpen();
}

uint32_t cvnRecorder::SyntheticTimestamp(uint32_t length, const char* sentence)
{
    if (IsGga(length, sentence)) {
        if (m_sinceGgaMs > kEpochMs - 1) {
            m_sinceGgaMs = kLateGgaCountMs;
        }
        m_lastSyntheticMs = m_lastSyntheticMs - m_sinceGgaMs + kEpochMs;
        m_sinceGgaMs = 0;
    } else {
        m_sinceGgaMs += kSentenceStepMs;
        m_lastSyntheticMs += kSentenceStepMs;
    }
    return m_lastSyntheticMs;
}

bool cvnRecorder::WriteExact(cvnHANDLE file, const void* bytes, uint32_t count)
{
    return m_hooks.write(file, bytes, count) == static_cast<int32_t>(count);
}

bool cvnRecorder::WriteRecord(uint32_t length, const char* sentence)
{
    cvnCLockGuard guard(&m_pvtRecord.lock);
    if (!m_pvtRecord.IsOpen() || (sentence == nullptr && length != 0)) {
        return false;
    }
    uint32_t timestamp = m_hooks.tick() - m_recordStartTick;
    {
        cvnCLockGuard replay(&m_logReplay.lock);
        if (m_logReplay.IsOpen()) {
            timestamp = SyntheticTimestamp(length, sentence);
        }
    }
    const uint32_t start = cvnOS_SeekFile(m_pvtRecord.handle, 0, 1);
    if (start == kSeekFailed) {
        return false;
    }
    uint8_t header[kHeaderBytes];
    StoreU32(header, timestamp);
    StoreU32(header + 4, length);
    if (WriteExact(m_pvtRecord.handle, header, 4) && WriteExact(m_pvtRecord.handle, header + 4, 4) &&
        (length == 0 || WriteExact(m_pvtRecord.handle, sentence, length))) {
        return true;
    }
    // Whatever part of the record reached the file goes, so the next record starts where
    // this one would have and a reader never meets a torn header.
    cvnOS_SeekFile(m_pvtRecord.handle, static_cast<int32_t>(start), 0);
    cvnOS_TruncateFile(m_pvtRecord.handle, start);
    return false;
}

// ---- PVT replay -------------------------------------------------------------------------

bool cvnRecorder::ReadExact(cvnHANDLE file, void* bytes, uint32_t count)
{
    return cvnOS_ReadFile(file, bytes, count) == static_cast<int32_t>(count);
}

bool cvnRecorder::OpenPvtReplay(const std::u16string& path, uint32_t startSeconds)
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    return OpenPvtReplayLocked(path, startSeconds);
}

bool cvnRecorder::OpenPvtReplayLocked(const std::u16string& path, uint32_t startSeconds)
{
    m_pvtReplay.Close();
    m_replayStarted = false;
    m_replayStartTick = 0;
    m_clockBase = 0;
    m_firstTimestamp = 0;
    m_lastTimestamp = 0;
    m_replayPositionMs = 0;
    m_pvtReplay.handle = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ);
    uint8_t first[4];
    if (m_pvtReplay.IsOpen() && ReadExact(m_pvtReplay.handle, first, 4)) {
        m_firstTimestamp = LoadU32(first);
        cvnOS_SeekFile(m_pvtReplay.handle, 0, 0);
        if (startSeconds != 0) {
            SeekPvtReplayLocked(startSeconds);
        }
        m_lastReplay = path;
        return true;
    }
    m_pvtReplay.Close();
    m_lastReplay.clear();
    return false;
}

bool cvnRecorder::ReadRecord(uint32_t& length, char* buffer, uint32_t capacity)
{
    length = 0;
    uint32_t waitMs = 0;
    {
        cvnCLockGuard guard(&m_pvtReplay.lock);
        if (!m_pvtReplay.IsOpen() || buffer == nullptr) {
            return false;
        }
        const uint32_t start = cvnOS_SeekFile(m_pvtReplay.handle, 0, 1);
        uint8_t header[kHeaderBytes];
        const bool whole = start != kSeekFailed && ReadExact(m_pvtReplay.handle, header, kHeaderBytes);
        const uint32_t timestamp = LoadU32(header);
        const uint32_t size = whole ? LoadU32(header + 4) : 0;
        if (!whole || capacity < size + 1 || !ReadExact(m_pvtReplay.handle, buffer, size)) {
            if (start != kSeekFailed) {
                cvnOS_SeekFile(m_pvtReplay.handle, static_cast<int32_t>(start), 0);
            }
            return false;
        }
        buffer[size] = '\0';
        length = size;

        const uint32_t now = m_hooks.tick();
        if (!m_replayStarted) {
            m_replayStarted = true;
            m_replayStartTick = now;
            m_firstTimestamp = timestamp;
            m_clockBase = timestamp;
            m_lastTimestamp = timestamp;
        }
        // The replay clock in the recording's own time.
        int64_t clock = m_clockBase + static_cast<uint32_t>(now - m_replayStartTick);
        const int64_t stamp = timestamp;
        if (stamp < static_cast<int64_t>(m_lastTimestamp) || stamp > clock + kMaxLeadMs) {
            // A clock going back, or a jump no recording makes: play on from here at once.
            m_replayStartTick = now;
            m_clockBase = stamp;
            clock = stamp;
        }
        m_lastTimestamp = timestamp;
        m_replayPositionMs = stamp - m_firstTimestamp;
        if (stamp > clock) {
            waitMs = static_cast<uint32_t>(stamp - clock);
        }
    }
    SleepSliced(waitMs);
    return true;
}

void cvnRecorder::RewindPvtReplay()
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    if (!m_pvtReplay.IsOpen()) {
        return;
    }
    cvnOS_SeekFile(m_pvtReplay.handle, 0, 0);
    m_replayPositionMs = 0;
    m_lastTimestamp = m_firstTimestamp;
    m_clockBase = m_firstTimestamp;
    m_replayStartTick = m_hooks.tick();
}

void cvnRecorder::SeekPvtReplay(uint32_t seconds)
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    SeekPvtReplayLocked(seconds);
}

uint32_t cvnRecorder::PvtReplaySeconds()
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    return m_replayPositionMs <= 0 ? 0u : static_cast<uint32_t>(m_replayPositionMs / 1000);
}

void cvnRecorder::RebaseReplayClock()
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    if (m_replayStarted) {
        m_replayStartTick = m_hooks.tick();
        m_clockBase = m_lastTimestamp;
    }
}

void cvnRecorder::SeekPvtReplayLocked(uint32_t seconds)
{
    if (!m_pvtReplay.IsOpen()) {
        return;
    }
    const int64_t target = static_cast<int64_t>(seconds) * 1000;
    cvnOS_SeekFile(m_pvtReplay.handle, 0, 0);
    for (;;) {
        const uint32_t start = cvnOS_SeekFile(m_pvtReplay.handle, 0, 1);
        uint8_t header[kHeaderBytes];
        if (start == kSeekFailed || !ReadExact(m_pvtReplay.handle, header, kHeaderBytes)) {
            break;
        }
        const int64_t position = static_cast<int64_t>(LoadU32(header)) - m_firstTimestamp;
        if (position >= target) {
            cvnOS_SeekFile(m_pvtReplay.handle, static_cast<int32_t>(start), 0);
            m_replayPositionMs = position;
            m_lastTimestamp = LoadU32(header);
            m_replayStarted = true;
            m_clockBase = LoadU32(header);
            m_replayStartTick = m_hooks.tick();
            return;
        }
        if (cvnOS_SeekFile(m_pvtReplay.handle, static_cast<int32_t>(LoadU32(header + 4)), 1) == kSeekFailed) {
            break;
        }
    }
    cvnOS_SeekFile(m_pvtReplay.handle, 0, 0);
    m_replayPositionMs = 0;
    m_lastTimestamp = m_firstTimestamp;
    m_clockBase = m_firstTimestamp;
    m_replayStartTick = m_hooks.tick();
}

void cvnRecorder::ClosePvtReplay()
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    m_pvtReplay.Close();
}

bool cvnRecorder::IsPvtReplaying()
{
    cvnCLockGuard guard(&m_pvtReplay.lock);
    return m_pvtReplay.IsOpen();
}

// ---- Text log ---------------------------------------------------------------------------

bool cvnRecorder::StartLogRecording(const std::u16string& path)
{
    cvnCLockGuard guard(&m_logRecord.lock);
    m_logWrites = 0;
    if (m_logRecord.IsOpen()) {
        return true;
    }
    m_logRecord.handle = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE | CVN_OPEN_ALWAYS);
    if (!m_logRecord.IsOpen()) {
        return false;
    }
    cvnOS_SeekFile(m_logRecord.handle, 0, 2);
    return true;
}

bool cvnRecorder::WriteLog(uint32_t length, const void* bytes)
{
    cvnCLockGuard guard(&m_logRecord.lock);
    if (!m_logRecord.IsOpen() || length == 0 || bytes == nullptr) {
        return false;
    }
    if (!WriteExact(m_logRecord.handle, bytes, length)) {
        return false;
    }
    if (++m_logWrites >= kLogFlushEvery) {
        cvnOS_FlushFile(m_logRecord.handle);
        m_logWrites = 0;
    }
    return true;
}

void cvnRecorder::StopLogRecording()
{
    cvnCLockGuard guard(&m_logRecord.lock);
    m_logRecord.Close();
}

bool cvnRecorder::IsLogRecording()
{
    cvnCLockGuard guard(&m_logRecord.lock);
    return m_logRecord.IsOpen();
}

bool cvnRecorder::OpenLogReplay(const std::u16string& path, int32_t skip)
{
    cvnCLockGuard guard(&m_logReplay.lock);
    return OpenLogReplayLocked(path, skip);
}

bool cvnRecorder::OpenLogReplayLocked(const std::u16string& path, int32_t skip)
{
    m_logReplay.Close();
    m_paceMs = 0;
    m_logReplay.handle = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ);
    if (!m_logReplay.IsOpen()) {
        m_lastReplay.clear();
        return false;
    }
    if (skip != 0) {
        SkipLogReplayLocked(skip);
    }
    m_lastReplay = path;
    return true;
}

bool cvnRecorder::ReadLine(bool noPacing, uint32_t& length, char* buffer, uint32_t capacity)
{
    length = 0;
    m_hooks.sleep(kLineMs);
    uint32_t waitMs = 0;
    bool complete = false;
    {
        cvnCLockGuard guard(&m_logReplay.lock);
        if (!m_logReplay.IsOpen() || buffer == nullptr || capacity == 0) {
            return false;
        }
        for (;;) {
            if (length + 1 >= capacity) {
                break;
            }
            char c = 0;
            if (cvnOS_ReadFile(m_logReplay.handle, &c, 1) != 1) {
                if (length == 0) {
                    buffer[0] = '\0';
                    return false;
                }
                break;
            }
            if (c == '\n') {
                complete = true;
                break;
            }
            if (c != '\r') {
                buffer[length++] = c;
            }
        }
        buffer[length] = '\0';
        m_paceMs += kLineMs;
        if (complete && !noPacing && IsGga(length, buffer)) {
            // Lines since the last GGA may already account for the epoch: no wait then.
            waitMs = m_paceMs < kEpochMs ? kEpochMs - m_paceMs : 0;
            m_paceMs = 0;
        }
    }
    SleepSliced(waitMs);
    return complete;
}

void cvnRecorder::SkipLogReplay(int32_t steps)
{
    cvnCLockGuard guard(&m_logReplay.lock);
    SkipLogReplayLocked(steps);
}

void cvnRecorder::SkipLogReplayLocked(int32_t steps)
{
    if (!m_logReplay.IsOpen() || steps == 0) {
        return;
    }
    const uint32_t here = cvnOS_SeekFile(m_logReplay.handle, 0, 1);
    uint32_t size = 0;
    const int64_t target = static_cast<int64_t>(here) + static_cast<int64_t>(steps) * kSkipStepBytes;
    if (here != kSeekFailed && cvnOS_GetFileSize(m_logReplay.handle, &size) != 0 && target >= 0 &&
        target <= static_cast<int64_t>(size)) {
        cvnOS_SeekFile(m_logReplay.handle, static_cast<int32_t>(target), 0);
        return;
    }
    cvnOS_SeekFile(m_logReplay.handle, 0, steps < 0 ? 0 : 2);
}

void cvnRecorder::RewindLogReplay()
{
    cvnCLockGuard guard(&m_logReplay.lock);
    if (m_logReplay.IsOpen()) {
        cvnOS_SeekFile(m_logReplay.handle, 0, 0);
        m_paceMs = 0;
    }
}

void cvnRecorder::CloseLogReplay()
{
    cvnCLockGuard guard(&m_logReplay.lock);
    m_logReplay.Close();
}

bool cvnRecorder::IsLogReplaying()
{
    cvnCLockGuard guard(&m_logReplay.lock);
    return m_logReplay.IsOpen();
}

int cvnRecorder::ReopenLastReplay()
{
    cvnCLockGuard guard(&m_logReplay.lock);
    if (m_logReplay.IsOpen()) {
        return 1;
    }
    if (IsPvtReplaying()) {
        return 0;
    }
    const size_t dot = m_lastReplay.rfind(u'.');
    if (m_lastReplay.empty() || dot == std::u16string::npos) {
        return -1;
    }
    const std::u16string path = m_lastReplay;
    if (path.substr(dot) == u".log") {
        OpenLogReplayLocked(path, 0);
        return 1;
    }
    OpenPvtReplay(path, 0);
    return 0;
}

void cvnRecorder::SleepSliced(uint32_t ms)
{
    while (ms > 0) {
        if (m_keepWaiting && !m_keepWaiting()) {
            return;
        }
        const uint32_t slice = std::min(ms, kSleepSliceMs);
        m_hooks.sleep(slice);
        ms -= slice;
    }
}
