#include "CAwardsPageBuilder.h"
#include "CAwardsProvider.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The settings, route and message boxes as the awards see them.
class FakeAwardsServices final : public IAwardsServices {
public:
    bool HasAwards() override { return hasAwards; }
    QString AwardsFilePath() override { return QStringLiteral("\\App\\Kestra\\Awards.txt"); }
    QString CompassBkgndPath() override { return compass; }
    void SetCompassBkgndPath(const QString& path) override { compass = path; }
    QString DefaultCompassBkgndPath() override { return QStringLiteral("\\App\\Compass\\bkgd_Compass.png"); }
    int DistanceUnits() override { return units; }
    void WriteAwardsOnOff(int on) override { written = on; }
    bool ActiveRoute(double& straightMetres, int64_t& secondsSinceStart) override
    {
        straightMetres = routeMetres;
        secondsSinceStart = routeSeconds;
        return hasRoute;
    }
    void ShowMessage(const AwardMessage& message, int timeoutMs) override
    {
        shown.append(message);
        lastTimeout = timeoutMs;
    }
    void CompassBkgndLoaded() override { ++reloads; }

    bool hasAwards = true;
    QString compass = QStringLiteral("\\App\\Kestra\\bkgd_Compass_Copper.png");
    int units = 0;
    int written = -1;
    bool hasRoute = false;
    double routeMetres = 0.0;
    int64_t routeSeconds = 0;
    QList<AwardMessage> shown;
    int lastTimeout = 0;
    int reloads = 0;
};

const QString kFolder = QStringLiteral("\\App\\Kestra\\Awards\\");

QString Tag(const char* image)
{
    return QStringLiteral("\r\n<p align=\"center\"><img src=\"") + kFolder + QLatin1String(image) + QStringLiteral("\">");
}

class AwardsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("App/Kestra/Awards/.keep", "");
    }
    void TearDown() override
    {
        provider.reset();
        DeviceRootTest::TearDown();
    }

    void Start(const std::string& file = {})
    {
        if (!file.empty())
            WriteHost("App/Kestra/Awards.txt", file);
        provider = std::make_unique<CAwardsProvider>(&services);
    }
    void Enable(int value)
    {
        const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::AWARDS_ON_OFF);
        auto* item = dynamic_cast<SettingItem*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
    }
    void Trip(double startTime, double distance)
    {
        auto* item = dynamic_cast<cvnCDataItem<NavInfoTripData>*>(provider->FindData(CAwardsProvider::kTripId, 0));
        ASSERT_NE(item, nullptr);
        NavInfoTripData record;
        record.startTime = startTime;
        record.distance = distance;
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(CAwardsProvider::kTripId), 0);
    }
    QList<AwardMessage> Find(uint32_t typeBit, bool destination = false, bool* result = nullptr)
    {
        QList<AwardMessage> messages;
        const bool any = provider->GetAwardsUpdater()->UpdateAwards(typeBit, destination, messages);
        if (result)
            *result = any;
        return messages;
    }
    std::string File() const { return ReadHost("App/Kestra/Awards.txt"); }

    FakeAwardsServices services;
    std::unique_ptr<CAwardsProvider> provider;
};

TEST_F(AwardsTest, EachFindIsCountedSavedAndCongratulated)
{
    Start();
    Enable(1);
    ASSERT_TRUE(provider->IsAwardCompassSelected());

    bool any = false;
    QList<AwardMessage> messages = Find(0x2, false, &any);
    EXPECT_TRUE(any);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("1th Traditional Cache Found") + Tag("i_Geo_TraditionalCache_38.png"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Congratulations!"));
    EXPECT_EQ(messages[0].icon, QStringLiteral(":/Icons/i_LifeTimeFound.mif"));
    EXPECT_EQ(File(), "Traditional Cache: 1\r\n");
    EXPECT_EQ(services.compass, QStringLiteral("\\App\\Kestra\\bkgd_Compass_Silver.png"));
    EXPECT_EQ(services.reloads, 1);

    // Every find gives its message, not only milestones; the background moves only when a
    // total first becomes non-zero.
    for (int i = 2; i <= 9; ++i)
        ASSERT_EQ(Find(0x2).size(), 1);
    messages = Find(0x2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("10th Traditional Cache Found")));
    EXPECT_EQ(File(), "Traditional Cache: 10\r\n");
    EXPECT_EQ(services.compass, QStringLiteral("\\App\\Kestra\\bkgd_Compass_Silver.png"));
    EXPECT_EQ(provider->GetFoundCount(1), 10);

    // The first APE cache moves Silver on to Gold; a type not in the table counts as Unknown.
    Find(0x10);
    EXPECT_EQ(services.compass, QStringLiteral("\\App\\Kestra\\bkgd_Compass_Gold.png"));
    messages = Find(0x4000);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("1th Unknown Cache Found")));
    EXPECT_EQ(File(), "Traditional Cache: 10\r\nAPE Cache: 1\r\nUnknown Cache: 1\r\n");
}

TEST_F(AwardsTest, DisabledAwardsStillCountButSayNothing)
{
    Start();
    Enable(0);
    bool any = true;
    EXPECT_TRUE(Find(0x2, false, &any).isEmpty());
    EXPECT_FALSE(any);
    EXPECT_EQ(File(), "Traditional Cache: 1\r\n");
    EXPECT_EQ(services.compass, QStringLiteral("\\App\\Kestra\\bkgd_Compass_Silver.png"));

    // Switched off from an award background: back to the default one.
    provider->SetAwardsEnabled(0);
    EXPECT_EQ(services.written, 0);
    EXPECT_EQ(services.compass, services.DefaultCompassBkgndPath());
    provider->SetAwardsEnabled(1);
    EXPECT_TRUE(provider->IsAwardsEnabled());
    EXPECT_EQ(services.written, 1);
}

TEST_F(AwardsTest, FoundCountsAndTotalsComeFromTheFile)
{
    Start("APE Cache: 3\r\n");
    int regular = -1;
    int ape = -1;
    EXPECT_EQ(provider->GetFoundTotals(regular, ape), 1);
    EXPECT_EQ(regular, 0);
    EXPECT_EQ(ape, 3);
    EXPECT_EQ(provider->GetAwardsFilePath(), QStringLiteral("\\App\\Kestra\\Awards.txt"));
}

TEST_F(AwardsTest, TheLargestCountInTheFileStaysWhereItIs)
{
    Start("Traditional Cache: 2147483647\r\n");
    Enable(1);
    const QList<AwardMessage> messages = Find(0x2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("2147483647th Traditional Cache Found")));
    EXPECT_EQ(provider->GetFoundCount(1), 2147483647);
    EXPECT_EQ(File(), "Traditional Cache: 2147483647\r\n");
}

TEST_F(AwardsTest, RouteDestinationAddsDistanceAndBestTime)
{
    // The file starts with a best time to beat.
    Start("Time to Find: 60\r\n");
    Enable(1);
    services.hasRoute = true;
    services.routeMetres = 12400.0;
    services.routeSeconds = 7 * 60 + 59;

    // Not the destination: neither distance nor time.
    EXPECT_EQ(Find(0x2).size(), 1);
    EXPECT_EQ(File(), "Time to Find: 60\r\nTraditional Cache: 1\r\n");

    // A timed find below the best sets it; the distance reports the smallest limit crossed.
    QList<AwardMessage> messages = Find(0x2, true);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[1].text, QStringLiteral("Traveled 12 km") + Tag("i_Timer-timeFromStartGoTo.png"));
    EXPECT_EQ(messages[2].text, QStringLiteral("Time to find - 7 Minutes") + Tag("i_Timer-timeFromStartGoTo.png"));
    EXPECT_EQ(File(), "Time to Find: 7\r\nTraditional Cache: 2\r\nDistance Traveled: 12\r\n");

    // Slower than the best: no time; 12 + 14 km crosses 25 only. In miles the limits are
    // 8, 16, 40 km...: 26 + 15.5 crosses 40, and the message gives miles.
    services.routeMetres = 14000.0;
    services.routeSeconds = 9 * 60;
    messages = Find(0x2, true);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, QStringLiteral("Traveled 26 km") + Tag("i_Timer-timeFromStartGoTo.png"));
    services.units = 1;
    services.routeMetres = 15500.0;
    services.routeSeconds = 3 * 60;
    messages = Find(0x2, true);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[1].text, QStringLiteral("Traveled 25.625 mi") + Tag("i_Timer-timeFromStartGoTo.png"));
    EXPECT_EQ(messages[2].text, QStringLiteral("Time to find - 3 Minutes") + Tag("i_Timer-timeFromStartGoTo.png"));
    EXPECT_EQ(File(), "Time to Find: 3\r\nTraditional Cache: 4\r\nDistance Traveled: 41\r\n");
    // A short route adds without a milestone.
    services.routeMetres = 900.0;
    EXPECT_EQ(Find(0x2, true).size(), 1);

    // Without an active route nothing but the count changes.
    services.hasRoute = false;
    EXPECT_EQ(Find(0x2, true).size(), 1);
    EXPECT_EQ(File(), "Time to Find: 3\r\nTraditional Cache: 6\r\nDistance Traveled: 41\r\n");
}

// Without a "Time to Find" line the best reads 0: no time is below it, so none is ever kept,
// while the distance still adds up.
TEST_F(AwardsTest, WithoutAStoredBestNoTimeToFindIsRecorded)
{
    Start();
    Enable(1);
    services.hasRoute = true;
    services.routeMetres = 12400.0;
    services.routeSeconds = 7 * 60;
    const QList<AwardMessage> messages = Find(0x2, true);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("Traveled 12 km")));
    EXPECT_EQ(File(), "Traditional Cache: 1\r\nDistance Traveled: 12\r\n");
}

TEST_F(AwardsTest, TripMilestonesAreShownAtOnce)
{
    struct Case {
        const char* name;
        int units;
        double from;
        double startTime;
        double to;
        const char* expected;  // null: no message
    };
    const Case cases[] = {
        {"5 km", 0, 4900, 1, 5100, "Traveled 5 km"},
        {"largest limit crossed", 0, 4900, 1, 30000, "Traveled 25 km"},
        {"miles are 1.6 times longer", 1, 4900, 1, 8100, "Traveled 5 mi"},
        {"short of 5 miles", 1, 4900, 1, 7900, nullptr},
        {"trip not begun", 0, 4900, 0, 30000, nullptr},
        {"distance 0 keeps the last", 0, 4900, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.shown.clear();
        services.units = c.units;
        provider.reset();
        Start();
        // Shown whatever the awards switch says.
        Enable(0);
        Trip(1, c.from);
        ASSERT_TRUE(services.shown.isEmpty());
        Trip(c.startTime, c.to);
        if (!c.expected) {
            EXPECT_TRUE(services.shown.isEmpty());
            EXPECT_EQ(provider->TravelledDistance(), c.startTime == 0 || c.to == 0 ? c.from : c.to);
            continue;
        }
        ASSERT_EQ(services.shown.size(), 1);
        EXPECT_EQ(services.shown[0].text, QLatin1String(c.expected) + Tag("i_Timer-timeFromStartGoTo.png"));
        EXPECT_EQ(services.lastTimeout, 10000);
    }
}

TEST_F(AwardsTest, TravelledDistanceSurvivesARestartInKilometres)
{
    Start();
    Trip(1, 30999);
    provider.reset();
    EXPECT_EQ(File(), "Distance Traveled: 30\r\n");
    Start();
    EXPECT_EQ(provider->TravelledDistance(), 30000.0);
}

TEST_F(AwardsTest, WithoutAwardsNothingIsReadOrWritten)
{
    services.hasAwards = false;
    Start("Traditional Cache: 4\r\n");
    EXPECT_EQ(provider->GetFoundCount(1), 0);
    bool any = true;
    EXPECT_TRUE(Find(0x2, true, &any).isEmpty());
    EXPECT_FALSE(any);
    provider.reset();
    EXPECT_EQ(File(), "Traditional Cache: 4\r\n");
}

// ---- the page -----------------------------------------------------------------------------

const QString kHeader = QStringLiteral(
    "<table width=\"100%\">\r\n<td valign=\"middle\"><img src=\"\\App\\Kestra\\Awards\\i_Green_Ribbon.png\"></td>"
    "<td valign=\"middle\" width=\"75%\">Awards</td>");

class AwardsPageTest : public AwardsTest {
protected:
    void Page(QString& body, QString& header)
    {
        CAwardsPageBuilder(provider.get()).BuildPage(body, header);
    }
    // The text area opens the pictures on the host: the device folder of an expected text
    // becomes the host folder's address.
    QString Pictures(const QString& expected) const
    {
        QString text = expected;
        return text.replace(kFolder, QStringLiteral("file://") + QString::fromStdString(Host("App/Kestra/Awards/")));
    }
    QString Header() const { return Pictures(kHeader); }
};

TEST_F(AwardsPageTest, NoFindsGiveAnEmptyBody)
{
    Start("Distance Traveled: 30\r\nTime to Find: 3\r\n");
    QString body = QStringLiteral("old");
    QString header;
    Page(body, header);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_EQ(header, Header());
}

TEST_F(AwardsPageTest, WholePage)
{
    Start("Traditional Cache: 1\r\nDistance Traveled: 6\r\nTime to Find: 9\r\nCompass Antique: 1\r\n");
    QString body;
    QString header;
    Page(body, header);
    const QString expected = QStringLiteral(
        "<p><u># of Geocaches found</u>\r\n<p><table>"
        "<td align=\"center\"><img src=\"\\App\\Kestra\\Awards\\i_Brown_Ribbon.png\"><br>1</td><tr><tr>\r\n</table>\r\n"
        "\r\n<p><u>Merits</u>\r\n<p><img src=\"\\App\\Kestra\\Awards\\i_TraditionalBadge.png\">"
        "<p><u>Types of Geocaches found</u>\r\n<p><table width=\"100%\" cellspacing=5>"
        "\r\n\t<td valign=\"middle\"><img src=\"\\App\\Kestra\\Awards\\i_Geo_TraditionalCache_38.png\"></td>"
        "\r\n\t<td valign=\"middle\" width=\"70%\">Traditional Cache</td>\r\n\t<td valign=middle width=\"15%\">1</td>"
        "\r\n\t<tr>\r\n</table>\r\n"
        "\r\n<p><u>Distance Traveled</u>\r\n<p><img src=\"\\App\\Kestra\\Awards\\i_5_DistanceMeritBadge.png\">"
        "\r\n<p><u>Time to Find</u>\r\n<p><img src=\"\\App\\Kestra\\Awards\\i_BronzeStopwatchMeritBadge.png\"><br>9 min.\t\r\n"
        "<p><u>Unlocked</u>\r\n<p><table width=\"100%\" cellspacing=5>"
        "\r\n\t<td valign=\"middle\"><img src=\"\\App\\Kestra\\Awards\\i_TraditionalBadge.png\"></td>"
        "\r\n\t<td valign=\"middle\" width=\"80%\">TriFecta - Traditional Cache</td>\r\n\t<td valign=middle width=\"15%\"></td>\r\n\t<tr>"
        "\r\n\t<td valign=\"middle\"><img src=\"\\App\\Kestra\\Awards\\i_Timer-timeFromStartGoTo.png\"></td>"
        "\r\n\t<td valign=\"middle\" width=\"80%\">TriFecta - Antique Compass</td>\r\n\t<td valign=middle width=\"15%\"></td>\r\n\t<tr>");
    EXPECT_EQ(body, Pictures(expected));
    EXPECT_EQ(header, Header());
    EXPECT_FALSE(body.contains(QStringLiteral("#AwardsPath#")));
}

TEST_F(AwardsPageTest, ThresholdsOfTheSections)
{
    struct Case {
        const char* name;
        std::string file;
        const char* present;  // null: nothing required
        const char* absent;
    };
    const Case cases[] = {
        {"distance 5 has no section", "Traditional Cache: 1\r\nDistance Traveled: 5\r\n", nullptr, "Distance Traveled"},
        {"distance 6 has the 5 badge only", "Traditional Cache: 1\r\nDistance Traveled: 9\r\n", "i_5_DistanceMeritBadge",
         "i_10_DistanceMeritBadge"},
        {"time 10 has no stopwatch", "Traditional Cache: 1\r\nTime to Find: 10\r\n", nullptr, "Stopwatch"},
        {"eleven types: no eagle",
         "Unknown Cache: 1\r\nTraditional Cache: 1\r\nVirtual Cache: 1\r\nEvent Cache: 1\r\nAPE Cache: 1\r\n"
         "InTrashOutEvent Cache: 1\r\nMegaEvent Cache: 1\r\nWhereIGo Cache: 1\r\nMulti Cache: 1\r\n"
         "LetterbpxHybrid Cache: 1\r\nWebcam Cache: 1\r\n",
         "i_LetterboxBadge", "Eagle"},
        {"twelve types: the eagle",
         "Unknown Cache: 1\r\nTraditional Cache: 1\r\nVirtual Cache: 1\r\nEvent Cache: 1\r\nAPE Cache: 1\r\n"
         "InTrashOutEvent Cache: 1\r\nMegaEvent Cache: 1\r\nWhereIGo Cache: 1\r\nMulti Cache: 1\r\n"
         "LetterbpxHybrid Cache: 1\r\nWebcam Cache: 1\r\nEarth Cache: 1\r\n",
         "i_EarthCacheBadge.png\"><img src=\"\\App\\Kestra\\Awards\\i_EagleMeritBadge.png\"><p><u>Types", "White_Ribbon"},
        {"counts beyond an int still rank", "Traditional Cache: 2147483647\r\nMulti Cache: 2147483647\r\n",
         "i_Gold_Crown.png", "Eagle"},
        {"100 finds: silver coin, then the platinum crown", "Multi Cache: 100\r\n",
         "i_Silver_Medal_Coin.png\"><br>100</td><tr><td align=\"center\"><img "
         "src=\"\\App\\Kestra\\Awards\\i_Bejeweled_Platinum_Crown.png\"><br>100</td>\r\n</table>",
         "Gold_Medal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider.reset();
        Start(c.file);
        QString body;
        QString header;
        Page(body, header);
        ASSERT_FALSE(body.isEmpty());
        if (c.present) {
            EXPECT_TRUE(body.contains(Pictures(QLatin1String(c.present)))) << body.toStdString();
        }
        EXPECT_FALSE(body.contains(QLatin1String(c.absent))) << body.toStdString();
    }
}

}  // namespace
