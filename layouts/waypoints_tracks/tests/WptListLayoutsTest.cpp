// The waypoint list and its row, built through the loaded layouts library over stand-in pictures:
// both trees, the stacking over the bottom bar, the menu page first, the title boxes, the row's
// direction pictures and event propagation, and the texts over a language change.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class WptListLayoutsTest : public LayoutLibraryTest {};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr int kUnbounded = 16777215;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

Pictures Image(const char* path) { return {{"image", path}}; }
Pictures Pressable(const char* normal, const char* pressed) { return {{"normal", normal}, {"pressed", pressed}}; }

const QStringList kDirections{":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif", ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif", ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"};

Tree ListScreen()
{
    const std::string base = "WptListScreen";
    return {base, QSize(240, 320), {
        {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(170, 7, 70, 43)},
        {"pageMenu", "QWidget", "stackedWidget"},
        {"btnContextMenu", kButton, "pageMenu", QRect(10, 0, 60, 43),
            Pressable(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif")},
        {"pageNext", "QWidget", "stackedWidget"},
        {"btnNext", kButton, "pageNext", QRect(-5, -1, 76, 43), Pressable(":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif"),
            Face::Plain},
        {"label", kText, "btnNext", QRect(8, 6, 62, 31), {}, Face::Bold, 16, Tint::WhiteButton, Qt::AlignCenter},
        {"ScrollButtonsWidget", "QWidget", "statusBar", QRect(60, 7, 120, 43)},
        {"listWpt", "CvnVirtualList", Proxy(base), QRect(0, 68, 240, 252)},
        {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
        {"previewIcon", kIcon, Proxy(base), QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
        {"titleIcon", kIcon, Proxy(base), QRect(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
        {"iconWpt", kIcon, "titleIcon", QRect(6, 1, 38, 38), Image(":/Icons/i_WayPoints.mif")},
        {"widget", "QWidget", "titleIcon", QRect(46, 3, 192, 22)},
        {"horizontalLayout", "QHBoxLayout", "widget"},
        {"txtWaypoints", kText, "widget", QRect(), {}, Face::Bold, 17, Tint::White},
        {"txtCurPage", kText, "widget", QRect(), {}, Face::Any, 12, Tint::White, kRightCentred},
        {"widget1", "QWidget", "titleIcon", QRect(46, 26, 192, 18)},
        {"horizontalLayout_2", "QHBoxLayout", "widget1"},
        {"txtSortFilterType", kText, "widget1", QRect(), {}, Face::Any, 12, Tint::White},
        {"txtNumOfWpt", kText, "widget1", QRect(), {}, Face::Any, 12, Tint::White, kRightCentred},
    }};
}

Tree ListItem()
{
    const std::string base = "WptListItem";
    const char* row = "WptListItemPB";
    return {base, QSize(226, 50), {
        {row, kButton, Proxy(base), QRect(0, 0, 226, 53),
            {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"}, {"focused", ":/Buttons/b_list_f.mif"}}},
        {"iconWptType", kIcon, row, QRect(8, 7, 38, 38), Image(":/Icons/i_WP_CurrentLocation.mif")},
        {"txtWptName", kText, row, QRect(52, 5, 141, 20), {}, Face::Bold, 13},
        {"txtDistance", kText, row, QRect(54, 25, 66, 20), {}, Face::Bold, 12},
        {"txtHeight", kText, row, QRect(122, 25, 65, 20), {}, Face::Bold, 12},
        {"txtDirection", kText, row, QRect(190, 25, 28, 22), {}, Face::Bold, 12, Tint::Black, Qt::AlignCenter},
        {"favoriteIcon", kIcon, row, QRect(29, 4, 20, 20), Image(":/Icons/i_Favorite.mif")},
        {"btnGo", kButton, row, QRect(181, 8, 38, 38), {{"normal", ":/Icons/i_Go_List.mif"}}},
        {"statDirection", "CvnStatusIndicator", row, QRect(190, 25, 25, 22), {}, Face::Any, 0, Tint::Any, {}, kDirections},
        {"mediaIcon", kIcon, row, QRect(29, 25, 25, 22), Image(":/Icons/i_PaneBtn_Video.mif")},
    }};
}

std::vector<std::string> Items(QLayout* layout)
{
    std::vector<std::string> items;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        items.push_back(item->widget() ? item->widget()->objectName().toStdString() : "(spacer)");
    }
    return items;
}

TEST_F(WptListLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : {ListScreen(), ListItem()}) {
        SCOPED_TRACE(tree.base);
        WarningLog log(true);
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        // Also: the row's proxy is the row's 226 x 50, not its button's 53 pixels.
        ExpectTree(target, tree);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

TEST_F(WptListLayoutsTest, TheListLiesOverTheBarAndTheMenuPageShowsFirst)
{
    QWidget* target = Build("WptListScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, "WptListScreen")),
        (std::vector<std::string>{"statusBar", "listWpt", "goIcon", "previewIcon", "titleIcon"}));
    EXPECT_EQ(HitAt(target, QPoint(120, 290), "listWpt"), "listWpt");
    EXPECT_EQ(HitAt(target, QPoint(20, 310), "previewIcon"), "previewIcon");
    EXPECT_EQ(HitAt(target, QPoint(220, 310), "goIcon"), "goIcon");

    auto* stack = Find<QStackedWidget>(target, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("pageMenu"));
    EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("pageNext"));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(Find<QWidget>(target, "btnContextMenu")->isVisible());
    EXPECT_FALSE(Find<QWidget>(target, "btnNext")->isVisible());

    // The family for the boxes without a font of their own; nothing else of the target's font.
    EXPECT_EQ(target->font().family(), QStringLiteral("Arial"));
    const uint family = QFont::FamilyResolved | QFont::FamiliesResolved;
    EXPECT_NE(target->font().resolveMask() & family, 0u);
    EXPECT_EQ(target->font().resolveMask() & ~family, 0u);
}

TEST_F(WptListLayoutsTest, TheTitleBoxesSitFlushInTheirRows)
{
    QWidget* target = Build("WptListScreen");
    ASSERT_NE(target, nullptr);
    const struct {
        const char* layout;
        std::vector<std::string> items;
    } rows[] = {{"horizontalLayout", {"txtWaypoints", "txtCurPage"}},
        {"horizontalLayout_2", {"txtSortFilterType", "txtNumOfWpt"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        auto* box = Find<QHBoxLayout>(target, row.layout);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spacing(), 1);
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(Items(box), row.items);
    }
    for (const char* name : {"txtWaypoints", "txtCurPage", "txtSortFilterType", "txtNumOfWpt"}) {
        SCOPED_TRACE(name);
        auto* box = Find<CvnTextBox>(target, name);
        EXPECT_TRUE(box->wordWrap());
        EXPECT_EQ(box->textInteractionFlags(), Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
        EXPECT_EQ(box->ellipsis(), std::string(name) == "txtSortFilterType");
    }
    EXPECT_EQ(Find<QWidget>(target, "txtNumOfWpt")->maximumSize(), QSize(40, kUnbounded));
    EXPECT_EQ(Find<QWidget>(target, "txtNumOfWpt")->geometry().right(), 191);
}

TEST_F(WptListLayoutsTest, TheRowPassesPressesOnAndPointsItsDirection)
{
    QWidget* target = Build("WptListItem");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Find<CvnPushButton>(target, "WptListItemPB")->eventPropagation());
    EXPECT_FALSE(Find<CvnPushButton>(target, "btnGo")->eventPropagation());
    EXPECT_TRUE(Find<CvnPushButton>(target, "btnGo")->property("pressed").value<QPixmap>().isNull());
    for (const char* icon : {"iconWptType", "favoriteIcon", "mediaIcon"})
        EXPECT_EQ(Find<QWidget>(target, icon)->maximumSize(), QSize(38, 38)) << icon;
    EXPECT_TRUE(Find<CvnTextBox>(target, "txtWptName")->ellipsis());

    // The indicator, made later, lies over the text in the same place.
    const std::vector<std::string> order = ChildNames(Find<QWidget>(target, "WptListItemPB"));
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("txtDirection"), at("statDirection"));
    EXPECT_EQ(ShownAt(target, QPoint(200, 35)), "statDirection");

    auto* direction = Find<CvnStatusIndicator>(target, "statDirection");
    ASSERT_NE(direction, nullptr);
    for (int status = 1; status <= kDirections.size(); ++status) {
        direction->setStatus(status);
        EXPECT_TRUE(Shows(direction->getImage(), kDirections[status - 1].toLatin1().constData())) << status;
    }
}

// "Next>" and "Waypoints" follow the language; the samples stay as built in every language, and
// the row has no texts at all.
TEST_F(WptListLayoutsTest, RetranslationSetsTheTwoTextsAndKeepsTheSamples)
{
    InstallTestLanguage();
    ExpectTextsThroughRetranslation({"WptListScreen", {{"label", "Weiter>"}, {"txtWaypoints", "Wegpunkte"}}});
    QWidget* list = Build("WptListScreen");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(list, "txtCurPage")->content(), QStringLiteral("1/1"));
    EXPECT_EQ(Find<CvnTextBox>(list, "txtSortFilterType")->content(), QStringLiteral("Nearest"));
    EXPECT_EQ(Find<CvnTextBox>(list, "txtNumOfWpt")->content(), QStringLiteral("0"));

    QWidget* row = Build("WptListItem");
    ASSERT_NE(row, nullptr);
    const auto boxes = row->findChildren<CvnTextBox*>();
    EXPECT_EQ(ContentsOf(boxes), (std::map<std::string, QString>{{"txtWptName", "WPT"}, {"txtDistance", "0.0"},
                                     {"txtHeight", "0.0"}, {"txtDirection", "SW"}}));
    Find<CvnTextBox>(row, "txtWptName")->setContent(QStringLiteral("Home"));
    Retranslate("WptListItem", row);
    EXPECT_EQ(Find<CvnTextBox>(row, "txtWptName")->content(), QStringLiteral("Home"));
}

}  // namespace
