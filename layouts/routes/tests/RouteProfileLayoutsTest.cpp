// The route's vertical profile, distance data and area calculation, built through the loaded
// layouts library over stand-in pictures: the three trees, the bar's three key pages starting on
// the zoom keys, the graph over the bar, the repeating cursor keys, the fitted area figures, the
// sub-title the area screen lacks, and the texts over language changes.
#include "RouteTreeParts.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnSimpleGraphView.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace routetree;

constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";

Pictures Keys(const char* stem)
{
    static std::deque<std::string> kept;  // the paths outlive the trees; a deque never moves them
    kept.push_back(std::string(stem) + ".mif");
    kept.push_back(std::string(stem) + "_h.mif");
    return {{"normal", kept[kept.size() - 2].c_str()}, {"pressed", kept.back().c_str()}};
}

Tree ProfileTree()
{
    const std::string base = "RouteVPScreen";
    return {base, QSize(240, 320), {
        Bar(base), BackKey(),
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(44, 8, 191, 40)},
        {"initMode", kWidget, "stackedWidget"},
        GoKey("initMode", QRect(0, 0, 60, 43)),
        MapKey("initMode", QRect(80, 0, 60, 43)),
        MenuKey(Face::Any, QRect(130, 0, 60, 43), "initMode"),
        {"editMode", kWidget, "stackedWidget"},
        {"btnZoomMode", kButton, "editMode", QRect(130, -1, 60, 43), Keys(":/Icons/i_toolbar_RangeSelectionMode")},
        {"btnRight", kButton, "editMode", QRect(70, -1, 60, 43), Keys(":/Buttons/b_Next")},
        {"btnLeft", kButton, "editMode", QRect(10, -1, 60, 43), Keys(":/Buttons/b_Prev")},
        {"zoomMode", kWidget, "stackedWidget"},
        {"btnPanMode", kButton, "zoomMode", QRect(130, 0, 60, 43), Keys(":/Icons/i_toolbar_PanningMode")},
        {"btnZoomOut", kButton, "zoomMode", QRect(80, 0, 48, 43), Keys(":/Icons/i_toolBar_ZoomOut")},
        {"btnZoomIn", kButton, "zoomMode", QRect(20, 0, 48, 43), Keys(":/Icons/i_toolBar_ZoomIn")},
        {"SimpleGraphView", "cvnSimpleGraphView", Proxy(base), QRect(0, 185, 240, 135)},
        {"icon_6", kIcon, Proxy(base), QRect(5, 117, 230, 60), Image(":/Bkgd/bkgd_Dashboard_Field_230x60.mif")},
        {"icon_VProfile_2", kIcon, "icon_6", QRect(10, 7, 25, 22), Image(kElevation)},
        {"lbl_NetChange", kText, "icon_6", QRect(38, 7, 72, 16), {}, Face::Regular, 12, Tint::Black},
        {"lbl_NetChangeVal", kText, "icon_6", QRect(110, 7, 113, 17), {}, Face::Bold, 14, Tint::Black, kRightCentred},
        {"lbl_Length", kText, "icon_6", QRect(38, 28, 45, 16), {}, Face::Regular, 12, Tint::Black},
        {"lbl_LengthVal", kText, "icon_6", QRect(83, 28, 140, 17), {}, Face::Bold, 14, Tint::Black, kRightCentred},
        {"btnSubTitle", kButton, Proxy(base), QRect(7, 70, 226, 44), Panel()},
        {"cvnTextBox", kText, "btnSubTitle", QRect(33, 11, 100, 21), {}, Face::Bold, 13, Tint::Black},
        {"icon3DAbstract_2", kIcon, "btnSubTitle", QRect(7, 11, 25, 22), Image(kElevation)},
        {"labelElevationChange", kText, "btnSubTitle", QRect(132, 11, 83, 21), {}, Face::Bold, 13, Tint::Black},
        RouteHeader(base),
    }};
}

Tree DataTree()
{
    const std::string base = "RouteDDEScreen";
    const char* holder = "layoutWidget_6";
    return {base, QSize(240, 320), Join({
        {{"btnSubTitle", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel()},
            {holder, kWidget, "btnSubTitle", QRect(10, 5, 211, 32)},
            {"horizontalLayout_6", "QHBoxLayout", holder},
            {"iconFlag", kIcon, holder, QRect(), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")},
            {"txtDistanceToolBar", kText, holder, QRect(), {}, Face::Bold, 13},
            {"icon3DAbstract", kIcon, holder, QRect(), Image(kElevation)},
            {"txtElevation", kText, holder, QRect(), {}, Face::Bold, 13},
            RouteHeader(base), Bar(base), GoKey(), MenuKey(), BackKey(), MapKey()},
        KeyHints(base),
        {{"backing", "CvnBacking", Proxy(base), QRect(2, 114, 236, 178)},
            {"iconFlag_3", kIcon, "backing", QRect(0, 7, 38, 38), Image(":/Icons/i_DestinationIcon.mif")},
            {"txtElevationChange", kText, "backing", QRect(159, 50, 76, 40), {}, Face::Bold, 14, Tint::Black,
                kLeftCentred},
            {"dateTimeLabel_3", kText, "backing", QRect(38, 6, 120, 40), {}, Face::Regular, 13, Tint::Black,
                kLeftCentred},
            {"icon3DAbstract_3", kIcon, "backing", QRect(0, 52, 38, 38), Image(":/Icons/i_Elevation.mif")},
            {"txtDistance", kText, "backing", QRect(159, 6, 76, 40), {}, Face::Bold, 14, Tint::Black, kLeftCentred},
            {"label_9", kText, "backing", QRect(38, 50, 120, 40), {}, Face::Regular, 13, Tint::Black, kLeftCentred}}})};
}

Tree AreaTree()
{
    const std::string base = "RouteAreaScreen";
    const char* holder = "icon_Holder";
    return {base, QSize(240, 320), Join({
        {Bar(base), BackKey(), MenuKey(), MapKey(), GoKey(), RouteHeader(base),
            {holder, kIcon, Proxy(base), QRect(11, 68, 218, 225), Image(":/Bkgd/bkgd_Shade_DetailFonts.mif")},
            {"lbl_Perimeter", kText, holder, QRect(7, 62, 90, 20), {}, Face::Regular, 12, Tint::Black},
            {"lbl_PerimeterVal", kText, holder, QRect(98, 62, 112, 20), {}, Face::Bold, 14, Tint::Black, kRightCentred},
            {"MapWidget", kWidget, holder, QRect(7, 83, 204, 136)},
            {"icon_AreaCalculation", kIcon, holder, QRect(2, 2, 25, 22), Image(":/Icons/i_PanelBtn_AreaCalculation.mif")},
            {"lbl_UnitCost", kText, holder, QRect(7, 22, 90, 20), {}, Face::Plain, 12},
            {"lbl_UnitCostVal", kText, holder, QRect(98, 22, 112, 20), {}, Face::Bold, 14, Tint::Any, kRightCentred},
            {"lbl_Total", kText, holder, QRect(7, 42, 90, 20), {}, Face::Plain, 12},
            {"lbl_TotalValue", kText, holder, QRect(98, 42, 112, 20), {}, Face::Bold, 14, Tint::Any, kRightCentred},
            {"lbl_Area", kText, holder, QRect(30, 2, 50, 20), {}, Face::Regular, 12, Tint::Black},
            {"lbl_AreaVal", kText, holder, QRect(81, 2, 129, 20), {}, Face::Bold, 14, Tint::Black, kRightCentred}},
        KeyHints(base)})};
}

class RouteProfileLayoutsTest : public RouteLayoutsTest {};

TEST_F(RouteProfileLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    ExpectTrees({ProfileTree(), DataTree(), AreaTree()});
}

TEST_F(RouteProfileLayoutsTest, TheBarStartsOnTheZoomKeysAndTheGraphLiesOverTheBar)
{
    QWidget* target = Build("RouteVPScreen");
    ASSERT_NE(target, nullptr);
    auto* stack = Find<QStackedWidget>(target, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(Pages(stack), (std::vector<std::string>{"initMode", "editMode", "zoomMode"}));
    EXPECT_EQ(stack->currentIndex(), 2);
    EXPECT_TRUE(Find<QWidget>(target, "zoomMode")->isVisible());
    EXPECT_FALSE(Find<QWidget>(target, "initMode")->isVisible());
    for (const char* page : {"initMode", "editMode", "zoomMode"}) {
        EXPECT_EQ(ParentChain(Find<QWidget>(target, page), target),
            (std::vector<std::string>{page, "stackedWidget", "statusBar", "RouteVPScreen240x320_proxy"}));
    }
    // The graph (rows 185 to 319), made after the bar, takes the touches over it; the stack
    // covers the back key's right 16 pixels.
    auto* graph = Find<cvnSimpleGraphView>(target, "SimpleGraphView");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(HitAt(target, QPoint(120, 300), "SimpleGraphView"), "SimpleGraphView");
    EXPECT_EQ(HitAt(target, QPoint(10, 300), "SimpleGraphView"), "SimpleGraphView");
    graph->hide();
    EXPECT_EQ(HitAt(target, QPoint(50, 300), "stackedWidget"), "stackedWidget");
    EXPECT_EQ(HitAt(target, QPoint(20, 300), "btnBack"), "btnBack");
    graph->show();
    // Go and map are held at the key's size.
    for (const char* name : {"btnGo", "btnMap"}) {
        QWidget* key = Find<QWidget>(target, name);
        EXPECT_EQ(key->minimumSize(), QSize(60, 43)) << name;
        EXPECT_EQ(key->maximumSize(), QSize(60, 43)) << name;
    }
    ShootPages(target, stack, "RouteVPScreen");
    EXPECT_EQ(stack->currentIndex(), 2);
}

TEST_F(RouteProfileLayoutsTest, OnlyTheCursorKeysRepeatAfterTheirDelay)
{
    QWidget* target = Build("RouteVPScreen");
    ASSERT_NE(target, nullptr);
    ExpectOnlyCursorKeysRepeat(target);
}

TEST_F(RouteProfileLayoutsTest, TheAreaFiguresFitTheirFontsAndTheAreaScreenHasNoSubTitle)
{
    ExpectAbsent("RouteAreaScreen", {"btnSubTitle"});
    QWidget* target = Build("RouteAreaScreen");
    ASSERT_NE(target, nullptr);
    const struct {
        const char* name;
        int minPixels;
        const char* content;  // null: the retranslate step's or empty
    } figures[] = {
        {"lbl_Perimeter", 12, nullptr}, {"lbl_PerimeterVal", 14, "0.0"}, {"lbl_UnitCost", 12, nullptr},
        {"lbl_UnitCostVal", 14, ""}, {"lbl_Total", 12, nullptr}, {"lbl_TotalValue", 14, ""},
        {"lbl_Area", 12, nullptr}, {"lbl_AreaVal", 14, "0.0"},
    };
    for (const auto& f : figures) {
        auto* box = Find<CvnTextBox>(target, f.name);
        ASSERT_NE(box, nullptr) << f.name;
        EXPECT_TRUE(box->hasScaledContents()) << f.name;
        EXPECT_TRUE(box->ellipsis()) << f.name;
        EXPECT_EQ(box->minFontPixelSize(), f.minPixels) << f.name;
        if (f.content) {
            EXPECT_EQ(box->content(), QString::fromLatin1(f.content)) << f.name;
        }
    }
    // The unit cost and total keep the default weight: only a pixel size is given.
    EXPECT_FALSE(Find<QWidget>(target, "lbl_UnitCost")->font().bold());
    EXPECT_TRUE(Find<QWidget>(target, "MapWidget")->children().isEmpty());
    EXPECT_EQ(HitAt(target, QPoint(100, 200), "MapWidget"), "MapWidget");

    // The data screen's sub-title lies two pixels left and lower than the profile's.
    QWidget* data = Build("RouteDDEScreen");
    QWidget* profile = Build("RouteVPScreen");
    EXPECT_EQ(Find<QWidget>(data, "btnSubTitle")->pos() - Find<QWidget>(profile, "btnSubTitle")->pos(), QPoint(-2, 2));
    auto* box = Find<QHBoxLayout>(data, "horizontalLayout_6");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 0);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"iconFlag", "txtDistanceToolBar", "icon3DAbstract", "txtElevation"}));
    EXPECT_TRUE(Find<CvnTextBox>(data, "dateTimeLabel_3")->hasScaledContents());
    EXPECT_FALSE(Find<CvnTextBox>(data, "label_9")->hasScaledContents());
}

TEST_F(RouteProfileLayoutsTest, RetranslationSetsTheCaptionsAndKeepsTheValues)
{
    ExpectTextsThroughRetranslation({"RouteVPScreen",
        {{"lbl_NetChange", "Net Change:"}, {"lbl_Length", "Length:"}, {"cvnTextBox", "Vertical Profile"}}});
    ExpectTextsThroughRetranslation({"RouteDDEScreen", {{"dateTimeLabel_3", "Distance:"}, {"label_9", "Elevation Change:"}}});
    ExpectTextsThroughRetranslation({"RouteAreaScreen",
        {{"lbl_Perimeter", "Perimeter:"}, {"lbl_UnitCost", "Unit Cost:"}, {"lbl_Total", "Total Value:"},
            {"lbl_Area", "Area:"}}});
}

}  // namespace
