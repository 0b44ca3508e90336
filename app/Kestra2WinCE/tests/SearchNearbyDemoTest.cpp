// Search Nearby as a person uses it over the demo device's waypoint file and a real store, with
// the stored-object managers and the screen links the program installs: waypoints ticked, OK,
// and the list shows the demo waypoints nearest first. Screenshots of both screens.
#include "WptScreensFixture.h"

#include "DemoWaypoints.h"
#include "ProductConfig.h"
#include "SearchNearByDataProvider.h"
#include "SearchNearbyFlowMngr.h"
#include "SearchNearbyScreens.h"
#include "StoreNearbyManagers.h"
#include "WptListItem.h"
#include "cvnTestUserStore.h"

#include <QDir>
#include <QPointer>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLongitude = 7.25;
constexpr double kLatitude = 46.5;

class SearchNearbyDemoTest : public wptscreentest::WptScreensTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WptScreensTest::SetUp());
        // A touch model with the place search.
        ProductConfig::ResetForTest(0);
        CorvanaControls::SetKeypadNavigation(false);
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoWaypoints(Host(""), kLatitude, kLongitude, error)) << error;
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        store_->current = {kLongitude, kLatitude, 480.0};
        ASSERT_TRUE(store_->Open());
        InstallStoreNearbyManagers();
        InstallSearchNearbyLinks();
    }
    void TearDown() override
    {
        delete flow_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSearchNearbyLinks(nullptr);
        RemoveStoreNearbyManagers();
        store_.reset();
        ProductConfig::ResetForTest();
        WptScreensTest::TearDown();
    }
    void Save(QWidget* screen, const char* name)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        SaveScreen(*screen, QLatin1String(name));
    }
    // The waypoint name a list row paints; empty for another row.
    static QString PaintedName(SearchNearbyListScreen* screen, int row)
    {
        QStyleOptionViewItem option;
        if (!screen->PaintRow(screen->Model()->index(row, 0), option, cvnCItemCtrlProvider::kFillForPaint))
            return {};
        QWidget* widget = screen->PaintedRow();
        return qobject_cast<WptListItem*>(widget) != nullptr ? Text(widget, "txtWptName") : QString();
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    QPointer<SearchNearbyFlowMngr> flow_;
};

TEST_F(SearchNearbyDemoTest, TheDemoWaypointsComeNearestFirstOnTheList)
{
    flow_ = qobject_cast<SearchNearbyFlowMngr*>(CreateSearchNearbyFlow());
    ASSERT_NE(flow_, nullptr);
    flow_->setParent(host_);
    flow_->setGeometry(0, 0, 240, 320);
    flow_->Provider()->SetPosition(kLongitude, kLatitude);
    flow_->Start();
    flow_->show();
    Settle();
    auto* types = flow_->findChild<NearByTypeScreen*>();
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(types->isVisible());
    Click(types, "wptButton");
    Save(types, "DemoSearchNearbyTypes");
    Click(types, "OKButton");
    auto* list = flow_->findChild<SearchNearbyListScreen*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    for (int round = 0; round < 100 && flow_->Provider()->GetCount() < 6; ++round)
        Settle();
    ASSERT_EQ(flow_->Provider()->GetCount(), 6);

    // The file's own offsets, ordered by their distance on a sphere.
    struct Offset {
        const char* name;
        double north, east;
    };
    std::vector<Offset> offsets{{"Town Hall", 0.0004, 0.0003}, {"Bakery", -0.0011, 0.0015},
                                {"Bridge", 0.0021, -0.0018},   {"Lookout", 0.0036, 0.0029},
                                {"Car Park", -0.0027, -0.0032}, {"Camp", 0.0052, -0.0046}};
    const double cosine = std::cos(kLatitude * M_PI / 180);
    const auto metres = [cosine](const Offset& o) { return std::hypot(o.north, o.east * cosine) * 111195.0; };
    std::sort(offsets.begin(), offsets.end(),
              [&metres](const Offset& a, const Offset& b) { return metres(a) < metres(b); });
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(PaintedName(list, row).toStdString(), offsets[size_t(row)].name);
        // The ellipsoid's distance within half a percent of the sphere's, and a metre of rounding.
        const double expected = metres(offsets[size_t(row)]);
        EXPECT_NEAR(flow_->Provider()->GetEntryDistance(row), expected, 1.0 + 0.005 * expected);
    }
    Save(list, "DemoSearchNearbyWaypoints");
}

}  // namespace
