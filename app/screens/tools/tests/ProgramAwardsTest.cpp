// The awards in the running program: the settings lists' answers over the installed provider,
// the active route as the awards measure it, the awards file's path from the ini value, the
// pictures of messages and of the page on the host, and the provider made only with awards.
#include "AwardsFlowMngr.h"
#include "CAwardsPageBuilder.h"
#include "CAwardsProvider.h"
#include "IRoute.h"
#include "MapServiceLinks.h"
#include "PlainAwardsServices.h"
#include "ProductConfig.h"
#include "ProgramAwardsServices.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ProgramAwardsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        SetAwardsProvider(nullptr);
        provider_.reset();
        DeviceRootTest::TearDown();
    }
    void Install(const std::string& file)
    {
        WriteHost("App/Kestra/Awards/.keep", "");
        WriteHost("App/Kestra/Awards.txt", file);
        provider_ = std::make_unique<CAwardsProvider>(&services_);
        SetAwardsProvider(provider_.get());
    }

    PlainAwardsServices services_;
    std::unique_ptr<CAwardsProvider> provider_;
};

TEST_F(ProgramAwardsTest, TheSettingsListsAnswersFollowTheInstalledProvider)
{
    EXPECT_FALSE(ProgramAwards::HasProvider());
    EXPECT_EQ(ProgramAwards::GetGeocacheAwardLevel(), -1) << "no provider: no metal compass is removed for it";
    EXPECT_EQ(ProgramAwards::GetFirstAwardCounter(), 0);
    EXPECT_FALSE(ProgramAwards::IsAwardEarned(QStringLiteral("Compass Antique")));

    Install("APE Cache: 3\r\nCompass Antique: 1\r\nMap Antique: 0\r\nMap Treasure: 2\r\n");
    EXPECT_TRUE(ProgramAwards::HasProvider());
    EXPECT_EQ(ProgramAwards::GetGeocacheAwardLevel(), 0) << "the awards are off until the setting says 1";
    provider_->SetAwardsEnabled(1);
    EXPECT_EQ(ProgramAwards::GetGeocacheAwardLevel(), 1) << "one of the two totals is above 0";
    EXPECT_EQ(ProgramAwards::GetFirstAwardCounter(), 3);
    provider_->SetFoundCount(1, 2);
    EXPECT_EQ(ProgramAwards::GetGeocacheAwardLevel(), 2);
    EXPECT_EQ(ProgramAwards::GetFirstAwardCounter(), 5);

    const struct {
        QString award;
        bool earned;
    } cases[] = {
        {QStringLiteral("Compass Antique"), true},
        {QStringLiteral("Map Antique"), false},
        {QStringLiteral("Map Treasure"), false},  // only 1 unlocks
        {QStringLiteral("Compass Futuristic"), false},
        {QString(), false},
        {QString(300, QLatin1Char('C')), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramAwards::IsAwardEarned(c.award), c.earned) << c.award.left(40).toStdString();
}

TEST_F(ProgramAwardsTest, CountsFromTheFileThatDoNotFitAddUpToTheLargestNumber)
{
    Install("Traditional Cache: 2147483647\r\nMulti Cache: 2147483647\r\nAPE Cache: 5\r\n");
    EXPECT_EQ(ProgramAwards::GetFirstAwardCounter(), 2147483647);
}

TEST_F(ProgramAwardsTest, TheAwardsFileIsTheIniNameBesideTheApplication)
{
    const std::string tooLong(300, 'a');
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"\\APP\\Kestra\\Awards.txt", QStringLiteral("\\HDD\\APP\\Kestra\\Awards.txt")},
        {nullptr, QString()},
        {tooLong.c_str(), QString()},
    };
    for (const auto& c : cases) {
        const QString path = ProgramAwardsServices::AwardsFilePathOf(QStringLiteral("\\HDD"), c.name);
        EXPECT_EQ(path, c.expected);
    }
}

TEST_F(ProgramAwardsTest, MessagePicturesAreTakenFromTheHost)
{
    WriteHost("App/Kestra/Awards/.keep", "");
    const QString file = QStringLiteral("\\App\\Kestra\\Awards.txt");
    const QString text =
        QStringLiteral("1th Traditional Cache Found") + CAwardsProvider::ImageTag(file, "i_Brown_Ribbon.png");
    EXPECT_EQ(ProgramAwardsServices::WithHostPictures(text, file),
              QStringLiteral("1th Traditional Cache Found\r\n<p align=\"center\"><img src=\"file://") +
                  QString::fromStdString(Host("App/Kestra/Awards/i_Brown_Ribbon.png")) + QStringLiteral("\">"));

    cvnHost::SetDeviceRoot("");
    EXPECT_EQ(ProgramAwardsServices::WithHostPictures(text, file), text) << "no host: the device path stays";
}

// The page as the awards screen's text area loads it: every picture of the page is found.
TEST_F(ProgramAwardsTest, ThePagePicturesOpenOnTheHost)
{
    Install("Traditional Cache: 1\r\n");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Host("App/Kestra/Awards/i_Brown_Ribbon.png"))));

    QString body;
    QString header;
    CAwardsPageBuilder(provider_.get()).BuildPage(body, header);
    QTextDocument page;
    page.setHtml(body);
    int found = 0;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (!name.endsWith(QLatin1String("i_Brown_Ribbon.png")))
                continue;
            ++found;
            const QVariant data = page.resource(QTextDocument::ImageResource, QUrl(name));
            // The text area's document hands pictures out as pixmaps.
            EXPECT_EQ(qvariant_cast<QPixmap>(data).size(), QSize(4, 4)) << name.toStdString();
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(ProgramAwardsTest, AFolderWithBlanksStaysOneAddress)
{
    WriteHost("App/My Kestra #1/Awards/.keep", "");
    const QString folder = CAwardsPageBuilder::PictureFolder(QStringLiteral("\\App\\My Kestra #1\\Awards.txt"));
    EXPECT_EQ(QUrl(folder).toLocalFile(), QString::fromStdString(Host("App/My Kestra #1/Awards/")));
}

// ---- the active route ---------------------------------------------------------------------

class FakeRoute : public RouteManager::IGotoRoute {
public:
    int GetPointCount() const override { return goTo ? 1 : static_cast<int>(points.size()); }
    int GetRouteType() const override { return goTo ? RouteManager::kGotoRoute : RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= static_cast<int>(points.size()))
            return false;
        point = points[static_cast<std::size_t>(index)];
        return true;
    }
    const RouteManager::IGotoRoute* AsGotoRoute() const override { return goTo ? this : nullptr; }
    int GetCurrentPointIndex() const override { return 0; }
    RouteManager::RoutePosition GetStartPosition() const override { return start; }
    QDateTime GetStartTime() const override { return started; }
    bool SetDestination(const PointInfo& point) override
    {
        destination = point;
        return true;
    }
    const PointInfo* GetDestination() const override { return &destination; }

    bool goTo = true;
    RouteManager::RoutePosition start;
    PointInfo destination;
    std::vector<PointInfo> points;
    QDateTime started;
};

class FakeRouteLink final : public IRouteManagerLink {
public:
    int StopActiveRoute() override { return 1; }
    bool HasActiveRoute() override { return route != nullptr; }
    QSharedPointer<const RouteManager::IRoute> GetActiveRoute() override { return route; }
    QSharedPointer<FakeRoute> route;
};

PointInfo At(double latitude, double longitude)
{
    PointInfo point;
    point.latitude = latitude;
    point.longitude = longitude;
    return point;
}

class ActiveRouteTest : public ::testing::Test {
protected:
    void SetUp() override { SetRouteManagerLink(&link_); }
    void TearDown() override
    {
        SetRouteManagerLink(nullptr);
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
    }
    bool Measure()
    {
        ProgramAwardsServices services;
        metres_ = -1;
        seconds_ = -1;
        return services.ActiveRoute(metres_, seconds_);
    }

    FakeRouteLink link_;
    double metres_ = 0;
    int64_t seconds_ = 0;
};

TEST_F(ActiveRouteTest, StraightLineFromTheStartToTheDestinationAndTheTimeSinceTheStart)
{
    EXPECT_FALSE(Measure()) << "no active route";
    EXPECT_EQ(metres_, 0.0);
    EXPECT_EQ(seconds_, 0);

    link_.route = QSharedPointer<FakeRoute>::create();
    link_.route->start.latitude = 45.0;
    link_.route->start.longitude = 7.0;
    link_.route->destination = At(45.01, 7.0);
    link_.route->started = QDateTime::currentDateTimeUtc().addSecs(-7200);
    ASSERT_TRUE(Measure());
    EXPECT_NEAR(metres_, 1111.2, 1.0) << "0.01 degrees of latitude";
    EXPECT_GE(seconds_, 7200);

    // A stored route ends at its last point.
    link_.route->goTo = false;
    link_.route->points = {At(45.0, 7.0), At(45.5, 7.0), At(45.02, 7.0)};
    ASSERT_TRUE(Measure());
    EXPECT_NEAR(metres_, 2222.4, 2.0);

    link_.route->start = {};
    link_.route->started = {};
    ASSERT_TRUE(Measure()) << "a route without a start position or start time is still active";
    EXPECT_EQ(metres_, 0.0);
    EXPECT_EQ(seconds_, 0);

    link_.route->started = QDateTime::currentDateTimeUtc().addSecs(3600);
    ASSERT_TRUE(Measure());
    EXPECT_EQ(seconds_, 0) << "a start in the future counts no time";
}

// ---- the settings --------------------------------------------------------------------------

class AwardsSettingsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        store_ = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(store_->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Out of the manager's table as well, so that later subscriptions do not reach it.
        providertest::BusManager bus;
        bus.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        DeviceRootTest::TearDown();
    }
    static uint32_t Id(int key) { return SettingsSchema::CurrentSettingId(key); }

    cvnSavedSettingsComponent* store_ = nullptr;
};

TEST_F(AwardsSettingsTest, TheSwitchIsSavedAndOnlyMilesFeetCountInMiles)
{
    ProgramAwardsServices services;
    services.WriteAwardsOnOff(1);
    EXPECT_EQ(store_->GetValue(Id(SettingsSchema::Key::AWARDS_ON_OFF)).GetInt(), 1);
    services.WriteAwardsOnOff(0);
    EXPECT_EQ(store_->GetValue(Id(SettingsSchema::Key::AWARDS_ON_OFF)).GetInt(), 0);

    for (const int units : {0, 1, 2, 5}) {
        ASSERT_EQ(store_->SetValue(Id(SettingsSchema::Key::DISTANCE_UNITS), cvnCSettingValue(int32_t {units})), 0);
        EXPECT_EQ(services.DistanceUnits(), units) << "as the bus holds it now";
    }
}

// ---- the program's provider ---------------------------------------------------------------

class ProgramProviderTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    }
    void TearDown() override
    {
        ProgramAwards::DestroyProvider();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        DeviceRootTest::TearDown();
    }
};

TEST_F(ProgramProviderTest, MadeOnlyWhereTheProductHasAwardsAndOnce)
{
    ProductConfig::ResetForTest(1);
    ProgramAwards::CreateProvider();
    EXPECT_EQ(GetAwardsProvider(), nullptr) << "model kind 1 has no awards";

    ProductConfig::ResetForTest(3);
    ProgramAwards::CreateProvider();
    IAwardsProvider* first = GetAwardsProvider();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ProgramAwards::HasProvider());
    ProgramAwards::CreateProvider();
    EXPECT_EQ(GetAwardsProvider(), first);

    ProgramAwards::DestroyProvider();
    EXPECT_EQ(GetAwardsProvider(), nullptr);
    EXPECT_FALSE(ProgramAwards::HasProvider());
}

}  // namespace
