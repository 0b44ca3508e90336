// Replayed sentences on the device's clock: which fields change, that each sentence keeps its
// length and a valid checksum, and how the seconds follow one another.
#include <gtest/gtest.h>

#include <string>

#include "cvnBCLDP.h"
#include "cvnLDPReplayClock.h"
#include "cvnPositioningTestSupport.h"

namespace {

using cvntest::Sentence;

// 4 January 2027 at a time of day, in milliseconds since 1970.
constexpr int64_t At(int hour, int minute, int second, int ms)
{
    return ((20822LL * 24 + hour) * 60 + minute) * 60000 + second * 1000LL + ms;
}

std::string Restamped(cvnLDPReplayClock& clock, const std::string& sentence, int64_t now)
{
    std::string text = sentence;
    clock.Restamp(text.data(), static_cast<uint32_t>(text.size()), now);
    EXPECT_EQ(text.size(), sentence.size());
    return text;
}

TEST(ReplayClock, TimedSentencesTakeTheClocksTimeAndDateAndStayValid)
{
    const struct {
        std::string in;
        std::string out;  // body expected, without its checksum
    } cases[] = {
        {Sentence("GPGGA,090000.00,4700.4020,N,00759.9820,E,1,07,1.1,00420,M,00048,M,,"),
         "GPGGA,081530.25,4700.4020,N,00759.9820,E,1,07,1.1,00420,M,00048,M,,"},
        {Sentence("GPRMC,090000.000,A,4700.4020,N,00759.9820,E,23.33,163.1,010724,,"),
         "GPRMC,081530.250,A,4700.4020,N,00759.9820,E,23.33,163.1,040127,,"},
        {Sentence("GPGLL,4700.4020,N,00759.9820,E,090000,A"), "GPGLL,4700.4020,N,00759.9820,E,081530,A"},
        {Sentence("GPZDA,090000.00,01,07,2024,,"), "GPZDA,081530.25,04,01,2027,,"},
        // Untimed and foreign sentences, an empty time and a broken checksum stay as they are.
        {Sentence("GPGSA,A,3,02,05,09,12,15,18,21,,,,,,01.9,01.1,01.5"), ""},
        {Sentence("GPGGA,,,,,,0,00,,,M,,M,,"), ""},
        {"$GPGGA,090000.00,4700.4020,N,00759.9820,E,1,07,1.1,00420,M,00048,M,,*00", ""},
        {Sentence("GPTXT,090000.00"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        cvnLDPReplayClock clock;
        const std::string out = Restamped(clock, c.in, At(8, 15, 30, 250));
        if (c.out.empty()) {
            EXPECT_EQ(out, c.in);
        } else {
            EXPECT_EQ(out, Sentence(c.out));
            EXPECT_TRUE(cvnNMEA_ChecksumOk(out.c_str(), out.size()));
        }
    }
}

TEST(ReplayClock, ARecordedSecondKeepsOneTimeAndSecondsFollowTheClockForward)
{
    cvnLDPReplayClock clock;
    const std::string gga = Sentence("GPGGA,091517.00,4700.4020,N,00759.9820,E,1,07,1.1,00420,M,00048,M,,");
    const std::string rmc = Sentence("GPRMC,091517.000,A,4700.4020,N,00759.9820,E,23.33,163.1,010724,,");
    EXPECT_EQ(Restamped(clock, gga, At(23, 59, 59, 500)).substr(7, 9), "235959.50");
    // The rest of the second, read later, keeps its time.
    EXPECT_EQ(Restamped(clock, rmc, At(23, 59, 59, 540)).substr(7, 10), "235959.500");
    // The loop starts again at the log's first second: it comes after the last, past midnight.
    const std::string first = Sentence("GPRMC,090000.000,A,4700.4020,N,00759.9820,E,23.33,163.1,010724,,");
    const std::string next = Restamped(clock, first, At(23, 59, 59, 600));
    EXPECT_EQ(next.substr(7, 10), "235959.700");
    const std::string after = Restamped(clock, Sentence("GPRMC,090001.000,A,4700.4020,N,00759.9820,E,23.33,163.1,010724,,"),
                                        At(24, 0, 0, 400));
    EXPECT_EQ(after.substr(7, 10), "000000.400");
    EXPECT_NE(after.find(",050127,"), std::string::npos) << after;
}

}  // namespace
