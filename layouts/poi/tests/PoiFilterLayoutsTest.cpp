// The POI category and visibility screens and their rows, the keypad and audio tests, the compass
// background and the nearby search, built through the loaded layouts library over stand-in
// pictures: every tree by name, class, parent, place, pictures, fonts, palettes and alignment,
// the stacking where parts overlap, the settings the screens rely on, and the texts over a
// language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnKeyButton.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class PoiFilterLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kCheck = "CvnPushCheckBox";
constexpr const char* kVirtualList = "CvnVirtualList";
constexpr const char* kBacking = "CvnBacking";
constexpr const char* kWidget = "QWidget";

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const char* const kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
const char* const kTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";

Pictures Back() { return {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}; }
Pictures Menu() { return {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}; }
Pictures ViewOnMap() { return {{"normal", ":/Icons/i_ToolBar_POI.mif"}, {"pressed", ":/Icons/i_ToolBar_POI_h.mif"}}; }
Pictures Image(const char* path) { return {{"image", path}}; }
Pictures Key(const char* plain, const char* highlighted)
{
    return {{"normal", plain}, {"pressed", highlighted}, {"focused", highlighted}, {"disabled", plain}};
}

// A kind of the nearby search: its check button, icon and name.
std::vector<Object> KindRows(const char* button, int y, const char* icon, QRect iconAt, const char* picture,
    const char* text, int textWidth)
{
    return {
        {button, kCheck, "scrollAreaWidgetContents", QRect(0, y, 226, 53),
            {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"},
                {"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"}}},
        {icon, kIcon, button, iconAt, Image(picture)},
        {text, kText, button, QRect(80, 10, textWidth, 31), {}, Face::Inherited, 18},
    };
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;
    const std::string categories = Proxy("POICategoryListScreen");
    trees.push_back({"POICategoryListScreen", QSize(241, 320), {
        {"bkgnd", kIcon, categories, QRect(5, 26, 230, 42), Image(":/Bkgd/bkgd_TitleArea.mif")},
        {"iconWpt", kIcon, "bkgnd", QRect(0, 1, 38, 38), Image(":/Icons/i_poiicon.mif")},
        {"txtTitle", kText, "bkgnd", QRect(37, 3, 141, 17), {}, Face::Bold, 14, Tint::Black},
        {"txtSubtitle", kText, "bkgnd", QRect(40, 21, 141, 17), {}, Face::Inherited, 13, Tint::Black},
        {"txtCurPage", kText, "bkgnd", QRect(171, 3, 53, 16), {}, Face::Inherited, 13, Tint::Black, kRight},
        {"txtNumOfPOI", kText, "bkgnd", QRect(189, 21, 35, 20), {}, Face::Inherited, 13, Tint::Black, kRight},
        {"listPOICategory", kVirtualList, categories, QRect(0, 80, 240, 225)},
        {"statusBar", kIcon, categories, QRect(0, 270, 240, 50), Image(kBottomBar)},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43), Menu()},
        {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
        {"backing", kBacking, categories, QRect(5, 26, 230, 42)},
        {"backingNoObjects", kBacking, categories, QRect(10, 140, 220, 32)},
        {"txtNoObjects", kText, "backingNoObjects", QRect(0, 0, 220, 32), {}, Face::Inherited, 16, Tint::Any,
            kCentred},
    }});

    trees.push_back({"POICategoryListItem", QSize(226, 53), {
        {"POICategoryListItemPB", kButton, Proxy("POICategoryListItem"), QRect(0, 0, 226, 53),
            {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_f.mif"},
                {"focused", ":/Buttons/b_list_f.mif"}}},
        {"ItemIcon", kIcon, "POICategoryListItemPB", QRect(9, 7, 38, 38), Image(":/Icons/i_WP_Coordinates.mif")},
        {"ItemText", kText, "POICategoryListItemPB", QRect(49, 11, 168, 29), {}, Face::Bold, 12},
    }});

    const std::string selection = Proxy("POISelection");
    trees.push_back({"POISelection", QSize(240, 320), {
        {"statusBar", kIcon, selection, QRect(0, 330, 240, 50), Image(kBottomBar)},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
        {"btnViewOnMap", kButton, "statusBar", QRect(70, 5, 60, 43), ViewOnMap()},
        {"btnContextMenu", kButton, "statusBar", QRect(10, 10, 60, 43), Menu()},
        {"icon", kIcon, selection, QRect(0, 21, 240, 46), Image(kTitleBar)},
        {"txtLabel", kText, "icon", QRect(54, 0, 140, 46), {}, Face::Bold, 16, Tint::WhiteAll, kCentred},
        {"txtCurPage", kText, "icon", QRect(196, 0, 40, 46), {}, Face::Bold, 12, Tint::White, kRight},
        {"iconTitle", kIcon, "icon", QRect(-4, 1, 60, 43), Image(":/Icons/i_ToolBar_POI.mif")},
        {"list", kVirtualList, selection, QRect(0, 70, 240, 248)},
    }});

    trees.push_back({"POISelectionItem", QSize(226, 53), {
        {"POICategoryListItemPB", kCheck, Proxy("POISelectionItem"), QRect(0, 0, 226, 53),
            {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"},
                {"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_f.mif"},
                {"focused", ":/Buttons/b_list_f.mif"}}},
        {"ItemIcon", kIcon, "POICategoryListItemPB", QRect(38, 7, 38, 38), Image(":/Icons/i_WP_Coordinates.mif")},
        {"ItemText", kText, "POICategoryListItemPB", QRect(76, 11, 141, 29), {}, Face::Bold, 12},
        {"iconRight", kIcon, "POICategoryListItemPB", QRect(196, 12, 17, 27), Image(":/Icons/i_StripCompassEast.mif")},
    }});

    trees.push_back({"KeypadTestScreen", QSize(240, 320), {
        {"iconTitleBar", kIcon, Proxy("KeypadTestScreen"), QRect(0, 20, 240, 46), Image(kTitleBar)},
        {"lblProfileKeypad", kText, "iconTitleBar", QRect(40, 2, 190, 40), {}, Face::Bold, 16, Tint::White, kCentred},
        {"iconKeypad", kIcon, "iconTitleBar", QRect(2, 4, 38, 38), Image(":/Icons/i_Keypad.mif")},
        {"icon", kIcon, Proxy("KeypadTestScreen"), QRect(0, 118, 240, 115), Image(":/Bkgd/bkgd_Keypad-Test.mif")},
        {"btnKeyBack", kButton, "icon", QRect(0, 8, 98, 47),
            Key(":/Buttons/b_keypadText_back.mif", ":/Buttons/b_keypadText_back_h.mif")},
        {"btnKeyMenu", kButton, "icon", QRect(140, 8, 98, 47),
            Key(":/Buttons/b_keypadText_menu.mif", ":/Buttons/b_keypadText_menu_h.mif")},
        {"btnKeyZoomout", kButton, "icon", QRect(0, 60, 98, 51),
            Key(":/Buttons/b_keypadText_zoom-.mif", ":/Buttons/b_keypadText_zoom-_h.mif")},
        {"btnKeyZoomin", kButton, "icon", QRect(140, 60, 98, 51),
            Key(":/Buttons/b_keypadText_zoom+.mif", ":/Buttons/b_keypadText_zoom+_h.mif")},
        {"btnKeyReturn", kButton, "icon", QRect(98, 29, 46, 49),
            Key(":/Buttons/b_Keypad-Test_enter.mif", ":/Buttons/b_Keypad-Test_enter_h.mif")},
        {"btnKeyLeft", kButton, "icon", QRect(77, 35, 16, 42),
            Key(":/Buttons/b_keypadTest_arrowleft.mif", ":/Buttons/b_keypadTest_arrowleft_h.mif")},
        {"btnKeyUp", kButton, "icon", QRect(97, 12, 42, 16),
            Key(":/Buttons/b_keypadTest_arrowUP.mif", ":/Buttons/b_keypadTest_arrowUP_h.mif")},
        {"btnKeyRight", kButton, "icon", QRect(146, 35, 20, 42),
            Key(":/Buttons/b_keypadTest_arrowright.mif", ":/Buttons/b_keypadTest_arrowright_h.mif")},
        {"btnKeyDown", kButton, "icon", QRect(97, 79, 42, 16),
            Key(":/Buttons/b_keypadTest_arrowdown.mif", ":/Buttons/b_keypadTest_arrowdown_h.mif")},
    }});

    trees.push_back({"AudioTestScreen", QSize(240, 320), {
        {"btnOk", kButton, Proxy("AudioTestScreen"), QRect(110, 270, 107, 41),
            {{"normal", ":/Buttons/b_KB_OK&Cancel.mif"}}},
        {"lblOk", kText, "btnOk", QRect(5, 2, 98, 32), {}, Face::Bold, 14, Tint::Any, kCentred},
        {"iconTitleBar", kIcon, Proxy("AudioTestScreen"), QRect(0, 20, 240, 46), Image(kTitleBar)},
        {"lblProfileName_3", kText, "iconTitleBar", QRect(40, 1, 188, 43), {}, Face::Bold, 16, Tint::White, kCentred},
        {"iconAudio", kIcon, "iconTitleBar", QRect(1, 4, 38, 38), Image(":/Icons/i_AudioTest.mif")},
    }});

    const std::string compass = Proxy("CompassBkgndScreen");
    trees.push_back({"CompassBkgndScreen", QSize(240, 320), {
        {"statusBar", kIcon, compass, QRect(0, 100, 240, 50), Image(kBottomBar)},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
        {"btnMenu", kButton, "statusBar", QRect(178, 11, 55, 41),
            {{"normal", ":/Buttons/b_KB_OK.mif"}, {"pressed", ":/Buttons/b_KB_OK_f.mif"}}},
        {"btnPrev", kButton, "statusBar", QRect(49, 17, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveLeft.mif"}, {"pressed", ":/Buttons/b_KB_MoveLeft_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveLeft_f.mif"}}},
        {"btnNext", kButton, "statusBar", QRect(150, 17, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveRight.mif"}, {"pressed", ":/Buttons/b_KB_MoveRight_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveRight_f.mif"}}},
        {"icon", kIcon, compass, QRect(0, 21, 240, 46), Image(kTitleBar)},
        {"labelName", kText, "icon", QRect(35, 1, 171, 41), {}, Face::Bold, 16, Tint::White, kCentred},
        {"ActiveIcon", kIcon, "icon", QRect(2, 6, 32, 32), Image(":/Icons/i_MenuIcon_Checkmark.mif")},
        {"labelNumber", kText, "icon", QRect(208, 24, 31, 16), {}, Face::Bold, 12, Tint::White, kRight},
        {"labelPage", kText, "icon", QRect(208, 5, 31, 16), {}, Face::Bold, 12, Tint::White, kRight},
        {"iconCompass", kIcon, compass, QRect(0, 73, 240, 200)},
        {"iconPrev", kIcon, compass, QRect(0, 275, 30, 43), Image(":/Buttons/b_Prev.mif")},
        {"iconNext", kIcon, compass, QRect(210, 275, 30, 43), Image(":/Buttons/b_Next.mif")},
        {"btnOK", "cvnKeyButton", compass, QRect(100, 282, 45, 28),
            {{"normalBmp", ":/Buttons/b_KB_OK.mif"}, {"focusedBmp", ":/Buttons/b_KB_OK_f.mif"},
                {"pressedBmp", ":/Buttons/b_KB_OK_h.mif"}}},
    }});

    const std::string nearby = Proxy("NearByTypeScreen");
    std::vector<Object> kinds = {
        {"statusBar", kIcon, nearby, QRect(0, 230, 240, 50), Image(kBottomBar)},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
        {"btnViewOnMap", kButton, "statusBar", QRect(70, 5, 60, 43), ViewOnMap()},
        {"btnContextMenu", kButton, "statusBar", QRect(10, 10, 60, 43), Menu()},
        {"iconTitle", kIcon, nearby, QRect(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"txtLabel", kText, "iconTitle", QRect(1, 0, 236, 35), {}, Face::Bold, 16, Tint::WhiteAll, kCentred},
        {"scrollArea", "CvnScrollArea", nearby, QRect(0, 60, 240, 251)},
        // The area places its widget itself: the saved (0, -59) is gone.
        {"scrollAreaWidgetContents", kWidget, "qt_scrollarea_viewport", QRect(0, 0, 230, 363)},
    };
    for (auto rows : {
             KindRows("RouteButton", 268, "icon_2", QRect(40, 7, 38, 41), ":/Icons/i_Routes.mif", "RouteText", 131),
             KindRows("GeocacheButton", 109, "icon_3", QRect(42, 17, 26, 20), ":/Icons/i_GeocacheIcons.mif",
                 "GeocachesText", 131),
             KindRows("wptButton", 2, "icon", QRect(40, 7, 38, 41), ":/Icons/i_WayPoints.mif", "WptText", 131),
             KindRows("ChildWptButton", 55, "icon_4", QRect(38, 5, 38, 38), ":/Icons/i_WayPoints.mif",
                 "ChildWptText", 132),
             KindRows("POIButton", 162, "icon_5", QRect(40, 7, 38, 38), ":/Icons/i_poiicon.mif", "POItext", 131),
             KindRows("TrackButton", 215, "icon_41", QRect(40, 10, 32, 30), ":/Icons/i_track_icon.mif", "TrackText",
                 131)})
        kinds.insert(kinds.end(), rows.begin(), rows.end());
    kinds.push_back({"OKButton", kButton, "scrollAreaWidgetContents", QRect(90, 333, 45, 28),
        {{"normal", ":/Buttons/b_KB_OK.mif"}, {"pressed", ":/Buttons/b_KB_OK_h.mif"},
            {"focused", ":/Buttons/b_KB_OK_f.mif"}}});
    trees.push_back({"NearByTypeScreen", QSize(240, 320), kinds});

    const std::string found = Proxy("SearchNearbyListScreen");
    trees.push_back({"SearchNearbyListScreen", QSize(240, 320), {
        {"statusBar", kIcon, found, QRect(0, 270, 240, 50), Image(kBottomBar)},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43), Menu()},
        {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
        {"lvRoutes", kVirtualList, found, QRect(0, 80, 240, 225)},
        {"icon_2", kIcon, found, QRect(0, 20, 240, 46), Image(kTitleBar)},
        {"txtCurPage", kText, "icon_2", QRect(182, 3, 51, 20), {}, Face::Antialiased, 13, Tint::White, kRight},
        {"txtNumOfCaches", kText, "icon_2", QRect(198, 23, 35, 20), {}, Face::Antialiased, 13, Tint::White, kRight},
        {"textBox", kText, "icon_2", QRect(21, 0, 175, 43), {}, Face::Bold, 16, Tint::WhiteAll, kCentred},
        // The first frame's size, which the stand-in gives as the row's.
        {"ProgressAnimation", "CvnAnimationCtrl", "icon_2", QRect(207, 7, 33, 34)},
        {"backingNoObjects", kBacking, found, QRect(10, 140, 220, 32)},
        {"txtNoObjects", kText, "backingNoObjects", QRect(0, 0, 220, 32), {}, Face::Inherited, 16, Tint::Any,
            kCentred},
    }});
    return trees;
}

TEST_F(PoiFilterLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesFontsAndPalettes)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
    }
}

TEST_F(PoiFilterLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxyAndSize)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// Sibling order from the bottom, and what a finger finds where parts overlap.
TEST_F(PoiFilterLayoutsTest, OverlappingPartsStackAsTheScreensNeed)
{
    struct Order {
        const char* layout;
        const char* parent;  // null: the proxy
        std::vector<std::string> names;
    };
    const Order orders[] = {
        // Every part of the category screen is raised, in the order given.
        {"POICategoryListScreen", nullptr, {"backing", "backingNoObjects", "bkgnd", "listPOICategory", "statusBar"}},
        // Elsewhere the later sibling lies above: the menu button over the back button.
        {"POISelection", "statusBar", {"btnBack", "btnViewOnMap", "btnContextMenu"}},
        {"NearByTypeScreen", "statusBar", {"btnBack", "btnViewOnMap", "btnContextMenu"}},
        {"SearchNearbyListScreen", nullptr, {"statusBar", "lvRoutes", "icon_2", "backingNoObjects"}},
        {"CompassBkgndScreen", nullptr, {"statusBar", "icon", "iconCompass", "iconPrev", "iconNext", "btnOK"}},
    };
    std::map<std::string, QWidget*> built;
    for (const Order& order : orders) {
        SCOPED_TRACE(std::string(order.layout) + " " + (order.parent ? order.parent : "proxy"));
        QWidget*& target = built[order.layout];
        if (!target)
            target = Build(order.layout);
        ASSERT_NE(target, nullptr);
        QWidget* parent = order.parent ? Find<QWidget>(target, order.parent) : ProxyOf(target, order.layout);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(ChildNames(parent), order.names);
    }

    struct Hit {
        const char* layout;
        const char* in;  // the widget asked, null: the target
        QPoint at;
        const char* shown;
    };
    const Hit hits[] = {
        // The title area covers its backing; the bar lies over the list's foot.
        {"POICategoryListScreen", nullptr, QPoint(100, 40), "bkgnd"},
        {"POICategoryListScreen", nullptr, QPoint(30, 290), "btnBack"},
        {"POICategoryListScreen", nullptr, QPoint(120, 200), "listPOICategory"},
        {"POISelection", "statusBar", QPoint(15, 20), "btnContextMenu"},
        {"NearByTypeScreen", "statusBar", QPoint(15, 20), "btnContextMenu"},
        {"NearByTypeScreen", "statusBar", QPoint(110, 8), "btnViewOnMap"},
        // The bar stands across the compass preview, which is made later and lies over it.
        {"CompassBkgndScreen", nullptr, QPoint(30, 125), "iconCompass"},
        {"CompassBkgndScreen", nullptr, QPoint(120, 90), "iconCompass"},
        {"CompassBkgndScreen", nullptr, QPoint(120, 200), "iconCompass"},
        {"AudioTestScreen", nullptr, QPoint(160, 290), "lblOk"},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(std::string(hit.layout) + " " + hit.shown);
        QWidget*& target = built[hit.layout];
        if (!target)
            target = Build(hit.layout);
        ASSERT_NE(target, nullptr);
        QWidget* in = hit.in ? Find<QWidget>(target, hit.in) : target;
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(HitAt(in, hit.at, hit.shown), hit.shown);
    }
    // The visibility screen's bar lies wholly below its 320 rows.
    QWidget* selection = built.at("POISelection");
    EXPECT_FALSE(selection->rect().intersects(Find<QWidget>(selection, "statusBar")->geometry()));
}

TEST_F(PoiFilterLayoutsTest, TheAudioTestCarriesATwelvePointFontItsChildrenInherit)
{
    QWidget* target = Build("AudioTestScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->font().pointSize(), 12);
    EXPECT_TRUE(target->font().resolveMask() & QFont::SizeResolved);
    for (const char* name : {"btnOk", "iconTitleBar", "iconAudio"}) {
        EXPECT_EQ(Find<QWidget>(target, name)->font().pointSize(), 12) << name;
    }
    // The others keep the application's font.
    QWidget* other = Build("KeypadTestScreen");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->font().resolveMask() & QFont::SizeResolved);
}

// Painted as a fresh button with only that picture paints it.
QImage Painted(CvnPushButton* button)
{
    return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
QImage PaintedAlone(QWidget* screen, const QRect& geometry, const char* path)
{
    CvnPushButton alone(screen);
    alone.setNormal(QPixmap(QString::fromLatin1(path)));
    alone.setGeometry(geometry);
    alone.setFocusPolicy(Qt::NoFocus);
    return Painted(&alone);
}

TEST_F(PoiFilterLayoutsTest, AKeyShowsItsPlainPictureDisabledAndItsHighlightedOneFocused)
{
    QWidget* target = Build("KeypadTestScreen");
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* key;
        const char* plain;
        const char* highlighted;
    };
    const Case cases[] = {
        {"btnKeyBack", ":/Buttons/b_keypadText_back.mif", ":/Buttons/b_keypadText_back_h.mif"},
        {"btnKeyReturn", ":/Buttons/b_Keypad-Test_enter.mif", ":/Buttons/b_Keypad-Test_enter_h.mif"},
        {"btnKeyDown", ":/Buttons/b_keypadTest_arrowdown.mif", ":/Buttons/b_keypadTest_arrowdown_h.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto* key = Find<CvnPushButton>(target, c.key);
        ASSERT_NE(key, nullptr);
        const QImage plain = PaintedAlone(&Screen(), key->geometry(), c.plain);
        const QImage highlighted = PaintedAlone(&Screen(), key->geometry(), c.highlighted);
        ASSERT_NE(plain, highlighted);
        key->setEnabled(false);
        Settle();
        EXPECT_EQ(Painted(key), plain);
        key->setEnabled(true);
        key->setFocus();
        Settle();
        ASSERT_TRUE(key->hasFocus());
        EXPECT_EQ(Painted(key), highlighted);
    }
}

TEST_F(PoiFilterLayoutsTest, CheckButtonsKeyAndAnimationGetTheSettingsTheScreensRelyOn)
{
    QWidget* item = Build("POISelectionItem");
    ASSERT_NE(item, nullptr);
    auto* row = Find<CvnPushCheckBox>(item, "POICategoryListItemPB");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getMarkPosition(), QPoint(10, 12));
    EXPECT_EQ(row->maximumSize(), QSize(226, 53));
    EXPECT_EQ(row->windowTitle(), QStringLiteral("POIRootCtgListItem"));

    QWidget* nearby = Build("NearByTypeScreen");
    ASSERT_NE(nearby, nullptr);
    for (const char* name :
        {"wptButton", "ChildWptButton", "GeocacheButton", "POIButton", "TrackButton", "RouteButton"}) {
        SCOPED_TRACE(name);
        auto* kind = Find<CvnPushCheckBox>(nearby, name);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->getMarkPosition(), QPoint(12, 12));
        EXPECT_EQ(kind->minimumSize(), QSize(226, 53));
        EXPECT_EQ(kind->maximumSize(), QSize(226, 53));
    }
    for (const char* name : {"btnContextMenu", "OKButton"}) {
        const QFont font = Find<QWidget>(nearby, name)->font();
        EXPECT_FALSE(font.bold()) << name;
        EXPECT_EQ(font.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias) << name;
    }

    QWidget* compass = Build("CompassBkgndScreen");
    ASSERT_NE(compass, nullptr);
    auto* ok = Find<cvnKeyButton>(compass, "btnOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->buttonType(), cvnKeyButton::Control);
    EXPECT_EQ(ok->keyCode(), Qt::Key_Enter);

    QWidget* found = Build("SearchNearbyListScreen");
    ASSERT_NE(found, nullptr);
    auto* animation = Find<CvnAnimationCtrl>(found, "ProgressAnimation");
    ASSERT_NE(animation, nullptr);
    QStringList frames;
    for (int i = 1; i <= 8; ++i)
        frames.append(QStringLiteral(":/Icons/i_ETAanimation%1.mif").arg(i));
    EXPECT_EQ(animation->imageList(), frames);
    EXPECT_EQ(animation->framesNum(), 8);
    EXPECT_EQ(animation->size(), QPixmap(frames.front()).size());
    auto* count = Find<CvnTextBox>(found, "txtNumOfCaches");
    EXPECT_TRUE(count->ellipsis());
    auto* title = Find<CvnTextBox>(found, "textBox");
    EXPECT_TRUE(title->hasScaledContents());
    EXPECT_TRUE(title->wordWrap());

    QWidget* categories = Build("POICategoryListScreen");
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(Find<CvnTextBox>(categories, "txtTitle")->ellipsis());
    EXPECT_TRUE(Find<CvnTextBox>(categories, "txtSubtitle")->ellipsis());
    EXPECT_FALSE(Find<CvnTextBox>(categories, "txtCurPage")->ellipsis());
    QWidget* selection = Build("POISelection");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(Find<CvnTextBox>(selection, "txtLabel")->ellipsis());
    for (auto [layout, name] : {std::pair{"KeypadTestScreen", "lblProfileKeypad"},
             {"AudioTestScreen", "lblProfileName_3"}, {"CompassBkgndScreen", "labelName"}}) {
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(Find<CvnTextBox>(target, name)->wordWrap()) << layout;
    }
}

// The column is taller than the area: the OK button at row 333 is reached by scrolling.
TEST_F(PoiFilterLayoutsTest, TheNearbyKindsScrollInTheirAreaUpToTheOkButton)
{
    QWidget* target = Build("NearByTypeScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    ASSERT_EQ(area->widget(), contents);
    EXPECT_EQ(area->maximumSize(), QSize(16777215, 271));
    EXPECT_EQ(area->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(area->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->frameShadow(), QFrame::Plain);
    EXPECT_EQ(area->lineWidth(), 0);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(contents->minimumSize(), QSize(230, 363));
    EXPECT_EQ(contents->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(contents->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    QWidget* ok = Find<QWidget>(target, "OKButton");
    QWidget* viewport = area->viewport();
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(ok->mapTo(viewport, QPoint(0, 0)).y(), viewport->height());
    area->ensureWidgetVisible(ok);
    Settle();
    const QRect shown(ok->mapTo(viewport, QPoint(0, 0)), ok->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << shown.y();
}

// The texts in the test language, twice as once; the placeholders are set while building and stay.
TEST_F(PoiFilterLayoutsTest, RetranslationSetsOnlyTheRowsAndKeepsThePlaceholders)
{
    InstallTestLanguage();
    struct Expected {
        std::map<std::string, QString> contents;  // every text box's content after the texts
        QString targetTitle;                       // null: none set
        std::map<std::string, QString> titles = {};  // objects' window titles
        std::map<std::string, QString> buttonTexts = {};
    };
    const std::map<std::string, Expected> expected = {
        {"POICategoryListScreen",
            {{{"txtTitle", "Points of interest"}, {"txtSubtitle", "Naechste"}, {"txtCurPage", "1/1"},
                 {"txtNumOfPOI", "0"}, {"txtNoObjects", "No categories found"}},
                QString()}},
        {"POICategoryListItem",
            {{{"ItemText", "Text"}}, QString(), {{"POICategoryListItemPB", "Kategoriezeile"}}}},
        {"POISelection",
            {{{"txtLabel", "POI-Sichtbarkeit"}, {"txtCurPage", "0/0"}}, QStringLiteral("Sichtbarkeit (Titel)")}},
        // A fixed name: the language leaves it.
        {"POISelectionItem", {{{"ItemText", "Text"}}, QString(), {{"POICategoryListItemPB", "POIRootCtgListItem"}}}},
        {"KeypadTestScreen", {{{"lblProfileKeypad", "Keypad Test"}}, QStringLiteral("KeypadTestScreen")}},
        {"AudioTestScreen",
            {{{"lblOk", "Gut"}, {"lblProfileName_3", "Audio Test"}}, QStringLiteral("Dialog"), {},
                {{"btnOk", ""}}}},
        {"CompassBkgndScreen",
            {{{"labelName", "Standard"}, {"labelNumber", ""}, {"labelPage", ""}}, QString()}},
        {"NearByTypeScreen",
            {{{"txtLabel", "Search Nearby"}, {"RouteText", "Routen"}, {"GeocachesText", "Geocaches"},
                 {"WptText", "Waypoints"}, {"ChildWptText", "Child Waypoints"}, {"POItext", "POI"},
                 {"TrackText", "Tracks"}},
                QStringLiteral("Umkreis (Titel)")}},
        {"SearchNearbyListScreen",
            {{{"txtCurPage", "0/0"}, {"txtNumOfCaches", "0"}, {"textBox", "Nearby Search Result"},
                 {"txtNoObjects", "Nichts gefunden"}},
                QString()}},
    };
    for (const auto& [base, want] : expected) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            if (pass)
                Retranslate(base, target);
            EXPECT_EQ(ContentsOf(target->findChildren<CvnTextBox*>()), want.contents);
            EXPECT_EQ(target->windowTitle(), want.targetTitle);
            for (const auto& [name, title] : want.titles)
                EXPECT_EQ(Find<QWidget>(target, name.c_str())->windowTitle(), title) << name;
            for (const auto& [name, text] : want.buttonTexts)
                EXPECT_EQ(Find<CvnPushButton>(target, name.c_str())->text(), text) << name;
        }
    }
}

}  // namespace
