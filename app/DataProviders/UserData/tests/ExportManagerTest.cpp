// The export of stored objects into GPX files on a real store: the names, the header, what a
// file holds for each kind and in which order, the UTF-16 sources against iconv, the split of
// the track files, the statuses (space, failures) and what a failure leaves, and what xmllint
// and gpsbabel make of every file written.
#include "ExportManager.h"
#include "ExportUtf16Stream.h"

#include "ExportFixture.h"
#include "XmlTextTools.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFileHook.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ExportTesting;
using ns_Export::ExportManager;
using UserDataObjects::UgdsManager;

// Latitude, longitude rows of "gpsbabel -o unicsv" over a host file, in file order.
// kind: "-w", "-t" or "-r".
std::vector<std::pair<double, double>> GpsbabelPoints(const std::string& hostPath, const char* kind)
{
    std::vector<std::pair<double, double>> points;
    const std::string command =
        std::string("gpsbabel ") + kind + " -i gpx -f '" + hostPath + "' -o unicsv -F - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return points;
    char line[4096];
    int latColumn = -1, lonColumn = -1;
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, ','))
            fields.push_back(field);
        if (latColumn < 0) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].rfind("Latitude", 0) == 0)
                    latColumn = static_cast<int>(i);
                if (fields[i].rfind("Longitude", 0) == 0)
                    lonColumn = static_cast<int>(i);
            }
            continue;
        }
        if (std::max(latColumn, lonColumn) < static_cast<int>(fields.size()))
            points.emplace_back(std::stod(fields[latColumn]), std::stod(fields[lonColumn]));
    }
    pclose(pipe);
    return points;
}

class ExportTest : public ExportTesting::ExportStoreTest {
protected:
    struct Result {
        QString path;
        cvnStatus_t status = 1;
        int completions = 0;
        std::vector<int> progress;
    };
    Result Run(ExportManager& manager, UGDS_Object_e kind, const QVector<uint>& ids)
    {
        QSignalSpy completed(&manager, &ExportManager::sigExportCompleted);
        QSignalSpy progress(&manager, &ExportManager::sigExportProgress);
        manager.Export(kind, ids);
        Result result;
        result.completions = static_cast<int>(completed.size());
        if (!completed.isEmpty()) {
            result.path = completed.last()[0].toString();
            result.status = completed.last()[1].value<cvnStatus_t>();
        }
        for (const QList<QVariant>& args : progress)
            result.progress.push_back(args[0].toInt());
        return result;
    }
    Result Run(UGDS_Object_e kind, const QVector<uint>& ids, bool toSdCard = false)
    {
        ExportManager manager(toSdCard);
        return Run(manager, kind, ids);
    }

    // Every file passes xmllint; with a schema, the GPX 1.1 schema too.
    void ExpectValid(const QString& devicePath, bool schema = true)
    {
        const QString host = QString::fromStdString(HostOf(devicePath));
        const XmlTextTools::ToolResult lint = XmlTextTools::LintFile(host);
        EXPECT_EQ(lint.exitCode, 0) << devicePath.toStdString() << ": " << lint.output.constData();
        if (schema) {
            const XmlTextTools::ToolResult valid = XmlTextTools::LintFile(host, GpxSchema());
            EXPECT_EQ(valid.exitCode, 0) << devicePath.toStdString() << ": " << valid.output.constData();
        }
    }

};

// ---- names, header, folders -------------------------------------------------------------------

TEST(ExportNames, NumbersRunTogetherWithoutLeadingZeros)
{
    struct Case {
        cvnHost::SystemTime time;
        bool folder;
        const char* name;
    };
    const Case cases[] = {
        {TimeOf(2009, 3, 5, 7, 8, 9), false, "935789.gpx"},
        {TimeOf(2010, 12, 31, 23, 59, 59), false, "101231235959.gpx"},
        {TimeOf(2009, 1, 2, 3, 4, 5), true, "912345"},
        // Two different times read alike: the export must not take the name blindly.
        {TimeOf(2009, 1, 12, 3, 4, 5), false, "9112345.gpx"},
        {TimeOf(2009, 11, 2, 3, 4, 5), false, "9112345.gpx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportManager::MakeExportName(c.time, c.folder), QString::fromLatin1(c.name)) << c.name;
}

TEST(ExportHeader, FixedBytes)
{
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<gpx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "version=\"1.1\" creator=\"Corvana Navigator - http://www.corvana.com\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd "
        "http://www.corvana.com/cvnext/0/2 http://www.corvana.com/cvnext/0/2/cvn.xsd "
        "http://www.groundspeak.com/cache/1/0 http://www.groundspeak.com/cache/1/0/cache.xsd\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    EXPECT_EQ(ExportManager::GpxHeader(), expected);
}

TEST_F(ExportTest, TargetsCardFolderAndSpace)
{
    // The card is there while its folder is: the export folder is made on it.
    ExportManager card(true);
    EXPECT_TRUE(card.IsSdCardPresent());
    EXPECT_EQ(card.ExportFolder(), QStringLiteral("SDMMC\\Corvana\\"));
    EXPECT_TRUE(DeviceExists(QStringLiteral("\\SDMMC\\Corvana")));
    ExportManager device(false);
    EXPECT_EQ(device.ExportFolder(), QStringLiteral("HDD\\"));

    struct Case {
        std::optional<uint64_t> free;
        bool enough;
    };
    const Case cases[] = {{20 * kMiB, false}, {20 * kMiB + 1, true}, {0, false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        for (ExportManager* manager : {&card, &device}) {
            std::string asked;
            cvnHost::SetFreeSpaceHook([&](const std::string& host) {
                asked = host;
                return c.free;
            });
            EXPECT_EQ(manager->HasEnoughSpace(), c.enough) << (c.free ? *c.free : 0);
            // Each target asks its own volume.
            EXPECT_EQ(asked, HostOf(manager == &card ? QStringLiteral("\\SDMMC") : QStringLiteral("\\HDD")));
        }
    }

    std::filesystem::remove_all(Host("SDMMC"));
    ExportManager gone(true);
    EXPECT_FALSE(gone.IsSdCardPresent());
    EXPECT_EQ(gone.ExportFolder(), QStringLiteral("SDMMC\\Corvana\\"));
    EXPECT_FALSE(DeviceExists(QStringLiteral("\\SDMMC")));
}

// ---- points ------------------------------------------------------------------------------------

TEST_F(ExportTest, ThreeGeocachesMakeOneFileInListOrder)
{
    const uint a = M().UpdateObject(0, UGDS_REC_GEOCACHE, GeocacheText("GC1A", 48.1, 11.1), 0);
    const uint b = M().UpdateObject(0, UGDS_REC_GEOCACHE, GeocacheText("GC2B", 48.2, 11.2), 0);
    const uint c = M().UpdateObject(0, UGDS_REC_GEOCACHE, GeocacheText("GC3C", 48.3, 11.3), 0);
    ASSERT_TRUE(a && b && c);
    const Result r = Run(UGDS_Object_e::Geocache, {c, a, b});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.completions, 1);
    EXPECT_EQ(r.path, QStringLiteral("HDD\\9112345.gpx"));
    const QByteArray file = ReadDevice(r.path);
    ASSERT_TRUE(file.startsWith(ExportManager::GpxHeader()));
    ASSERT_TRUE(file.endsWith("</gpx>"));
    const QByteArray body = file.mid(ExportManager::GpxHeader().size());
    // Each element exactly as stored, from "<wpt" to the stored "</gpx>".
    QByteArray expected;
    for (uint id : {c, a, b}) {
        const QByteArray stored = M().ReadObjectText(id, UGDS_REC_WAYPOINT);
        const qsizetype from = stored.indexOf("<wpt");
        expected += stored.mid(from, stored.indexOf("</gpx>", from) - from);
    }
    EXPECT_EQ(body, expected + "</gpx>");
    EXPECT_LT(body.indexOf("GC3C"), body.indexOf("GC1A"));
    EXPECT_LT(body.indexOf("GC1A"), body.indexOf("GC2B"));
    ExpectValid(r.path);
    if (HaveTool("gpsbabel")) {
        const auto points = GpsbabelPoints(HostOf(r.path), "-w");
        ASSERT_EQ(points.size(), 3u);
        EXPECT_NEAR(points[0].first, 48.3, 1e-5);
        EXPECT_NEAR(points[1].second, 11.1, 1e-5);
        EXPECT_NEAR(points[2].first, 48.2, 1e-5);
    }
}

TEST_F(ExportTest, Utf16WaypointTextIsWrittenAsUtf8)
{
    // CJK, accents and a character outside the basic plane.
    const QByteArray utf8Name = "\xE6\x9D\xB1\xE4\xBA\xAC \xC3\xA9t\xC3\xA9 \xF0\x9F\x97\xBB";
    QByteArray text = WaypointText(utf8Name, 35.68, 139.76);
    text.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    const QByteArray utf16 = XmlTextTools::ToUtf16(text);
    ASSERT_TRUE(utf16.startsWith("\xFF\xFE")) << "iconv";
    // A UTF-16 file imported: the store keeps its texts in that form.
    WriteHost("HDD/in/wide.gpx", utf16.toStdString());
    ImportStatistics statistics;
    ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\wide.gpx"), &statistics, 0x183));
    QVector<UgdsManager::UgdsID_t> found;
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"), found));
    ASSERT_EQ(found.size(), 1);
    const uint id = found[0];
    const QByteArray stored = M().ReadObjectText(id, UGDS_REC_WAYPOINT);
    ASSERT_TRUE(stored.startsWith("\xFF\xFE")) << stored.left(60).toHex().constData();
    const Result r = Run(UGDS_Object_e::Waypoint, {id});
    ASSERT_EQ(r.status, 0);
    const QByteArray file = ReadDevice(r.path);
    EXPECT_NE(file.indexOf("<name>" + utf8Name + "</name>"), -1) << file.constData();
    // The element as iconv reads the stored text.
    const XmlTextTools::ToolResult back =
        XmlTextTools::Run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16"), QStringLiteral("-t"),
                                                    QStringLiteral("UTF-8")},
                          stored);
    ASSERT_EQ(back.exitCode, 0);
    const qsizetype from = back.output.indexOf("<wpt");
    EXPECT_NE(file.indexOf(back.output.mid(from, back.output.indexOf("</gpx>") - from)), -1);
    ExpectValid(r.path);
}

// Many points of every stored form in one file, byte for byte as before the read and the copy
// were made faster: plain texts, entities and names to resolve from the source file's head,
// geocaches with extensions, UTF-16 texts, over several store runs and write blocks.
TEST_F(ExportTest, ManyMixedPointsKeepTheirBytes)
{
    QVector<uint> ids;
    for (int i = 0; i < 900; ++i) {
        const QByteArray name = "P" + QByteArray::number(i) + (i % 3 == 0 ? " &amp; &lt;x&gt;" : "") +
                                QByteArray(200 + i % 50, 'a' + static_cast<char>(i % 26));
        ids << M().UpdateObject(0, UGDS_REC_WAYPOINT, WaypointText(name, 40.0 + i * 0.001, -3.0 - i * 0.002), 0);
    }
    for (int i = 0; i < 150; ++i)
        ids << M().UpdateObject(0, UGDS_REC_GEOCACHE, GeocacheText("GC" + QByteArray::number(i, 16), 45.5, 6.25), 0);
    ASSERT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
    QVector<UgdsManager::UgdsID_t> stored;
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"), stored));
    const qsizetype before = stored.size();

    // A file that declares an entity and a prefix its points use.
    std::string named = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE gpx [\r\n"
                        "  <!ENTITY club \"Alpine Club\">\r\n]>\r\n<gpx version=\"1.1\" creator=\"t\" "
                        "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:k=\"urn:example:k\">\r\n";
    for (int i = 0; i < 400; ++i)
        named += "<wpt lat=\"47." + std::to_string(i) + "\" lon=\"8.5\"><name>Hut &club; " + std::to_string(i) +
                 "</name><desc>" + (i % 2 ? "a: b" : "c") + "</desc><extensions><k:note>n" + std::to_string(i) +
                 "</k:note></extensions></wpt>\r\n";
    named += "</gpx>\r\n";
    WriteHost("HDD/in/named.gpx", named);
    // A UTF-16 file.
    QByteArray wide = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    for (int i = 0; i < 200; ++i)
        wide += "<wpt lat=\"35.6\" lon=\"139." + QByteArray::number(i) + "\"><name>\xE6\x9D\xB1 \xC3\xA9 " +
                QByteArray::number(i) + "</name></wpt>\r\n";
    wide += "</gpx>\r\n";
    const QByteArray wideBytes = XmlTextTools::ToUtf16(wide);
    ASSERT_TRUE(wideBytes.startsWith("\xFF\xFE")) << "iconv";
    WriteHost("HDD/in/wide.gpx", wideBytes.toStdString());
    ImportStatistics statistics;
    ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\named.gpx"), &statistics, 0x183));
    ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\wide.gpx"), &statistics, 0x183));
    stored.clear();
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"), stored));
    ASSERT_EQ(stored.size(), before + 600);
    // The imported ones by name, interleaved with the others from the back.
    QVector<uint> imported;
    for (UgdsManager::UgdsID_t id : stored)
        if (!ids.contains(id))
            imported << id;
    ASSERT_EQ(imported.size(), 600);
    QVector<uint> order;
    for (qsizetype i = 0; i < std::max(ids.size(), imported.size()); ++i) {
        if (i < ids.size())
            order << ids[ids.size() - 1 - i];
        if (i < imported.size())
            order << imported[i];
    }

    const Result r = Run(UGDS_Object_e::Waypoint, order);
    ASSERT_EQ(r.status, 0);
    const QByteArray file = ReadDevice(r.path);
    EXPECT_GT(file.size(), static_cast<qsizetype>(ExportManager::kPointBlockBytes));
    EXPECT_NE(file.indexOf("<name>Hut Alpine Club 7</name>"), -1);
    EXPECT_NE(file.indexOf("<wpt lat=\"47.7\" lon=\"8.5\" xmlns:k=\"urn:example:k\"><name>"), -1)
        << "the prefix is declared where it is used";
    EXPECT_EQ(file.size(), 387376);
    EXPECT_EQ(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex(),
              QByteArray("a2152ecca37dddf73d677a9cf47c9fdbebe8e360b0d5f1dff20f91f1f22d4172"));
    ExpectValid(r.path, false);
}

TEST_F(ExportTest, EmptyListsGiveHeaderAndCloseOrTheFolderAlone)
{
    const Result points = Run(UGDS_Object_e::Waypoint, {});
    EXPECT_EQ(points.status, 0);
    EXPECT_EQ(ReadDevice(points.path), ExportManager::GpxHeader() + "</gpx>");
    ExpectValid(points.path, false);
    const Result routes = Run(UGDS_Object_e::Route, {});
    EXPECT_EQ(routes.status, 0);
    EXPECT_EQ(routes.path, QStringLiteral("HDD\\9112345_1.gpx")) << "the first name is taken";
    EXPECT_EQ(ReadDevice(routes.path), ExportManager::GpxHeader() + "</gpx>");
    const Result tracks = Run(UGDS_Object_e::Track, {});
    EXPECT_EQ(tracks.status, 0);
    EXPECT_EQ(tracks.path, QStringLiteral("HDD\\9112345"));
    ASSERT_TRUE(std::filesystem::is_directory(HostOf(tracks.path)));
    EXPECT_TRUE(std::filesystem::is_empty(HostOf(tracks.path)));
}

// ---- tracks and routes -------------------------------------------------------------------------

TEST_F(ExportTest, TracksGoIntoNumberedFilesWithTheStoredPoints)
{
    const uint one = NewTrack(QStringLiteral("One"), 40, 46.0);
    const uint two = NewTrack(QStringLiteral("Two"), 40, 47.0);
    const uint three = NewTrack(QStringLiteral("Three"), 40, 48.0);
    // One file holds them all.
    ExportManager whole(false);
    const Result all = Run(whole, UGDS_Object_e::Track, {one, two, three});
    ASSERT_EQ(all.status, 0);
    EXPECT_EQ(all.path, QStringLiteral("HDD\\9112345"));
    const QString single = all.path + QStringLiteral("\\001.gpx");
    EXPECT_FALSE(DeviceExists(all.path + QStringLiteral("\\002.gpx")));
    const QByteArray text = ReadDevice(single);
    EXPECT_TRUE(text.startsWith(ExportManager::GpxHeader()));
    EXPECT_EQ(text.count("<trk>"), 3);
    EXPECT_EQ(text.count("</gpx>"), 1);
    EXPECT_TRUE(text.endsWith("</gpx>"));
    ExpectValid(single);

    // A lowered limit: a file ends after the first track that carries it past the limit.
    const int64_t firstTrack = text.indexOf("<trk>", text.indexOf("<trk>") + 1) - ExportManager::GpxHeader().size();
    ExportManager split(false);
    split.SetSplitLimit(static_cast<uint64_t>(ExportManager::GpxHeader().size() + firstTrack + firstTrack / 2));
    const Result parts = Run(split, UGDS_Object_e::Track, {one, two, three});
    ASSERT_EQ(parts.status, 0);
    EXPECT_EQ(parts.path, QStringLiteral("HDD\\9112345_1"));
    const QString first = parts.path + QStringLiteral("\\001.gpx");
    const QString second = parts.path + QStringLiteral("\\002.gpx");
    EXPECT_FALSE(DeviceExists(parts.path + QStringLiteral("\\003.gpx")));
    const QByteArray a = ReadDevice(first), b = ReadDevice(second);
    EXPECT_EQ(a.count("<trk>"), 2);
    EXPECT_EQ(b.count("<trk>"), 1);
    EXPECT_TRUE(b.startsWith(ExportManager::GpxHeader())) << "its own header";
    EXPECT_TRUE(a.endsWith("</gpx>"));
    EXPECT_TRUE(b.endsWith("</gpx>"));
    ExpectValid(first);
    ExpectValid(second);

    if (!HaveTool("gpsbabel"))
        GTEST_SKIP() << "gpsbabel is not installed";
    const auto stored = GpsbabelPoints(HostOf(M().GetObjectFilePath(UGDS_Object_e::Track, one)), "-t"),
               exported = GpsbabelPoints(HostOf(first), "-t");
    ASSERT_EQ(stored.size(), 40u);
    ASSERT_EQ(exported.size(), 80u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_NEAR(exported[i].first, 46.0 + i * 0.0001, 1e-5) << i;
        EXPECT_NEAR(exported[i].second, 11.0 + i * 0.0001, 1e-5) << i;
        EXPECT_EQ(exported[i], stored[i]) << i;
    }
    EXPECT_NEAR(exported[40].first, 47.0, 1e-5);
    EXPECT_NEAR(GpsbabelPoints(HostOf(second), "-t").at(0).first, 48.0, 1e-5);
}

TEST_F(ExportTest, SpaceRunningOutBetweenTracksKeepsWhatWasWritten)
{
    std::vector<uint> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(NewTrack(QStringLiteral("T%1").arg(i), 10, 46.0 + i));
    // Enough before the export and after the first track, short after the second.
    int asked = 0;
    free_ = [&]() -> std::optional<uint64_t> { return ++asked >= 2 ? 20 * kMiB : 100 * kMiB; };
    const Result r = Run(UGDS_Object_e::Track, QVector<uint>(ids.begin(), ids.end()));
    EXPECT_EQ(r.status, 507);
    const QString file = r.path + QStringLiteral("\\001.gpx");
    const QByteArray text = ReadDevice(file);
    EXPECT_EQ(text.count("<trk>"), 2);
    EXPECT_TRUE(text.endsWith("</gpx>"));
    EXPECT_FALSE(DeviceExists(r.path + QStringLiteral("\\002.gpx")));
    ExpectValid(file);
}

TEST_F(ExportTest, RoutesGoIntoOneFile)
{
    const uint a = NewRoute(QStringLiteral("First"));
    const uint b = NewRoute(QStringLiteral("Second"));
    const Result r = Run(UGDS_Object_e::Route, {b, a});
    ASSERT_EQ(r.status, 0);
    const QByteArray text = ReadDevice(r.path);
    EXPECT_EQ(text.count("<rte>"), 2);
    EXPECT_LT(text.indexOf("Second"), text.indexOf("First"));
    EXPECT_TRUE(text.endsWith("</gpx>"));
    ExpectValid(r.path);
    if (HaveTool("gpsbabel")) {
        const auto points = GpsbabelPoints(HostOf(r.path), "-r");
        ASSERT_EQ(points.size(), 4u);
        EXPECT_NEAR(points[0].first, 48.1, 1e-5);
        EXPECT_NEAR(points[3].second, 11.2, 1e-5);
    }
}

// A track file of the test's own in place of the store's: text before <trk>, the track, then
// whatever follows the closing tag.
QByteArray TrackGpx(const QByteArray& trkBody, const QByteArray& tail)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n<metadata><name>m</name></metadata>\r\n<trk>" +
           trkBody + "</trk>\r\n</gpx>" + tail;
}

TEST_F(ExportTest, TrackSourcesCrossBlockEdgesIntact)
{
    if (!HaveTool("iconv"))
        GTEST_SKIP() << "iconv is not installed";
    const uint one = NewTrack(QStringLiteral("One"), 3, 46.0);
    const uint two = NewTrack(QStringLiteral("Two"), 3, 47.0);
    const QString fileOne = M().GetObjectFilePath(UGDS_Object_e::Track, one);
    const QString fileTwo = M().GetObjectFilePath(UGDS_Object_e::Track, two);
    const QByteArray point = "<trkseg><trkpt lat=\"46.5\" lon=\"7.25\"><ele>480</ele></trkpt></trkseg>";
    // CJK (3 bytes in UTF-8, one unit in UTF-16) and a pair (4 bytes, two units).
    const QByteArray cjk = "\xE5\xB1\xB1\xE6\x9D\xB1";
    const QByteArray pair = "\xF0\x9F\x97\xBB";
    const QByteArray trk16("<\0t\0r\0k\0>\0", 10);

    struct Case {
        const char* name;
        bool utf16;
        QByteArray marker;  // the bytes placed at an offset from the block edge
        int before;         // bytes of the marker before the edge (10 000 bytes after "<trk>")
        QByteArray tail;    // after the file's closing tag
    };
    const Case cases[] = {
        {"utf16 pair split by the edge", true, "\x3D\xD8", 2, "\r\n"},
        {"utf16 pair ending at the edge", true, "\x3D\xD8", 4, "\r\n\r\n  "},
        {"8-bit CJK split by the edge", false, "\xE5\xB1\xB1", 1, "\r\n"},
        // The closing tag itself across two blocks, so across two writes.
        {"8-bit closing tag split by the edge", false, "</gpx>", 3, "\r\n"},
        {"utf16 closing tag split by the edge", true, QByteArray("<\0/\0g\0p\0x\0>\0", 12), 6, " \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // <trk><name>CJK, filler, the pair, CJK</name>: the filler is sized so that the marker
        // sits where the case says.
        auto build = [&](int filler) {
            const QByteArray trk = "<name>" + cjk + QByteArray(filler, 'x') + pair + cjk + "</name>" + point;
            const QByteArray utf8 = TrackGpx(trk, c.tail);
            return c.utf16 ? XmlTextTools::ToUtf16(utf8) : utf8;
        };
        auto offset = [&](const QByteArray& source) {
            const qsizetype trkAt = c.utf16 ? source.indexOf(trk16) : source.indexOf("<trk>");
            return source.indexOf(c.marker, trkAt + 20) - (trkAt + 10000 - c.before);
        };
        int filler = 4000;
        QByteArray source = build(filler);
        ASSERT_FALSE(source.isEmpty());
        filler -= static_cast<int>(offset(source)) / (c.utf16 ? 2 : 1);
        source = build(filler);
        ASSERT_EQ(offset(source), 0);

        WriteDevice(fileOne, source);
        WriteDevice(fileTwo, TrackGpx("<name>second</name>" + point, "\r\n"));
        const Result r = Run(UGDS_Object_e::Track, {one, two});
        ASSERT_EQ(r.status, 0);
        const QString written = r.path + QStringLiteral("\\001.gpx");
        const QByteArray out = ReadDevice(written);
        // What iconv makes of the source, from <trk> to its closing tag, then the second track.
        const XmlTextTools::ToolResult back =
            c.utf16 ? XmlTextTools::Run(QStringLiteral("iconv"),
                                        {QStringLiteral("-f"), QStringLiteral("UTF-16"), QStringLiteral("-t"),
                                         QStringLiteral("UTF-8")},
                                        source)
                    : XmlTextTools::ToolResult{0, source};
        ASSERT_EQ(back.exitCode, 0);
        const qsizetype from = back.output.indexOf("<trk>");
        const QByteArray firstCopy = back.output.mid(from, back.output.lastIndexOf("</gpx>") - from);
        EXPECT_EQ(out, ExportManager::GpxHeader() + firstCopy + "<trk><name>second</name>" + point +
                           "</trk>\r\n</gpx>");
        EXPECT_NE(out.indexOf("x" + pair + cjk + "</name>"), -1);
        ExpectValid(written);
    }
}

// ---- failures ----------------------------------------------------------------------------------

TEST_F(ExportTest, FailuresRemoveOnlyWhatThisExportMade)
{
    const uint waypoint = M().UpdateObject(0, UGDS_REC_WAYPOINT, WaypointText("Alpha", 48.5, 11.25), 0);
    const uint track = NewTrack(QStringLiteral("Kept"), 5, 46.0);
    const uint broken = NewTrack(QStringLiteral("Broken"), 5, 47.0);
    const uint route = NewRoute(QStringLiteral("R"));
    ASSERT_TRUE(waypoint && track && broken && route);
    // Earlier exports of the same second.
    const Result earlierPoints = Run(UGDS_Object_e::Waypoint, {waypoint});
    const Result earlierTracks = Run(UGDS_Object_e::Track, {track});
    ASSERT_EQ(earlierPoints.status, 0);
    ASSERT_EQ(earlierTracks.status, 0);
    const QByteArray pointsBytes = ReadDevice(earlierPoints.path);
    const QByteArray tracksBytes = ReadDevice(earlierTracks.path + QStringLiteral("\\001.gpx"));
    const QString brokenFile = M().GetObjectFilePath(UGDS_Object_e::Track, broken);
    const QString routeFile = M().GetObjectFilePath(UGDS_Object_e::Route, route);

    struct Case {
        const char* name;
        UGDS_Object_e kind;
        QVector<uint> ids;
        std::function<void()> arrange;
        QString path;  // what the failed export reports
    };
    const Case cases[] = {
        {"object without text", UGDS_Object_e::Waypoint, {waypoint, UgdsIds::Make(UGDS_Object_e::Waypoint, 77)}, [] {},
         QStringLiteral("HDD\\9112345_1.gpx")},
        {"second track's file gone", UGDS_Object_e::Track, {track, broken},
         [&] { std::filesystem::remove(HostOf(brokenFile)); }, QStringLiteral("HDD\\9112345_1")},
        {"track file cut before its closing tag", UGDS_Object_e::Track, {track, broken},
         [&] {
             const QByteArray full = ReadDevice(M().GetObjectFilePath(UGDS_Object_e::Track, track));
             WriteDevice(brokenFile, full.left(full.lastIndexOf("</gpx>")));
         },
         QStringLiteral("HDD\\9112345_1")},
        {"route file gone", UGDS_Object_e::Route, {route}, [&] { std::filesystem::remove(HostOf(routeFile)); },
         QStringLiteral("HDD\\9112345_1.gpx")},
        // The header is the first write, the points' block with the closing tag the second.
        {"disk full at the second write", UGDS_Object_e::Waypoint, {waypoint, waypoint},
         [] {
             int writes = 0;
             cvnHost::SetFileHook([writes](const cvnHost::FileOperation& op) mutable -> std::optional<cvnHost::FileFault> {
                 if (op.kind == cvnHost::FileOperation::Kind::Write && ++writes == 2)
                     return cvnHost::FileFault{2, 112};
                 return std::nullopt;
             });
         },
         QStringLiteral("HDD\\9112345_1.gpx")},
        {"kind without export", UGDS_Object_e::CustomPoi, {waypoint}, [] {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const Result r = Run(c.kind, c.ids);
        cvnHost::SetFileHook({});
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.completions, 1);
        EXPECT_EQ(r.path, c.path);
        if (!c.path.isEmpty()) {
            EXPECT_FALSE(DeviceExists(QStringLiteral("\\") + c.path)) << "removed";
        }
        EXPECT_EQ(ReadDevice(earlierPoints.path), pointsBytes);
        EXPECT_EQ(ReadDevice(earlierTracks.path + QStringLiteral("\\001.gpx")), tracksBytes);
    }
    // A folder the failed export made keeps what someone else put there meanwhile.
    std::filesystem::create_directories(HostOf(QStringLiteral("\\HDD")) + "/9112345_1");
    const QByteArray foreign = "not ours";
    WriteDevice(QStringLiteral("\\HDD\\9112345_1\\note.txt"), foreign);
    const Result r = Run(UGDS_Object_e::Track, {broken});
    EXPECT_EQ(r.path, QStringLiteral("HDD\\9112345_2")) << "the occupied name is skipped";
    EXPECT_FALSE(DeviceExists(QStringLiteral("\\HDD\\9112345_2")));
    EXPECT_EQ(ReadDevice(QStringLiteral("\\HDD\\9112345_1\\note.txt")), foreign);
}

// ---- progress and watchdog ----------------------------------------------------------------------

TEST_F(ExportTest, ProgressIsPacedAndTheWatchdogKeptAlive)
{
    const uint big = NewTrack(QStringLiteral("Big"), 2000, 46.0);
    const uint small = NewTrack(QStringLiteral("Small"), 10, 47.0);
    std::vector<uint> waypoints;
    for (int i = 0; i < 4; ++i)
        waypoints.push_back(M().UpdateObject(0, UGDS_REC_WAYPOINT, WaypointText("W", 48.0 + i, 11.0), 0));

    // The clock stands still: no progress, but the watchdog after every track.
    const Result still = Run(UGDS_Object_e::Track, {big, small});
    ASSERT_EQ(still.status, 0);
    EXPECT_TRUE(still.progress.empty());
    EXPECT_EQ(watchdog_, 2);

    // Every reading of the clock 250 ms later: a signal at each check.
    watchdog_ = 0;
    g_tickStep = 250;
    const Result moving = Run(UGDS_Object_e::Track, {big, small});
    ASSERT_EQ(moving.status, 0);
    ASSERT_GE(moving.progress.size(), 3u) << "the big track has several blocks";
    for (size_t i = 1; i < moving.progress.size(); ++i)
        EXPECT_GE(moving.progress[i], moving.progress[i - 1]);
    EXPECT_LE(moving.progress.back(), 100);
    EXPECT_LT(moving.progress.front(), 50) << "within the first of two tracks";
    EXPECT_EQ(watchdog_, static_cast<int>(moving.progress.size()) + 2);

    const Result points = Run(UGDS_Object_e::Waypoint, QVector<uint>(waypoints.begin(), waypoints.end()));
    EXPECT_EQ(points.progress, (std::vector<int>{0, 25, 50, 75}));

    // A clock that moves less than 200 ms between checks says nothing.
    g_tickStep = 60;
    const Result slow = Run(UGDS_Object_e::Waypoint, QVector<uint>(waypoints.begin(), waypoints.end()));
    EXPECT_LT(slow.progress.size(), 4u);
}

// ---- the UTF-16 stream --------------------------------------------------------------------------

TEST(ExportUtf16Stream, EverySplitMatchesIconv)
{
    if (!HaveTool("iconv"))
        GTEST_SKIP() << "iconv is not installed";
    const QByteArray utf8 = "a\xE5\xB1\xB1\xF0\x9F\x97\xBB\xC3\xA9z\xF0\x9F\x98\x80";
    QByteArray utf16 = XmlTextTools::ToUtf16(utf8);
    ASSERT_TRUE(utf16.startsWith("\xFF\xFE"));
    utf16.remove(0, 2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf16.constData());
    const size_t n = static_cast<size_t>(utf16.size());
    for (size_t a = 0; a <= n; ++a) {
        for (size_t b = a; b <= n; ++b) {
            ns_Export::Utf16Stream stream(false);
            std::string out;
            std::vector<char> buffer(ns_Export::Utf16Stream::MaxOutput(n));
            out.append(buffer.data(), stream.Convert(bytes, a, false, buffer.data()));
            out.append(buffer.data(), stream.Convert(bytes + a, b - a, false, buffer.data()));
            out.append(buffer.data(), stream.Convert(bytes + b, n - b, true, buffer.data()));
            EXPECT_EQ(QByteArray::fromStdString(out), utf8) << a << " " << b;
        }
    }
    // Ill-formed ends: a lone high unit and an odd byte become U+FFFD; big-endian reads too.
    struct Case {
        QByteArray bytes;
        bool bigEndian;
        QByteArray utf8;
    };
    const Case cases[] = {
        {QByteArray("A\0\x3D\xD8", 4), false, "A\xEF\xBF\xBD"},
        {QByteArray("A\0B", 3), false, "A\xEF\xBF\xBD"},
        {QByteArray("\0\x41\xD8\x3D\xDD\xFB", 6), true, "A\xF0\x9F\x97\xBB"},
        {QByteArray("\x00\xDC" "B\0", 4), false, "\xEF\xBF\xBD" "B"},
    };
    for (const Case& c : cases) {
        ns_Export::Utf16Stream stream(c.bigEndian);
        std::vector<char> buffer(ns_Export::Utf16Stream::MaxOutput(static_cast<size_t>(c.bytes.size())));
        const size_t length = stream.Convert(reinterpret_cast<const uint8_t*>(c.bytes.constData()),
                                             static_cast<size_t>(c.bytes.size()), true, buffer.data());
        EXPECT_EQ(QByteArray(buffer.data(), static_cast<qsizetype>(length)), c.utf8) << c.utf8.toHex().constData();
    }
}

}  // namespace
