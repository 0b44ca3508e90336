#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cvnLDPSentenceRing.h"
#include "cvnPositioningTestSupport.h"

namespace {

struct CountingSink : cvnLDPSentenceScanner::Sink {
    int committed = 0;
    int dropped = 0;
    int discarded = 0;
    void OnCommitted(bool ok) override { ok ? ++committed : ++dropped; }
    void OnDiscarded() override { ++discarded; }
    bool OnLiveByte(uint8_t) override { return false; }
};

std::vector<std::string> Drain(cvnLDPSentenceRing& ring)
{
    std::vector<std::string> out;
    char text[cvnLDPSentenceRing::kSlotBytes];
    size_t length = 0;
    while (ring.Take(text, sizeof text, length)) {
        out.emplace_back(text, length);
    }
    return out;
}

TEST(SentenceScanner, CutsTheStreamAsTheReceiverLinkDoes)
{
    const std::string s94 = "$GPGGA," + std::string(87, '1');
    const struct {
        const char* name;
        std::string stream;
        std::vector<std::string> kept;
        int discarded;
    } cases[] = {
        {"GGA with CR LF", "$GPGGA,1,2\r\n", {"$GPGGA,1,2"}, 0},
        {"five characters", "$GPGG\n", {}, 1},
        {"SiRF text", "$PSRFTXT,Version\r\n", {"$PSRFTXT,Version"}, 0},
        {"foreign talker", "$PGRMZ,93,f,3*21\r\n", {}, 1},
        {"94 characters", s94 + "\r\n", {s94}, 0},
        {"95 characters", s94 + "1\r\n", {}, 1},
        {"RMC runs into GGA", "$GPRMC,1$GPGGA,2\r\n", {"$GPRMC,1"}, 0},
        {"noise before and between", "xx\r\n$GPVTG,1\r\n\xff\x01$GPGSA,2\n", {"$GPVTG,1", "$GPGSA,2"}, 0},
        {"binary holding a $ before a sentence", std::string("\xA0\xA2$G\x8A\x01\xB0\xB3$GPGSA,2\r\n", 17),
         {"$GPGSA,2"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvnLDPSentenceRing ring;
        CountingSink sink;
        cvnLDPSentenceScanner scanner(ring, sink);
        scanner.Restart();
        scanner.Scan(reinterpret_cast<const uint8_t*>(c.stream.data()), c.stream.size(), true);
        EXPECT_EQ(Drain(ring), c.kept);
        EXPECT_EQ(sink.committed, static_cast<int>(c.kept.size()));
        EXPECT_EQ(sink.discarded, c.discarded);
    }
}

// A worker that does not drain: the ring keeps the fourteen oldest, counts the rest as
// dropped, and none of the kept ones is overwritten.
TEST(SentenceRing, FullRingDropsNewSentencesAndCountsThem)
{
    cvnLDPSentenceRing ring;
    ring.Reset();
    CountingSink sink;
    cvnLDPSentenceScanner scanner(ring, sink);
    scanner.Restart();
    std::string stream;
    for (int i = 0; i < 20; ++i) {
        stream += "$GPGGA," + std::to_string(i) + "\r\n";
    }
    scanner.Scan(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), false);
    EXPECT_EQ(sink.committed, cvnLDPSentenceRing::kSlots - 1);
    EXPECT_EQ(sink.dropped, 20 - (cvnLDPSentenceRing::kSlots - 1));
    EXPECT_EQ(ring.Dropped(), static_cast<uint32_t>(sink.dropped));
    const std::vector<std::string> kept = Drain(ring);
    ASSERT_EQ(kept.size(), 14u);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], "$GPGGA," + std::to_string(i));
    }
    // Room again once drained.
    const std::string more = "$GPRMC,1\r\n";
    scanner.Scan(reinterpret_cast<const uint8_t*>(more.data()), more.size(), false);
    EXPECT_EQ(Drain(ring), (std::vector<std::string>{"$GPRMC,1"}));
}

// A writer that waits for room: with nobody draining it holds the fifteenth sentence and
// drops nothing; drained meanwhile, every sentence comes out in order.
TEST(SentenceRing, AWriterThatWaitsForRoomLosesNothing)
{
    struct WaitingSink : CountingSink {
        explicit WaitingSink(cvnLDPSentenceRing& r) : ring(r) {}
        bool AwaitRoom() override
        {
            while (!ring.WaitForRoom(1000)) {
            }
            return true;
        }
        cvnLDPSentenceRing& ring;
    };
    cvnLDPSentenceRing ring;
    ring.Reset();
    WaitingSink sink(ring);
    cvnLDPSentenceScanner scanner(ring, sink);
    scanner.Restart();
    std::string stream;
    std::vector<std::string> sent;
    for (int i = 0; i < 100; ++i) {
        sent.push_back("$GPGSV," + std::to_string(i));
        stream += sent.back() + "\r\n";
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        scanner.Scan(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), false);
        done = true;
    });
    const bool waited = cvntest::Eventually([&] { return ring.WriterWaiting(); });
    EXPECT_TRUE(waited);
    EXPECT_FALSE(done.load());
    EXPECT_EQ(ring.Dropped(), 0u);
    std::vector<std::string> taken;
    char text[cvnLDPSentenceRing::kSlotBytes];
    size_t length = 0;
    while (!done.load() || !ring.Empty()) {
        if (ring.Take(text, sizeof text, length)) {
            taken.emplace_back(text, length);
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();
    EXPECT_EQ(taken, sent);
    EXPECT_EQ(ring.Dropped(), 0u);
    EXPECT_EQ(sink.dropped, 0);
}

}  // namespace
