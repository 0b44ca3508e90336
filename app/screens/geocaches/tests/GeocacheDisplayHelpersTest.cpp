// The display helpers over a real indicator: the rating bit's status, the log type's picture
// name over a six-name list, and the log date in the user's date format from ISO texts whose
// UTC dates were taken from `date -u -d <text> +%F`.
#include "GeocacheDisplayHelpers.h"

#include "CGeocacheImpl.h"
#include "CvnStatusIndicator.h"
#include "UgdsRecords.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An indicator carrying n pictures named 0.png ... (n-1).png, so that every status shows.
class IndicatorFixture : public ::testing::Test {
protected:
    void Load(int n)
    {
        ASSERT_TRUE(dir_.isValid());
        QStringList names;
        for (int i = 0; i < n; ++i) {
            const QString name = dir_.filePath(QStringLiteral("%1.png").arg(i));
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::white);
            ASSERT_TRUE(picture.save(name));
            names << name;
        }
        indicator_.setImages(names);
        ASSERT_EQ(indicator_.getMaxStatusValue(), n);
    }
    QTemporaryDir dir_;
    CvnStatusIndicator indicator_;
};

TEST_F(IndicatorFixture, RatingBitsGiveTheirStatusAndEverythingElseOne)
{
    Load(12);
    struct Case {
        int bit;
        int status;
    };
    const Case cases[] = {
        {0, 1},   {1, 2},    {2, 4},    {4, 5},    {8, 6},     {16, 7},  {32, 8},
        {64, 9},  {128, 10}, {256, 11}, {512, 12}, {1024, 1},  {3, 1},   {-1, 1},
        {0x3FF, 1},
    };
    for (const Case& c : cases) {
        indicator_.setStatus(3);  // a status the helper never sets
        SetRatingIndicator(&indicator_, c.bit);
        EXPECT_EQ(indicator_.getStatus(), c.status) << "bit " << c.bit;
    }
    SetRatingIndicator(nullptr, 2);  // no indicator: nothing to set, no crash
}

TEST_F(IndicatorFixture, LogTypesPickTheirNameOfASixNameList)
{
    Load(6);
    const QStringList names = indicator_.images();
    struct Case {
        int type;
        int index;  // -1: null
    };
    const Case cases[] = {
        {0x1, 0},    {0x2, 1},    {0x4, 2},    {0x8, 3},    {0x20, 4}, {0x200, 5},
        {0x100, -1},  // Publish Listing: index 6, past the list
        {0x400, 0},  {0x10, -1},  {0x40, -1},  {0x80, -1},  {0, -1},   {0x3, -1},  {0x800, -1},
    };
    for (const Case& c : cases) {
        const QString image = GetLogTypeImage(&indicator_, c.type);
        if (c.index < 0)
            EXPECT_TRUE(image.isNull()) << "type " << c.type << " gave " << image.toStdString();
        else
            EXPECT_EQ(image, names.at(c.index)) << "type " << c.type;
    }
    EXPECT_TRUE(GetLogTypeImage(nullptr, 0x2).isNull());
    Load(7);
    EXPECT_EQ(GetLogTypeImage(&indicator_, 0x100), indicator_.images().at(6));
}

class LogDateTest : public ::testing::Test {
protected:
    void SetUp() override { SetUnitFormatter(&formatter_); }
    void TearDown() override { SetUnitFormatter(nullptr); }
    UnitFormatter formatter_;
};

TEST_F(LogDateTest, IsoFormsGiveTheUtcDateAloneAndMalformedNull)
{
    struct Case {
        const char* iso;
        const char* date;  // month/day/year, the default format; null: no text
    };
    const Case cases[] = {
        {"2024-03-05T10:20:30Z", "03/05/24"},
        {"2024-03-05T23:30:00-02:00", "03/06/24"},     // date -u: 2024-03-06
        {"2024-03-06T00:30:00+01:00", "03/05/24"},     // date -u: 2024-03-05
        {"2024-03-05T10:20:30.75Z", "03/05/24"},
        {"2023-12-31T23:59:59.999-00:30", "01/01/24"},  // date -u: 2024-01-01
        {"2024-03-05", "03/05/24"},
        {"", nullptr},
        {"yesterday", nullptr},
        {"2024-13-05T10:20:30Z", nullptr},
        {"2024-02-30", nullptr},
        {"2024-03-05T10:20", nullptr},
        {"2024-03-05T10:20:30Q", nullptr},
        {"05/03/2024", nullptr},
        {"2024-03-05T10:20:30Z trailing", nullptr},
    };
    for (const Case& c : cases) {
        // A stored log with that date text.
        GeocacheLogRecord record;
        record.SetValue(Geocaches::CGeocacheLog::kDate, QString::fromUtf8(c.iso));
        const auto log = Geocaches::IGeocacheLogPtr::create(false, &record);
        ASSERT_EQ(log->GetDate(), QString::fromUtf8(c.iso));
        const QString text = FormatGeocacheLogDate(log);
        if (c.date == nullptr)
            EXPECT_TRUE(text.isNull()) << c.iso << " gave " << text.toStdString();
        else
            EXPECT_EQ(text.toStdString(), c.date) << c.iso;
    }
    EXPECT_TRUE(FormatGeocacheLogDateText(QString()).isNull());
    EXPECT_TRUE(FormatGeocacheLogDateText(QString(500, QLatin1Char('2'))).isNull());
}

TEST_F(LogDateTest, TheDateFollowsTheUsersFormatAndANullLogGivesNull)
{
    formatter_.ApplySetting(UnitFormatter::kDateFormat, cvnCSettingValue(int32_t(2)));
    EXPECT_EQ(FormatGeocacheLogDateText(QStringLiteral("2024-03-05T10:20:30Z")).toStdString(), "24-03-05");
    formatter_.ApplySetting(UnitFormatter::kDateFormat, cvnCSettingValue(int32_t(1)));
    EXPECT_EQ(FormatGeocacheLogDateText(QStringLiteral("2024-03-05T10:20:30Z")).toStdString(), "05-03-24");
    EXPECT_TRUE(FormatGeocacheLogDate(Geocaches::IGeocacheLogPtr()).isNull());
    SetUnitFormatter(nullptr);
    EXPECT_TRUE(FormatGeocacheLogDateText(QStringLiteral("2024-03-05T10:20:30Z")).isNull());
}

}  // namespace
