// The GPX import modes: classification of a file as one kind, and the split that copies each
// object's bytes into files of their own, byte for byte, with the outside file's head.
#include "ImportSplitTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace ImportTesting;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"me\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\">\n  <metadata><name>m</name></metadata>\n  ";

std::string Wpt(const std::string& name, const std::string& inner = "")
{
    return "<wpt lat=\"47.5\" lon=\"8.5\"><name>" + name + "</name>" + inner + "</wpt>";
}
const std::string kCache = "<groundspeak:cache xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"/>";

std::string Utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

class GpxSplitTest : public SplitTest {
protected:
    uint32_t Classify(const std::string& bytes, uint32_t kinds = 0x183)
    {
        WriteHost("SD/IN/c.gpx", bytes);
        auto reader = XML_CreateReader(&Engine(), kXmlReaderGpx);
        uint32_t kind = 99;
        const bool split = reader->ClassifyImportFile(u"\\SD\\IN\\c.gpx", kinds, &kind);
        EXPECT_EQ(split, kind == 0);
        return kind;
    }
};

TEST_F(GpxSplitTest, ClassificationByKinds)
{
    const struct {
        std::string body;
        uint32_t kinds;
        uint32_t kind;
    } cases[] = {
        {Wpt("a") + Wpt("b"), 0x183, 1},
        {Wpt("a", kCache) + Wpt("b", "<type>Geocache|Traditional</type>"), 0x183, 2},
        {Wpt("a", kCache) + Wpt("b"), 0x183, 0},
        {Wpt("a") + Wpt("b", kCache), 0x183, 0},
        {Wpt("a", "<link href=\"http://www.geocaching.com/seek/wpt.aspx?x\"/>"), 0x183, 2},
        {Wpt("a", "<link href=\"http://www.geocaching.com/seek/wpt.aspx?x\"/>"), 0x1, 1},
        {Wpt("a") + "<trk><trkseg/></trk><broken", 0x183, 0},  // stops at the track, reads no further
        {"", 0x183, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Classify(kHead + c.body + "</gpx>", c.kinds), c.kind) << c.body;
    EXPECT_EQ(Classify(kHead + Wpt("a") + "<wpt>"), 0u);  // a failed reading
}

TEST_F(GpxSplitTest, ObjectsAreCopiedByteForByte)
{
    const std::string caches[] = {Wpt("c1", kCache), Wpt("c2", "<type>Geocache</type>")};
    const std::string points[] = {Wpt("w1"), Wpt("w2", "<link href=\"https://geocaching.com/seek/wpt.aspx\"/>"),
                                  "<wpt lat=\"1\" lon=\"2\"/>"};
    const std::string text = kHead + caches[0] + "\n  " + points[0] + points[1] + caches[1] + "\n" + points[2] + "</gpx>";
    ASSERT_TRUE(Split("mixed.gpx", text, 0x1));
    EXPECT_EQ(Counts(), (std::vector<size_t>{1, 0, 0, 0}));
    EXPECT_EQ(Made(0), kHead + points[0] + points[1] + points[2] + "</gpx>");
    ClearFolders();
    ASSERT_TRUE(Split("mixed.gpx", text, 0x183));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 0, 0}));
    EXPECT_TRUE(std::regex_search(lists[0][0], std::regex(R"(/SD/WPT/mixed_[0-9a-z]{8}\.gpx$)"))) << lists[0][0];
    EXPECT_EQ(Made(0), kHead + points[0] + points[2] + "</gpx>");
    EXPECT_EQ(Made(1), kHead + caches[0] + points[1] + caches[1] + "</gpx>");
    EXPECT_EQ(FilesLeft(), 2u);
}

TEST_F(GpxSplitTest, TracksAndRoutesGetFilesOfTheirOwn)
{
    const std::string tracks[] = {"<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>",
                                  "<trk xmlns:x=\"urn:x\">\n<trkseg/></trk>", "<trk><name>named</name></trk>"};
    const std::string route = "<rte><rtept lat=\"1\" lon=\"2\"/></rte>";
    const std::string tail = "\n<extensions><x:y xmlns:x=\"urn:x\"/></extensions>\n</gpx>";
    ASSERT_TRUE(Split("hike.gpx", kHead + tracks[0] + Wpt("w") + tracks[1] + route + tracks[2] + tail));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 0, 3, 1}));
    EXPECT_EQ(Made(2, 0), kHead + "<trk><name>hike 01</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>" + tail);
    EXPECT_EQ(Made(2, 1), kHead + "<trk xmlns:x=\"urn:x\"><name>hike 02</name>\n<trkseg/></trk>" + tail);
    EXPECT_EQ(Made(2, 2), kHead + tracks[2] + tail);
    EXPECT_EQ(Made(3), kHead + "<rte><name>hike 01</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>");
    // A title that needs escaping, and an empty track element.
    ASSERT_TRUE(Split("a&b.gpx", kHead + "<trk/></gpx>", 0x80));
    EXPECT_EQ(Made(2), kHead + "<trk><name>a&amp;b 01</name></trk></gpx>");
}

TEST_F(GpxSplitTest, Utf16FilesGiveUtf16Files)
{
    const std::string head = std::regex_replace(kHead, std::regex("UTF-8"), "UTF-16");
    const std::string text = head + Wpt("w") + "<trk><trkseg/></trk>" + Wpt("c", kCache) + "</gpx>";
    ASSERT_TRUE(Split("wide.gpx", Utf16(text)));
    ASSERT_EQ(Counts(), (std::vector<size_t>{1, 1, 1, 0}));
    EXPECT_EQ(Made(0), Utf16(head + Wpt("w") + "</gpx>"));
    EXPECT_EQ(Made(1), Utf16(head + Wpt("c", kCache) + "</gpx>"));
    EXPECT_EQ(Made(2), Utf16(head + "<trk><name>wide 01</name><trkseg/></trk></gpx>"));
}

TEST_F(GpxSplitTest, AFailedSplitLeavesNoFile)
{
    const std::string cases[] = {
        kHead + Wpt("a") + "<trk><trkseg/></trk><rte/>" + Wpt("b") + "<wpt lat=\"1\"><name>x</wpt></gpx>",
        kHead + Wpt("a") + "<rte/></gpx>junk",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(Split("bad.gpx", text)) << text.substr(0, 200);
        EXPECT_EQ(Engine().LastError(), UGDS_ERR_XML);
        EXPECT_EQ(Counts(), (std::vector<size_t>{0, 0, 0, 0}));
        EXPECT_EQ(FilesLeft(), 0u);
    }
    // A full medium: the low-storage callback, then nothing left.
    int calls = 0;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    params_.user = &calls;
    api_.DeInit();
    ASSERT_TRUE(Open());
    UgdsTesting::FileRecorder recorder(".gpx");
    recorder.FailAllWrites(112);
    EXPECT_FALSE(Split("full.gpx", kHead + Wpt("a") + std::string(70000, ' ') + Wpt("b") + "</gpx>"));
    EXPECT_EQ(calls, 1) << Engine().LastError();
    EXPECT_EQ(FilesLeft(), 0u);
}

}  // namespace
