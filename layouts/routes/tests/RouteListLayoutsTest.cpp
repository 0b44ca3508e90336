// The route list, its row and the sort screen, built through the loaded layouts library over
// stand-in pictures: the three trees, the list over the bar, the row's placeholders, the
// exclusive sort choices in their column, the filter stack's pages, and the texts over language
// changes.
#include "RouteTreeParts.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnPushRadioButton.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace routetree;

Pictures Toggle() { return {{"normal", ":/Buttons/b_ToggleButton.mif"}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
    {"focused", ":/Buttons/b_ToggleButtons_f.mif"}}; }
Pictures RadioFaces()
{
    Pictures faces{{"checkedImg", ":/Icons/i_RadioButton_sel.mif"}, {"uncheckedImg", ":/Icons/i_RadioButton.mif"}};
    for (const auto& face : Toggle())
        faces.push_back(face);
    return faces;
}

Tree ListTree()
{
    const std::string base = "RouteListScreen";
    return {base, QSize(240, 320), Join({
        {Bar(base), BackKey(), MenuKey(),
            {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 10, 120, 35)},
            {"lvRoutes", "CvnVirtualList", Proxy(base), QRect(0, 70, 240, 240)}},
        KeyHints(base),
        {{"titleIcon", kIcon, Proxy(base), QRect(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
            {"txtWaypoints", kText, "titleIcon", QRect(38, 4, 136, 20), {}, Face::Bold, 17, Tint::White},
            {"txtNumOfCaches", kText, "titleIcon", QRect(196, 22, 41, 20), {}, Face::Plain, 13, Tint::White,
                kRightCentred},
            {"txtCurPage", kText, "titleIcon", QRect(178, 4, 59, 16), {}, Face::Plain, 13, Tint::White, kRightCentred},
            {"txtFilter", kText, "titleIcon", QRect(38, 22, 153, 20), {}, Face::Plain, 13, Tint::White},
            {"icon", kIcon, "titleIcon", QRect(0, 4, 38, 38), Image(":/Icons/i_Routes.mif")}}})};
}

Tree ItemTree()
{
    const std::string base = "RouteListItem";
    const std::string row = "RouteListItemCtrl";
    return {base, QSize(226, 53), {
        {row, kButton, Proxy(base), QRect(0, 0, 226, 53), ListRow()},
        {"textName", kText, row, QRect(50, 5, 99, 20), {}, Face::Bold, 13},
        {"textPointsCount", kText, row, QRect(149, 5, 67, 20), {}, Face::Bold, 12, Tint::Any, kRightCentred},
        {"textDistance", kText, row, QRect(50, 26, 84, 20), {}, Face::Bold, 12},
        {"icon", kIcon, row, QRect(9, 7, 38, 38), Image(":/Icons/i_Route.mif")},
        {"ItemIcon_Picture", kIcon, "icon", QRect(19, 18, 20, 20), Image(":/Icons/i_MediaAttached.mif")},
        {"textElvChange", kText, row, QRect(136, 26, 80, 20), {}, Face::Bold, 12, Tint::Any, kRightCentred},
        {"btnGo", kButton, row, QRect(179, 6, 41, 41), Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")},
        {"favoriteIcon", kIcon, row, QRect(29, 25, 20, 20), Image(":/Icons/i_Favorite.mif")},
    }};
}

std::vector<Object> SortChoice(const char* button, const char* label)
{
    return {{button, "CvnPushRadioButton", "verticalLayoutWidget", QRect(), RadioFaces()},
        {label, kText, button, QRect(45, 2, 175, 40), {}, Face::Bold, 14, Tint::Black}};
}
std::vector<Object> FilterPage(const char* page, const char* button, const char* caption, const char* value,
    int captionHeight)
{
    return {{page, kWidget, "stackedWidget"},
        {button, kButton, page, QRect(-3, -4, 230, 44), Toggle()},
        {caption, kText, button, QRect(12, 5, 86, captionHeight), {}, Face::Regular, 14, Tint::Black},
        {value, kText, button, QRect(99, 5, 123, 34), {}, Face::Bold, 14, Tint::Black}};
}

Tree SortTree()
{
    const std::string base = "RouteSortAndSearchScreen";
    return {base, QSize(240, 320), Join({
        {Bar(base), BackKey(),
            {"icon", kIcon, Proxy(base), QRect(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
            {"labelName", kText, "icon", QRect(0, 0, 240, 33), {}, Face::Bold, 16, Tint::White, kCentred},
            {"btnSearch", kButton, Proxy(base), QRect(5, 250, 230, 44), Toggle()},
            {"dateTimeLabel_3", kText, "btnSearch", QRect(9, 4, 212, 35), {}, Face::Bold, 14, Tint::Black, kCentred},
            {"verticalLayoutWidget", kWidget, Proxy(base), QRect(4, 101, 241, 152)},
            {"verticalLayout", "QVBoxLayout", "verticalLayoutWidget"}},
        SortChoice("btnNearestSort", "dateTimeLabel_4"),
        SortChoice("btnDateCreatedSort", "dateTimeLabel_5"),
        SortChoice("btnNameSort", "dateTimeLabel_7"),
        {{"stackedWidget", "QStackedWidget", Proxy(base), QRect(7, 60, 226, 40)}},
        FilterPage("pageAll", "btnShowAll", "lblWptFilterTitle", "lblWptFilter", 32),
        FilterPage("pageFavorites", "btnShowFavorites", "lblWptFilterTitle_3", "lblWptFilter_3", 34)})};
}

class RouteListLayoutsTest : public RouteLayoutsTest {};

TEST_F(RouteListLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    ExpectTrees({ListTree(), ItemTree(), SortTree()});
}

TEST_F(RouteListLayoutsTest, TheListLiesOverTheBarAndTheHintsOverBoth)
{
    QWidget* target = Build("RouteListScreen");
    ASSERT_NE(target, nullptr);
    // Rows 270 to 309: the list; below it the bar; the hints over both.
    EXPECT_EQ(HitAt(target, QPoint(120, 290), "lvRoutes"), "lvRoutes");
    EXPECT_EQ(HitAt(target, QPoint(120, 315), "statusBar"), "statusBar");
    EXPECT_EQ(HitAt(target, QPoint(10, 300), "previewIcon"), "previewIcon");
    EXPECT_EQ(HitAt(target, QPoint(230, 300), "goIcon"), "goIcon");
    // The page keeps its whole text; the count and the filter are elided; none is an edit box or
    // clickable.
    const struct {
        const char* name;
        bool ellipsis;
        const char* content;
    } boxes[] = {{"txtCurPage", false, "0/0"}, {"txtNumOfCaches", true, "0"}, {"txtFilter", true, nullptr}};
    for (const auto& b : boxes) {
        auto* box = Find<CvnTextBox>(target, b.name);
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->ellipsis(), b.ellipsis) << b.name;
        EXPECT_FALSE(box->editBox()) << b.name;
        EXPECT_FALSE(box->isClickable()) << b.name;
        if (b.content) {
            EXPECT_EQ(box->content(), QString::fromLatin1(b.content)) << b.name;
        }
    }
    EXPECT_TRUE(Find<QWidget>(target, "ScrollButtonsWidget")->children().isEmpty());
}

TEST_F(RouteListLayoutsTest, TheRowFillsItsTargetAndKeepsItsPlaceholdersThroughLanguageChanges)
{
    QWidget* row = Build("RouteListItem");
    ASSERT_NE(row, nullptr);
    auto* button = Find<CvnPushButton>(row, "RouteListItemCtrl");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), row->rect());
    EXPECT_TRUE(button->eventPropagation());
    EXPECT_EQ(Find<QWidget>(row, "favoriteIcon")->maximumSize(), QSize(38, 38));
    EXPECT_EQ(Find<QWidget>(row, "textName")->minimumSize(), QSize(79, 0));
    const std::map<std::string, QString> placeholders{
        {"textName", "Name"}, {"textPointsCount", "Points"}, {"textDistance", "Distance"}, {"textElvChange", "Elevation"}};
    auto contents = [&] { return ContentsOf(row->findChildren<CvnTextBox*>()); };
    for (const auto& [name, text] : placeholders)
        EXPECT_EQ(contents().at(name), text) << name;
    InstallTestLanguage();
    const auto once = RetranslateTwice("RouteListItem", row, contents);
    for (const auto& [name, text] : placeholders)
        EXPECT_EQ(once.at(name), text) << name;
    // The title is the one text the row's language step sets.
    EXPECT_FALSE(button->windowTitle().isEmpty());
    // A tap on the row's Go key reaches the key, not the row.
    EXPECT_EQ(HitAt(row, QPoint(199, 26), "btnGo"), "btnGo");
}

TEST_F(RouteListLayoutsTest, AtMostOneSortChoiceIsCheckedAndTheColumnEndsInASpacer)
{
    QWidget* target = Build("RouteSortAndSearchScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(Items(column), (std::vector<std::string>{"btnNearestSort", "btnDateCreatedSort", "btnNameSort", "(spacer)"}));
    EXPECT_EQ(column->spacing(), 6);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    QSpacerItem* spacer = column->itemAt(3)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(20, 40));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    const char* const names[] = {"btnNearestSort", "btnDateCreatedSort", "btnNameSort"};
    std::vector<CvnPushRadioButton*> radios;
    for (const char* name : names) {
        auto* radio = Find<CvnPushRadioButton>(target, name);
        ASSERT_NE(radio, nullptr) << name;
        EXPECT_TRUE(radio->autoExclusive()) << name;
        EXPECT_EQ(radio->getMarkPosition(), QPoint(10, 8)) << name;
        // Sized by its face, so the column stacks the faces one under the other.
        EXPECT_EQ(radio->size(), radio->getNormal().size()) << name;
        EXPECT_FALSE(radio->isChecked()) << name;
        radios.push_back(radio);
    }
    EXPECT_LT(radios[0]->geometry().bottom(), radios[1]->geometry().top());
    EXPECT_LT(radios[1]->geometry().bottom(), radios[2]->geometry().top());
    // Tapped in the order 2, 0, 1, 1: each tap leaves exactly the tapped one checked.
    for (int tapped : {2, 0, 1, 1}) {
        QTest::mouseClick(radios[tapped], Qt::LeftButton, {}, radios[tapped]->rect().center());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->isChecked(), i == tapped) << names[i] << " after a tap on " << names[tapped];
    }
}

TEST_F(RouteListLayoutsTest, TheFilterStackStartsOnAllAndItsButtonsOverhangTheirPages)
{
    QWidget* target = Build("RouteSortAndSearchScreen");
    ASSERT_NE(target, nullptr);
    auto* stack = Find<QStackedWidget>(target, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(Pages(stack), (std::vector<std::string>{"pageAll", "pageFavorites"}));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(Find<QWidget>(target, "pageAll")->isVisible());
    EXPECT_FALSE(Find<QWidget>(target, "pageFavorites")->isVisible());
    EXPECT_EQ(ParentChain(Find<QWidget>(target, "btnShowAll"), target),
        (std::vector<std::string>{"btnShowAll", "pageAll", "stackedWidget", "RouteSortAndSearchScreen240x320_proxy"}));
    // Each page takes the stack's size once shown.
    for (int i : {1, 0}) {
        stack->setCurrentIndex(i);
        Settle();
        EXPECT_EQ(stack->currentWidget()->size(), QSize(226, 40)) << i;
    }
    // Three columns left, one right and four rows above lie outside the page.
    const QRect button = Find<QWidget>(target, "btnShowAll")->geometry();
    EXPECT_EQ(button.left(), -3);
    EXPECT_EQ(button.right(), 226);
    EXPECT_EQ(button.top(), -4);
    // The column reaches five pixels past the screen's right edge.
    EXPECT_EQ(Find<QWidget>(target, "verticalLayoutWidget")->geometry().right(), 244);
    EXPECT_EQ(HitAt(target, QPoint(120, 80), "btnShowAll"), "btnShowAll");
    ShootPages(target, stack, "RouteSortAndSearchScreen");
    EXPECT_EQ(stack->currentIndex(), 0);
}

TEST_F(RouteListLayoutsTest, RetranslationSetsTheListAndSortTexts)
{
    ExpectTextsThroughRetranslation({"RouteListScreen",
        {{"txtWaypoints", "Routes"}, {"txtFilter", "Filter will be here..."}}});
    ExpectTextsThroughRetranslation({"RouteSortAndSearchScreen",
        {{"labelName", "Sort by"}, {"dateTimeLabel_3", "Search by name..."}, {"dateTimeLabel_4", "Nearest"},
            {"dateTimeLabel_5", "Date Created"}, {"dateTimeLabel_7", "Name"}, {"lblWptFilterTitle", "Show:"},
            {"lblWptFilter", "All"}, {"lblWptFilterTitle_3", "Show:"}, {"lblWptFilter_3", "Favorites"}}});
}

}  // namespace
