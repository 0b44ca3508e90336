// The track data page's scrolling content, built through the loaded layouts library over
// stand-in pictures: the tree in its design order, each statistic in its grid cell with the gaps
// between the groups, the value boxes' policy, the start and end rows below the grids, and the
// texts over language changes.
#include "TrackTreeParts.h"
#include "CvnTextBox.h"

#include <QFont>
#include <QGridLayout>
#include <QSpacerItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tracktree;

constexpr const char* kBase = "TrackDDEInfoContainer";
constexpr const char* kHolder = "gridLayoutWidget_2";

// Label boxes: white on the text role, 11 px, no font of their own; values bold.
Object Label(const char* name) { return {name, kText, kHolder, QRect(), {}, Face::Inherited, 11}; }
Object Value(const char* name, int pixels) { return {name, kText, kHolder, QRect(), {}, Face::Bold, pixels, Tint::Any, kRightCentred}; }
Object Grid(const char* name) { return {name, "QGridLayout", kHolder}; }

Tree ContainerTree()
{
    const std::string proxy = Proxy(kBase);
    return {kBase, QSize(220, 659), {
        {kHolder, "QWidget", proxy, QRect(0, 14, 220, 432)},
        Grid("gridLayout_2"),
        Grid("gridLayout_3"),
        Label("Distance_2"), Value("txtDistanceInfo", 13), Label("Distance_9"), Value("txtStraightDistance", 13),
        Grid("gridLayout_4"),
        Label("Distance_12"), Value("txtTotalAscentAndDescent", 13),
        {"icon_5", kIcon, kHolder, QRect(), Image(":/Icons/i_PaneBtn_Elevation.mif")},
        {"icon_4", kIcon, kHolder, QRect(), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")},
        Grid("gridLayout_6"),
        Value("txtDurationInfo", 13), Label("Distance_14"), Value("txtMovingTime", 13), Label("Distance_13"),
        Value("txtStoppedTime", 13), Label("Distance_15"), Value("txtAvgSpeed", 12), Label("Distance_16"),
        Value("txtAvgMovingSpeed", 12), Label("Distance_17"), Value("txtAvgAscentSpeed", 12),
        Value("txtAvgDescentSpeed", 12), Label("Distance_18"), Label("Distance_19"), Label("Distance_6"),
        Value("txtPoints", 13), Label("Distance_7"), Value("txtSegments", 13), Label("Distance_20"),
        Value("txtMaxMovingSpeed", 12), Label("Distance_21"), Value("txtAvgTimeToFind", 12),
        Grid("gridLayout"),
        Label("Distance_4"), Value("txtElevationChange", 13), Value("txtTotalDescent", 13), Label("Distance_10"),
        Label("Distance_11"), Value("txtTotalAscent", 13),
        {"icon_6", kIcon, proxy, QRect(0, 463, 25, 16), Image(":/Icons/i_HasWaypoints.mif")},
        {"Distance_3", kText, proxy, QRect(26, 535, 45, 16), {}, Face::Inherited, 12},
        {"txtDateStart", kText, proxy, QRect(75, 463, 140, 16), {}, Face::Bold, 12},
        {"Distance", kText, proxy, QRect(26, 463, 45, 16), {}, Face::Inherited, 12},
        {"txtDateEnd", kText, proxy, QRect(75, 535, 140, 16), {}, Face::Bold, 12},
        {"startCoord", "cvnCoordEntryWidget", proxy, QRect(23, 479, 193, 51)},
        {"endCoord", "cvnCoordEntryWidget", proxy, QRect(23, 551, 193, 51)},
    }};
}

class TrackDataLayoutsTest : public TrackLayoutsTest {};

// The item at a cell: a widget's name, a nested grid's, or "(spacer WxH)".
std::string CellOf(QGridLayout* grid, int row, int column)
{
    QLayoutItem* item = grid ? grid->itemAtPosition(row, column) : nullptr;
    if (!item)
        return "";
    if (item->widget())
        return item->widget()->objectName().toStdString();
    if (item->layout())
        return item->layout()->objectName().toStdString();
    const QSize size = item->spacerItem()->sizeHint();
    return "(spacer " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ")";
}

TEST_F(TrackDataLayoutsTest, TheContainerBuildsItsTreeAndANamedTargetKeepsItsName)
{
    WarningLog log(true);
    QWidget* target = Build(kBase);
    EXPECT_TRUE(log.Warnings().empty()) << log.All();
    ExpectTree(target, ContainerTree());
    // Five spacers besides the held objects.
    EXPECT_EQ(ProxyOf(target, kBase)->Objects().size() + 5, 54u);
    ExpectNamedTarget(Build(kBase, QStringLiteral("Container")), QStringLiteral("Container"), kBase, QSize(220, 659));
}

TEST_F(TrackDataLayoutsTest, EachStatisticSitsInItsGridCellWithTheGapsBetweenTheGroups)
{
    QWidget* target = Build(kBase);
    ASSERT_NE(target, nullptr);
    const struct {
        const char* grid;
        int row;
        int column;
        std::string item;
    } cells[] = {
        {"gridLayout_2", 0, 0, "icon_4"}, {"gridLayout_2", 0, 1, "gridLayout_3"},
        {"gridLayout_2", 1, 1, "(spacer 20x8)"}, {"gridLayout_2", 2, 0, "icon_5"},
        {"gridLayout_2", 2, 1, "gridLayout"}, {"gridLayout_2", 3, 1, "(spacer 20x8)"},
        {"gridLayout_2", 4, 1, "gridLayout_4"}, {"gridLayout_2", 5, 1, "gridLayout_6"},
        {"gridLayout_2", 4, 0, ""},
        {"gridLayout_3", 0, 0, "Distance_2"}, {"gridLayout_3", 0, 1, "txtDistanceInfo"},
        {"gridLayout_3", 1, 0, "Distance_9"}, {"gridLayout_3", 1, 1, "txtStraightDistance"},
        {"gridLayout", 0, 0, ""}, {"gridLayout", 0, 1, "Distance_4"}, {"gridLayout", 0, 2, "txtElevationChange"},
        {"gridLayout", 1, 1, "Distance_10"}, {"gridLayout", 1, 2, "txtTotalDescent"},
        {"gridLayout", 2, 1, "Distance_11"}, {"gridLayout", 2, 2, "txtTotalAscent"},
        {"gridLayout_4", 0, 0, "Distance_12"}, {"gridLayout_4", 0, 1, "txtTotalAscentAndDescent"},
        {"gridLayout_6", 0, 0, "Distance_13"}, {"gridLayout_6", 0, 1, "txtDurationInfo"},
        {"gridLayout_6", 1, 0, "Distance_14"}, {"gridLayout_6", 1, 1, "txtMovingTime"},
        {"gridLayout_6", 2, 0, "Distance_15"}, {"gridLayout_6", 2, 1, "txtStoppedTime"},
        {"gridLayout_6", 3, 0, "(spacer 20x16)"},
        {"gridLayout_6", 4, 0, "Distance_16"}, {"gridLayout_6", 4, 1, "txtAvgSpeed"},
        {"gridLayout_6", 5, 0, "Distance_17"}, {"gridLayout_6", 5, 1, "txtAvgMovingSpeed"},
        {"gridLayout_6", 6, 0, "Distance_20"}, {"gridLayout_6", 6, 1, "txtMaxMovingSpeed"},
        {"gridLayout_6", 7, 0, "(spacer 20x8)"},
        {"gridLayout_6", 8, 0, "Distance_18"}, {"gridLayout_6", 8, 1, "txtAvgAscentSpeed"},
        {"gridLayout_6", 9, 0, "Distance_19"}, {"gridLayout_6", 9, 1, "txtAvgDescentSpeed"},
        {"gridLayout_6", 10, 0, "Distance_21"}, {"gridLayout_6", 10, 1, "txtAvgTimeToFind"},
        {"gridLayout_6", 11, 0, "(spacer 20x8)"},
        {"gridLayout_6", 12, 0, "Distance_6"}, {"gridLayout_6", 12, 1, "txtPoints"},
        {"gridLayout_6", 13, 0, "Distance_7"}, {"gridLayout_6", 13, 1, "txtSegments"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(CellOf(Find<QGridLayout>(target, c.grid), c.row, c.column), c.item) << c.grid << " " << c.row << "," << c.column;
    // The gaps: minimum across, fixed down.
    QSpacerItem* gap = Find<QGridLayout>(target, "gridLayout_6")->itemAtPosition(3, 0)->spacerItem();
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(gap->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    auto* outer = Find<QGridLayout>(target, "gridLayout_2");
    EXPECT_EQ(outer->spacing(), 0);
    EXPECT_EQ(outer->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Find<QGridLayout>(target, "gridLayout_3")->spacing(), 1);
    EXPECT_EQ(Find<QGridLayout>(target, "gridLayout_6")->spacing(), 0);
    auto* elevation = Find<QGridLayout>(target, "gridLayout");
    EXPECT_EQ(elevation->horizontalSpacing(), 1);
    EXPECT_EQ(elevation->verticalSpacing(), 0);
    EXPECT_EQ(Find<QGridLayout>(target, "gridLayout_4")->contentsMargins().left(), 0);
}

TEST_F(TrackDataLayoutsTest, TheBoxesKeepTheirPolicyAndTheEndsLieBelowTheGrids)
{
    QWidget* target = Build(kBase);
    ASSERT_NE(target, nullptr);
    for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
        const std::string name = box->objectName().toStdString();
        const QPalette palette = box->palette();
        if (name.rfind("txt", 0) == 0 && name.rfind("txtDate", 0) != 0) {
            EXPECT_EQ(box->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << name;
            EXPECT_EQ(box->sizePolicy().verticalPolicy(), QSizePolicy::Preferred) << name;
            // Word wrap makes a label's height follow its width; the policy keeps that.
            EXPECT_TRUE(box->sizePolicy().hasHeightForWidth()) << name;
            EXPECT_TRUE(box->wordWrap()) << name;
        }
        if (name.rfind("txtDate", 0) == 0) {
            EXPECT_EQ(box->minFontPixelSize(), 12) << name;
            continue;
        }
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(255, 255, 255)) << name;
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(106, 104, 100)) << name;
    }
    for (const char* name : {"Distance_9", "Distance_12", "Distance_17"})
        EXPECT_TRUE(Find<CvnTextBox>(target, name)->wordWrap()) << name;
    EXPECT_EQ(Find<QWidget>(target, "Distance_9")->minimumSize(), QSize(0, 30));
    EXPECT_EQ(Find<QWidget>(target, "Distance_14")->minimumSize(), QSize(0, 20));
    EXPECT_FALSE(Find<CvnTextBox>(target, "Distance_2")->wordWrap());

    const QRect grids = Find<QWidget>(target, kHolder)->geometry();
    EXPECT_EQ(grids.top(), 14);
    EXPECT_EQ(grids.bottom(), 445);
    for (const char* name : {"icon_6", "Distance", "txtDateStart", "startCoord", "Distance_3", "txtDateEnd", "endCoord"})
        EXPECT_GT(Find<QWidget>(target, name)->y(), grids.bottom()) << name;
    for (const char* name : {"Distance", "Distance_3"})
        EXPECT_EQ(Find<QWidget>(target, name)->maximumSize(), QSize(100, kUnbounded)) << name;
    EXPECT_EQ(Find<QWidget>(target, "icon_6")->minimumSize(), QSize(25, 0));
    for (const char* name : {"startCoord", "endCoord"}) {
        QWidget* coords = Find<QWidget>(target, name);
        EXPECT_TRUE(coords->property("readOnly").toBool()) << name;
        EXPECT_TRUE(coords->property("modifiable").toBool()) << name;
        EXPECT_EQ(coords->font().pixelSize(), 13) << name;
        // Like every font a layout builds, antialiased.
        EXPECT_TRUE(coords->font().styleStrategy() & QFont::PreferAntialias) << name;
        EXPECT_EQ(coords->maximumSize(), QSize(kUnbounded, 70)) << name;
    }
}

TEST_F(TrackDataLayoutsTest, RetranslationSetsTheLabelsAndTheTitleAndKeepsTheFigures)
{
    std::map<std::string, QString> figures{{"txtDateStart", "Feb, 10, 2009"}, {"txtDateEnd", "Feb, 10, 2009"}};
    for (const char* value : {"txtDistanceInfo", "txtStraightDistance", "txtTotalAscentAndDescent", "txtDurationInfo",
             "txtMovingTime", "txtStoppedTime", "txtAvgSpeed", "txtAvgMovingSpeed", "txtMaxMovingSpeed",
             "txtAvgAscentSpeed", "txtAvgDescentSpeed", "txtAvgTimeToFind", "txtPoints", "txtSegments",
             "txtElevationChange", "txtTotalDescent", "txtTotalAscent"})
        figures[value] = QStringLiteral("2.3");
    ExpectTexts(kBase,
        {{"Distance_2", "Distance Traveled:"}, {"Distance_9", "Straight Line Distance"},
            {"Distance_12", "Total Ascent & Descent"}, {"Distance_14", "Moving Time"}, {"Distance_13", "Duration"},
            {"Distance_15", "Stoped Time"}, {"Distance_16", "Avg. Speed"}, {"Distance_17", "Avg. Moving Speed"},
            {"Distance_18", "Avg. Ascent Speed"}, {"Distance_19", "Avg. Descent Speed"}, {"Distance_6", "Points"},
            {"Distance_7", "Segments"}, {"Distance_20", "Max Speed"}, {"Distance_21", "Avg. Time To Find"},
            {"Distance_4", "Elevation change"}, {"Distance_10", "Total Descent"}, {"Distance_11", "Total Ascent"},
            {"Distance_3", "End:"}, {"Distance", "Start:"}},
        figures);
    QWidget* target = Build(kBase);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->windowTitle(), QStringLiteral("TrackDDEInfoContainer"));
}

}  // namespace
