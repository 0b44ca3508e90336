// The profile controller on an offscreen graph: the modes, back, a touch, a second graph.
#include "CTrackVerticalProfile.h"
#include "CVerticalProfileController.h"
#include "FakeUnitFormatter.h"
#include "UgdsApi.h"
#include "cvnSimpleGraphView.h"
#include "cvnWidgetTesting.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QVector<TrackPoint> HillTrack()
{
    QVector<TrackPoint> points;
    for (int i = 0; i < 400; ++i) {
        TrackPoint p;
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, 46.5 + i * 0.0004);
        p.lon = UgdsApi::LonToStoreUnits(store, 7.5 + i * 0.0002);
        p.time = static_cast<uint32_t>(i * 20);
        const double metres = 800.0 + 300.0 * std::sin(i * 0.02) + 40.0 * std::sin(i * 0.2);
        p.flags = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(metres * 256.0)) << 8);
        if (i == 199)
            p.flags |= TrackFlags::kSegmentEnd;
        points.append(p);
    }
    return points;
}

class ProfileControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph_.resize(240, 120);
        graph_.setDrawingArea(QRect(0, 0, 240, 120));
        for (int i = 0; i < 3; ++i)
            pages_.addWidget(new QLabel(QStringLiteral("page %1").arg(i)));
        profile_ = CreateTrackVerticalProfile(HillTrack());
        controller_.SetGraph(&graph_);
        controller_.SetModePages(&pages_);
        controller_.SetProfile(profile_);
        graph_.show();
    }

    void Touch(cvnSimpleGraphView& graph) { QTest::mouseClick(&graph, Qt::LeftButton, {}, QPoint(5, 5)); }

    FakeUnitFormatter formatter_;
    cvnSimpleGraphView graph_;
    QStackedWidget pages_;
    ITrackVerticalProfile_Ptr profile_;
    CVerticalProfileController controller_;
};

}  // namespace

TEST_F(ProfileControllerTest, RefreshNeedsGraphAndModel)
{
    CVerticalProfileController bare;
    EXPECT_FALSE(bare.Refresh());
    EXPECT_EQ(bare.GetMode(), VerticalProfiles::evmNormal);
    bare.OnEnterZoomMode();  // without a model nothing happens
    EXPECT_EQ(bare.GetMode(), VerticalProfiles::evmNormal);
    bare.SetProfile(profile_);
    EXPECT_FALSE(bare.Refresh());
    ASSERT_TRUE(controller_.Refresh());
    EXPECT_FALSE(graph_.IsEmpty());
    EXPECT_EQ(profile_->GetPolylines().size(), 2);
}

TEST_F(ProfileControllerTest, ModesSetTheModelThePagesAndTheTouch)
{
    ASSERT_TRUE(controller_.Refresh());
    struct Case {
        void (CVerticalProfileController::*slot)();
        VerticalProfiles::EViewMode mode;
        bool touchActivates;
    };
    const Case cases[] = {
        {&CVerticalProfileController::OnEnterZoomMode, VerticalProfiles::evmZoom, false},
        {&CVerticalProfileController::OnEnterPanningMode, VerticalProfiles::evmPanning, false},
        {&CVerticalProfileController::OnBackButton, VerticalProfiles::evmNormal, true},
    };
    for (const Case& c : cases) {
        (controller_.*c.slot)();
        EXPECT_EQ(controller_.GetMode(), c.mode);
        EXPECT_EQ(profile_->GetViewMode(), c.mode);
        EXPECT_EQ(pages_.currentIndex(), static_cast<int>(c.mode));
        QSignalSpy activated(&graph_, &cvnSimpleGraphView::activated);
        Touch(graph_);
        EXPECT_EQ(activated.count(), c.touchActivates ? 1 : 0) << c.mode;
        // A touch while waiting switches to panning; go back for the next case.
        if (c.touchActivates) {
            EXPECT_EQ(controller_.GetMode(), VerticalProfiles::evmPanning);
        }
        controller_.SetMode(c.mode);
    }
}

TEST_F(ProfileControllerTest, BackLeavesAModeBeforeTheScreen)
{
    ASSERT_TRUE(controller_.Refresh());
    QSignalSpy back(&controller_, &CVerticalProfileController::sigBackSignal);
    for (auto enter : {&CVerticalProfileController::OnEnterZoomMode, &CVerticalProfileController::OnEnterPanningMode}) {
        (controller_.*enter)();
        graph_.setCursorPos(3);
        controller_.OnBackButton();
        EXPECT_EQ(controller_.GetMode(), VerticalProfiles::evmNormal);
        EXPECT_EQ(back.count(), 0);
        // The cursor is centred again.
        EXPECT_NEAR(graph_.cursorPos(), graph_.firstVisiblePointIndex() + 120, 6);
    }
    controller_.OnBackButton();
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(controller_.GetMode(), VerticalProfiles::evmNormal);
}

TEST_F(ProfileControllerTest, SecondGraphTakesTheTouch)
{
    ASSERT_TRUE(controller_.Refresh());
    cvnSimpleGraphView second;
    second.resize(240, 120);
    second.setDrawingArea(QRect(0, 0, 240, 120));
    second.show();
    controller_.SetGraph(&second);
    ASSERT_TRUE(controller_.Refresh());
    graph_.SetWaitingForClickMode(true);
    Touch(graph_);
    EXPECT_EQ(controller_.GetMode(), VerticalProfiles::evmNormal);
    Touch(second);
    EXPECT_EQ(controller_.GetMode(), VerticalProfiles::evmPanning);
}

TEST_F(ProfileControllerTest, PictureOfATrackProfile)
{
    ASSERT_TRUE(controller_.Refresh());
    const QString path = cvnWidgetTesting::SaveScreenshot(graph_, QStringLiteral("TrackVerticalProfile"));
    EXPECT_FALSE(path.isEmpty());
    // Something was drawn in the line colour range, not just the background.
    const QImage image = cvnWidgetTesting::Render(graph_);
    const QRgb corner = image.pixel(0, 0);
    int differing = 0;
    for (int x = 0; x < image.width(); x += 4)
        for (int y = 0; y < image.height(); y += 4)
            differing += image.pixel(x, y) != corner;
    EXPECT_GT(differing, 20);
}
