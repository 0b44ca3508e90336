// The tide and current station screens, built through the loaded layouts library over stand-in
// pictures: every child the screens look up, of the kind they cast it to, the plot with room
// for the label band, the direction pictures per screen and the buttons a finger reaches.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "cvnSimpleGraphView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TideStationLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

struct Station {
    const char* base;
    const char* valueBox;
    int directionPictures;
};

constexpr Station kStations[] = {
    {"NavCurrentsScreen", "txtSpeed", 16},
    {"TideCurrentScreen", "txtLevel", 2},
};

TEST_F(TideStationLayoutsTest, EachScreenHasTheChildrenItsCodeLooksUpOfTheirKinds)
{
    for (const Station& station : kStations) {
        SCOPED_TRACE(station.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(station.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        EXPECT_NE(target->findChild<QWidget*>(QStringLiteral("headerControl")), nullptr);
        for (const char* name : {"btnBack", "btnDDE", "btnLocation", "btnContextMenu", "btnGo", "btnMap"})
            EXPECT_NE(target->findChild<CvnPushButton*>(QLatin1String(name)), nullptr) << name;
        for (const char* name : {"txtTime", "txtDate", station.valueBox, "txtDistance", "labelLocation", "txtDirection"})
            EXPECT_NE(target->findChild<CvnTextBox*>(QLatin1String(name)), nullptr) << name;
        auto* direction = target->findChild<CvnStatusIndicator*>(QStringLiteral("siDirection"));
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(direction->getMaxStatusValue(), station.directionPictures);
        auto* arrow = target->findChild<CvnStatusIndicator*>(QStringLiteral("iconDirection"));
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getMaxStatusValue(), 8);

        auto* graph = target->findChild<cvnSimpleGraphView*>(QStringLiteral("gvCurrents"));
        ASSERT_NE(graph, nullptr);
        // A plot 200 wide inside the graph, with a band below it for the label.
        const QRect plot = graph->drawingArea();
        EXPECT_EQ(plot.width(), 200);
        EXPECT_TRUE(graph->rect().contains(plot));
        EXPECT_GE(graph->height() - (plot.y() + plot.height()), 16);
    }
}

TEST_F(TideStationLayoutsTest, TheButtonsAreOnTopWhereAFingerTapsThem)
{
    for (const Station& station : kStations) {
        SCOPED_TRACE(station.base);
        QWidget* target = Build(station.base);
        ASSERT_NE(target, nullptr);
        for (const char* name : {"btnBack", "btnDDE", "btnLocation", "btnContextMenu", "btnGo", "btnMap"}) {
            auto* button = target->findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            // Away from the panels' icons and texts, which let taps through to their button.
            const QPoint at = button->mapTo(target, QPoint(button->width() / 2, button->height() - 3));
            EXPECT_EQ(cvnLayoutTesting::HitAt(target, at, name), name);
        }
    }
}

}  // namespace
