// gpsd's reading of a recorded receiver log, as positioning/testing/gpsd_reference.py stored it
// from gpsfake's SKY records, and the log played on the pseudo-terminal receiver one epoch at a
// time. For programs that also link cvnPositioningTesting and the widgets.
#pragma once

#include "cvnFakeReceiver.h"
#include "cvnSatelliteView.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace providertest {

struct SkySatellite {
    int prn, elevation, azimuth, snr, used;
    bool operator==(const SkySatellite&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SkySatellite& s)
{
    return out << "{" << s.prn << " el " << s.elevation << " az " << s.azimuth << " snr " << s.snr << " used "
               << s.used << "}";
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sky per epoch: "E" starts an epoch, each "S" line is one satellite (PRN, elevation,
// azimuth, SNR, used).
inline std::vector<std::vector<SkySatellite>> GpsdSky(const std::string& path)
{
    std::vector<std::vector<SkySatellite>> epochs;
    std::istringstream lines(ReadWholeFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "E") {
            epochs.emplace_back();
        } else if (kind == "S" && !epochs.empty()) {
            SkySatellite s{};
            fields >> s.prn >> s.elevation >> s.azimuth >> s.snr >> s.used;
            epochs.back().push_back(s);
        }
    }
    return epochs;
}

// The filled satellites of a record, in its order.
inline std::vector<SkySatellite> SkyOf(const cvnSatellites& record)
{
    std::vector<SkySatellite> sky;
    for (int k = 0; k < record.satCount && k < cvnSatellites::kMaxSatellites; ++k) {
        const cvnSatelliteDetails& s = record.sats[k];
        sky.push_back({s.prn, s.elevation, s.azimuth, s.snr, s.used});
    }
    return sky;
}

// Plays the log an epoch (from one GGA to the next) at a time, in chunks of at most 40 bytes;
// after each, arrived(epochs played so far) must hold before the next one replaces it. False,
// with the epoch that did not arrive, when one did not.
inline bool PlayByEpoch(cvntest::FakeReceiver& receiver, const std::string& log,
                        const std::function<bool(size_t played)>& arrived, size_t* failed = nullptr)
{
    size_t start = 0;
    uint32_t seed = 1;
    for (size_t played = 0; start < log.size(); ++played) {
        size_t end = log.find("$GPGGA", start + 1);
        if (end == std::string::npos)
            end = log.size();
        receiver.Play(log.substr(start, end - start), seed++, 40);
        start = end;
        if (!arrived(played + 1)) {
            if (failed != nullptr)
                *failed = played;
            return false;
        }
    }
    return true;
}

}  // namespace providertest
