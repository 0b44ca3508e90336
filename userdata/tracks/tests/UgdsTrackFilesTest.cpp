// Track files against the published GPX 1.1 schema (xmllint) and another program's reading of
// them (gpsbabel), heads replaced in place and by a rewrite, media lists and the info texts.
#include "UgdsPeerTools.h"
#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsDataFiles.h"
#include "UgdsMediaPoints.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackStore.h"
#include "UgdsTrackTestPoints.h"
#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using namespace UgdsTesting;
using namespace UgdsTrackTesting;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr char16_t kMediaList[] = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
constexpr char kMediaHost[] = "HDD/Tracks/ActiveTrackMediaList.xml";

std::string Info(const std::string& name, size_t padding = 0)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>" +
           name + "</name>\r\n    <desc>" + std::string(padding, 'd') + "</desc>\r\n</trk>\r\n</gpx>";
}

// A head with the maker's colour, as the device writes it.
std::string ColouredInfo(const std::string& name, uint32_t colour)
{
    char extensions[160];
    std::snprintf(extensions, sizeof extensions,
                  "    <extensions><cvn:extensions xmlns:cvn=\"%s\"><cvn:color>%X</cvn:color>"
                  "</cvn:extensions></extensions>\r\n",
                  UgdsTrackTexts::kExtensionNamespace, colour);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>" +
           name + "</name>\r\n" + extensions + "</trk>\r\n</gpx>";
}

// A media list document naming the files given.
std::string MediaList(const std::vector<std::string>& files)
{
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
                                   "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <extensions>\r\n"
                                   "    <cvn:extensions xmlns:cvn=\"") +
                       UgdsTrackTexts::kExtensionNamespace + "\">\r\n      <cvn:medialist>\r\n";
    for (const std::string& file : files)
        text += "        <cvn:media type=\"Picture\">" + file + "</cvn:media>\r\n";
    return text + UgdsTrackTexts::kMediaListClosing;
}

// A picture's path whose name carries the time it was taken.
std::string TaggedPicture(uint32_t time)
{
    UgdsMediaTag tag;
    tag.time = time;
    char16_t name[40];
    MP_BuildName(tag, name);
    return "\\HDD\\Pictures\\IMG" + cvnHost::ToUtf8(name) + ".jpg";
}

// The user-data manager's numbering of a media list: each medium gets its point's index.
struct Numbering {
    bool produce = true;
    std::vector<uint32_t> indexes;
};
int NumberMedia(void* user, const void* text, uint32_t length, void* out, uint32_t* outLength,
                const uint32_t* indexes, uint32_t count)
{
    Numbering& numbering = *static_cast<Numbering*>(user);
    numbering.indexes.assign(indexes, indexes + count);
    if (!numbering.produce)
        return 0;
    std::string result(static_cast<const char*>(text), length);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        at = result.find("<cvn:media ", at);
        if (at == std::string::npos)
            return 0;
        const std::string attribute = "ptid=\"" + std::to_string(static_cast<int32_t>(indexes[i])) + "\" ";
        result.insert(at + 11, attribute);
        at += 11 + attribute.size();
    }
    if (result.size() > *outLength)
        return 0;
    std::memcpy(out, result.data(), result.size());
    *outLength = static_cast<uint32_t>(result.size());
    return 1;
}

class TrackFilesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        if (!HaveTool("xmllint") || !HaveTool("gpsbabel"))
            GTEST_SKIP() << "xmllint or gpsbabel missing (scripts/packages.txt installs them)";
        cvnHost::SetDebugSink([](std::u16string_view) {});
        paths_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
        params_.activeTrackFile = kActiveFile;
        params_.activeTrackMediaList = kMediaList;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    // The host path of a saved track's file.
    std::string FileOf(uint32_t id)
    {
        TrackHeader h;
        EXPECT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
        UgdsXmlSlotAccess access(Engine(), h.xmlId, true);
        EXPECT_TRUE(access.Ok());
        char16_t path[UgdsDataFileRecord::kPathUnits];
        UgdsDataFileRecord(access.Data()).Path(path);
        std::string host = cvnHost::ToUtf8(path);
        for (char& c : host)
            c = c == '\\' ? '/' : c;
        return Host(host.substr(1));
    }
    void ExpectValid(const std::string& file)
    {
        const auto [out, status] = RunTool("xmllint --noout --schema '" + std::string(CVN_GPX_SCHEMA) + "' '" + file + "'");
        EXPECT_EQ(status, 0) << out;
    }
    void ExpectWellFormed(const std::string& text)
    {
        const std::string file = Host("text.xml");
        WriteHost("text.xml", text);
        const auto [out, status] = RunTool("xmllint --noout '" + file + "'");
        EXPECT_EQ(status, 0) << out << "\n" << text;
    }
    // gpsbabel's table of the file's track points.
    void ExpectPoints(const std::string& file, const std::vector<TrackPoint>& points)
    {
        const auto [out, status] = RunTool("gpsbabel -t -i gpx -f '" + file + "' -o unicsv -F -");
        ASSERT_EQ(status, 0) << out;
        std::istringstream lines(out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line.substr(0, 40), "No,Latitude,Longitude,Altitude,Date,Time");
        size_t i = 0;
        while (std::getline(lines, line)) {
            if (line.empty() || line == "\r")
                continue;
            ASSERT_LT(i, points.size());
            const TrackPoint& p = points[i];
            char time[24];
            cvnFormatGpsTimeIso(p.time, time);
            std::string date(time, 10), clock(time + 11, 8);
            for (char& c : date)
                c = c == '-' ? '/' : c;
            std::vector<std::string> fields;
            std::istringstream cells(line.substr(0, line.find('\r')));
            for (std::string cell; std::getline(cells, cell, ',');)
                fields.push_back(cell);
            ASSERT_EQ(fields.size(), 6u) << line;
            char lat[32], lon[32];
            std::snprintf(lat, sizeof lat, "%.6f", UgdsApi::StoreUnitsToLat(p.lat));
            std::snprintf(lon, sizeof lon, "%.6f", UgdsApi::StoreUnitsToLon(p.lon));
            EXPECT_EQ(fields[0], std::to_string(i + 1));
            EXPECT_EQ(fields[1], lat) << i;
            EXPECT_EQ(fields[2], lon) << i;
            EXPECT_NEAR(std::stod(fields[3]), (p.flags >> 8) / 256.0, 0.051) << i;
            EXPECT_EQ(fields[4], date) << i;
            EXPECT_EQ(fields[5], clock) << i;
            ++i;
        }
        EXPECT_EQ(i, points.size());
    }
    uint32_t Create(const std::u16string& name, const std::string& info, std::vector<TrackPoint>& points)
    {
        return TRK_CreateTrack(Engine(), name.c_str(), info.c_str(), info.size(), points.data(),
                               static_cast<uint32_t>(points.size()), 0);
    }
    std::vector<TrackPoint> Points(uint32_t id)
    {
        TrackHeader h;
        EXPECT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
        std::vector<TrackPoint> out(static_cast<size_t>(std::max(h.count, 1)));
        const int n = TRK_ReadTrackPoints(Engine(), id, 0, h.count, out.data());
        out.resize(static_cast<size_t>(std::max(n, 0)));
        return out;
    }
    std::vector<size_t> MediaPoints(uint32_t id)
    {
        std::vector<size_t> out;
        const std::vector<TrackPoint> points = Points(id);
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].flags & TrackFlags::kMedia)
                out.push_back(i);
        return out;
    }
    std::u16string paths_;
};

TEST_F(TrackFilesTest, TrackFilesValidateAndConvertToTheirPoints)
{
    for (bool twoSegments : {false, true}) {
        SCOPED_TRACE(twoSegments);
        std::vector<TrackPoint> points = Wander(40);
        if (twoSegments)
            points[19].flags |= TrackFlags::kSegmentEnd | TrackFlags::kOnRoute;
        points[5].flags = static_cast<int32_t>(static_cast<uint32_t>(-3 * 256 + 128) << 8);  // -2.5 m
        const std::vector<TrackPoint> original = points;
        const uint32_t id = Create(u"..\\..\\Hike & Bike.gpx", Info("Hike &amp; Bike"), points);
        ASSERT_NE(id, 0u);
        const std::string file = FileOf(id);
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(Host("HDD/USR/TRK")))
            << "the name's folders do not leave the track folder";
        ExpectValid(file);
        ExpectPoints(file, original);
        const std::string text = ReadHost(file.substr(root_.size() + 1));
        size_t segments = 0;
        for (size_t at = text.find("<trkseg>"); at != std::string::npos; at = text.find("<trkseg>", at + 1))
            ++segments;
        EXPECT_EQ(segments, twoSegments ? 2u : 1u);
        TrackHeader h;
        ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
        EXPECT_EQ(text.substr(h.trkEndOffset, 12), "</trk></gpx>");
        EXPECT_EQ(h.reserve, 1024u);
        EXPECT_EQ(h.count, 40);
    }
}

// A head in UTF-16 makes a UTF-16 file: the same text as from the 8-bit head, two bytes a
// character, with the offsets of its bytes.
TEST_F(TrackFilesTest, AUtf16HeadWritesTheWholeFileInUtf16)
{
    const auto widen = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            out += c;
            out += '\0';
        }
        return out;
    };
    std::vector<TrackPoint> points = Wander(30);
    points[9].flags |= TrackFlags::kSegmentEnd;
    const std::vector<TrackPoint> original = points;
    const std::string narrowInfo = Info("Col");
    const uint32_t narrow = Create(u"Col.gpx", narrowInfo, points);
    ASSERT_NE(narrow, 0u);
    points = original;
    // The declaration says what the mark says.
    const auto declared = [](std::string text) {
        return text.replace(text.find("UTF-8"), 5, "UTF-16");
    };
    const std::string wideInfo = declared(narrowInfo);
    const uint32_t wide = Create(u"Col.gpx", "\xFF\xFE" + widen(wideInfo), points);
    ASSERT_NE(wide, 0u);
    const std::string narrowFile = declared(ReadHost(FileOf(narrow).substr(root_.size() + 1)));
    const std::string file = FileOf(wide);
    const std::string wideFile = ReadHost(file.substr(root_.size() + 1));
    EXPECT_EQ(wideFile, "\xFF\xFE" + widen(narrowFile));
    ExpectValid(file);
    ExpectPoints(file, original);
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), wide, h, false), 1);
    EXPECT_EQ(std::u16string(h.name), u"Col");
    EXPECT_EQ(h.reserve, 1024u);
    EXPECT_EQ(wideFile.substr(h.trkEndOffset, 24), widen("</trk></gpx>"));
    // Its head text is the UTF-16 head and closing tags.
    const std::string head = "\xFF\xFE" + widen(wideInfo.substr(0, wideInfo.find("</trk>")) + "</trk></gpx>");
    const char* text = XML_GetTrackInfo(Engine(), wide, 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, head.size()), head);
}

TEST_F(TrackFilesTest, LongerHeadsAreWrittenInPlaceOrByARewrite)
{
    std::vector<TrackPoint> points = Wander(30);
    const std::vector<TrackPoint> original = points;
    const std::string first = Info("Walk");
    const uint32_t id = Create(u"Walk.gpx", first, points);
    ASSERT_NE(id, 0u);
    const std::string file = FileOf(id);
    const std::string relative = file.substr(root_.size() + 1);
    TrackHeader before;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, before, false), 1);
    // 1000 characters longer: in the reserve, "</trk>" stays where it is.
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 0, Info("Walk", 1000).c_str()), 1);
    TrackHeader inPlace;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, inPlace, false), 1);
    EXPECT_EQ(inPlace.trkEndOffset, before.trkEndOffset);
    EXPECT_EQ(inPlace.reserve, 24u);
    EXPECT_FALSE(ExistsHost(relative + ".undo~"));
    ExpectValid(file);
    ExpectPoints(file, original);
    // 1100 characters longer than the first: the file is written again with a fresh reserve.
    const std::string longer = Info("Walk", 1100);
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 0, longer.c_str()), 1);
    TrackHeader rewritten;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, rewritten, false), 1);
    const uint32_t oldPoints = static_cast<uint32_t>(first.find("</trk>")) + 1024;
    const uint32_t headLength = static_cast<uint32_t>(longer.find("</trk>"));
    EXPECT_EQ(rewritten.trkEndOffset, before.trkEndOffset + 1024 + headLength - oldPoints);
    EXPECT_EQ(rewritten.reserve, 1024u);
    EXPECT_EQ(ReadHost(relative).substr(rewritten.trkEndOffset, 6), "</trk>");
    EXPECT_FALSE(ExistsHost(relative + ".new~"));
    ExpectValid(file);
    ExpectPoints(file, original);
    // The head text: the new head and no points.
    const char* head = XML_GetTrackInfo(Engine(), id, 0, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(std::string(head), longer.substr(0, headLength) + "</trk></gpx>");
    ExpectWellFormed(head);
}

TEST_F(TrackFilesTest, HeadWritesAreOneWriteInPlaceAndAFailedRewriteKeepsTheOldFile)
{
    std::vector<TrackPoint> points = Wander(30);
    const uint32_t id = Create(u"Run.gpx", Info("Run"), points);
    ASSERT_NE(id, 0u);
    const std::string file = FileOf(id);
    const std::string relative = file.substr(root_.size() + 1);
    {
        FileRecorder recorder("Run_" + relative.substr(relative.find("Run_") + 4));
        ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 0, Info("Run", 500).c_str()), 1);
        int writes = 0;
        for (const cvnHost::FileOperation& op : recorder.Operations())
            writes += op.kind == cvnHost::FileOperation::Kind::Write ? 1 : 0;
        EXPECT_EQ(writes, 1) << "the head and its blanks in one write";
    }
    const std::string before = ReadHost(relative);
    {
        // The rewrite's copy fails part-way: the old file stays as it was, nothing is left beside it.
        FileRecorder recorder(".new~");
        recorder.FailWrite(3, 100, cvnHost::kErrorDiskFull);
        EXPECT_EQ(XML_SetTrackInfo(Engine(), id, 0, Info("Run", 3000).c_str()), 0);
    }
    EXPECT_EQ(ReadHost(relative), before);
    EXPECT_FALSE(ExistsHost(relative + ".new~"));
    const char* head = XML_GetTrackInfo(Engine(), id, 0, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(std::string(head).find(std::string(500, 'd')), std::string::npos);
}

// Whatever the medium says when it refuses a write, the application hears of it once, for a
// new file and for a head that outgrows its reserve.
TEST_F(TrackFilesTest, ARefusedWriteCallsTheStorageFullCallbackOnce)
{
    api_.DeInit();
    int calls = 0;
    params_.user = &calls;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    ASSERT_TRUE(Open());
    std::vector<TrackPoint> points = Wander(20);
    const uint32_t id = Create(u"Full.gpx", Info("Full"), points);
    ASSERT_NE(id, 0u);
    for (uint32_t error : {cvnHost::kErrorDiskFull, cvnHost::kErrorGenFailure}) {
        for (bool rewrite : {false, true}) {
            SCOPED_TRACE(std::to_string(error) + (rewrite ? " rewrite" : " new file"));
            calls = 0;
            FileRecorder recorder(".new~");
            recorder.FailWrite(2, 10, error);
            if (rewrite) {
                EXPECT_EQ(XML_SetTrackInfo(Engine(), id, 0, Info("Full", 3000).c_str()), 0);
            } else {
                std::vector<TrackPoint> more = Wander(20);
                EXPECT_EQ(Create(u"More.gpx", Info("More"), more), 0u);
            }
            EXPECT_EQ(calls, 1);
        }
    }
}

TEST_F(TrackFilesTest, MediaListsEscapePathsAndTravelIntoTheSavedTrack)
{
    EXPECT_EQ(TRK_SaveActiveTrack(Engine(), Info("Empty").c_str(), u"Empty.gpx", nullptr, false), 0u)
        << "an empty active track saves nothing";
    const std::vector<TrackPoint> points = Wander(40);
    for (const TrackPoint& p : points)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    ASSERT_EQ(TRK_AddActiveTrackMedia(Engine(), 1, "\\HDD\\Pictures\\Tom & Jerry <1>.jpg"), 1);
    ASSERT_EQ(TRK_AddActiveTrackMedia(Engine(), 1, "\\HDD\\Pictures\\Tom & Jerry <1>.jpg"), 1);
    ASSERT_EQ(TRK_AddActiveTrackMedia(Engine(), 3, "\\HDD\\x.bin"), 1);
    const std::string list = ReadHost(kMediaHost);
    ExpectWellFormed(list);
    EXPECT_NE(list.find("Tom &amp; Jerry &lt;1&gt;.jpg"), std::string::npos);
    EXPECT_EQ(list.find("Jerry"), list.rfind("Jerry")) << "the same picture twice is one line";
    EXPECT_NE(list.find("<cvn:media type=\"Unknown\">"), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 70), UgdsTrackTexts::kMediaListClosing);
    EXPECT_TRUE(Engine().ActiveTrack().header.flags & TrackHeaderFlags::kHasMedia);

    const uint32_t id = TRK_SaveActiveTrack(Engine(), Info("Saved").c_str(), u"Saved.gpx", nullptr, true);
    ASSERT_NE(id, 0u);
    const std::string file = FileOf(id);
    ExpectValid(file);
    ExpectPoints(file, std::vector<TrackPoint>(points.begin(), points.end()));
    EXPECT_NE(ReadHost(file.substr(root_.size() + 1)).find("Tom &amp; Jerry"), std::string::npos);
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_TRUE(h.flags & TrackHeaderFlags::kHasMedia);
    EXPECT_EQ(Engine().ActiveTrack().header.count, 0) << "cleared after the save";
    EXPECT_FALSE(ExistsHost(kMediaHost));
    // The document without points: the stored head and the media list.
    const char* extensions = XML_GetTrackInfo(Engine(), id, 1, nullptr);
    ASSERT_NE(extensions, nullptr);
    ExpectWellFormed(extensions);
    EXPECT_NE(std::string(extensions).find("Tom &amp; Jerry"), std::string::npos);
}

TEST_F(TrackFilesTest, InfoTextsAreWellFormed)
{
    std::vector<TrackPoint> points = Wander(600);
    const uint32_t id = Create(u"Tour.gpx", Info("Tour"), points);
    ASSERT_NE(id, 0u);
    for (const TrackPoint& p : points)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    Engine().ActiveTrack().header.name[0] = u'A';
    Engine().ActiveTrack().header.name[1] = u'&';
    for (uint32_t track : {id, 0x17u}) {
        for (int type = 0; type <= 2; ++type) {
            SCOPED_TRACE(std::to_string(track) + " type " + std::to_string(type));
            const char* text = XML_GetTrackInfo(Engine(), track, type, &points[3]);
            ASSERT_NE(text, nullptr);
            ExpectWellFormed(text);
            if (type == 2) {
                EXPECT_NE(std::string(text).find("<NumOfPoints>600</NumOfPoints>"), std::string::npos);
            }
        }
    }
    const char* empty = XML_GetTrackInfo(Engine(), 0x17, 1, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(std::string(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n</gpx>");
    EXPECT_EQ(XML_GetTrackInfo(Engine(), id, 5, nullptr), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_DATA);
}

TEST_F(TrackFilesTest, WrittenTrackFilesReadBackIntoTheStore)
{
    for (bool twoSegments : {false, true}) {
        SCOPED_TRACE(twoSegments);
        std::vector<TrackPoint> points = Wander(700, -33.9, -70.6, 8.0, twoSegments ? 2 : 3);
        if (twoSegments) {
            points[299].flags |= TrackFlags::kSegmentEnd;
            for (size_t i = 300; i < points.size(); ++i)
                points[i].flags |= TrackFlags::kOnRoute;
        }
        const std::vector<TrackPoint> original = points;
        const uint32_t id = Create(u"Loop.gpx", ColouredInfo("Hike &amp; Bike", 0x12AB34), points);
        ASSERT_NE(id, 0u);
        TrackHeader made;
        ASSERT_EQ(TRKI_ReadHeader(Engine(), id, made, false), 1);
        EXPECT_EQ(std::u16string(made.name), u"Hike & Bike") << "the head is read when the file is written";
        EXPECT_EQ(made.color, 0x12AB34u);

        // The same file found on the card: registered as a track of its own.
        const std::string name = twoSegments ? "found2.gpx" : "found1.gpx";
        const std::string copy = "HDD/USR/TRK/" + name;
        WriteHost(copy, ReadHost(FileOf(id).substr(root_.size() + 1)));
        const uint32_t found = TRK_SwallowXmlFile(Engine(), cvnHost::ToUtf16("\\HDD\\USR\\TRK\\" + name).c_str(), 0);
        ASSERT_NE(found, 0u);
        TrackHeader h;
        ASSERT_EQ(TRKI_ReadHeader(Engine(), found, h, false), 1);
        EXPECT_EQ(std::u16string(h.name), u"Hike & Bike");
        EXPECT_EQ(h.color, 0x12AB34u);
        EXPECT_EQ(h.count, 700);
        EXPECT_EQ(h.creationTime, original.back().time);
        const std::vector<TrackPoint> back = Points(found);
        ASSERT_EQ(back.size(), original.size());
        for (size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(i);
            // Six decimals of a degree in the file: within 12 store units.
            EXPECT_NEAR(static_cast<double>(back[i].lat), static_cast<double>(original[i].lat), 12.0);
            EXPECT_NEAR(static_cast<double>(back[i].lon), static_cast<double>(original[i].lon), 12.0);
            EXPECT_EQ(back[i].time, original[i].time);
            const int32_t segmentEnd = i + 1 == back.size() ? TrackFlags::kSegmentEnd : 0;
            EXPECT_EQ(back[i].flags, original[i].flags | segmentEnd);
        }
        // Its head is replaced in place before its first segment; the file stays valid.
        ASSERT_EQ(XML_SetTrackInfo(Engine(), found, 0, ColouredInfo("Renamed", 0xFF).c_str()), 1);
        ASSERT_EQ(TRKI_ReadHeader(Engine(), found, h, false), 1);
        EXPECT_EQ(std::u16string(h.name), u"Renamed");
        EXPECT_EQ(h.color, 0xFFu);
        ExpectValid(Host(copy));
        ExpectPoints(Host(copy), original);
    }
}

TEST_F(TrackFilesTest, MediaAreMatchedToPointsByTime)
{
    std::vector<TrackPoint> points = Wander(600);
    const std::vector<TrackPoint> original = points;
    const uint32_t id = Create(u"Photo walk.gpx", Info("Photo walk"), points);
    ASSERT_NE(id, 0u);
    const std::string relative = FileOf(id).substr(root_.size() + 1);
    const std::string list = MediaList({TaggedPicture(kStartTime + 7), "\\HDD\\Pictures\\plain &amp; simple.jpg",
                                        TaggedPicture(kStartTime + 520), TaggedPicture(kStartTime + 9999)});
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 1, list.c_str()), 1);
    EXPECT_EQ(MediaPoints(id), (std::vector<size_t>{7, 520}));
    TrackHeader h;
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_TRUE(h.flags & TrackHeaderFlags::kHasMedia);
    ExpectValid(FileOf(id));
    ExpectPoints(FileOf(id), original);
    // A new list replaces the marks; a medium naming a point the track does not have marks none.
    std::string withPointIds = MediaList({"a.jpg", "b.jpg", "c.jpg", TaggedPicture(kStartTime + 30)});
    for (const char* ptid : {"44", "600", "4294967295"})
        withPointIds.replace(withPointIds.find("<cvn:media type"), 15, std::string("<cvn:media ptid=\"") + ptid + "\" type");
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 1, withPointIds.c_str()), 1);
    EXPECT_EQ(MediaPoints(id), (std::vector<size_t>{30, 44}));
    ExpectValid(FileOf(id));
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 1, MediaList({}).c_str()), 1);
    EXPECT_TRUE(MediaPoints(id).empty());
    ASSERT_EQ(TRKI_ReadHeader(Engine(), id, h, false), 1);
    EXPECT_FALSE(h.flags & TrackHeaderFlags::kHasMedia);
    // A list that does not read is refused: the file's tail stays whole.
    const std::string before = ReadHost(relative);
    const std::string damaged = list.substr(0, list.size() - 40);
    EXPECT_EQ(XML_SetTrackInfo(Engine(), id, 1, damaged.c_str()), 0);
    EXPECT_EQ(ReadHost(relative), before);
    ExpectValid(FileOf(id));

    // The active track's media go to the first saved point not earlier than their time.
    const std::vector<TrackPoint> active = Wander(50, 46.0, 7.0);
    for (const TrackPoint& p : active)
        ASSERT_EQ(TRK_AddActivePoint(Engine(), p), 1);
    for (uint32_t offset : {12u, 40u, 100u})
        ASSERT_EQ(TRK_AddActiveTrackMedia(Engine(), 1, TaggedPicture(kStartTime + offset).c_str()), 1);
    const uint32_t saved = TRK_SaveActiveTrack(Engine(), Info("Saved").c_str(), u"Saved.gpx", nullptr, true);
    ASSERT_NE(saved, 0u);
    EXPECT_EQ(MediaPoints(saved), (std::vector<size_t>{12, 40}));
    ExpectValid(FileOf(saved));
}

TEST_F(TrackFilesTest, AHeadThatDoesNotReadMakesNoFile)
{
    // Each would be copied into the new file as its head, which then would not read either.
    const std::string cases[] = {
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\"><trk><name>Open</trk></gpx>",
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\"><trk><name>A & B</name></trk></gpx>",
        "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\"><trk><trkseg></trkseg></trk></gpx>",
    };
    for (const std::string& info : cases) {
        SCOPED_TRACE(info);
        std::vector<TrackPoint> points = Wander(20);
        EXPECT_EQ(Create(u"Broken.gpx", info, points), 0u);
        EXPECT_FALSE(UgdsTracks::SlotUsed(Engine(), 2));
        const std::filesystem::path folder = Host("HDD/USR/TRK");
        EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
    }
    std::vector<TrackPoint> points = Wander(20);
    EXPECT_NE(Create(u"Fine.gpx", Info("Fine"), points), 0u) << "the slots are free again";
}

TEST_F(TrackFilesTest, TheApplicationNumbersTheMediaOfAStoredList)
{
    Numbering numbering;
    api_.DeInit();
    params_.user = &numbering;
    params_.mediaList = &NumberMedia;
    ASSERT_TRUE(Open());
    std::vector<TrackPoint> points = Wander(100);
    const uint32_t id = Create(u"Numbered.gpx", Info("Numbered"), points);
    ASSERT_NE(id, 0u);
    const std::string list = MediaList({TaggedPicture(kStartTime + 3), "x.jpg", TaggedPicture(kStartTime + 90)});
    for (bool produce : {false, true}) {
        SCOPED_TRACE(produce);
        numbering.produce = produce;
        ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 1, list.c_str()), 1);
        EXPECT_EQ(numbering.indexes, (std::vector<uint32_t>{3, 0xFFFFFFFF, 90}));
        const char* stored = XML_GetTrackInfo(Engine(), id, 1, nullptr);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::string(stored).find("ptid=\"3\"") != std::string::npos, produce);
        EXPECT_EQ(MediaPoints(id), (std::vector<size_t>{3, 90}));
        ExpectValid(FileOf(id));
    }
    // The numbered list reads back by its numbers, whatever the names say.
    numbering.produce = false;
    std::string numbered = XML_GetTrackInfo(Engine(), id, 1, nullptr);
    const size_t third = numbered.find("ptid=\"90\"");
    ASSERT_NE(third, std::string::npos);
    numbered.replace(third, 9, "ptid=\"50\"");
    ASSERT_EQ(XML_SetTrackInfo(Engine(), id, 1, numbered.c_str()), 1) << numbered;
    EXPECT_EQ(MediaPoints(id), (std::vector<size_t>{3, 50}));
}

}  // namespace
