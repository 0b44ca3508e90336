// The times of replayed sentences on the device's clock. A recorded log carries the times of
// its recording: they would start again at each replay and each loop, and a track recorded
// over the replay would run back. The receiver the replay stands for reports the time of now,
// so each replayed second is given the device's time when it is read (never earlier than the
// second before it), and its date.
#pragma once

#include <cstdint>

class cvnLDPReplayClock {
public:
    // Two replayed seconds are at least this far apart, more than the parser's epoch window,
    // so that seconds read faster than the clock moves stay apart.
    static constexpr int64_t kMinStepMs = 200;

    // Milliseconds of universal time since 1970-01-01, read from the host's clock.
    static int64_t DeviceNowMs();

    // Rewrites the time (and date) fields of a GGA, RMC, GLL or ZDA sentence in place, fields
    // as wide as before and the checksum renewed. The sentences of one recorded second keep
    // one time. Other sentences, and any without a valid checksum, stay as they are.
    void Restamp(char* text, uint32_t length, int64_t nowMs);

private:
    bool m_haveSecond = false;
    double m_recorded = 0.0;  // seconds of day of the recorded second last given a time
    int64_t m_stampMs = 0;    // the time it was given
};
