// The GPX reader's track modes on texts written by hand: a track file into its points and
// header, an info text into a header, a media list into point indexes; and a track file
// registered in the store, or refused with nothing left behind.
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsMediaPoints.h"
#include "UgdsStrips.h"
#include "UgdsActiveTrack.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackStore.h"
#include "UgdsTrackTestPoints.h"
#include "XmlFileReader.h"
#include "cvnGpsTime.h"
#include "cvnOSAbstraction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace UgdsTesting;
using namespace UgdsTrackTesting;

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

std::string Point(double lat, double lon, const std::string& inner)
{
    char start[96];
    std::snprintf(start, sizeof start, "<trkpt lat=\"%.6f\" lon=\"%.6f\">", lat, lon);
    return start + inner + "</trkpt>\n";
}

std::string Time(uint32_t gps)
{
    char text[24] = {};
    cvnFormatGpsTimeIso(gps, text);
    return std::string("<time>") + text + "</time>";
}

uint16_t LookUpSymbol(void*, uint32_t kind, const char16_t* name, uint16_t* symbol)
{
    if (kind == 0x80 && std::u16string_view(name) == u"Flag")
        *symbol = 42;
    return *symbol;
}

int32_t ElevationOf(const TrackPoint& p) { return p.flags >> 8; }

class TrackReadTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 0x5;
        params_.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params_.symbolLookup = &LookUpSymbol;
        ASSERT_TRUE(Open());
        reader_ = XML_CreateReader(&Engine(), kXmlReaderGpx);
        ASSERT_NE(reader_, nullptr);
    }
    void TearDown() override
    {
        reader_.reset();
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    int ReadFile(const std::string& text)
    {
        WriteHost("HDD/t.gpx", text);
        points_.clear();
        header_ = TrackHeader{};
        append_ = 0;
        first_ = 0;
        return reader_->ReadTrackFile(u"\\HDD\\t.gpx", &points_, &header_, &append_, &first_);
    }
    std::unique_ptr<XmlFileReader> reader_;
    std::vector<TrackPoint> points_;
    TrackHeader header_;
    uint32_t append_ = 0;
    uint32_t first_ = 0;
};

TEST_F(TrackReadTest, ATrackFileGivesItsPointsSegmentsAndHead)
{
    const uint32_t t = kStartTime;
    const uint32_t created = t - 5000;
    const std::string text =
        std::string(kHead) +
        "<trk><name>Hike &amp; Bike</name>\n"
        "<extensions><cvn:extensions><cvn:color>12AB34</cvn:color><cvn:sym1>Flag</cvn:sym1>"
        "<cvn:favorite>TRUE</cvn:favorite><cvn:visibility>0</cvn:visibility><cvn:reverse>1</cvn:reverse>"
        "<cvn:time>" + Time(created).substr(6, 20) + "</cvn:time></cvn:extensions></extensions>\n"
        "<topografix:color>ff00</topografix:color>\n"
        "<trkseg>\n" +
        Point(47.5, 8.25, "<ele>-12.5</ele>" + Time(t)) + Point(47.5001, 8.2501, "<ele>400.75</ele>" + Time(t + 1)) +
        Point(47.5002, 8.2502, Time(t + 2)) +
        "<extensions><cvn:extensions><cvn:onroute>0</cvn:onroute></cvn:extensions></extensions></trkseg>\n"
        "<trkseg>\n" +
        Point(-33.9, -70.6, "<ele>1000.5</ele>" + Time(t + 10)) + Point(-33.9001, -70.6001, Time(t + 11)) +
        "<extensions><cvn:extensions><cvn:onroute>true</cvn:onroute></cvn:extensions></extensions></trkseg>\n"
        "</trk>\n"
        "<extensions><cvn:extensions><cvn:medialist><cvn:media ptid=\"1\" type=\"Picture\">a.jpg</cvn:media>"
        "<cvn:media ptid=\"99\">b.jpg</cvn:media></cvn:medialist></cvn:extensions></extensions>\n"
        "</gpx>";
    ASSERT_EQ(ReadFile(text), 1);
    ASSERT_EQ(points_.size(), 5u);
    EXPECT_EQ(first_, text.find("<trkseg>"));
    EXPECT_EQ(header_.trkEndOffset, text.find("</trk>"));
    EXPECT_EQ(append_, text.find("</gpx>"));
    EXPECT_EQ(std::u16string(header_.name), u"Hike & Bike");
    EXPECT_EQ(header_.color, 0x12AB34u) << "the maker's colour before topografix:color";
    EXPECT_EQ(header_.sym[0], 42);
    EXPECT_EQ(header_.flags, TrackHeaderFlags::kFavourite | TrackHeaderFlags::kReverse | TrackHeaderFlags::kHasMedia);
    EXPECT_EQ(header_.creationTime, created) << "the track's own time, not its points'";

    struct Expected {
        double lat, lon;
        uint32_t time;
        int32_t elevation;  // 1/256 m
        int32_t flags;
    };
    const Expected expected[] = {
        {47.5, 8.25, t, -3200, 0},
        {47.5001, 8.2501, t + 1, 102592, TrackFlags::kMedia},
        {47.5002, 8.2502, t + 2, 0, TrackFlags::kSegmentEnd},
        {-33.9, -70.6, t + 10, 256128, TrackFlags::kOnRoute},
        {-33.9001, -70.6001, t + 11, 0, TrackFlags::kOnRoute | TrackFlags::kSegmentEnd},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        EXPECT_NEAR(UgdsApi::StoreUnitsToLat(points_[i].lat), e.lat, 1e-6);
        EXPECT_NEAR(UgdsApi::StoreUnitsToLon(points_[i].lon), e.lon, 1e-6);
        EXPECT_EQ(points_[i].time, e.time);
        EXPECT_EQ(ElevationOf(points_[i]), e.elevation);
        EXPECT_EQ(points_[i].flags & 0xFF, e.flags);
    }
}

TEST_F(TrackReadTest, CreationTimeComesFromTheHeadThePointsOrTheFile)
{
    const uint32_t t = kStartTime;
    const std::string points = Point(1, 2, Time(t + 7)) + Point(1, 2.001, Time(t + 3));
    struct Case {
        const char* what;
        std::string text;
        uint32_t creation;
    };
    const int64_t fileTime = 1700000000;
    const Case cases[] = {
        {"file time", std::string(kHead) + "<time>" + Time(t - 100).substr(6, 20) + "</time><trk><trkseg>" + points +
                          "</trkseg></trk></gpx>", t - 100},
        {"latest point", std::string(kHead) + "<trk><trkseg>" + points + "</trkseg></trk></gpx>", t + 7},
        {"none", std::string(kHead) + "<trk><trkseg>" + Point(1, 2, "") + "</trkseg></trk></gpx>",
         cvnUnixToGpsSeconds(fileTime)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHost("HDD/t.gpx", c.text);
        ASSERT_EQ(cvnOS_SetFileTime(u"\\HDD\\t.gpx", fileTime), 1);
        header_ = TrackHeader{};
        header_.creationTime = 5;  // a run starts from none
        ASSERT_EQ(reader_->ReadTrackFile(u"\\HDD\\t.gpx", &points_, &header_, nullptr, nullptr), 1);
        EXPECT_EQ(header_.creationTime, c.creation);
    }
}

TEST_F(TrackReadTest, FilesThatAreNotOneReadableTrackAreRefused)
{
    const std::string seg = "<trkseg>" + Point(1, 2, "") + "</trkseg>";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"second track", std::string(kHead) + "<trk>" + seg + "</trk><trk>" + seg + "</trk></gpx>"},
        {"point without lat", std::string(kHead) + "<trk><trkseg><trkpt lon=\"2\"/></trkseg></trk></gpx>"},
        {"unreadable lon", std::string(kHead) + "<trk><trkseg><trkpt lat=\"1\" lon=\"x\"/></trkseg></trk></gpx>"},
        {"cut short", std::string(kHead) + "<trk>" + seg + "<trkseg><trkpt lat=\"1\" lo"},
        {"version 2.0", "<gpx version=\"2.0\"><trk>" + seg + "</trk></gpx>"},
        {"waypoint without lon", std::string(kHead) + "<wpt lat=\"1\"/><trk>" + seg + "</trk></gpx>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFile(c.text), -1);
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
    }
    // The second track's refusal leaves no half list behind.
    ASSERT_EQ(ReadFile(cases[0].text), -1);
    EXPECT_TRUE(points_.empty());
}

TEST_F(TrackReadTest, PointsBeyondTheTrackLimitAreDropped)
{
    api_.DeInit();
    std::filesystem::remove(Host(kBinHost));  // the limit is kept in a new store's header
    params_.pointsPerTrack = 3;
    ASSERT_TRUE(Open());
    reader_ = XML_CreateReader(&Engine(), kXmlReaderGpx);
    std::string text = std::string(kHead) + "<trk><trkseg>";
    for (int i = 0; i < 5; ++i)
        text += Point(1, 2 + i * 0.001, Time(kStartTime + i));
    ASSERT_EQ(ReadFile(text + "</trkseg></trk></gpx>"), 1);
    ASSERT_EQ(points_.size(), 3u);
    EXPECT_EQ(points_[2].time, kStartTime + 2);
    EXPECT_EQ(points_[2].flags & TrackFlags::kSegmentEnd, TrackFlags::kSegmentEnd);
}

TEST_F(TrackReadTest, InfoTextsFillTheHeadFieldsAndHoldNoSegments)
{
    // The active track's own head text reads back into its fields.
    ASSERT_EQ(TRK_AddActivePoint(Engine(), PointAt(47, 8, kStartTime, 500)), 1);
    TrackHeader& active = Engine().ActiveTrack().header;
    const char16_t name[] = u"Morning <run>";
    std::copy(std::begin(name), std::end(name), active.name);
    active.color = 0xC0FFEE;
    active.flags = TrackHeaderFlags::kReverse;
    const char* head = XML_GetTrackInfo(Engine(), UgdsTrackFormat::kActiveTrackId, 0, nullptr);
    ASSERT_NE(head, nullptr);
    const std::string own = head;
    TrackHeader read;
    read.sym[2] = 7;
    read.creationTime = 99;
    ASSERT_TRUE(reader_->ReadTrackText(own.data(), own.size(), &read));
    EXPECT_EQ(std::u16string(read.name), name);
    EXPECT_EQ(read.color, 0xC0FFEEu);
    EXPECT_EQ(read.flags, TrackHeaderFlags::kReverse);
    EXPECT_EQ(read.sym[2], 0) << "symbols start cleared";
    EXPECT_EQ(read.creationTime, 99u) << "an info text keeps the creation time it has";

    const std::string withSegment = std::string(kHead) + "<trk><name>x</name><trkseg></trkseg></trk></gpx>";
    EXPECT_FALSE(reader_->ReadTrackText(withSegment.data(), withSegment.size(), &read));
    const std::string broken = std::string(kHead) + "<trk><name>x</name>";
    EXPECT_FALSE(reader_->ReadTrackText(broken.data(), broken.size(), &read));

    // A new head for the active track stores its colour and flags.
    const std::string recoloured = std::string(kHead) +
                                   "<trk><name>Morning</name><extensions><cvn:extensions><cvn:color>ABC</cvn:color>"
                                   "<cvn:visibility>1</cvn:visibility></cvn:extensions></extensions></trk></gpx>";
    ASSERT_EQ(XML_SetTrackInfo(Engine(), UgdsTrackFormat::kActiveTrackId, 0, recoloured.c_str()), 1);
    EXPECT_EQ(active.color, 0xABCu);
    EXPECT_EQ(active.flags & TrackHeaderFlags::kShown, TrackHeaderFlags::kShown);
}

TEST_F(TrackReadTest, MediaListsGiveThePointOfEveryMedium)
{
    std::vector<TrackPoint> points = Wander(600);  // two blocks and more at 512 points a block
    uint32_t id = 0;
    {
        UgdsTrackSession session(Engine());
        id = TRKI_NewTrackID(Engine());
        ASSERT_NE(id, 0u);
        TrackHeader h;
        ASSERT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        ASSERT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        ASSERT_EQ(session.End(), 1);
    }
    auto named = [](uint32_t time) {
        UgdsMediaTag tag;
        tag.time = time;
        char16_t name[40];
        MP_BuildName(tag, name);
        return "\\HDD\\Pictures\\IMG" + cvnHost::ToUtf8(name) + ".jpg";
    };
    struct Case {
        std::string media;
        uint32_t index;
    };
    const Case cases[] = {
        {"<cvn:media ptid=\"17\">x.jpg</cvn:media>", 17},
        {"<cvn:media>" + named(kStartTime + 300) + "</cvn:media>", 300},
        {"<cvn:media>" + named(kStartTime) + "</cvn:media>", 0},
        {"<cvn:media>" + named(kStartTime + 599) + "</cvn:media>", 599},
        {"<cvn:media>" + named(kStartTime + 700) + "</cvn:media>", 0xFFFFFFFF},  // after the track
        {"<cvn:media>" + named(kStartTime - 1) + "</cvn:media>", 0xFFFFFFFF},    // before it
        {"<cvn:media>\\HDD\\Pictures\\plain.jpg</cvn:media>", 0xFFFFFFFF},
    };
    std::string list = std::string(kHead) + "<extensions><cvn:extensions><cvn:medialist>";
    for (const Case& c : cases)
        list += c.media;
    list += "</cvn:medialist></cvn:extensions></extensions></gpx>";
    std::vector<uint32_t> found{5, 6};
    ASSERT_EQ(reader_->ReadMediaList(list.data(), list.size(), id, &found), static_cast<int>(std::size(cases)));
    ASSERT_EQ(found.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(found[i], cases[i].index) << cases[i].media;
    EXPECT_EQ(reader_->ReadMediaList(list.data(), list.size() - 10, id, &found), -1) << "cut short";
}

class TrackSwallowTest : public TrackReadTest {
protected:
    bool Registered(const char16_t* path) { return Engine().Strips().XmlSlotFind(path) != 0; }
};

TEST_F(TrackSwallowTest, ATrackFileIsRegisteredWithItsPointsAndHead)
{
    const std::string text = std::string(kHead) + "<trk><name>Ridge</name>"
                             "<extensions><cvn:extensions><cvn:color>FF0000</cvn:color></cvn:extensions></extensions>"
                             "<trkseg>" + Point(46.1, 7.1, "<ele>2000</ele>" + Time(kStartTime)) +
                             Point(46.11, 7.11, Time(kStartTime + 60)) + "</trkseg><trkseg>" +
                             Point(46.12, 7.12, Time(kStartTime + 120)) + "</trkseg></trk></gpx>";
    WriteHost("HDD/USR/TRK/ridge.gpx", text);
    const uint32_t id = TRK_SwallowXmlFile(Engine(), u"\\HDD\\USR\\TRK\\ridge.gpx", 2);
    ASSERT_NE(id, 0u);
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_EQ(std::u16string(h.name), u"Ridge");
    EXPECT_EQ(h.color, 0xFF0000u);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.Storage(), 2u);
    EXPECT_TRUE(h.flags & TrackHeaderFlags::kShown);
    EXPECT_EQ(h.trkEndOffset, text.find("</trk>"));
    std::vector<TrackPoint> back(3);
    ASSERT_EQ(TRK_ReadTrackPoints(Engine(), id, 0, 3, back.data()), 3);
    EXPECT_EQ(back[0].time, kStartTime);
    EXPECT_EQ(ElevationOf(back[0]), 2000 * 256);
    EXPECT_EQ(back[1].flags & 0xFF, TrackFlags::kSegmentEnd);
    EXPECT_EQ(back[2].flags & 0xFF, TrackFlags::kSegmentEnd);
    EXPECT_TRUE(Registered(u"\\HDD\\USR\\TRK\\ridge.gpx"));
    // The head text is the file up to its first segment.
    const char* head = XML_GetTrackInfo(Engine(), id, 0, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(std::string(head), text.substr(0, text.find("<trkseg>")) + "</trk></gpx>");
}

// A file the store did not write has its own declaration: the text without the track carries
// it, so the tail reads in the file's encoding.
TEST_F(TrackSwallowTest, TheDocumentWithoutTheTrackKeepsTheFilesOwnHead)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string head = declaration + "\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                                           "xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\">";
    const std::string tail = "\n<extensions><cvn:extensions><cvn:medialist>"
                             "<cvn:media type=\"Picture\">\\HDD\\Pictures\\Caf\xE9.jpg</cvn:media>"
                             "</cvn:medialist></cvn:extensions></extensions>\n</gpx>";
    const std::string text = head + "\n<trk><name>Ridge</name><trkseg>" + Point(46.1, 7.1, Time(kStartTime)) +
                             Point(46.11, 7.11, Time(kStartTime + 60)) + "</trkseg></trk>" + tail;
    WriteHost("HDD/USR/TRK/ridge.gpx", text);
    const uint32_t id = TRK_SwallowXmlFile(Engine(), u"\\HDD\\USR\\TRK\\ridge.gpx", 0);
    ASSERT_NE(id, 0u);
    const char* document = XML_GetTrackInfo(Engine(), id, 1, nullptr);
    ASSERT_NE(document, nullptr);
    const std::string got(document);
    EXPECT_EQ(got.substr(0, declaration.size()), declaration);
    EXPECT_EQ(got.substr(got.size() - tail.size()), tail);
    EXPECT_EQ(got.find("<trk>"), std::string::npos) << got;
}

TEST_F(TrackSwallowTest, RefusedFilesLeaveNoSlotAndStayAsTheyWere)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no point", std::string(kHead) + "<trk><name>x</name><trkseg></trkseg></trk></gpx>"},
        {"no track", std::string(kHead) + "<wpt lat=\"1\" lon=\"2\"/></gpx>"},
        {"damaged", std::string(kHead) + "<trk><trkseg>" + Point(1, 2, "") + "<trkpt lat=\"1\" lon=\"2\"><ele>"},
        {"not xml", "just some words"},
        {"empty", ""},
    };
    const uint32_t high = UgdsTracks::HighWater(Engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHost("HDD/USR/TRK/bad.gpx", c.text);
        EXPECT_EQ(TRK_SwallowXmlFile(Engine(), u"\\HDD\\USR\\TRK\\bad.gpx", 0), 0u);
        EXPECT_FALSE(Registered(u"\\HDD\\USR\\TRK\\bad.gpx"));
        EXPECT_EQ(ReadHost("HDD/USR/TRK/bad.gpx"), c.text);
        for (uint32_t slot = 2; slot < std::max(high, 3u); ++slot)
            EXPECT_FALSE(UgdsTracks::SlotUsed(Engine(), slot)) << slot;
    }
    EXPECT_EQ(TRK_SwallowXmlFile(Engine(), u"\\HDD\\USR\\TRK\\missing.gpx", 0), 0u);
    EXPECT_FALSE(Registered(u"\\HDD\\USR\\TRK\\missing.gpx"));
}

TEST_F(TrackSwallowTest, AUtf16TrackFileKeepsItsByteOffsetsAndItsHead)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gpx version=\"1.1\"><trk><name>Col</name>"
                             "<trkseg>" + Point(45.9, 6.9, Time(kStartTime)) + Point(45.91, 6.91, Time(kStartTime + 9)) +
                             "</trkseg></trk></gpx>";
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    WriteHost("HDD/USR/TRK/col.gpx", wide);
    const uint32_t id = TRK_SwallowXmlFile(Engine(), u"\\HDD\\USR\\TRK\\col.gpx", 0);
    ASSERT_NE(id, 0u);
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_EQ(std::u16string(h.name), u"Col");
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.trkEndOffset, 2 + 2 * text.find("</trk>"));
    // The head text is a UTF-16 document: its closing tags are UTF-16 too, and it ends in a
    // whole 16-bit terminator.
    std::string closed = wide.substr(0, 2 + 2 * text.find("<trkseg>"));
    for (char c : std::string("</trk></gpx>")) {
        closed += c;
        closed += '\0';
    }
    const char* headText = XML_GetTrackInfo(Engine(), id, 0, nullptr);
    ASSERT_NE(headText, nullptr);
    EXPECT_EQ(std::string(headText, closed.size() + 2), closed + std::string(2, '\0'));
    // A head of 8-bit text is not written into a file of 16-bit characters.
    const std::string head = std::string(kHead) + "<trk><name>Pass</name></trk></gpx>";
    EXPECT_EQ(XML_SetTrackInfo(Engine(), id, 0, head.c_str()), 0);
    EXPECT_EQ(ReadHost("HDD/USR/TRK/col.gpx"), wide);
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_EQ(std::u16string(h.name), u"Col");
}

TEST(TrackTextCopy, CopiesWithTheTerminatorAndStopsAtTheBound)
{
    constexpr size_t kBound = 0xFFFFF;
    struct Case {
        const char* what;
        std::u16string source;
        size_t copied;  // units before the terminator
    };
    const Case cases[] = {
        {"a name", u"Col du Pillon", 13},
        {"empty", u"", 0},
        {"at the bound", std::u16string(kBound, u'a'), kBound},
        {"past the bound", std::u16string(kBound + 7, u'b'), kBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string out(kBound + 16, u'#');
        UGDS_WcsCopy(out.data(), c.source.c_str());
        EXPECT_EQ(out.compare(0, c.copied, c.source, 0, c.copied), 0);
        EXPECT_EQ(out[c.copied], u'\0');
        EXPECT_EQ(out[c.copied + 1], u'#') << "nothing past the terminator";
    }
    char16_t untouched[4] = u"xyz";
    UGDS_WcsCopy(untouched, nullptr);
    UGDS_WcsCopy(nullptr, u"abc");
    EXPECT_EQ(std::u16string(untouched), u"xyz");
}

}  // namespace
