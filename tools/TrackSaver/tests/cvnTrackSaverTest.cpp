// The track saver over active-track files the store wrote and over small hand-made ones: the
// GPX text line by line, its validity against the GPX 1.1 schema, what gpsbabel reads back,
// the media entries' point numbers, and that a failed run never spoils an earlier file.
#include "cvnTrackSaver.h"

#include "UgdsApi.h"
#include "UgdsMediaPoints.h"
#include "UgdsTestStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TrackSaver::Record;

constexpr char kSourceHost[] = "HDD/Tracks/Corvana_ActiveTrack.dat";
constexpr char kMediaHost[] = "HDD/Tracks/ActiveTrackMediaList.xml";
constexpr char kOutputHost[] = "HDD/Tracks/Corvana_ActiveTrack.gpx";

Record At(double lat, double lon, uint32_t time, int32_t rawElevation = 0, int32_t flags = 0)
{
    UgdsStorePoint_t p;
    Record r;
    r.lat = UgdsApi::LatToStoreUnits(p, lat);
    r.lon = UgdsApi::LonToStoreUnits(p, lon);
    r.time = time;
    r.flags = static_cast<int32_t>(static_cast<uint32_t>(rawElevation) << 8) | flags;
    return r;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> Matching(const std::string& text, const std::string& part)
{
    std::vector<std::string> out;
    for (const std::string& line : Lines(text))
        if (line.find(part) != std::string::npos)
            out.push_back(line);
    return out;
}

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            out.append(chunk, n);
        if (::pclose(pipe) != 0)
            out += "\nexit failed";
    }
    return out;
}

class TrackSaverTest : public UgdsTesting::StoreTest {
protected:
    void WriteRecords(const std::vector<Record>& records, const std::string& extra = {})
    {
        std::string bytes(records.size() * sizeof(Record), '\0');
        if (!records.empty())
            std::memcpy(bytes.data(), records.data(), bytes.size());
        WriteHost(kSourceHost, bytes + extra);
    }
    int Save()
    {
        lines_.clear();
        return TrackSaver::Convert([this](std::u16string_view line) { lines_.push_back(cvnHost::ToUtf8(line)); });
    }
    std::string Output() { return ReadHost(kOutputHost); }

    std::vector<std::string> lines_;
};

TEST_F(TrackSaverTest, TrackOfTheStoreWithMediaIsValidGpxThatGpsbabelReadsBack)
{
    params_.activeTrackFile = TrackSaver::kSourcePath;
    params_.activeTrackMediaList = TrackSaver::kMediaListPath;
    params_.mountedStorages = 1;
    ASSERT_TRUE(Open());
    std::vector<Record> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(At(47.3 + i * 0.0001, 8.5 - i * 0.0002, 900000000 + 10 * i, (400 + i) * 256));
    for (const Record& r : points)
        ASSERT_EQ(api_.TRK_AddActivePoint({r.lon, r.lat, r.time, r.flags}), 1);
    // Pictures taken at points 3 and 27 (a few seconds after), named with the store's tag.
    const struct {
        uint32_t kind;
        uint32_t time;
        const char* file;
        uint32_t expected;
    } media[] = {{1, points[3].time + 2, "\\HDD\\USR\\IMG\\Pic & <1>", 3}, {2, points[27].time + 6, "\\HDD\\USR\\SND\\Memo", 28}};
    for (const auto& m : media) {
        UgdsMediaTag tag{points[3].lon, points[3].lat, m.time, 0};
        char16_t name[64] = {};
        ASSERT_EQ(UgdsApi::MP_BuildName(tag, name), 1);
        const std::string path = std::string(m.file) + cvnHost::ToUtf8(name) + ".jpg";
        ASSERT_EQ(api_.TRK_AddActiveTrackMedia(m.kind, path.c_str()), 1);
    }
    ASSERT_EQ(api_.DeInit(), 1);

    ASSERT_EQ(Save(), TrackSaver::kWritten);
    EXPECT_EQ(lines_.front(), "Start");
    EXPECT_EQ(lines_.back(), "Finish");
    const std::string gpx = Output();
    // Every start of the store begins a new segment: the file holds one, ended by the store.
    EXPECT_EQ(Matching(gpx, "<trkseg>").size(), 1u);
    EXPECT_EQ(Matching(gpx, "<trkpt ").size(), points.size());
    const std::vector<std::string> entries = Matching(gpx, "<cvn:media ");
    ASSERT_EQ(entries.size(), 2u) << gpx;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].rfind("            <cvn:media type=\"", 0), 0u) << entries[i];
        EXPECT_NE(entries[i].find("ptid=\"" + std::to_string(media[i].expected) + "\">"), std::string::npos)
            << entries[i];
        EXPECT_TRUE(entries[i].ends_with("</cvn:media>")) << entries[i];
    }

    const std::string file = Host(kOutputHost);
    EXPECT_EQ(Shell("xmllint --noout --schema '" GPX_SCHEMA "' '" + file + "' 2>&1"), file + " validates\n");
    // gpsbabel's own reading: position, elevation and time of each point.
    const std::vector<std::string> rows = [&] {
        std::vector<std::string> out;
        std::istringstream in(Shell("gpsbabel -t -i gpx -f '" + file + "' -o unicsv,utc=0 -F - 2>&1"));
        for (std::string row; std::getline(in, row);)
            out.push_back(row.back() == '\r' ? row.substr(0, row.size() - 1) : row);
        return out;
    }();
    ASSERT_EQ(rows.size(), points.size() + 1) << rows.front();
    EXPECT_EQ(rows.front(), "No,Latitude,Longitude,Altitude,Date,Time");
    for (std::size_t i = 0; i < points.size(); ++i) {
        char time[21];
        TrackSaver::FormatGpsTime(points[i].time, time);
        const std::string date(time, 10), clock(time + 11, 8);
        std::istringstream row(rows[i + 1]);
        std::string no, lat, lon, alt, d, t;
        std::getline(row, no, ',');
        std::getline(row, lat, ',');
        std::getline(row, lon, ',');
        std::getline(row, alt, ',');
        std::getline(row, d, ',');
        std::getline(row, t, ',');
        EXPECT_NEAR(std::stod(lat), UgdsApi::StoreUnitsToLat(points[i].lat), 1e-6) << i;
        EXPECT_NEAR(std::stod(lon), UgdsApi::StoreUnitsToLon(points[i].lon), 1e-6) << i;
        EXPECT_NEAR(std::stod(alt), 400.0 + static_cast<double>(i), 1e-3) << i;
        EXPECT_EQ(d, date.substr(0, 4) + "/" + date.substr(5, 2) + "/" + date.substr(8, 2)) << i;
        EXPECT_EQ(t, clock) << i;
    }
}

TEST_F(TrackSaverTest, RecordCountsSegmentsAndValues)
{
    const Record a = At(10, 20, 100), b = At(11, 21, 110), c = At(12, 22, 120);
    Record b34 = b;
    b34.flags |= TrackSaver::kSegmentEnd | TrackSaver::kOnRoute;
    Record c3 = c;
    c3.flags |= TrackSaver::kSegmentEnd;
    Record aRoute = a;
    aRoute.flags |= TrackSaver::kOnRoute;
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::string extra;
        std::size_t trkpt;
        std::vector<std::string> onroute;  // the segment end blocks in order
        std::size_t trkseg;
    };
    const Case cases[] = {
        {"no segment end: one segment, the first record's state", {aRoute, b, c}, "", 3, {"1"}, 1},
        {"second ends a segment: the last end block takes its state", {a, b34, c}, "", 3, {"1", "1"}, 2},
        {"last record ends the segment: no further end block", {a, b, c3}, "", 3, {"0"}, 1},
        {"a partial record at the end is not read", {a, b, c, a, b}, std::string(7, 'x'), 5, {"0"}, 1},
        {"no whole record: a track without segments", {}, std::string(9, 'x'), 0, {}, 0},
    };
    for (const Case& k : cases) {
        WriteRecords(k.records, k.extra);
        ASSERT_EQ(Save(), TrackSaver::kWritten) << k.name;
        const std::string gpx = Output();
        EXPECT_EQ(Matching(gpx, "<trkpt ").size(), k.trkpt) << k.name;
        EXPECT_EQ(Matching(gpx, "      <trkseg>").size(), k.trkseg) << k.name;
        std::vector<std::string> ends;
        for (const std::string& line : Matching(gpx, "<cvn:onroute>"))
            ends.push_back(line.substr(line.find('>') + 1, 1));
        EXPECT_EQ(ends, k.onroute) << k.name;
        EXPECT_EQ(Shell("xmllint --noout --schema '" GPX_SCHEMA "' '" + Host(kOutputHost) + "' 2>&1"),
                  Host(kOutputHost) + " validates\n")
            << k.name;
    }

    // Values at their limits, one point line exact.
    Record corner;
    corner.flags = static_cast<int32_t>(0xFFFF0000u);  // -256 raw: -1 m
    Record high = At(0, 0, 888321600, 76800);
    Record late = At(0, 0, 891043199);
    WriteRecords({corner, high, late});
    ASSERT_EQ(Save(), TrackSaver::kWritten);
    const std::vector<std::string> trkpt = Matching(Output(), "<trkpt ");
    ASSERT_EQ(trkpt.size(), 3u);
    EXPECT_EQ(trkpt[0], "         <trkpt lat=\"90.000000\" lon=\"-180.000000\"><ele>-1.000000</ele>"
                        "<time>1980-01-06T00:00:00Z</time></trkpt>");
    EXPECT_NE(trkpt[1].find("<ele>300.000000</ele><time>2008-02-29T12:00:00Z</time>"), std::string::npos) << trkpt[1];
    EXPECT_NE(trkpt[2].find("<time>2008-03-31T23:59:59Z</time>"), std::string::npos) << trkpt[2];
    EXPECT_NE(Output().find("            <cvn:time>1980-01-06T00:00:00Z</cvn:time>\r\n"), std::string::npos);
}

TEST_F(TrackSaverTest, OnlyTheLastTenThousandRecordsAreRead)
{
    for (const uint32_t n : {10000u, 10001u}) {
        std::vector<Record> records;
        for (uint32_t i = 0; i < n; ++i)
            records.push_back(At(45, 7, 1000 + i));
        WriteRecords(records);
        ASSERT_EQ(Save(), TrackSaver::kWritten) << n;
        const std::vector<std::string> trkpt = Matching(Output(), "<trkpt ");
        ASSERT_EQ(trkpt.size(), 10000u) << n;
        char first[21];
        TrackSaver::FormatGpsTime(records[n - 10000].time, first);
        EXPECT_NE(trkpt.front().find(first), std::string::npos) << n;
    }
}

TEST_F(TrackSaverTest, NearestPointAndMediaTime)
{
    const Record records[] = {At(0, 0, 100), At(0, 0, 110), At(0, 0, 120)};
    const struct {
        uint32_t time;
        uint32_t index;
    } nearest[] = {{105, 1}, {104, 0}, {106, 1}, {50, 0}, {100, 0}, {119, 2}, {200, 2}, {120, 2}};
    for (const auto& n : nearest)
        EXPECT_EQ(TrackSaver::FindNearestPoint(n.time, records, 3), n.index) << n.time;
    EXPECT_EQ(TrackSaver::FindNearestPoint(7, records, 1), 0u);

    const struct {
        const char* text;
        uint32_t time;
    } tags[] = {
        {"x[N4700000E00800000T0000ABCDH000100].jpg", 0xABCD},
        {"x[N4700000E00800000T00000000H000100].jpg", 0},
        {"x[N4700000E00800000X].jpg", 0},
        {"no tag T0001", 0},
        {"[T123456789]", 0x23456789},
        {"[TzZ]", 0},
    };
    for (const auto& t : tags)
        EXPECT_EQ(TrackSaver::ParseMediaTime(t.text), t.time) << t.text;
}

TEST_F(TrackSaverTest, MediaEntriesGetTheirPointNumbers)
{
    WriteRecords({At(1, 1, 100), At(1, 1, 110), At(1, 1, 120)});
    const std::string tag = "[N0100000E00100000T00000069H000000]";  // time 105
    WriteHost(kMediaHost,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n  <extensions>\r\n"
              "    <cvn:extensions>\r\n      <cvn:medialist>\r\n"
              "        <cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\a" + tag + ".jpg</cvn:media>\r\n"
              "        <cvn:media type=\"Sound\" ptid=\"\">\\HDD\\USR\\SND\\b[N1T00000032H0].wav</cvn:media>\r\n"
              "        <cvn:media type=\"Video\" ptid=\"7\">\\HDD\\USR\\VID\\c[T000000C8].avi</cvn:media>\r\n"
              "        <cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\untagged.jpg</cvn:media>\r\n"
              "        <cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\zero[T00000000].jpg</cvn:media>\r\n"
              "        <cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\split\r\n"
              "[T0000006E].jpg</cvn:media>\r\n"
              "      </cvn:medialist>\r\n    </cvn:extensions>\r\n  </extensions>\r\n</gpx>");
    ASSERT_EQ(Save(), TrackSaver::kWritten);
    const std::string gpx = Output();
    const std::vector<std::string> expected = {
        "            <cvn:media type=\"Picture\" ptid=\"1\">\\HDD\\USR\\IMG\\a" + tag + ".jpg</cvn:media>",
        "            <cvn:media type=\"Sound\" ptid=\"0\">\\HDD\\USR\\SND\\b[N1T00000032H0].wav</cvn:media>",
        // A value already there is replaced.
        "            <cvn:media type=\"Video\" ptid=\"2\">\\HDD\\USR\\VID\\c[T000000C8].avi</cvn:media>",
        "            <cvn:media type=\"Picture\" ptid=\"1\">\\HDD\\USR\\IMG\\split[T0000006E].jpg</cvn:media>",
    };
    EXPECT_EQ(Matching(gpx, "<cvn:media "), expected);
    EXPECT_NE(gpx.find("</cvn:media>\r\n         </cvn:medialist>\r\n      </cvn:extensions>\r\n   </extensions>\r\n"
                       "</gpx>\r\n"),
              std::string::npos);

    // Without a media list the list stays empty and the file ends as ever.
    std::filesystem::remove(Host(kMediaHost));
    ASSERT_EQ(Save(), TrackSaver::kWritten);
    EXPECT_TRUE(Output().ends_with("         <cvn:medialist>\r\n         </cvn:medialist>\r\n      </cvn:extensions>\r\n"
                                   "   </extensions>\r\n</gpx>\r\n"));
}

TEST_F(TrackSaverTest, FailuresKeepTheEarlierFile)
{
    const std::string earlier = "<gpx>the earlier file</gpx>";
    WriteHost(kOutputHost, earlier);

    // No source.
    EXPECT_EQ(Save(), TrackSaver::kSourceUnreadable);
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[1].rfind("Can't open source file: error ", 0), 0u) << lines_[1];
    EXPECT_EQ(lines_[2].rfind("Src-file read error ", 0), 0u) << lines_[2];
    EXPECT_EQ(Output(), earlier);

    // Every write fails (a full medium): reported, the earlier file whole, nothing left beside it.
    std::vector<Record> records;
    for (uint32_t i = 0; i < 3000; ++i)
        records.push_back(At(45, 7, 1000 + i));
    WriteRecords(records);
    for (const uint32_t nth : {1u}) {
        UgdsTesting::FileRecorder recorder("Corvana_ActiveTrack.gpx.part");
        recorder.FailWrite(nth, 100, 112);
        EXPECT_EQ(Save(), TrackSaver::kOutputNotWritten) << nth;
        EXPECT_GE(recorder.Operations().size(), nth);
        EXPECT_EQ(Output(), earlier) << nth;
        EXPECT_FALSE(ExistsHost("HDD/Tracks/Corvana_ActiveTrack.gpx.part")) << nth;
        EXPECT_NE(lines_.back(), "Finish");
    }

    // The output cannot be made: its folder is a file.
    std::filesystem::remove(Host(kOutputHost));
    std::filesystem::create_directories(Host("HDD/Tracks/Corvana_ActiveTrack.gpx.part/x"));
    EXPECT_EQ(Save(), TrackSaver::kOutputNotCreated);
    EXPECT_EQ(lines_.back().rfind("Can't create destination file: error ", 0), 0u) << lines_.back();
}

}  // namespace
