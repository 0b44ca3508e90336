// The route's points and their three-page row, the go-to point list and its row, and the route's
// options, built through the loaded layouts library over stand-in pictures: the five trees, the
// row's stack and its overlapping delete keys, the repeating page keys, the names the go-to
// screens must not find, the combo boxes' settings, the tall options target, and the texts.
#include "RouteTreeParts.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace routetree;

const QStringList kDirections{":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif", ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif", ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"};

Pictures PageClosed() { return Faces(":/Buttons/b_Geocache_Details_PageClosed"); }
Pictures Combo()
{
    return {{"normal", ":/Buttons/b_ToggleButton.mif"}, {"focused", ":/Buttons/b_ToggleButtons_f.mif"},
        {"pressed", ":/Buttons/b_ToggleButton_h.mif"}, {"arrowNormal", ":/Buttons/b_KB_AdjustDown_off.mif"},
        {"arrowPressed", ":/Buttons/b_KB_AdjustDown_on.mif"}, {"itemNormal", ":/Buttons/b_DropDown_Item.mif"},
        {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"}, {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}};
}

Tree PointsTree()
{
    const std::string base = "RoutePointsScreen";
    const char* holder = "horizontalLayoutWidget";
    return {base, QSize(240, 320), Join({
        {{"lvPoints", "CvnVirtualList", Proxy(base), QRect(0, 119, 241, 191)},
            {"Header", kPanelWidget, Proxy(base), QRect(0, 20, 240, 47)},
            {"btnSubTitle", kButton, Proxy(base), QRect(7, 70, 226, 44), Panel()},
            {holder, kWidget, "btnSubTitle", QRect(6, 6, 216, 30)},
            {"horizontalLayout_2", "QHBoxLayout", holder},
            {"iconPaneLocation_4", kIcon, holder, QRect(), Image(":/Icons/i_PanelBtn_Route_Points.mif")},
            {"txtStatus_3", kText, holder, QRect(), {}, Face::Bold, 13, Tint::Black},
            {"txtCount", kText, holder, QRect(), {}, Face::Bold, 13, Tint::Black},
            {"iconFlag", kIcon, holder, QRect(), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")},
            {"txtDistanceToolBar", kText, holder, QRect(), {}, Face::Bold, 13},
            Bar(base), BackKey(), MapKey(), GoKey(), MenuKey()},
        KeyHints(base)})};
}

Tree PointItemTree()
{
    const std::string base = "RoutePointItem";
    const std::string row = "RoutePointItemCtrl";
    return {base, QSize(226, 53), {
        {row, kButton, Proxy(base), QRect(0, 0, 226, 53), ListRow()},
        {"stackedWidget", "QStackedWidget", row, QRect(10, 3, 207, 43)},
        {"pageNormal", kWidget, "stackedWidget"},
        {"textName", kText, "pageNormal", QRect(39, 5, 159, 17), {}, Face::Bold, 13},
        {"textDistance", kText, "pageNormal", QRect(39, 24, 119, 17), {}, Face::Bold, 13, Tint::Any, kLeftCentred},
        {"ItemIcon_Type", kIcon, "pageNormal", QRect(0, 4, 38, 38), Image(":/Icons/i_WP_PointOnMap.mif")},
        {"statDirection", "CvnStatusIndicator", "pageNormal", QRect(175, 21, 30, 22), {}, Face::Any, 0, Tint::Any, {},
            kDirections},
        {"txtDirection", kText, "pageNormal", QRect(175, 21, 30, 22), {}, Face::Plain, 14, Tint::Any, kRightCentred},
        {"btnDel", kButton, "pageNormal", QRect(177, 21, 20, 20),
            Pressable(":/Icons/i_media_delete.mif", ":/Icons/i_media_delete.mif")},
        {"emptySpaceDel", kButton, "pageNormal", QRect(162, 2, 44, 41)},
        {"pageEdit", kWidget, "stackedWidget"},
        {"btnPageUp", kButton, "pageEdit", QRect(150, 6, 55, 35),
            Pressable(":/Buttons/b_KB_AdjustUp_off_big.mif", ":/Buttons/b_KB_AdjustUp_on_big.mif")},
        {"btnPageDown", kButton, "pageEdit", QRect(1, 6, 55, 35),
            Pressable(":/Buttons/b_KB_AdjustDown_off_big.mif", ":/Buttons/b_KB_AdjustDown_on_big.mif")},
        {"textName_2", kText, "pageEdit", QRect(56, 5, 101, 17), {}, Face::Bold, 13},
        {"textDistance_2", kText, "pageEdit", QRect(56, 24, 62, 17), {}, Face::Bold, 13, Tint::Any, kLeftCentred},
        {"txtDirection_2", kText, "pageEdit", QRect(122, 20, 27, 22), {}, Face::Plain, 14, Tint::Any, kRightCentred},
        {"statDirection_2", "CvnStatusIndicator", "pageEdit", QRect(121, 20, 25, 22), {}, Face::Any, 0, Tint::Any, {},
            kDirections},
        {"pageAdd", kWidget, "stackedWidget"},
        {"horizontalLayoutWidget", kWidget, "pageAdd", QRect(41, -1, 167, 51)},
        {"horizontalLayout", "QHBoxLayout", "horizontalLayoutWidget"},
        {"txtName", kText, "horizontalLayoutWidget", QRect(), {}, Face::Bold, 16, Tint::Any, kLeftCentred},
        {"txtValue", kText, "horizontalLayoutWidget", QRect(), {}, Face::Plain, 16, Tint::Any, kLeftCentred},
        {"icon", kIcon, "pageAdd", QRect(2, 2, 38, 38), Image(":/Icons/i_function_MarkWaypoint.mif")},
    }};
}

Tree GotoListTree()
{
    const std::string base = "GotoRoutePtListScreen";
    return {base, QSize(240, 320), {
        {"lstPoints", "CvnVirtualList", Proxy(base), QRect(0, 80, 240, 225)},
        {"icon_2", kIcon, Proxy(base), QRect(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
        {"txtName", kText, "icon_2", QRect(49, 11, 131, 21), {}, Face::Bold, 15},
        {"txtCurPage", kText, "icon_2", QRect(182, 3, 51, 20), {}, Face::Plain, 13, Tint::White, kRightCentred},
        {"txtNumOfPoints", kText, "icon_2", QRect(198, 23, 35, 20), {}, Face::Plain, 13, Tint::White, kRightCentred},
        {"icon", kIcon, "icon_2", QRect(5, 6, 38, 38), Image(":/Icons/i_Routes.mif")},
        {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
    }};
}

Tree GotoItemTree()
{
    const std::string base = "GotoRoutePtListItem";
    const std::string row = "GotoRoutePtListItemCtrl";
    return {base, QSize(240, 53), {
        // Pressed and focused the other way round from the route point row.
        {row, kButton, Proxy(base), QRect(0, 0, 240, 53),
            {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_f.mif"},
                {"focused", ":/Buttons/b_list_h.mif"}}},
        {"textDistance", kText, row, QRect(63, 25, 64, 20), {}, Face::Regular, 11},
        {"textName", kText, row, QRect(63, 4, 79, 20), {}, Face::Bold, 12},
        {"icon", kIcon, row, QRect(22, 6, 38, 38), Image(":/Icons/i_Route.mif")},
        {"iconCurrPtFlag", kIcon, row, QRect(30, 4, 38, 38), Image(":/Icons/i_WayPoints.mif")},
    }};
}

Tree OptionsTree()
{
    const std::string base = "RouteOptionsScreen";
    return {base, QSize(240, 400), {
        Bar(base), BackKey(),
        {"statusBarButtonsView", kPanelWidget, "statusBar", QRect(60, 7, 120, 43)},
        MapKey("statusBarButtonsView", QRect(0, 0, 60, 43)),
        GoKey("statusBarButtonsView", QRect(60, 0, 60, 43)),
        MenuKey(),
        {"btnSubTitle", kButton, Proxy(base), QRect(7, 70, 226, 44), Panel()},
        {"dateTimeLabel_2", kText, "btnSubTitle", QRect(36, 11, 91, 21), {}, Face::Bold, 12, Tint::Black},
        {"iconOptions", "CvnStatusIndicator", "btnSubTitle", QRect(190, 10, 25, 22), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_PaneBtn_Pedestrian.mif"}},
        {"iconPaneLocation_2", kIcon, "btnSubTitle", QRect(10, 11, 25, 22), Image(":/Icons/i_PaneBtn_Options.mif")},
        {"btnDelete", kButton, Proxy(base), QRect(8, 260, 226, 38), PageClosed()},
        {"labelPictures", kText, "btnDelete", QRect(12, 7, 201, 21), {}, Face::Bold, 12, Tint::Black, kCentred},
        {"txtWaypointSource", kText, Proxy(base), QRect(15, 240, 221, 20), {}, Face::Plain, 12},
        {"cmbRouteMethod", "CvnComboBox", Proxy(base), QRect(5, 120, 230, 44), Combo(), Face::Any, 14},
        {"cmbRouteVehicle", "CvnComboBox", Proxy(base), QRect(5, 160, 230, 44), Combo(), Face::Any, 14},
        {"btnOptions", kButton, Proxy(base), QRect(8, 200, 226, 38), PageClosed()},
        {"btnOptionsTitle", kText, "btnOptions", QRect(12, 7, 201, 21), {}, Face::Bold, 12, Tint::Black, kCentred},
        RouteHeader(base),
    }};
}

class RoutePointLayoutsTest : public RouteLayoutsTest {};

TEST_F(RoutePointLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    ExpectTrees({PointsTree(), PointItemTree(), GotoListTree(), GotoItemTree(), OptionsTree()});
}

TEST_F(RoutePointLayoutsTest, TheSubTitleRowEndsInASpacerAndTheListReachesPastTheScreen)
{
    QWidget* target = Build("RoutePointsScreen");
    ASSERT_NE(target, nullptr);
    auto* box = Find<QHBoxLayout>(target, "horizontalLayout_2");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"iconPaneLocation_4", "txtStatus_3", "txtCount", "iconFlag",
        "txtDistanceToolBar", "(spacer)"}));
    EXPECT_EQ(box->spacing(), 3);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    QSpacerItem* spacer = box->itemAt(5)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(40, 20));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    auto* count = Find<CvnTextBox>(target, "txtCount");
    EXPECT_EQ(count->minimumSize(), QSize(50, 0));
    EXPECT_EQ(count->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(count->content(), QStringLiteral("(%1)"));
    EXPECT_EQ(Find<CvnTextBox>(target, "txtDistanceToolBar")->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(Find<QWidget>(target, "iconFlag")->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(Find<QWidget>(target, "lvPoints")->geometry().right(), 240);
    // The bar, made after the list, lies over the list's last rows.
    EXPECT_EQ(HitAt(target, QPoint(120, 290), "statusBar"), "statusBar");
}

TEST_F(RoutePointLayoutsTest, TheRowStartsOnItsNormalPageWithTheEmptySpaceOverTheDeleteKey)
{
    QWidget* row = Build("RoutePointItem");
    ASSERT_NE(row, nullptr);
    auto* stack = Find<QStackedWidget>(row, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(Pages(stack), (std::vector<std::string>{"pageNormal", "pageEdit", "pageAdd"}));
    EXPECT_EQ(stack->currentIndex(), 0);
    for (const char* page : {"pageNormal", "pageEdit", "pageAdd"}) {
        EXPECT_EQ(ParentChain(Find<QWidget>(row, page), row),
            (std::vector<std::string>{page, "stackedWidget", "RoutePointItemCtrl", "RoutePointItem240x320_proxy"}));
    }
    // The text over the indicator, the empty space over the delete key: it takes the touches.
    EXPECT_EQ(ChildNames(Find<QWidget>(row, "pageNormal")), (std::vector<std::string>{"textName", "textDistance",
        "ItemIcon_Type", "statDirection", "txtDirection", "btnDel", "emptySpaceDel"}));
    EXPECT_EQ(HitAt(row, QPoint(10 + 187, 3 + 31), "emptySpaceDel"), "emptySpaceDel");
    EXPECT_EQ(Find<CvnPushButton>(row, "btnDel")->shiftOnPress(), QPoint(0, 0));
    // Every indicator shows its first picture: north.
    for (const char* name : {"statDirection", "statDirection_2"}) {
        EXPECT_EQ(Find<CvnStatusIndicator>(row, name)->status(), 1) << name;
    }
    // The add page's row reaches one pixel above the page.
    EXPECT_EQ(Find<QWidget>(row, "horizontalLayoutWidget")->y(), -1);
    auto* name = Find<CvnTextBox>(row, "txtName");
    EXPECT_EQ(name->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(name->wordWrap());
    EXPECT_EQ(name->minimumSize(), QSize(134, 0));
    auto* value = Find<CvnTextBox>(row, "txtValue");
    EXPECT_EQ(value->indent(), 0);
    EXPECT_EQ(value->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(Items(Find<QHBoxLayout>(row, "horizontalLayout")), (std::vector<std::string>{"txtName", "txtValue"}));
    ShootPages(row, stack, "RoutePointItem");
    EXPECT_EQ(stack->currentIndex(), 0);
}

TEST_F(RoutePointLayoutsTest, OnlyThePageKeysRepeatAtTheirInterval)
{
    QWidget* row = Build("RoutePointItem");
    ASSERT_NE(row, nullptr);
    const QPushButton defaults;
    for (auto* button : row->findChildren<QAbstractButton*>()) {
        const std::string name = button->objectName().toStdString();
        const bool page = name == "btnPageUp" || name == "btnPageDown";
        EXPECT_EQ(button->autoRepeat(), page) << name;
        EXPECT_EQ(button->autoRepeatInterval(), page ? 200 : defaults.autoRepeatInterval()) << name;
        EXPECT_EQ(button->autoRepeatDelay(), defaults.autoRepeatDelay()) << name;
    }
}

TEST_F(RoutePointLayoutsTest, TheGoToScreensFindNoBarKeys)
{
    ExpectAbsent("GotoRoutePtListScreen", {"btnBack", "btnGo", "statusBar"});
    ExpectAbsent("GotoRoutePtListItem", {"btnGo"});
    QWidget* target = Build("GotoRoutePtListScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Find<QAbstractScrollArea>(target, "lstPoints")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The title is white on the text role too.
    const QPalette palette = Find<QWidget>(target, "txtName")->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text}) {
        EXPECT_EQ(palette.color(QPalette::Active, role), QColor(255, 255, 255)) << int(role);
        EXPECT_EQ(palette.color(QPalette::Inactive, role), QColor(255, 255, 255)) << int(role);
        EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor(118, 116, 108)) << int(role);
    }
    EXPECT_TRUE(Find<CvnTextBox>(target, "txtNumOfPoints")->ellipsis());
    EXPECT_FALSE(Find<CvnTextBox>(target, "txtCurPage")->ellipsis());
    // The row's flag lies over its route icon.
    QWidget* item = Build("GotoRoutePtListItem");
    EXPECT_EQ(HitAt(item, QPoint(40, 30), "iconCurrPtFlag"), "iconCurrPtFlag");
    EXPECT_EQ(HitAt(item, QPoint(25, 30), "icon"), "icon");
}

TEST_F(RoutePointLayoutsTest, TheOptionsTargetIsTallAndTheDeleteKeyLiesOverTheBar)
{
    QWidget* target = Build("RouteOptionsScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->size(), QSize(240, 400));
    EXPECT_EQ(ProxyOf(target, "RouteOptionsScreen")->geometry(), QRect(0, 0, 240, 400));
    // Rows 270 to 297: the delete key; below it the bar.
    EXPECT_EQ(HitAt(target, QPoint(120, 280), "btnDelete"), "btnDelete");
    EXPECT_EQ(HitAt(target, QPoint(30, 310), "btnBack"), "btnBack");
    EXPECT_EQ(Find<CvnStatusIndicator>(target, "iconOptions")->status(), 1);
    EXPECT_EQ(Find<CvnTextBox>(target, "txtWaypointSource")->content(), QStringLiteral("some path here"));
}

TEST_F(RoutePointLayoutsTest, TheComboBoxesTakeTheirFacesArrowOriginAndMargin)
{
    QWidget* target = Build("RouteOptionsScreen");
    ASSERT_NE(target, nullptr);
    const QComboBox plain;
    const struct {
        const char* name;
        QComboBox::SizeAdjustPolicy policy;
    } combos[] = {
        // Qt 4's value 3 is Qt 6's enumerator 2.
        {"cmbRouteMethod", QComboBox::AdjustToMinimumContentsLengthWithIcon},
        {"cmbRouteVehicle", plain.sizeAdjustPolicy()},
    };
    for (const auto& c : combos) {
        SCOPED_TRACE(c.name);
        auto* combo = Find<CvnComboBox>(target, c.name);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->sizeAdjustPolicy(), c.policy);
        EXPECT_EQ(combo->arrowOrigin(), QPoint(195, 15));
        EXPECT_EQ(combo->textMargin(), 20);
        EXPECT_EQ(combo->fontPixelSize(), 14);
        EXPECT_TRUE(combo->font().bold());
        EXPECT_EQ(combo->count(), 0);
        // Sized by its face.
        EXPECT_EQ(combo->size(), combo->normal().size());
    }
}

TEST_F(RoutePointLayoutsTest, RetranslationSetsThePointAndOptionTexts)
{
    ExpectTextsThroughRetranslation({"RoutePointsScreen", {{"txtStatus_3", "Points"}}});
    ExpectTextsThroughRetranslation({"RoutePointItem", {{"txtName", "Add Point"}, {"txtValue", ""}}});
    ExpectTextsThroughRetranslation({"GotoRoutePtListScreen", {{"txtName", "Goto Route Point"}}});
    ExpectTextsThroughRetranslation({"RouteOptionsScreen",
        {{"dateTimeLabel_2", "Options"}, {"labelPictures", "Delete"}, {"btnOptionsTitle", "Route Options"}}});
}

}  // namespace
