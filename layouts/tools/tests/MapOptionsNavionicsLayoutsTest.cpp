// The marine-chart options page, built through the loaded layouts library over stand-in
// pictures: its tree, the status bar above the backing that reaches into its rows, the column
// that scrolls inside the backing, and its texts through language changes.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "cvnWidgetTesting.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnScrollArea.h"

#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Face;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Tint;
using cvnLayoutTesting::Tree;

class MapOptionsNavionicsLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const std::string kBase = "ProfileEditMapOptionsNavionicsScreen";
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
const char* const kCombos[] = {"comboChartBoundaries", "comboContourLineSpacing", "comboSafetyDepth",
    "comboPresentation", "comboDepthUnits", "comboHideCharts"};

Tree PageTree()
{
    const Pictures combo = {{"normal", kToggle}, {"focused", ":/Buttons/b_ToggleButtons_f.mif"},
        {"pressed", ":/Buttons/b_ToggleButton_h.mif"}, {"arrowNormal", ":/Icons/i_DropDown_Arrow.mif"},
        {"arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"}, {"itemNormal", ":/Buttons/b_DropDown_Item.mif"},
        {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"}, {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}};
    std::vector<Object> objects{
        {"statusBar", "CvnIcon", Proxy(kBase), QRect(0, 270, 240, 50), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        {"btnBack", "CvnPushButton", "statusBar", QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}},
        {"btnContextMenu", "CvnPushButton", "statusBar", QRect(180, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}},
        {"iconTitle", "CvnIcon", Proxy(kBase), QRect(0, 21, 240, 46),
            {{"image", ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"}}},
        {"iconProfile", "CvnIcon", "iconTitle", QRect(2, 4, 38, 38), {{"image", ":/Icons/i_Maps.mif"}}},
        {"lblMapOptions_2", "CvnTextBox", "iconTitle", QRect(40, 3, 196, 41), {}, Face::Any, 16, Tint::Any,
            Qt::AlignCenter},
        {"backing", "CvnBacking", Proxy(kBase), QRect(0, 70, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 248)},
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport"},
        {"layoutWidget", "QWidget", "scrollAreaWidgetContents", QRect(1, 0, 232, 455)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"},
    };
    const char* const captions[] = {"lblChartBoundaries", "lblContourLineSpacing", "lblSafetyDepth",
        "lblPresentation", "lblDepthUnits", "lblHideCharts"};
    for (int i = 0; i < 6; ++i) {
        objects.push_back({captions[i], "CvnTextBox", "layoutWidget", QRect(), {}, Face::Any, 14});
        objects.push_back({kCombos[i], "CvnComboBox", "layoutWidget", QRect(), combo});
    }
    return {kBase, QSize(240, 320), objects};
}

TEST_F(MapOptionsNavionicsLayoutsTest, TheTreeHoldsTheFrameAndTheColumnOfSixChoosers)
{
    cvnLayoutTesting::WarningLog log(true);
    QWidget* target = Build(kBase);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    cvnLayoutTesting::ExpectTree(target, PageTree());

    // Every chooser in the column, in order, set up as the map options page's.
    auto* layout = Find<QLayout>(target, "verticalLayout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->count(), 12);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kCombos[i]);
        auto* combo = Find<CvnComboBox>(target, kCombos[i]);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(layout->indexOf(combo), 2 * i + 1);
        EXPECT_EQ(combo->size(), QPixmap(QString::fromLatin1(kToggle)).size());
        EXPECT_EQ(combo->arrowOrigin(), QPoint(185, 3));
        EXPECT_EQ(combo->fontPixelSize(), 14);
        EXPECT_EQ(combo->textMargin(), 16);
        EXPECT_TRUE(combo->eventPropagation());
        EXPECT_TRUE(combo->font().bold());
    }
    // The column is taller than the backing: it scrolls, vertically only.
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), Find<QWidget>(target, "scrollAreaWidgetContents"));
    EXPECT_EQ(area->widget()->minimumSize(), QSize(230, 455));
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(LAYOUT_SCREENSHOT_DIR)));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*target, QStringLiteral("layouts/") + QString::fromStdString(kBase) +
                                                               QStringLiteral("240x320_scrolled"))
                     .isEmpty());
}

// The backing reaches into rows 270 to 317: the status bar is raised so its buttons take taps.
TEST_F(MapOptionsNavionicsLayoutsTest, TheStatusBarButtonsLieAboveTheBacking)
{
    QWidget* target = Build(kBase);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(cvnLayoutTesting::ChildNames(ProxyOf(target, kBase)),
        (std::vector<std::string>{"iconTitle", "backing", "statusBar"}));
    for (const char* button : {"btnBack", "btnContextMenu"}) {
        auto* widget = Find<QWidget>(target, button);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(cvnLayoutTesting::HitAt(target, widget->mapTo(target, widget->rect().center()), button), button);
    }
}

TEST_F(MapOptionsNavionicsLayoutsTest, TextsLandThroughLanguageChanges)
{
    InstallTestLanguage();
    ExpectTextsThroughRetranslation({"ProfileEditMapOptionsNavionicsScreen",
        {{"lblMapOptions_2", "Marine Chart Options"}, {"lblChartBoundaries", "Chart Boundaries"},
            {"lblContourLineSpacing", "Contour Line Spacing"}, {"lblSafetyDepth", "Safety Depth"},
            {"lblPresentation", "Presentation"}, {"lblDepthUnits", "Depth Units"}, {"lblHideCharts", "Hide Charts"},
            {"(target)", ""}}});
}

}  // namespace
