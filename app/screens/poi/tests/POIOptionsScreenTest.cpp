// The options page of a point of interest driven as a person would: the route type and vehicle
// method chosen in their drop-down lists are written to the common settings at once, the
// method box shows only for vehicles, none shows without map display settings, and every
// button reaches its slot of the flow once.
#include "PoiMediaScreensFixture.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "HeaderItems.h"
#include "POIOptionsScreen.h"
#include "SettingsServices.h"
#include "cvnFakeCommonSettings.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

using poimediatest::PictureObject;

// The route settings as the page reads and writes them; every write logged.
class RouteSettings final : public cvnCommonScreensTesting::CommonSettingsStub {
public:
    QStringList GetRoutingMethodNames() override
    {
        return {QStringLiteral("Hike (Off Road)"), QStringLiteral("Pedestrian (On Road)"),
                QStringLiteral("Bike (On Road)"), QStringLiteral("Vehicle (On Road)")};
    }
    int GetRoutingMethod() override { return routing; }
    void SetRoutingMethod(int value) override
    {
        routing = value;
        writes.push_back("routing " + std::to_string(value));
    }
    QStringList GetVehicleRoutingNames() override
    {
        return {QStringLiteral("Fastest (default)"), QStringLiteral("Shortest"), QStringLiteral("Mostly Freeways"),
                QStringLiteral("Least Use of Freeways")};
    }
    int GetVehicleRouting() override { return vehicle; }
    void SetVehicleRouting(int value) override
    {
        vehicle = value;
        writes.push_back("vehicle " + std::to_string(value));
    }

    int routing = 0;
    int vehicle = 0;
    std::vector<std::string> writes;
};

class POIOptionsScreenTest : public poimediatest::PoiMediaScreenTest {
protected:
    void SetUp() override
    {
        PoiMediaScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        SetMapDisplayStateSource([this] { return mapState_; });
        flow_->object = &object_;
        flow_->settings = &settings_;
    }
    void TearDown() override
    {
        // Before the flow, whose child it is.
        screen_.reset();
        SetMapDisplayStateSource({});
        PoiMediaScreenTest::TearDown();
    }

    POIOptionsScreen* Open()
    {
        screen_ = std::make_unique<POIOptionsScreen>(flow_.get(), flow_.get());
        return Show(screen_.get());
    }
    CvnComboBox* Combo(const char* name) const { return cvnLayoutHostTesting::Find<CvnComboBox>(screen_.get(), name); }

    // A tap on the closed box, then on the row of its list.
    static void Choose(CvnComboBox* box, int row)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        const QPoint at = box->rect().center();
        QTest::mousePress(box, Qt::LeftButton, {}, at);
        QTest::mouseRelease(box, Qt::LeftButton, {}, at);
        CvnComboBoxListView* list = box->popupList();
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PictureObject object_ {QStringLiteral("Harbour Café")};
    RouteSettings settings_;
    int mapState_ = 1;
    std::unique_ptr<POIOptionsScreen> screen_;
};

// The boxes start at the stored settings; the method box shows for a stored vehicle type only.
TEST_F(POIOptionsScreenTest, TheBoxesStartAtTheSettingsAndTheMethodBoxOnlyForAVehicle)
{
    const struct {
        int routing;
        bool methodShown;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        settings_.routing = c.routing;
        settings_.vehicle = 2;
        Open();
        ASSERT_NE(Combo("cmbRouteType"), nullptr);
        EXPECT_EQ(Combo("cmbRouteType")->currentIndex(), c.routing);
        EXPECT_EQ(Combo("cmbRouteType")->count(), 4);
        EXPECT_EQ(Combo("cmbRouteMethod")->currentText(), QStringLiteral("Mostly Freeways"));
        EXPECT_EQ(Shown(screen_.get(), "cmbRouteMethod"), c.methodShown) << c.routing;
        // Filling writes nothing.
        EXPECT_TRUE(settings_.writes.empty()) << c.routing;
        if (c.routing == 3)
            SavePage(*screen_, QStringLiteral("POIOptionsScreen_vehicle"));
    }
}

// Each choice is written at once and shows or hides the method box at once; leaving by Back
// keeps what was written.
TEST_F(POIOptionsScreenTest, AChoiceIsWrittenAtOnceAndBackKeepsIt)
{
    Open();
    ASSERT_FALSE(Shown(screen_.get(), "cmbRouteMethod"));

    Choose(Combo("cmbRouteType"), 3);
    EXPECT_EQ(settings_.writes, (std::vector<std::string> {"routing 3"}));
    EXPECT_TRUE(Shown(screen_.get(), "cmbRouteMethod"));

    Choose(Combo("cmbRouteMethod"), 1);
    EXPECT_EQ(settings_.vehicle, 1);

    for (int type : {2, 0, 1}) {
        Choose(Combo("cmbRouteType"), type);
        EXPECT_EQ(settings_.routing, type);
        EXPECT_FALSE(Shown(screen_.get(), "cmbRouteMethod")) << type;
    }
    EXPECT_EQ(settings_.writes,
              (std::vector<std::string> {"routing 3", "vehicle 1", "routing 2", "routing 0", "routing 1"}));

    Click(screen_.get(), "btnBack");
    EXPECT_EQ(flow_->Calls("OnBackClicked"), 1);
    EXPECT_EQ(settings_.routing, 1);
    EXPECT_EQ(settings_.vehicle, 1);
    EXPECT_EQ(settings_.writes.size(), 5u);
}

// Without map display settings neither box shows, whatever the stored type.
TEST_F(POIOptionsScreenTest, WithMapDisplayStateZeroNoBoxShows)
{
    mapState_ = 0;
    settings_.routing = 3;
    Open();
    EXPECT_FALSE(Shown(screen_.get(), "cmbRouteType"));
    EXPECT_FALSE(Shown(screen_.get(), "cmbRouteMethod"));
    EXPECT_TRUE(Shown(screen_.get(), "tbnRouteOptions"));
    SavePage(*screen_, QStringLiteral("POIOptionsScreen_noMaps"));
}

// Each button reaches its slot of the flow once; the header shows the object. A flow that
// answers neither object nor settings gets the same buttons and an empty page.
TEST_F(POIOptionsScreenTest, EachButtonReachesItsFlowSlotOnce)
{
    const struct {
        const char* button;
        const char* slot;
    } cases[] = {
        {"btnSubtitle", "OnBackClicked"},     {"btnBack", "OnBackClicked"},
        {"btnGo", "OnGoClicked"},             {"btnContextMenu", "OnContextMenuClicked"},
        {"btnMap", "OnPreviewOnMapClicked"},  {"tbnRouteOptions", "OnRouteOptions"},
    };
    for (const bool answered : {true, false}) {
        flow_->object = answered ? &object_ : nullptr;
        flow_->settings = answered ? &settings_ : nullptr;
        Open();
        auto* header = cvnLayoutHostTesting::Find<POIHeaderItem>(screen_.get(), "headerControl");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Text(header, "txtPOIName").contains(QStringLiteral("Harbour Café")), answered);
        EXPECT_EQ(Combo("cmbRouteType")->count(), answered ? 4 : 0);
        for (const auto& c : cases) {
            flow_->Clear();
            Click(screen_.get(), c.button);
            EXPECT_EQ(flow_->Calls(c.slot), 1) << c.button;
            EXPECT_EQ(flow_->SlotCalls(), 1) << c.button;
        }
    }
    EXPECT_TRUE(settings_.writes.empty());
}

}  // namespace
