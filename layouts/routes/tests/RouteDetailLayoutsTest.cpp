// The route's details, description and media, built through the loaded layouts library over
// stand-in pictures: the three trees, the scrolling column of panels, the value labels' font
// limits, the description's text area, the bare media layout, and the texts over language
// changes.
#include "RouteTreeParts.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace routetree;

constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";
constexpr const char* kDestination = ":/Icons/i_PaneBtn_DestinationIcon.mif";

Object Pane(const char* name, const char* parent, int x, int y, const char* path)
{
    return {name, kIcon, parent, QRect(x, y, 25, 22), Image(path)};
}
Object Black(const char* name, const char* parent, QRect at, Face face, int pixels, Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, face, pixels, Tint::Black, alignment};
}

Tree DetailsTree()
{
    const std::string base = "RouteDetailsScreen";
    const char* column = "verticalLayoutWidget";
    return {base, QSize(240, 320), Join({
        {{"scrollArea", "CvnScrollArea", Proxy(base), QRect(0, 76, 240, 235)},
            {"scrollAreaWidgetContents", kWidget, "qt_scrollarea_viewport"},
            {column, kWidget, "scrollAreaWidgetContents", QRect(3, 1, 230, 231)},
            {"verticalLayout", "QVBoxLayout", column},
            {"buttonDDE", kButton, column, QRect(), Panel()},
            Pane("iconFlag", "buttonDDE", 11, 10, kDestination),
            Black("labelDistance", "buttonDDE", QRect(36, 11, 65, 21), Face::Bold, 12),
            Pane("icon3DAbstract", "buttonDDE", 102, 10, kElevation),
            Black("labelHeight", "buttonDDE", QRect(127, 11, 91, 21), Face::Bold, 12),
            {"buttonDescription", kButton, column, QRect(), Panel()},
            Black("dateTimeLabel_2", "buttonDescription", QRect(33, 10, 85, 21), Face::Bold, 13),
            {"labelDescription", kText, "buttonDescription", QRect(116, 10, 101, 20), {}, Face::Regular, 13},
            Pane("iconPaneLocation_3", "buttonDescription", 6, 9, ":/Icons/i_PaneBtn_Desciption.mif"),
            {"buttonPoints", kButton, column, QRect(), Panel()},
            Black("dateTimeLabel_3", "buttonPoints", QRect(33, 10, 51, 21), Face::Bold, 13),
            Black("labelDistance2", "buttonPoints", QRect(142, 10, 75, 21), Face::Bold, 11),
            Pane("iconFlag_2", "buttonPoints", 117, 10, kDestination),
            Black("txtPoints", "buttonPoints", QRect(82, 10, 35, 21), Face::Bold, 13),
            Pane("iconPaneLocation_4", "buttonPoints", 6, 9, ":/Icons/i_PanelBtn_Route_Points.mif"),
            {"buttonVerticalProfile", kButton, column, QRect(), Panel()},
            Black("cvnTextBox", "buttonVerticalProfile", QRect(34, 10, 100, 21), Face::Bold, 13),
            Black("labelHeight2", "buttonVerticalProfile", QRect(133, 10, 83, 21), Face::Regular, 13),
            Pane("icon3DAbstract_2", "buttonVerticalProfile", 7, 9, kElevation),
            {"buttonAreaCalc", kButton, column, QRect(), Panel()},
            Black("dateTimeLabel_4", "buttonAreaCalc", QRect(34, 10, 111, 21), Face::Bold, 13),
            Black("txtArea", "buttonAreaCalc", QRect(152, 10, 61, 21), Face::Bold, 13, kCentred),
            Pane("iconPaneLocation_5", "buttonAreaCalc", 7, 9, ":/Icons/i_PanelBtn_AreaCalculation.mif"),
            RouteHeader(base, 1), Bar(base), BackKey(), MapKey(), GoKey(), MenuKey()},
        KeyHints(base)})};
}

Tree DescriptionTree()
{
    const std::string base = "RouteDescriptionScreen";
    return {base, QSize(240, 320), Join({
        {Bar(base), GoKey(), BackKey(), MenuKey(), MapKey(), RouteHeader(base),
            {"btnDescription", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel()},
            {"label_3", kText, "btnDescription", QRect(38, 10, 149, 22), {}, Face::Bold, 12},
            Pane("iconPaneLocation_3", "btnDescription", 10, 10, ":/Icons/i_PaneBtn_Desciption.mif"),
            {"backing", "CvnBacking", Proxy(base), QRect(5, 114, 230, 178)},
            {"txtDescription", "CvnTextArea", "backing", QRect(0, 0, 230, 177)}},
        KeyHints(base)})};
}

Tree MediaTree()
{
    const std::string base = "RouteMediaScreen";
    // No font on this menu key.
    return {base, QSize(240, 320),
        {RouteHeader(base), Bar(base), MenuKey(Face::Any), BackKey(), GoKey(), MapKey()}};
}

class RouteDetailLayoutsTest : public RouteLayoutsTest {};

TEST_F(RouteDetailLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    ExpectTrees({DetailsTree(), DescriptionTree(), MediaTree()});
}

TEST_F(RouteDetailLayoutsTest, TheFivePanelsScrollInOneColumnOfFixedContents)
{
    QWidget* target = Build("RouteDetailsScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    ASSERT_EQ(area->widget(), contents);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(area->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    // The contents keep their fixed least size, however the area resizes them.
    EXPECT_EQ(contents->minimumSize(), QSize(230, 228));
    EXPECT_EQ(contents->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(contents->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_GE(contents->width(), 230);
    EXPECT_GE(contents->height(), 228);
    // The column reaches past the contents' right and bottom edges.
    const QRect column = Find<QWidget>(target, "verticalLayoutWidget")->geometry();
    EXPECT_EQ(column.right(), 232);
    EXPECT_EQ(column.bottom(), 231);

    auto* box = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 0);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    const std::vector<std::string> panels{"buttonDDE", "buttonDescription", "buttonPoints", "buttonVerticalProfile",
        "buttonAreaCalc"};
    EXPECT_EQ(Items(box), panels);
    int below = -1;
    for (const std::string& name : panels) {
        auto* button = Find<CvnPushButton>(target, name.c_str());
        EXPECT_TRUE(button->eventPropagation()) << name;
        // One under the other, from the top.
        EXPECT_GT(button->y(), below) << name;
        below = button->geometry().bottom();
    }
    // The header starts one column right, so its last column lies off the screen.
    EXPECT_EQ(Find<QWidget>(target, "routeHeaderItem")->geometry().right(), 240);
    EXPECT_EQ(HitAt(target, QPoint(120, 40), "routeHeaderItem"), "routeHeaderItem");
}

TEST_F(RouteDetailLayoutsTest, TheValuesStartEmptyAndShrinkOnlyToTheirOwnPixelSize)
{
    QWidget* target = Build("RouteDetailsScreen");
    ASSERT_NE(target, nullptr);
    const CvnTextBox plain;
    const struct {
        const char* name;
        const char* content;
        int minPixels;  // 0: the text box's default
        bool ellipsis;
    } boxes[] = {
        {"labelDistance", "", 12, false},
        {"labelHeight", "", 12, false},
        {"labelDistance2", "", 11, false},
        {"labelDescription", "", 0, true},
        {"labelHeight2", "", 0, false},
        {"txtPoints", "(%1)", 0, false},
        {"txtArea", "0 sq.m", 0, true},
        // The captions elide rather than run into the value beside them.
        {"dateTimeLabel_2", nullptr, 0, true},
        {"cvnTextBox", nullptr, 0, true},
        {"dateTimeLabel_4", nullptr, 0, true},
    };
    for (const auto& b : boxes) {
        auto* box = Find<CvnTextBox>(target, b.name);
        ASSERT_NE(box, nullptr) << b.name;
        if (b.content) {
            EXPECT_EQ(box->content(), QString::fromLatin1(b.content)) << b.name;
        }
        EXPECT_EQ(box->minFontPixelSize(), b.minPixels ? b.minPixels : plain.minFontPixelSize()) << b.name;
        EXPECT_EQ(box->ellipsis(), b.ellipsis) << b.name;
    }
}

TEST_F(RouteDetailLayoutsTest, TheDescriptionIsAReadOnlyAreaOfItsOwnFontAndThePanelKeepsItsPresses)
{
    QWidget* target = Build("RouteDescriptionScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnTextArea>(target, "txtDescription");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_FALSE(area->autoFillBackground());
    EXPECT_EQ(area->font().pointSize(), 10);
    EXPECT_TRUE(area->font().bold());
    EXPECT_FALSE(area->font().resolveMask() & QFont::StyleStrategyResolved);
    // Unlike the details' panels.
    EXPECT_FALSE(Find<CvnPushButton>(target, "btnDescription")->eventPropagation());
    EXPECT_EQ(Find<QWidget>(target, "routeHeaderItem")->x(), 0);
    // The language step empties the area again after the screen wrote into it.
    area->setPlainText(QStringLiteral("Along the river"));
    Retranslate("RouteDescriptionScreen", target);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    EXPECT_EQ(Find<CvnTextBox>(target, "label_3")->content(), QStringLiteral("Description"));
}

TEST_F(RouteDetailLayoutsTest, TheMediaLayoutHoldsOnlyItsHeaderAndBar)
{
    QWidget* target = Build("RouteMediaScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, "RouteMediaScreen")), (std::vector<std::string>{"routeHeaderItem", "statusBar"}));
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "statusBar")),
        (std::vector<std::string>{"btnContextMenu", "btnBack", "btnGo", "btnMap"}));
    EXPECT_FALSE(Find<QWidget>(target, "btnContextMenu")->testAttribute(Qt::WA_SetFont));
    EXPECT_TRUE(target->findChildren<CvnTextBox*>().isEmpty());
    Retranslate("RouteMediaScreen", target);
    EXPECT_EQ(ProxyOf(target, "RouteMediaScreen")->Objects().size(), 6u);
}

TEST_F(RouteDetailLayoutsTest, RetranslationSetsTheCaptionsAndKeepsTheValues)
{
    ExpectTextsThroughRetranslation({"RouteDetailsScreen",
        {{"dateTimeLabel_2", "Description"}, {"dateTimeLabel_3", "Points"}, {"cvnTextBox", "Vertical Profile"},
            {"dateTimeLabel_4", "Area Calculation"}}});
    ExpectTextsThroughRetranslation({"RouteDescriptionScreen", {{"label_3", "Description"}}});
}

}  // namespace
