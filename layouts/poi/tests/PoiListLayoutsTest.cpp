// The point-of-interest list, its row, the detail, distance, location, description and region
// pages, built through the loaded layouts library over stand-in pictures: every tree by name,
// class, parent, place, pictures and fonts, the stacking where parts overlap, the settings the
// screens rely on, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCoordEntryWidget.h"

#include <QBoxLayout>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::ChildNames;
using cvnLayoutTesting::ExpectTree;
using cvnLayoutTesting::Face;
using cvnLayoutTesting::HitAt;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;
using cvnLayoutTesting::Tree;
using cvnLayoutTesting::Unchecked;

class PoiListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kWidget = "QWidget";
constexpr const char* kBacking = "CvnBacking";
constexpr const char* kIndicator = "CvnStatusIndicator";

Pictures Pressable(const char* normal, const char* pressed) { return {{"normal", normal}, {"pressed", pressed}}; }
Pictures Panel() { return Pressable(":/Buttons/b_Panel_01.mif", ":/Buttons/b_Panel_01_h.mif"); }
Pictures Go() { return Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif"); }
Pictures Shows(const char* path) { return {{"image", path}}; }

std::vector<Object> BackAndMenu(const std::string& base, int y)
{
    return {
        {"statusBar", kIcon, Proxy(base), QRect(0, y, 240, 50), Shows(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
            Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
            Pressable(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif")},
    };
}

std::vector<Object> FourButtonBar(const std::string& base)
{
    auto bar = BackAndMenu(base, 270);
    bar.push_back({"btnMap", kButton, "statusBar", QRect(60, 7, 60, 43),
        Pressable(":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")});
    bar.push_back({"btnGo", kButton, "statusBar", QRect(120, 7, 60, 43), Go()});
    return bar;
}

Object Header(const std::string& base) { return {"headerControl", kWidget, Proxy(base), QRect(0, 22, 241, 48)}; }

std::vector<Object> Indicators(const std::string& base, int y)
{
    return {
        {"previewIcon", kIcon, Proxy(base), QRect(0, y, 52, 26), Shows(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
        {"goIcon", kIcon, Proxy(base), QRect(188, y, 52, 26), Shows(":/Buttons/b_Indicator_Go.mif")},
    };
}

template <typename... Parts>
std::vector<Object> Join(Parts... parts)
{
    std::vector<Object> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;
    const std::string list = "POIListScreen";
    trees.push_back({list, QSize(240, 320),
        Join(std::vector<Object>{{"listPOI", "CvnVirtualList", Proxy(list), QRect(0, 80, 240, 225)}},
            BackAndMenu(list, 240),
            std::vector<Object>{
                {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
                {"bkgnd", kIcon, Proxy(list), QRect(5, 26, 230, 42), Shows(":/Bkgd/bkgd_TitleArea.mif")},
                {"iconWpt", kIcon, "bkgnd", QRect(0, 1, 38, 38), Shows(":/Icons/i_poiicon.mif")},
                {"txtTitle", kText, "bkgnd", QRect(37, 3, 141, 17), {}, Face::Bold, 14},
                {"txtSubtitle", kText, "bkgnd", QRect(40, 21, 141, 17), {}, Face::OwnWeight, 13},
                {"txtCurPage", kText, "bkgnd", QRect(171, 3, 53, 16), {}, Face::OwnWeight, 13},
                {"txtNumOfPOI", kText, "bkgnd", QRect(189, 21, 35, 20), {}, Face::OwnWeight, 13},
                {"ProgressAnimation", "CvnAnimationCtrl", "bkgnd", QRect(193, 5, 33, 34)},
                {"backing", kBacking, Proxy(list), QRect(5, 26, 230, 42)},
                {"backingNoObjects", kBacking, Proxy(list), QRect(10, 140, 220, 32)},
                {"txtNoObjects", kText, "backingNoObjects", QRect(0, 0, 220, 32), {}, Face::OwnWeight, 16},
            },
            Indicators(list, 294))});

    const std::string item = "POIListItem";
    trees.push_back({item, QSize(226, 53), {
        {"POIListItemPB", kButton, Proxy(item), QRect(0, 0, 226, 53),
            {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"},
                {"focused", ":/Buttons/b_list_f.mif"}}},
        {"ItemIcon", kIcon, "POIListItemPB", QRect(9, 7, 38, 38), Shows(":/Icons/i_WP_Coordinates.mif")},
        {"btnGo", kButton, "POIListItemPB", QRect(171, 4, 60, 43), Go()},
        {"statDirection", kIndicator, "POIListItemPB", QRect(190, 26, 25, 22)},
        {"textDirection", kText, "POIListItemPB", QRect(190, 26, 28, 22), {}, Face::Bold, 12},
        {"textName", kText, "POIListItemPB", QRect(49, 6, 142, 20), {}, Face::Bold, 13},
        {"txtElevation", kText, "POIListItemPB", QRect(122, 27, 68, 22), {}, Face::Bold, 11},
        {"textDistance", kText, "POIListItemPB", QRect(49, 27, 68, 22), {}, Face::Bold, 11},
    }});

    const std::string detail = "POIDetailScreen";
    trees.push_back({detail, QSize(240, 320),
        Join(
            std::vector<Object>{
                {"layoutWidget", kWidget, Proxy(detail), QRect(1, 70, 242, 141)},
                {"verticalLayout", "QVBoxLayout", "layoutWidget"},
                {"btnDDE", kButton, "layoutWidget", QRect(), Panel()},
                {"layoutWidget_2", kWidget, "btnDDE", QRect(10, 7, 211, 31)},
                {"horizontalLayout_3", "QHBoxLayout", "layoutWidget_2"},
                {"iconFlag", kIcon, "layoutWidget_2", QRect(), Shows(":/Icons/i_PaneBtn_DestinationIcon.mif")},
                {"txtDistance", kText, "layoutWidget_2", QRect(), {}, Face::Bold, 11},
                {"icon3DAbstract", kIcon, "layoutWidget_2", QRect(), Shows(":/Icons/i_PaneBtn_Elevation.mif")},
                {"txtElevation", kText, "layoutWidget_2", QRect(), {}, Face::Bold, 11},
                {"iconDirection", kIndicator, "layoutWidget_2", QRect()},
                {"btnDescription", kButton, "layoutWidget", QRect(), Panel()},
                {"label_3", kText, "btnDescription", QRect(40, 15, 81, 16), {}, Face::Bold, 12},
                {"txtDescription", kText, "btnDescription", QRect(120, 16, 121, 16), {}, Face::OwnWeight, 12},
                {"iconPaneLocation_3", kIcon, "btnDescription", QRect(10, 10, 25, 22),
                    Shows(":/Icons/i_PaneBtn_Desciption.mif")},
                {"btnLocation", kButton, "layoutWidget", QRect(), Panel()},
                {"iconPaneLocation", kIcon, "btnLocation", QRect(11, 10, 25, 22),
                    Shows(":/Icons/i_PaneBtn_Location.mif")},
                {"label_4", kText, "btnLocation", QRect(40, 10, 51, 22), {}, Face::Bold, 12},
                {"txtCoord1", kText, "btnLocation", QRect(90, 10, 126, 21), {}, Face::OwnWeight, 11},
            },
            FourButtonBar(detail), std::vector<Object>{Header(detail)}, Indicators(detail, 294),
            std::vector<Object>{
                {"btnOptions", kButton, Proxy(detail), QRect(60, 10, 226, 34), Panel()},
                {"label_7", kText, "btnOptions", QRect(13, 15, 81, 16), {}, Face::Bold, 12},
                {"btnPictures", kButton, Proxy(detail), QRect(60, -31, 226, 35), Panel()},
                {"label_6", kText, "btnPictures", QRect(13, 15, 81, 16), {}, Face::Bold, 12},
                {"txtPictNum", kText, "btnPictures", QRect(100, 16, 111, 16), {}, Face::OwnWeight, 12},
            })});

    const std::string dde = "POIDDEScreen";
    trees.push_back({dde, QSize(240, 320),
        Join(FourButtonBar(dde),
            std::vector<Object>{
                {"btnTitle", kButton, Proxy(dde), QRect(5, 72, 226, 44), Panel()},
                {"layoutWidget_6", kWidget, "btnTitle", QRect(10, 6, 211, 31)},
                {"horizontalLayout_6", "QHBoxLayout", "layoutWidget_6"},
                {"iconFlag", kIcon, "layoutWidget_6", QRect(), Shows(":/Icons/i_PaneBtn_DestinationIcon.mif")},
                {"txtDistanceToolBar", kText, "layoutWidget_6", QRect(), {}, Face::Bold, 12},
                {"icon3DAbstract", kIcon, "layoutWidget_6", QRect(), Shows(":/Icons/i_PaneBtn_Elevation.mif")},
                {"txtElevation", kText, "layoutWidget_6", QRect(), {}, Face::Bold, 12},
                {"statDirectionToolBar", kIndicator, "layoutWidget_6", QRect()},
                Header(dde),
            },
            Indicators(dde, 296),
            std::vector<Object>{
                {"backing", kBacking, Proxy(dde), QRect(2, 114, 236, 178)},
                {"txtTotalDescent", kText, "backing", QRect(148, 130, 85, 20), {}, Face::Bold, 14},
                {"iconFlag_3", kIcon, "backing", QRect(0, 7, 38, 38), Shows(":/Icons/i_DestinationIcon.mif")},
                {"txtElevationChange", kText, "backing", QRect(148, 98, 85, 21), {}, Face::Bold, 14},
                {"dateTimeLabel_3", kText, "backing", QRect(38, 16, 110, 21), {}, Face::Regular, 13},
                {"txtBearing", kText, "backing", QRect(170, 54, 64, 21), {}, Face::Bold, 14},
                {"icon3DAbstract_3", kIcon, "backing", QRect(0, 94, 38, 38), Shows(":/Icons/i_Elevation.mif")},
                {"txtDistance", kText, "backing", QRect(148, 16, 85, 21), {}, Face::Bold, 14},
                {"label_7", kText, "backing", QRect(38, 153, 110, 20), {}, Face::Regular, 13},
                {"label_8", kText, "backing", QRect(38, 130, 110, 21), {}, Face::Regular, 13},
                {"label_10", kText, "backing", QRect(38, 54, 60, 21), {}, Face::Regular, 13},
                {"txtTotalAscent", kText, "backing", QRect(148, 153, 85, 21), {}, Face::Bold, 14},
                {"label_9", kText, "backing", QRect(38, 90, 110, 37), {}, Face::Regular, 13},
                {"statDirection", kIndicator, "backing", QRect(6, 54, 25, 22)},
            })});

    const std::string location = "POILocationScreen";
    const std::string contents = "scrollAreaWidgetContents";
    trees.push_back({location, QSize(240, 320),
        Join(FourButtonBar(location),
            std::vector<Object>{
                {"btnSubtitle", kButton, Proxy(location), QRect(5, 72, 226, 44), Panel()},
                {"layoutWidget", kWidget, "btnSubtitle", QRect(40, 12, 175, 18)},
                {"horizontalLayout_2", "QHBoxLayout", "layoutWidget"},
                {"labelLocation", kText, "layoutWidget", QRect(), {}, Face::Bold, 12},
                {"Location", kText, "layoutWidget", QRect(), {}, Face::Regular, 11},
                {"iconLocation", kText, "btnSubtitle", QRect(13, 10, 25, 22),
                    {{"pixmap", ":/Icons/i_PaneBtn_Location.mif"}}, Face::OwnWeight, 12},
                Header(location),
                {"scrollArea", "CvnScrollArea", Proxy(location), QRect(10, 116, 218, 177)},
                // Under the scroll area's viewport once taken, at the viewport's width.
                {contents, kWidget, "qt_scrollarea_viewport", QRect()},
                {"icon_2", kIcon, contents, QRect(2, 15, 38, 38), Shows(":/Icons/i_WP_Coordinates.mif")},
                {"PrimaryCoord", kText, contents, QRect(131, 7, 73, 21), {}, Face::Bold, 14},
                {"PrimaryCoordLabel", kText, contents, QRect(40, 10, 90, 17), {}, Face::OwnWeight, 14},
                {"PrimaryDatumLabel", kText, contents, QRect(40, 35, 90, 17), {}, Face::OwnWeight, 14},
                {"PrimaryDatum", kText, contents, QRect(131, 35, 73, 17), {}, Face::Bold, 14},
                {"SecondaryCoordLabel", kText, contents, QRect(40, 128, 90, 17), {}, Face::OwnWeight, 14},
                {"SecondaryCoord", kText, contents, QRect(131, 128, 73, 17), {}, Face::Bold, 14},
                {"SecondaryDatumLabel", kText, contents, QRect(40, 151, 90, 17), {}, Face::OwnWeight, 14},
                {"SecondaryDatum", kText, contents, QRect(131, 151, 73, 17), {}, Face::Bold, 14},
                {"icon3DAbstract", kIcon, contents, QRect(2, 250, 38, 38), Shows(":/Icons/i_Elevation.mif")},
                {"dateTimeLabel_5", kText, contents, QRect(40, 279, 90, 20), {}, Face::Regular, 14},
                {"btnPrimary", kButton, contents, QRect(0, 55, 210, 65)},
                {"PrimaryCoordEW", "cvnCoordEntryWidget", "btnPrimary", QRect(0, 0, 210, 65)},
                {"btnSecondary", kButton, contents, QRect(0, 175, 210, 65)},
                {"SecondaryCoordEW", "cvnCoordEntryWidget", "btnSecondary", QRect(0, 0, 210, 65)},
                {"btnElevation", kButton, contents, QRect(132, 279, 71, 20)},
                {"Elevation", kText, "btnElevation", QRect(0, 0, 71, 20), {}, Face::Any, 0},
            },
            Indicators(location, 294))});

    const std::string description = "POIDescriptionScreen";
    trees.push_back({description, QSize(240, 320),
        Join(FourButtonBar(description),
            std::vector<Object>{
                {"btnSubtitle", kButton, Proxy(description), QRect(5, 72, 226, 44), Panel()},
                {"label_3", kText, "btnSubtitle", QRect(40, 11, 148, 22), {}, Face::Bold, 12},
                {"iconPaneLocation_4", kIcon, "btnSubtitle", QRect(10, 10, 25, 22),
                    Shows(":/Icons/i_PaneBtn_Desciption.mif")},
                Header(description),
            },
            Indicators(description, 296),
            std::vector<Object>{
                {"backing", kBacking, Proxy(description), QRect(5, 114, 230, 178)},
                {"txtDescription", "CvnTextArea", "backing", QRect(0, 0, 230, 177)},
            })});

    const std::string region = "POIRegionInfoScreen";
    trees.push_back({region, QSize(240, 400), {
        {"statusBar", kIcon, Proxy(region), QRect(0, 350, 240, 50), Shows(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
            Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        {"backing", kBacking, Proxy(region), QRect(0, 66, 240, 290)},
        Header(region),
        {"txtRegions", "CvnTextArea", Proxy(region), QRect(5, 70, 230, 280)},
    }});
    return trees;
}

// The tree with each button it gives no pictures showing none.
Tree WithBareButtons(Tree tree)
{
    for (Object& object : tree.objects) {
        if (object.className == kButton && object.pictures.empty())
            object.pictures = {{"normal", nullptr}};
    }
    return tree;
}

TEST_F(PoiListLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesAndFonts)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

        ExpectTree(target, WithBareButtons(tree), Unchecked::Alignment);
    }
}

TEST_F(PoiListLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxy)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("Screen"));
        cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->geometry(), QRect(QPoint(0, 0), tree.size));
        EXPECT_EQ(target->size(), tree.size);
    }
}

// Sibling order after the raises (last on top), and what a finger finds where parts overlap.
TEST_F(PoiListLayoutsTest, OverlappingPartsStackAsTheScreensNeed)
{
    QWidget* list = Build("POIListScreen");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(list, "POIListScreen")),
        (std::vector<std::string>{
            "backing", "backingNoObjects", "listPOI", "statusBar", "bkgnd", "previewIcon", "goIcon"}));

    QWidget* region = Build("POIRegionInfoScreen");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(region, "POIRegionInfoScreen")),
        (std::vector<std::string>{"statusBar", "backing", "headerControl", "txtRegions"}));

    struct Case {
        QWidget* target;
        QPoint at;
        const char* shown;  // the widget there, or the one holding what is there
    };
    const Case cases[] = {
        // The bar lies over the list's lower part, the title panel over its backing.
        {list, QPoint(30, 260), "btnBack"},
        {list, QPoint(100, 260), "ScrollButtonsWidget"},
        {list, QPoint(120, 295), "listPOI"},
        {list, QPoint(10, 300), "previewIcon"},
        {list, QPoint(200, 300), "goIcon"},
        {list, QPoint(150, 40), "bkgnd"},
        {list, QPoint(120, 150), "listPOI"},
        // The backing covers the bar's top rows; the bar below them.
        {region, QPoint(100, 352), "backing"},
        {region, QPoint(30, 380), "btnBack"},
        {region, QPoint(100, 200), "txtRegions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " at " + std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        EXPECT_EQ(HitAt(c.target, c.at, c.shown), c.shown);
    }
}

TEST_F(PoiListLayoutsTest, TextBoxesGetTheSettingsTheScreensRelyOn)
{
    struct Case {
        const char* layout;
        const char* box;
        Qt::Alignment alignment;  // 0: the box's default
        bool ellipsis;
        bool wordWrap;
        bool darkText;  // black window text, (118, 116, 108) when disabled
        int minPixelSize;  // 0: the box's default
    };
    const CvnTextBox plain;
    const bool elides = plain.ellipsis();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment top = Qt::AlignLeft | Qt::AlignTop;
    const Case cases[] = {
        // The title panel's texts take its dark palette.
        {"POIListScreen", "txtTitle", {}, true, false, true, 0},
        {"POIListScreen", "txtSubtitle", {}, true, false, true, 0},
        {"POIListScreen", "txtCurPage", right, elides, false, true, 0},
        {"POIListScreen", "txtNumOfPOI", right, elides, false, true, 0},
        {"POIListScreen", "txtNoObjects", Qt::AlignCenter, elides, false, false, 0},
        {"POIListItem", "textDirection", Qt::AlignCenter, elides, false, false, 0},
        {"POIListItem", "textName", {}, true, false, false, 0},
        {"POIListItem", "textDistance", {}, false, false, false, 0},
        {"POIDetailScreen", "txtDistance", {}, elides, false, false, 11},
        {"POIDetailScreen", "txtDescription", {}, true, false, false, 0},
        {"POIDetailScreen", "txtCoord1", right, true, false, false, 11},
        {"POIDDEScreen", "txtTotalDescent", left, elides, false, true, 0},
        {"POIDDEScreen", "txtDistance", top, elides, false, true, 0},
        {"POIDDEScreen", "txtBearing", {}, elides, false, true, 0},
        {"POIDDEScreen", "dateTimeLabel_3", top, elides, false, true, 0},
        {"POIDDEScreen", "label_10", top, elides, true, true, 0},
        {"POIDDEScreen", "label_9", left, elides, true, true, 0},
        {"POILocationScreen", "labelLocation", {}, true, false, true, 0},
        {"POILocationScreen", "Location", right, true, false, true, 11},
        {"POILocationScreen", "PrimaryCoord", {}, elides, true, false, 0},
        {"POILocationScreen", "SecondaryDatum", {}, elides, true, false, 0},
        {"POILocationScreen", "dateTimeLabel_5", {}, elides, false, true, 0},
        {"POILocationScreen", "Elevation", right, elides, false, true, 0},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->alignment(), c.alignment ? c.alignment : plain.alignment());
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        EXPECT_EQ(box->wordWrap(), c.wordWrap);
        EXPECT_EQ(box->minFontPixelSize(), c.minPixelSize ? c.minPixelSize : plain.minFontPixelSize());
        const QPalette palette = box->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText) == QColor(0, 0, 0) &&
                      palette.color(QPalette::Disabled, QPalette::WindowText) == QColor(118, 116, 108),
            c.darkText);
    }

    QWidget* dde = built.at("POIDDEScreen");
    EXPECT_TRUE(Find<CvnTextBox>(dde, "dateTimeLabel_3")->hasScaledContents());
    for (const char* value : {"txtTotalDescent", "txtElevationChange", "txtBearing", "txtDistance", "txtTotalAscent"})
        EXPECT_EQ(Find<CvnTextBox>(dde, value)->lineWidth(), 0) << value;
    EXPECT_FALSE(Find<CvnStatusIndicator>(dde, "statDirection")->isEnabled());

    QWidget* item = built.at("POIListItem");
    EXPECT_EQ(Find<CvnTextBox>(item, "textDirection")->maximumSize(), QSize(32, 16777215));
    EXPECT_EQ(Find<CvnTextBox>(item, "textName")->minimumSize(), QSize(90, 0));
    EXPECT_EQ(Find<CvnIcon>(item, "ItemIcon")->minimumSize(), QSize(32, 32));

    QWidget* detail = built.at("POIDetailScreen");
    const QSizePolicy coord = Find<CvnTextBox>(detail, "txtCoord1")->sizePolicy();
    EXPECT_EQ(coord.horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(coord.verticalPolicy(), QSizePolicy::Preferred);

    // The 13 points of its own font stay: -1 applies no pixel size.
    QWidget* location = built.at("POILocationScreen");
    auto* elevation = Find<CvnTextBox>(location, "Elevation");
    EXPECT_EQ(elevation->font().pointSize(), 13);
    EXPECT_FALSE(elevation->font().bold());
    EXPECT_EQ(elevation->indent(), 5);
    EXPECT_TRUE(elevation->isClickable());
    EXPECT_EQ(Find<CvnTextBox>(location, "iconLocation")->maximumSize(), QSize(37, 16777215));
    EXPECT_EQ(Find<CvnTextBox>(location, "Location")->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
}

TEST_F(PoiListLayoutsTest, DirectionIndicatorsStartNorthAndGoClockwise)
{
    const std::pair<const char*, const char*> indicators[] = {
        {"POIListItem", "statDirection"},
        {"POIDetailScreen", "iconDirection"},
        {"POIDDEScreen", "statDirectionToolBar"},
        {"POIDDEScreen", "statDirection"},
    };
    std::map<std::string, QWidget*> built;
    for (const auto& [layout, name] : indicators) {
        SCOPED_TRACE(std::string(layout) + " " + name);
        QWidget*& target = built[layout];
        if (!target)
            target = Build(layout);
        auto* indicator = Find<CvnStatusIndicator>(target, name);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->status(), 1);
        EXPECT_EQ(indicator->getMaxStatusValue(), 8);
        EXPECT_EQ(indicator->images().count(QStringLiteral(":/Icons/i_PaneBtn_DNorthEast.mif")), 1);
        EXPECT_TRUE(Shows(indicator->getImage(), ":/Icons/i_PaneBtn_DNorth.mif"));
        indicator->setStatus(3);
        EXPECT_TRUE(Shows(indicator->getImage(), ":/Icons/i_PaneBtn_DEast.mif"));
    }
}

// The three panel buttons stacked by their layout, 2 apart, no outer margin.
TEST_F(PoiListLayoutsTest, TheDetailPanelsStackFromTheTopTwoPixelsApart)
{
    QWidget* detail = Build("POIDetailScreen");
    ASSERT_NE(detail, nullptr);
    auto* holder = Find<QWidget>(detail, "layoutWidget");
    auto* layout = qobject_cast<QVBoxLayout*>(holder->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(layout->spacing(), 2);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(layout->sizeConstraint(), QLayout::SetNoConstraint);
    ASSERT_EQ(layout->count(), 3);
    // Top to bottom in this order, at least the spacing apart, inside the holder.
    const char* order[] = {"btnDDE", "btnDescription", "btnLocation"};
    int below = 0;
    for (int i = 0; i < 3; ++i) {
        QWidget* button = layout->itemAt(i)->widget();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName().toStdString(), order[i]);
        EXPECT_GE(button->y(), i == 0 ? 0 : below + 2);
        EXPECT_TRUE(holder->rect().contains(button->geometry())) << order[i];
        below = button->geometry().bottom() + 1;
    }
    for (const char* row : {"horizontalLayout_3"}) {
        auto* box = Find<QHBoxLayout>(detail, row);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spacing(), 0);
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(box->count(), 5);
    }
}

TEST_F(PoiListLayoutsTest, TheLocationContentIsTallerThanItsAreaAndScrollsOnlyDown)
{
    QWidget* location = Build("POILocationScreen");
    ASSERT_NE(location, nullptr);
    auto* area = Find<CvnScrollArea>(location, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* contents = area->widget();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->objectName(), QStringLiteral("scrollAreaWidgetContents"));
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->height(), 177);
    EXPECT_EQ(contents->height(), 312);
    EXPECT_EQ(contents->minimumHeight(), 312);
    EXPECT_EQ(contents->maximumHeight(), 312);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // See-through area on frosted content.
    EXPECT_TRUE(area->autoFillBackground());
    EXPECT_EQ(area->palette().color(QPalette::Active, QPalette::Window).alpha(), 0);
    EXPECT_EQ(area->palette().color(QPalette::Disabled, QPalette::Base).alpha(), 0);
    EXPECT_TRUE(contents->autoFillBackground());
    EXPECT_EQ(contents->palette().color(QPalette::Active, QPalette::Window), QColor(255, 255, 255, 150));
    EXPECT_EQ(contents->palette().color(QPalette::Active, QPalette::Base).alpha(), 0);
    EXPECT_EQ(contents->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 255, 150));

    for (const char* name : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
        SCOPED_TRACE(name);
        auto* entry = Find<cvnCoordEntryWidget>(location, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->readOnly());
        EXPECT_TRUE(entry->modifiable());
        EXPECT_EQ(entry->font().pointSize(), 13);
        EXPECT_EQ(entry->maximumSize(), QSize(16777215, 70));
    }
    EXPECT_EQ(Find<CvnPushButton>(location, "btnPrimary")->minimumSize(), QSize(71, 20));
    EXPECT_FALSE(Find<CvnPushButton>(location, "btnPrimary")->autoFillBackground());
    EXPECT_EQ(Find<CvnPushButton>(location, "btnSecondary")->minimumSize(), QSize(210, 65));
}

// The busy animation holds its eight frames and waits for the screen to start it.
TEST_F(PoiListLayoutsTest, TheBusyAnimationIsLoadedButNotRunning)
{
    QWidget* list = Build("POIListScreen");
    ASSERT_NE(list, nullptr);
    auto* animation = Find<CvnAnimationCtrl>(list, "ProgressAnimation");
    ASSERT_NE(animation, nullptr);
    QStringList frames;
    for (int i = 1; i <= 8; ++i)
        frames.append(QStringLiteral(":/Icons/i_ETAanimation%1.mif").arg(i));
    EXPECT_EQ(animation->imageList(), frames);
    EXPECT_EQ(animation->framesNum(), 8);

    QWidget* description = Build("POIDescriptionScreen");
    auto* text = Find<CvnTextArea>(description, "txtDescription");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontPixelSize(), 13);
    EXPECT_FALSE(text->autoFillBackground());
    QWidget* region = Build("POIRegionInfoScreen");
    const QSizePolicy fixed = Find<CvnTextArea>(region, "txtRegions")->sizePolicy();
    EXPECT_EQ(fixed.horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(fixed.verticalPolicy(), QSizePolicy::Fixed);
}

// The captions in the test language; the placeholders are set while building and stay.
TEST_F(PoiListLayoutsTest, RetranslationSetsOnlyTheRowsAndKeepsThePlaceholders)
{
    InstallTestLanguage();
    struct Expected {
        std::map<std::string, QString> rows;          // box contents the texts set
        std::map<std::string, QString> placeholders;  // as built, untranslated
        const char* titled = nullptr;                 // the object whose window title a row sets
        QString title;
    };
    const std::map<std::string, Expected> expected = {
        {"POIListScreen",
            {{{"txtTitle", "Sonderziele"}, {"txtSubtitle", "Naechste"}, {"txtNoObjects", "Nichts gefunden"}},
                {{"txtCurPage", "1/1"}, {"txtNumOfPOI", "0"}}, nullptr, ""}},
        {"POIListItem",
            {{{"textDirection", "k. A."}, {"textName", "Name"}, {"txtElevation", "0 Fuss"}, {"textDistance", "10 Fuss"}},
                {}, "POIListItemPB", "Sonderzielzeile"}},
        {"POIDetailScreen",
            {{{"label_3", "Beschreibung"}, {"label_4", "Ort"}, {"label_7", "Optionen"}, {"label_6", "Bilder"}},
                {{"txtDistance", "10 Km"}, {"txtElevation", "10 Km"}, {"txtDescription", "Blah-blah-blah"},
                    {"txtCoord1", "qqqqq"}, {"txtPictNum", "0"}}, nullptr, ""}},
        {"POIDDEScreen",
            {{{"dateTimeLabel_3", "Entfernung:"}, {"label_7", "Gesamtanstieg:"}, {"label_8", "Gesamtabstieg:"},
                 {"label_10", "Peilung:"}, {"label_9", "Hoehenaenderung:"}},
                {{"txtDistanceToolBar", "10 Km"}, {"txtElevation", "10 Km"}, {"txtTotalDescent", "0"},
                    {"txtElevationChange", "0"}, {"txtBearing", "0"}, {"txtDistance", "0"}, {"txtTotalAscent", "0"}}, nullptr, ""}},
        {"POILocationScreen",
            {{{"labelLocation", "Ort"}, {"iconLocation", ""}, {"PrimaryCoord", ""}, {"PrimaryCoordLabel", "Erste: "},
                 {"PrimaryDatumLabel", "Bezug: "}, {"PrimaryDatum", ""}, {"SecondaryCoordLabel", "Zweite: "},
                 {"SecondaryCoord", ""}, {"SecondaryDatumLabel", "Bezug:"}, {"SecondaryDatum", ""},
                 {"dateTimeLabel_5", "Hoehe:"}, {"Elevation", "0,0"}},
                {{"Location", ""}}, nullptr, ""}},
        {"POIDescriptionScreen", {{{"label_3", "Beschreibung"}}, {}, nullptr, ""}},
        {"POIRegionInfoScreen", {{}, {}, nullptr, ""}},
    };
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        const Expected& e = expected.at(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            if (e.rows.count(name)) {
                EXPECT_EQ(box->content(), e.rows.at(name)) << name;
            } else {
                ASSERT_TRUE(e.placeholders.count(name)) << name;
                EXPECT_EQ(box->content(), e.placeholders.at(name)) << name;
            }
        }
        QWidget* titled = e.titled ? Find<QWidget>(target, e.titled) : nullptr;
        if (e.titled) {
            ASSERT_NE(titled, nullptr);
            EXPECT_EQ(titled->windowTitle(), e.title);
        }
        // The emptied picture holder keeps its picture.
        if (tree.base == "POILocationScreen") {
            EXPECT_TRUE(
                Shows(Find<CvnTextBox>(target, "iconLocation")->pixmap(), ":/Icons/i_PaneBtn_Location.mif"));
        }
        const auto areas = target->findChildren<CvnTextArea*>();
        for (CvnTextArea* area : areas)
            EXPECT_TRUE(area->toPlainText().isEmpty()) << area->objectName().toStdString();

        // The screen fills everything, then the language changes: once, and once more.
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        for (CvnTextArea* area : areas)
            area->setPlainText(QStringLiteral("screen text"));
        if (titled)
            titled->setWindowTitle(QStringLiteral("screen title"));
        auto snapshot = [&] {
            std::map<std::string, QString> shown;
            for (CvnTextBox* box : boxes)
                shown[box->objectName().toStdString()] = box->content();
            for (CvnTextArea* area : areas)
                shown[area->objectName().toStdString()] = area->toPlainText();
            shown["(title)"] = titled ? titled->windowTitle() : QString();
            return shown;
        };
        const auto once = RetranslateTwice(tree.base, target, snapshot);
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(once.at(name), e.rows.count(name) ? e.rows.at(name) : QStringLiteral("screen value")) << name;
        }
        // The description empties for the screen to fill again; the regions' text stays.
        if (tree.base == "POIDescriptionScreen") {
            EXPECT_EQ(once.at("txtDescription"), QString());
        }
        if (tree.base == "POIRegionInfoScreen") {
            EXPECT_EQ(once.at("txtRegions"), QStringLiteral("screen text"));
        }
        if (titled) {
            EXPECT_EQ(once.at("(title)"), e.title);
        }
    }
}

}  // namespace
