// The two GPX callbacks called by a real store as it rewrites files: the files it leaves must
// still be GPX 1.1 by the schema.
#include "UgdsGpxCallbacks.h"
#include "UgdsMediaPoints.h"
#include "UgdsPathText.h"
#include "UgdsQueryExec.h"
#include "UgdsRecords.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "XmlTextTools.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

QString GpxSchema()
{
    return QStringLiteral(CVN_GPX_SCHEMA);
}

struct CallbackCounts {
    int mediaList = 0;
    int head = 0;
};
CallbackCounts g_calls;

int CountingMediaList(void* user, const void* text, uint32_t length, void* out, uint32_t* outLength,
                      const uint32_t* ids, uint32_t count)
{
    ++g_calls.mediaList;
    return FillMediaListPointIds(user, text, length, out, outLength, ids, count);
}

int CountingHead(void* user, const void* head, uint32_t length, void* out, uint32_t* outLength)
{
    ++g_calls.head;
    return AddCvnSchemaLocation(user, head, length, out, outLength);
}

class CallbackStoreTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        g_calls = {};
        paths_ = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
        params_.activeTrackFile = u"\\HDD\\USR\\TRK\\ActiveTrack.bin";
        params_.mediaList = &CountingMediaList;
        params_.head = &CountingHead;
    }
    void ExpectSchemaValid(const std::string& hostPath)
    {
        const XmlTextTools::ToolResult lint =
            XmlTextTools::LintFile(QString::fromStdString(Host(hostPath)), GpxSchema());
        EXPECT_EQ(lint.exitCode, 0) << lint.output.constData() << ReadHost(hostPath);
    }
    std::u16string paths_;
};

constexpr char kGpxHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"test\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n";

TEST_F(CallbackStoreTest, ARewrittenPointFileHeadListsTheExtensionSchema)
{
    WriteHost("HDD/USR/WP/mine.gpx",
              std::string(kGpxHead) + "<wpt lat=\"48.1\" lon=\"11.5\"><name>Old</name></wpt>\r\n</gpx>\r\n");
    ASSERT_TRUE(Open());
    UgdsQueryResult* result = api_.Query(u"SEARCH(WAYPOINTS),SORT_BY(NAME)");
    ASSERT_NE(result, nullptr) << api_.GetLastError();
    ASSERT_EQ(result->count, 1);
    const UgdsManager::UgdsID_t id = result->ids[0];
    api_.FreeQueryResult();

    std::unique_ptr<WaypointRecord> record = CreateWaypointRecord(2, nullptr);
    record->SetValue(0x2, QStringLiteral("48.2"));
    record->SetValue(0x4, QStringLiteral("11.6"));
    record->SetValue(0x20, QStringLiteral("New & improved"));
    record->SetValue(0x800, QStringLiteral("1"));
    QByteArray text;
    ASSERT_NE(record->Write(text, record->GetSetMask(), true, true, false), 0u);
    ASSERT_EQ(api_.CP_Update(id, text.constData()), id) << api_.GetLastError();
    EXPECT_EQ(g_calls.head, 1);

    const std::string file = ReadHost("HDD/USR/WP/mine.gpx");
    EXPECT_NE(file.find("gpx.xsd http://www.corvana.com/cvnext/0/2 http://www.corvana.com/cvnext/0/2/cvn.xsd\""),
              std::string::npos)
        << file;
    ExpectSchemaValid("HDD/USR/WP/mine.gpx");

    // Listed once: the next rewrite leaves the head as it is.
    record->SetValue(0x20, QStringLiteral("Again"));
    QByteArray again;
    record->Write(again, record->GetSetMask(), true, true, false);
    ASSERT_EQ(api_.CP_Update(id, again.constData()), id);
    const std::string after = ReadHost("HDD/USR/WP/mine.gpx");
    EXPECT_EQ(after.find("cvn.xsd"), after.rfind("cvn.xsd"));
    ExpectSchemaValid("HDD/USR/WP/mine.gpx");
}

TEST_F(CallbackStoreTest, AStoredTrackMediaListGetsItsPointIds)
{
    ASSERT_TRUE(Open());
    std::vector<TrackPoint> points;
    UgdsStorePoint_t store;
    for (uint32_t i = 0; i < 3; ++i) {
        TrackPoint p;
        p.lat = UgdsApi::LatToStoreUnits(store, 48.0 + 0.01 * i);
        p.lon = UgdsApi::LonToStoreUnits(store, 11.0);
        p.time = 1000000000 + 60 * i;
        points.push_back(p);
    }
    const std::string info = std::string(kGpxHead) + "<trk><name>Walk</name></trk></gpx>";
    const uint32_t track =
        api_.TRK_CreateTrack(u"\\HDD\\USR\\TRK\\walk.gpx", info.data(), info.size(), points.data(), 3, 0);
    ASSERT_NE(track, 0u) << api_.GetLastError();

    // The second medium is tagged with the time of the track's third point.
    UgdsMediaTag tag;
    tag.lat = points[2].lat;
    tag.lon = points[2].lon;
    tag.time = points[2].time;
    char16_t name[260] = {};
    ASSERT_EQ(UgdsApi::MP_BuildName(tag, name), 1);
    const std::string tagged = QString::fromUtf16(name).toStdString();
    const std::string media = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n<extensions>"
                              "<cvn:extensions xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\"><cvn:medialist>"
                              "<cvn:media type=\"Picture\" ptid=\"0\">\\HDD\\USR\\IMG\\a &amp; b.jpg</cvn:media>"
                              "<cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\" +
                              tagged + ".jpg</cvn:media></cvn:medialist></cvn:extensions></extensions></gpx>";
    ASSERT_EQ(api_.TRK_UpdateTrackInfo(track, 1, media.c_str()), 1) << api_.GetLastError();
    EXPECT_EQ(g_calls.mediaList, 1);

    char16_t path[260] = {};
    ASSERT_EQ(api_.CP_GetObjectFilePath(0x80, track, path), 1);
    const QString devicePath = QString::fromUtf16(path);
    const std::string hostPath = devicePath.mid(1).replace(u'\\', u'/').toStdString();
    const QByteArray file = QByteArray::fromStdString(ReadHost(hostPath));
    std::unique_ptr<MediaList> list = ParseMediaList(file, 0xFFFFFFFFu);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u) << file.constData();
    EXPECT_EQ((*list)[0]->GetValue(0x4), QStringLiteral("0"));
    EXPECT_EQ((*list)[0]->GetValue(0x1), QStringLiteral("\\HDD\\USR\\IMG\\a & b.jpg"));
    EXPECT_EQ((*list)[1]->GetValue(0x4), QStringLiteral("2"));
    ExpectSchemaValid(hostPath);
}

}  // namespace
