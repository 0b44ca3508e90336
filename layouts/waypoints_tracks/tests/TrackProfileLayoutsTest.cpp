// The track's vertical profile as a page and as a screen, built through the loaded layouts
// library over stand-in pictures: both trees, the three bar pages with the first one shown, the
// repeating cursor keys, the parts right of the screen, the names the page must not find, and the
// texts over language changes.
#include "TrackTreeParts.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QBoxLayout>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace tracktree;

constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";

struct Stat {
    const char* holder;
    const char* box;
    const char* caption;
    const char* value;
    QRect at;
};

std::vector<Object> Stats(std::initializer_list<Stat> stats, bool white = false, int captionPixels = 12,
    int valuePixels = 14)
{
    std::vector<Object> objects;
    for (const Stat& s : stats) {
        const Tint tint = white ? Tint::Any : Tint::Black;
        objects.push_back({s.holder, "QWidget", "icon_6", s.at});
        objects.push_back({s.box, "QHBoxLayout", s.holder});
        objects.push_back({s.caption, kText, s.holder, QRect(), {}, white ? Face::Plain : Face::Regular, captionPixels, tint});
        objects.push_back({s.value, kText, s.holder, QRect(), {}, Face::Bold, valuePixels, tint, kRightCentred});
    }
    return objects;
}

Pictures Keys(const char* stem)
{
    static std::deque<std::string> kept;  // the paths outlive the trees; a deque never moves them
    kept.push_back(std::string(stem) + ".mif");
    kept.push_back(std::string(stem) + "_h.mif");
    return {{"normal", kept[kept.size() - 2].c_str()}, {"pressed", kept.back().c_str()}};
}

std::vector<Object> ModeBar(const std::string& base)
{
    return {
        Bar(base),
        BackKey(),
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(60, 7, 180, 43)},
        {"initMode", "QWidget", "stackedWidget"},
        MenuKey("initMode", QRect(120, 0, 60, 43)),
        {"horizontalLayoutWidget_4", "QWidget", "initMode", QRect(0, 0, 182, 45)},
        {"horizontalLayout_6", "QHBoxLayout", "horizontalLayoutWidget_4"},
        {"btnToolBar", kButton, "horizontalLayoutWidget_4", QRect(), Keys(":/Icons/i_ToolBar_Altimeter")},
        MapKey("horizontalLayoutWidget_4"),
        GoKey("horizontalLayoutWidget_4"),
        {"editMode", "QWidget", "stackedWidget"},
        {"btnLeft", kButton, "editMode", QRect(0, 0, 60, 43), Keys(":/Buttons/b_Prev")},
        {"btnRight", kButton, "editMode", QRect(60, 0, 60, 43), Keys(":/Buttons/b_Next")},
        {"btnZoomMode", kButton, "editMode", QRect(120, 0, 60, 43), Keys(":/Icons/i_toolbar_RangeSelectionMode")},
        {"zoomMode", "QWidget", "stackedWidget"},
        {"btnZoomIn", kButton, "zoomMode", QRect(6, 0, 48, 43), Keys(":/Icons/i_toolBar_ZoomIn")},
        {"btnZoomOut", kButton, "zoomMode", QRect(66, 0, 48, 43), Keys(":/Icons/i_toolBar_ZoomOut")},
        {"btnPanMode", kButton, "zoomMode", QRect(120, 0, 60, 43), Keys(":/Icons/i_toolbar_PanningMode")},
    };
}

std::vector<Object> ProfileTitle(const std::string& base, const char* holder, QRect at, int headerX)
{
    return {
        {"btnVerticalProfile", kButton, Proxy(base), at, Panel01()},
        {holder, "QWidget", "btnVerticalProfile", QRect(10, 5, 206, 32)},
        {"horizontalLayout", "QHBoxLayout", holder},
        {"icon3DAbstract_2", kIcon, holder, QRect(), Image(kElevation)},
        {"label_4", kText, holder, QRect(), {}, Face::Bold, 12},
        {"txtVPElevChange", kText, holder, QRect(), {}, Face::Bold, 12, Tint::Any, Qt::AlignCenter},
        Header(base, headerX),
    };
}

Tree PageTree()
{
    const std::string base = "TrackVPScreen";
    return {base, QSize(240, 320), Join({{
        {"icon_6", kIcon, Proxy(base), QRect(6, 117, 230, 91), Image(":/Bkgd/bkgd_Dashboard_Field_230x91.mif")},
        {"icon_VProfile_2", kIcon, "icon_6", QRect(10, 7, 25, 22), Image(kElevation)}},
        Stats({{"layoutWidget", "horizontalLayout_2", "lbl_NetChange", "lbl_NetChangeVal", QRect(40, 6, 181, 19)},
            {"layoutWidget1", "horizontalLayout_3", "lbl_Length", "lbl_LengthVal", QRect(40, 25, 181, 19)},
            {"layoutWidget2", "horizontalLayout_4", "lbl_Time", "lbl_TimeVal", QRect(40, 44, 181, 19)},
            {"layoutWidget3", "horizontalLayout_5", "lbl_Speed", "lbl_SpeedVal", QRect(40, 63, 181, 19)}}),
        {{"chartPlot", "cvnSimpleGraphView", Proxy(base), QRect(0, 210, 240, 111)}},
        ModeBar(base),
        ProfileTitle(base, "layoutWidget4", QRect(5, 72, 226, 44), 0)})};
}

Tree ScreenTree()
{
    const std::string base = "VerticalProfileTrackScreen";
    return {base, QSize(240, 320), Join({{
        {"icon_6", kIcon, Proxy(base), QRect(6, 24, 230, 154), Image(":/Bkgd/bkgd_Dashboard_Field_230x154.mif")},
        {"icon_VProfile_2", kIcon, "icon_6", QRect(10, 7, 25, 22), Image(kElevation)}},
        Stats({{"layoutWidget", "horizontalLayout_2", "lbl_Ascent", "txtTotalAscent", QRect(36, 6, 187, 22)},
            {"layoutWidget1", "horizontalLayout_3", "lbl_Descent", "txtTotalDescent", QRect(36, 29, 187, 22)}},
            true, 11, 13),
        Stats({{"layoutWidget2", "horizontalLayout_4", "lbl_NetChange", "lbl_NetChangeVal", QRect(36, 52, 187, 22)},
            {"layoutWidget3", "horizontalLayout_5", "lbl_Length", "lbl_LengthVal", QRect(36, 75, 186, 22)},
            {"layoutWidget4", "horizontalLayout_7", "lbl_Time", "lbl_TimeVal", QRect(36, 98, 186, 22)},
            {"layoutWidget5", "horizontalLayout_8", "lbl_Speed", "lbl_SpeedVal", QRect(36, 121, 187, 22)}}),
        {{"chartPlot", "cvnSimpleGraphView", Proxy(base), QRect(0, 180, 240, 140)}},
        ModeBar(base),
        ProfileTitle(base, "layoutWidget6", QRect(245, 72, 221, 44), 240)})};
}

class TrackProfileLayoutsTest : public TrackLayoutsTest {};

const char* const kLayouts[] = {"TrackVPScreen", "VerticalProfileTrackScreen"};

TEST_F(TrackProfileLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    const struct {
        Tree tree;
        std::size_t members;
    } cases[] = {{PageTree(), 44}, {ScreenTree(), 52}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree.base);
        WarningLog log(true);
        QWidget* target = Build(c.tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, c.tree);
        EXPECT_EQ(ProxyOf(target, c.tree.base)->Objects().size(), c.members);
        ExpectNamedTarget(Build(c.tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), c.tree.base,
            c.tree.size);
    }
    // The page has no ascent or descent rows, and its screen relies on not finding them.
    ExpectAbsent("TrackVPScreen", {"txtTotalAscent", "txtTotalDescent"});
}

TEST_F(TrackProfileLayoutsTest, TheBarShowsTheInitialPageAndOnlyTheCursorKeysRepeat)
{
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        auto* stack = Find<QStackedWidget>(target, "stackedWidget");
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->count(), 3);
        EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("initMode"));
        EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("editMode"));
        EXPECT_EQ(stack->widget(2)->objectName(), QStringLiteral("zoomMode"));
        EXPECT_EQ(stack->currentIndex(), 0);
        EXPECT_TRUE(Find<QWidget>(target, "initMode")->isVisible());
        EXPECT_FALSE(Find<QWidget>(target, "editMode")->isVisible());
        ExpectOnlyCursorKeysRepeat(target);
        auto* box = Find<QHBoxLayout>(target, "horizontalLayout_6");
        EXPECT_EQ(box->sizeConstraint(), QLayout::SetNoConstraint);
        EXPECT_EQ(Items(box), (std::vector<std::string>{"btnToolBar", "btnMap", "btnGo"}));
        EXPECT_TRUE(Find<QWidget>(target, "btnToolBar")->isEnabled());
        // The box lies over the menu key; the bar over the graph.
        EXPECT_EQ(ChildNames(Find<QWidget>(target, "initMode")),
            (std::vector<std::string>{"btnContextMenu", "horizontalLayoutWidget_4"}));
        EXPECT_EQ(HitAt(target, QPoint(120, 300), "statusBar"), "statusBar");
    }
}

TEST_F(TrackProfileLayoutsTest, TheScreenKeepsItsTitleAndHeaderRightOfTheVisibleArea)
{
    QWidget* screen = Build("VerticalProfileTrackScreen");
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"btnVerticalProfile", "headerControl"}) {
        QWidget* widget = Find<QWidget>(screen, name);
        EXPECT_GE(widget->x(), 240) << name;
        EXPECT_NE(HitAt(screen, QPoint(120, widget->y() + 10), name), name) << name;
    }
    // The ascent and descent rows: white on the text role, the others black window text.
    for (const char* name : {"lbl_Ascent", "txtTotalAscent", "lbl_Descent", "txtTotalDescent"}) {
        const QPalette palette = Find<QWidget>(screen, name)->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(255, 255, 255)) << name;
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(106, 104, 100)) << name;
    }
    for (const char* name : {"lbl_Ascent", "lbl_NetChangeVal", "lbl_SpeedVal"}) {
        auto* box = Find<CvnTextBox>(screen, name);
        EXPECT_EQ(box->minimumHeight(), 20) << name;
        EXPECT_EQ(box->maximumSize(), QSize(kUnbounded, 20)) << name;
        EXPECT_TRUE(box->wordWrap()) << name;
    }
    QWidget* page = Build("TrackVPScreen");
    EXPECT_EQ(HitAt(page, QPoint(120, 80), "btnVerticalProfile"), "btnVerticalProfile");
    EXPECT_EQ(HitAt(page, QPoint(120, 40), "headerControl"), "headerControl");
}

TEST_F(TrackProfileLayoutsTest, RetranslationSetsTheCaptionsAndKeepsTheValues)
{
    const std::map<std::string, QString> values{{"lbl_NetChangeVal", "0.0"}, {"lbl_LengthVal", "0.0"},
        {"lbl_TimeVal", "0.0"}, {"lbl_SpeedVal", "0.0"}, {"txtVPElevChange", "10 Km"}};
    ExpectTexts("TrackVPScreen",
        {{"lbl_NetChange", "Net Change:"}, {"lbl_Length", "Length:"}, {"lbl_Time", "Time:"}, {"lbl_Speed", "Speed:"},
            {"label_4", "Vertical Profile"}},
        values);
    auto screenValues = values;
    screenValues["txtTotalAscent"] = "2.3";
    screenValues["txtTotalDescent"] = "2.3";
    ExpectTexts("VerticalProfileTrackScreen",
        {{"lbl_Ascent", "Total Ascent:"}, {"lbl_Descent", "Total Descent:"}, {"lbl_NetChange", "Net Change:"},
            {"lbl_Length", "Length:"}, {"lbl_Time", "Time:"}, {"lbl_Speed", "Speed:"}, {"label_4", "Vertical Profile"}},
        screenValues);
}

}  // namespace
