// Media file names and their tags, the media folders, the details of one file and the media
// point query behind the picture browser's list.
#include "FakeUnitFormatter.h"
#include "MediaFileNames.h"
#include "MediaFolders.h"
#include "MediaPointQuery.h"
#include "MediaSettingsImp.h"
#include "SettingsAccessors.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/time.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A media point name with its GPS time 4BEBD26E (2020-05-17 10:20:30 UTC): its "T4" is no
// duration tag.
const QString kPoint = QStringLiteral("[N4712345E00854321T4BEBD26EH000000]");
const QString kPointWithoutTime = QStringLiteral("[N4712345E00854321T00000000H000000]");

TEST(MediaFileNamesTest, TagsAndTitlesComeFromTheFileNameOnly)
{
    const struct {
        QString path;
        int orientation;
        int duration;
        QString title;
        QString name;
    } cases[] = {
        {QStringLiteral("\\HDD\\USR\\Media\\Images\\IMG0001_O3") + kPoint + ".jpg", 3, -1, "IMG0001", "IMG0001.jpg"},
        {QStringLiteral("\\HDD\\USR\\Media\\Video\\VID0002_O1_T12") + kPoint + ".mp4", 1, 12, "VID0002_O1",
         "VID0002_O1.mp4"},
        {QStringLiteral("IMG__O7.jpg"), 7, -1, "IMG_", "IMG_.jpg"},
        {QStringLiteral("/sd/Media/Audio/MEMO") + kPoint + ".amr", -1, -1, "MEMO", "MEMO.amr"},
        // Folders with underscores, brackets and tag-like names change nothing.
        {QStringLiteral("\\SD_CARD\\Media\\Images\\photo.jpg"), -1, -1, "photo", "photo.jpg"},
        {QStringLiteral("\\SD_T5_O2\\Media[1]\\clip.mp4"), -1, -1, "clip", "clip.mp4"},
        {QStringLiteral("/SD_O4/Media/clip"), -1, -1, "", ""},
        // A bare name starts at its first character; without "_", "[" or "." there is no title.
        {QStringLiteral("clip.mp4"), -1, -1, "clip", "clip.mp4"},
        {QStringLiteral("clip"), -1, -1, "", ""},
        {QStringLiteral("clipT99999999999.mp4"), -1, -1, "clipT99999999999", "clipT99999999999.mp4"},
        {QString(), -1, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ParseOrientationTag(c.path), c.orientation);
        EXPECT_EQ(ParseDurationTag(c.path), c.duration);
        EXPECT_EQ(MediaTitleOfPath(c.path), c.title);
        EXPECT_EQ(MediaNameOfPath(c.path), c.name);
    }
}

TEST(MediaFileNamesTest, DurationTagGoesIntoTheFileName)
{
    const struct {
        QString path;
        int seconds;
        QString expected;
    } cases[] = {
        {"", 5, ""},
        {"\\HDD\\USR\\Media\\Video\\clip.mp4", -1, "\\HDD\\USR\\Media\\Video\\clip.mp4"},
        {"clip.mp4", 0, "clip_T1.mp4"},
        {"VID0001_" + kPoint + ".mp4", 12, "VID0001_T12" + kPoint + ".mp4"},
        // An "_" at index 1 stays; the tag goes before the "[", or before the "." when the "["
        // is missing or first.
        {"a_b[X].mp4", 7, "a_b_T7[X].mp4"},
        {"a_b.mp4", 7, "a_b_T7.mp4"},
        {"[_X].mp4", 7, "[_X]_T7.mp4"},
        {"clip", 3, "clip_T3"},
        // Folders keep their underscores, brackets and dots.
        {"\\SD_CARD\\Media\\Video\\clip.mp4", 12, "\\SD_CARD\\Media\\Video\\clip_T12.mp4"},
        {"\\SD[1]\\Media.old\\Video\\clip", 3, "\\SD[1]\\Media.old\\Video\\clip_T3"},
        {"/sd_card/Media/Audio/MEMO" + kPoint + ".amr", 3700, "/sd_card/Media/Audio/MEMO_T3700" + kPoint + ".amr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString tagged = InsertDurationTag(c.path, c.seconds);
        EXPECT_EQ(tagged, c.expected);
        if (c.seconds >= 0 && !c.path.isEmpty()) {
            EXPECT_EQ(ParseDurationTag(tagged), c.seconds == 0 ? 1 : c.seconds);
        }
    }
    EXPECT_EQ(EnsureLeadingBackslash(QString()), QString());
    EXPECT_EQ(EnsureLeadingBackslash("\\a\\b.jpg"), "\\a\\b.jpg");
    EXPECT_EQ(EnsureLeadingBackslash("a/b.jpg"), "\\a/b.jpg");
    EXPECT_EQ(ReadOrientationSensor(), -1);
}

TEST(MediaFileNamesTest, DateTimeFromText)
{
    cvnHost::SystemTime t;
    EXPECT_FALSE(DateTimeFromText(QDateTime(), &t));
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
    EXPECT_FALSE(DateTimeFromText(when, nullptr));
    t.dayOfWeek = 3;
    ASSERT_TRUE(DateTimeFromText(when, &t));
    EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds, t.dayOfWeek}),
              std::vector<int>({2021, 3, 4, 5, 6, 7, 89, 0}));
}

TEST(MediaFileNamesTest, AMediaPointsTimeCountsFromTheGpsEpochWithinItsYears)
{
    EXPECT_FALSE(MediaPointTime(0).isValid());
    // Before 1981: the file's creation time stands in.
    EXPECT_FALSE(MediaPointTime(86400).isValid());
    // Plain seconds, no leap seconds: 2021-03-04 05:06:07 UTC.
    EXPECT_EQ(MediaPointTime(1298869567u), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(MediaPointTime(0xFFFFFFFFu), QDateTime(QDate(2116, 2, 12), QTime(6, 28, 15), Qt::UTC));
}

class MediaFilesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        SetMediaFolderSource([this](const QString& key) -> std::optional<QString> {
            const QString& value = key == QLatin1String("HddPath") ? hddPath_ : sdPath_;
            return value.isNull() ? std::nullopt : std::optional<QString>(value);
        });
    }
    void TearDown() override
    {
        SetMediaFolderSource({});
        DeviceRootTest::TearDown();
    }
    // A file of that many bytes at the device path, its time set to the seconds since 1970.
    void MakeFile(const std::string& relative, uint64_t bytes, int64_t seconds = 1614834367)
    {
        WriteHost(relative, std::string(bytes, 'x'));
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(Host(relative).c_str(), times), 0);
    }
    // The size as stat reports it.
    qint64 StatSize(const std::string& relative) const
    {
        cvnHostTesting::ChildProcess stat("stat", {"-c", "%s", Host(relative)},
                                          cvnHostTesting::ChildChannels::kOutput);
        if (!stat.WaitForEnd(std::chrono::seconds(30)) || stat.ExitCode() != 0)
            return -1;
        return QByteArray::fromStdString(stat.Output()).trimmed().toLongLong();
    }

    QString hddPath_ = QStringLiteral("HDD\\USR");
    QString sdPath_ = QStringLiteral("SDMMC/USR/");
};

TEST_F(MediaFilesTest, MediaFoldersAndWhatLiesBelowThem)
{
    EXPECT_EQ(DeviceMediaFolder(), "\\HDD\\USR\\Media\\");
    EXPECT_EQ(CardMediaFolder(), "\\SDMMC\\USR\\Media\\");
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"\\HDD\\USR\\Media\\Images\\a.jpg", true},
        {"\\hdd\\usr\\media\\Audio\\m.amr", true},
        {"/SDMMC/USR/Media/Video/v.mp4", true},
        {"\\HDD\\USR\\Media\\memocache.amr", true},
        {"\\HDD\\USR\\Media", false},
        {"\\HDD\\USR\\Media\\", false},
        {"\\HDD\\USR\\Media2\\a.jpg", false},
        {"\\HDD\\USR\\Media\\..\\Tracks\\a.gpx", false},
        {"\\HDD\\USR\\Media\\Images\\..\\..\\a.jpg", false},
        {"\\HDD\\USR\\Media\\..\\..\\..\\..\\etc\\passwd", false},
        {"HDD\\USR\\Media\\Images\\a.jpg", false},
        {"\\HDD\\Tracks\\a.gpx", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInMediaFolders(QLatin1String(c.path)), c.inside) << c.path;
}

TEST_F(MediaFilesTest, FolderIsKeptOnceFoundAndSoughtAgainWhileMissing)
{
    hddPath_ = QStringLiteral("..\\..");  // no canonical form
    sdPath_ = QString();
    EXPECT_EQ(DeviceMediaFolder(), QString());
    EXPECT_EQ(CardMediaFolder(), QString());
    EXPECT_FALSE(IsInMediaFolders("\\Media\\Images\\a.jpg"));
    sdPath_ = QStringLiteral("SD\\USR");
    EXPECT_EQ(CardMediaFolder(), "\\SD\\USR\\Media\\");
    sdPath_ = QStringLiteral("Other");
    EXPECT_EQ(CardMediaFolder(), "\\SD\\USR\\Media\\");
    EXPECT_EQ(DeviceMediaFolder(), QString());
}

// The sizes are those stat reports for the files.
TEST_F(MediaFilesTest, SizeTexts)
{
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0Bytes"},       {1, "1Bytes"},         {1023, "1023Bytes"},    {1024, "1KB"},
                 {1048575, "1023KB"}, {1048576, "1MB"},      {3 * 1048576 + 5, "3MB"}};
    for (const auto& c : cases) {
        const std::string relative = "HDD/USR/Media/Images/size" + std::to_string(c.bytes) + ".jpg";
        MakeFile(relative, c.bytes);
        ASSERT_EQ(StatSize(relative), static_cast<qint64>(c.bytes));
        const QStringList details = MediaFileDetails(QString::fromStdString(relative));
        ASSERT_EQ(details.size(), kMediaDetailCount);
        EXPECT_EQ(details[kDetailSize], c.text) << c.bytes;
        EXPECT_EQ(MediaSizeText(c.bytes), c.text);
    }
}

TEST_F(MediaFilesTest, DetailsOfAVideoWithItsMediaPoint)
{
    FakeUnitFormatter formatter;
    formatter.zoneMinutes = 60;
    formatter.primaryCoordinates = {QStringLiteral("N 47.12345"), QStringLiteral("E 8.54321"), QString()};
    formatter.secondaryCoordinates = {QStringLiteral("5220000"), QStringLiteral("0345678"), QStringLiteral("32T")};
    const QString name = "VID0001_T3700" + kPoint + ".mp4";
    MakeFile("HDD/USR/Media/Video/" + name.toStdString(), 2048);

    const QStringList details = MediaFileDetails("HDD\\USR\\Media\\Video\\" + name);
    const QStringList expected = {"VID0001", "05/17/20", "11:20", ".mp4", "1:40", "2KB", "Primary: ", "Datum: ",
                                  "N 47.12345", "E 8.54321", "Secondary: ", "Datum: ", "32T 0345678", "5220000"};
    EXPECT_EQ(details, expected);
}

TEST_F(MediaFilesTest, DetailsWithoutAMediaPointTime)
{
    FakeUnitFormatter formatter;
    // A picture has no duration, even with a duration tag; the file's time stands in.
    MakeFile("HDD/USR/Media/Images/IMG_T5.png", 10, 1614834367);
    QStringList details = MediaFileDetails("\\HDD\\USR\\Media\\Images\\IMG_T5.png");
    QStringList expected = {"IMG", "03/04/21", "05:06", ".png", "", "10Bytes", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(details, expected);

    // A media point without a time gives the position and the file's time.
    const QString memo = "MEMO_T65" + kPointWithoutTime + ".amr";
    MakeFile("HDD/USR/Media/Audio/" + memo.toStdString(), 1, 1614834367);
    details = MediaFileDetails("\\HDD\\USR\\Media\\Audio\\" + memo);
    ASSERT_EQ(details.size(), kMediaDetailCount);
    EXPECT_EQ(details[kDetailDate], "03/04/21");
    EXPECT_EQ(details[kDetailDuration], "1:05");
    EXPECT_FALSE(details[kDetailPrimaryFirst].isEmpty());
    EXPECT_FALSE(details[kDetailSecondarySecond].isEmpty());

    // A missing file, a folder and a name whose only dot comes first give no texts.
    MakeFile("HDD/USR/Media/Images/.jpg", 10);
    EXPECT_EQ(MediaFileDetails("\\HDD\\USR\\Media\\Images\\.jpg")[kDetailExtension], "");
    const QStringList empty(kMediaDetailCount, QString());
    EXPECT_EQ(MediaFileDetails("\\HDD\\USR\\Media\\Images\\missing.jpg"), empty);
    EXPECT_EQ(MediaFileDetails("\\HDD\\USR\\Media\\Images"), empty);
    EXPECT_EQ(MediaFileDetails(QString()), empty);
}

class MediaPointQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettingsRef();
        settings_ = std::make_unique<MediaSettingsImp>();
        settings_->SetPhotoSortBy(-1);
        settings_->SetVideoSortBy(-1);
        settings_->SetMemoSortBy(-1);
    }
    void TearDown() override
    {
        settings_->SetPhotoSortBy(-1);
        settings_->SetVideoSortBy(-1);
        settings_->SetMemoSortBy(-1);
        settings_.reset();
        ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MediaPointQuery::Services Services()
    {
        MediaPointQuery::Services s;
        s.currentPosition = [this](double& latitude, double& longitude) {
            latitude = latitude_;
            longitude = longitude_;
            return true;
        };
        s.query = [this](const QString& exchange, const QString& query) {
            queries_.push_back(exchange + " " + query);
            return nextResult_;
        };
        s.release = [this](int result) { released_.push_back(result); };
        return s;
    }

    std::unique_ptr<MediaSettingsImp> settings_;
    double latitude_ = 0.0;
    double longitude_ = 0.0;
    int nextResult_ = 1;
    std::vector<QString> queries_;
    std::vector<int> released_;
};

TEST_F(MediaPointQueryTest, SortOrderOfEachKind)
{
    const struct {
        int kind;
        void (MediaSettingsImp::*setSort)(int);
        int order;
        double latitude;
        double longitude;
        bool result;
        const char* query;
    } cases[] = {
        {0, &MediaSettingsImp::SetPhotoSortBy, -1, 0, 0, true, "SEARCH (PICTURES), SORT_BY (DATE)"},
        {0, &MediaSettingsImp::SetPhotoSortBy, 2, 0, 0, true, "SEARCH (PICTURES), SORT_BY (NAME)"},
        {1, &MediaSettingsImp::SetVideoSortBy, 1, 47.123456, -8.5, true,
         "SEARCH (MOVIES), SORT_BY (NEAREST (47.12346, -8.50000))"},
        {2, &MediaSettingsImp::SetMemoSortBy, 1, 0, 12.25, true, "SEARCH (SOUNDS), SORT_BY (NEAREST (0.00000, 12.25000))"},
        // Distance without a position: by date, and the caller is told.
        {2, &MediaSettingsImp::SetMemoSortBy, 1, 0, 0, false, "SEARCH (SOUNDS), SORT_BY (DATE)"},
        {1, &MediaSettingsImp::SetVideoSortBy, 0, 47, 8, true, "SEARCH (MOVIES), SORT_BY (DATE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ((*settings_).*c.setSort)(c.order);
        latitude_ = c.latitude;
        longitude_ = c.longitude;
        queries_.clear();
        MediaPointQuery query(Services());
        EXPECT_EQ(query.Open(c.kind), c.result);
        ASSERT_EQ(queries_.size(), 1u);
        EXPECT_EQ(queries_[0], QString("MediaPointsExchangeFile ") + c.query);
        ((*settings_).*c.setSort)(-1);
    }
}

TEST_F(MediaPointQueryTest, ResultIsHeldUntilClosed)
{
    {
        MediaPointQuery query(Services());
        EXPECT_FALSE(query.Open(3));
        EXPECT_FALSE(query.Open(-1));
        EXPECT_TRUE(queries_.empty());

        nextResult_ = 1;
        ASSERT_TRUE(query.Open(0));
        EXPECT_EQ(query.Result(), 1);
        EXPECT_TRUE(released_.empty());
        // A second list replaces the first, which is freed.
        nextResult_ = 7;
        ASSERT_TRUE(query.Open(1));
        EXPECT_EQ(released_, std::vector<int>({1}));
        query.Close();
        query.Close();
        EXPECT_EQ(released_, std::vector<int>({1, 7}));
        EXPECT_EQ(query.Result(), 0);

        // A failed query holds nothing to free.
        nextResult_ = 0;
        query.Open(2);
        query.Close();
        EXPECT_EQ(released_, std::vector<int>({1, 7}));
        nextResult_ = 1;
        query.Open(2);
    }
    // The end of the manager frees what it still held.
    EXPECT_EQ(released_, std::vector<int>({1, 7, 1}));
}

}  // namespace
