// The map preview, the turn list, the nearest objects and the geocache bubble through the loaded
// layouts library over the stand-in pictures: each tree by name, class and parent, the stacking
// the screens rely on, what the targets tell their screens, the pictures by path and status, the
// text boxes' settings, and the initial contents that a language leaves alone.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnNorthUpWidget.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Shows;

class MapListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {
protected:
    // One target per layout for a table of cases.
    QWidget* Built(const std::string& base)
    {
        QWidget*& target = m_built[base];
        if (!target)
            target = Build(base);
        return target;
    }

    std::map<std::string, QWidget*> m_built;
};

const char* const kLayouts[] = {"MapPreviewScreen", "TurnListScreen", "NearestObjectsListScreen", "GeocachePopUp"};

// ---- The trees, independent of the layouts' own tables.

struct Object {
    const char* name;
    const char* className;
    const char* parent;  // object name of the parent (of a layout: its widget); null: the proxy
    int slot = -1;       // index in the parent's box layout
};

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;  // in creation order
    std::vector<const char*> absent;
};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIndicator = "CvnStatusIndicator";
constexpr const char* kWidget = "QWidget";
constexpr const char* kHBox = "QHBoxLayout";

std::vector<Tree> Trees()
{
    // No layout of the map screens has the big go button.
    return {
        {"MapPreviewScreen", {240, 320},
            {
                {"cvnMapControl", "CvnMapControl", nullptr},
                {"iconLatLong", kIcon, "cvnMapControl"},
                {"txtDistance", kText, "iconLatLong"},
                {"txtAddInfo", kText, "iconLatLong"},
                {"destIcon", kIcon, "iconLatLong"},
                {"widgetScale", kWidget, "cvnMapControl"},
                {"iconScale", kIcon, "widgetScale"},
                {"txtScale", kText, "widgetScale"},
                {"txtScaleShadow", kText, "widgetScale"},
                {"NorthUp", "CvnNorthUpWidget", "cvnMapControl"},
                {"ZoomIn", kButton, "cvnMapControl"},
                {"ZoomOut", kButton, "cvnMapControl"},
                {"addressBkg", kWidget, "cvnMapControl"},
                {"Name", kText, "addressBkg"},
                {"Description", kText, "addressBkg"},
                {"iconArea", kWidget, "cvnMapControl"},
                {"layoutWidget", kWidget, "iconArea"},
                {"horizontalLayout1", kHBox, "layoutWidget"},
                {"txtArea", kText, "layoutWidget", 0},
                {"txtAreaValue", kText, "layoutWidget", 1},
                {"layoutWidget_2", kWidget, "iconArea"},
                {"horizontalLayout2", kHBox, "layoutWidget_2"},
                {"txtPerimeter", kText, "layoutWidget_2", 0},
                {"txtPerimeterValue", kText, "layoutWidget_2", 1},
                {"panelBottom", kIcon, nullptr},
                {"btnRouteOptions", kButton, "panelBottom"},
                {"btnBack", kButton, "panelBottom"},
                {"btnGo", kButton, nullptr},
                {"textBox", kText, "btnGo"},
            },
            {"btnBigGo", "txtLatLon", "compass", "dashboardBar", "btnContextMenu"}},
        {"TurnListScreen", {240, 320},
            {
                {"statusBar", kIcon, nullptr},
                {"btnBack", kButton, "statusBar"},
                {"btnSortType", kButton, "statusBar"},
                {"lblSortType", kText, "btnSortType"},
                {"list", "CvnList", nullptr},
                {"btnListHeader", kButton, nullptr},
                {"txtLabel", kText, "btnListHeader"},
                {"txtCurPage", kText, "btnListHeader"},
                {"txtNumOfAddress", kText, "btnListHeader"},
            },
            {"btnBigGo", "btnMenu", "listObjects"}},
        {"NearestObjectsListScreen", {240, 320},
            {
                {"bkgnd", kIcon, nullptr},
                {"txtCurPage", kText, "bkgnd"},
                {"txtNumOfObjects", kText, "bkgnd"},
                {"txtObjects", kText, "bkgnd"},
                {"statusBar", kIcon, nullptr},
                {"ScrollButtonsWidget", kWidget, "statusBar"},
                {"btnBack", kButton, "statusBar"},
                {"btnMenu", kButton, "statusBar"},
                {"listObjects", "CvnVirtualList", nullptr},
            },
            {"btnBigGo", "list", "btnSortType"}},
        {"GeocachePopUp", {222, 75},
            {
                {"GeocachePopUpCtrl", kIcon, nullptr},
                {"btnGo", kButton, "GeocachePopUpCtrl"},
                {"txtName", kText, "GeocachePopUpCtrl"},
                {"iconObj", kIcon, "GeocachePopUpCtrl"},
                {"txtDiffTerr", kText, "GeocachePopUpCtrl"},
                {"btnDetails", kButton, "GeocachePopUpCtrl"},
                {"iconStatus", kIndicator, "GeocachePopUpCtrl"},
                {"iconSize", kIndicator, "GeocachePopUpCtrl"},
                {"statDirection", kIndicator, "GeocachePopUpCtrl"},
                {"iconBug", kIcon, "GeocachePopUpCtrl"},
                {"iFavoriteRibbon", kIcon, "GeocachePopUpCtrl"},
                {"iconPicture", kIcon, "GeocachePopUpCtrl"},
                {"layoutWidget", kWidget, "GeocachePopUpCtrl"},
                {"horizontalLayout", kHBox, "layoutWidget"},
                {"txtLatitude", kText, "layoutWidget", 0},
                {"txtDistance", kText, "layoutWidget", 1},
                {"txtLongitude", kText, "layoutWidget", 2},
                {"txtBearing", kText, "layoutWidget", 3},
                {"txtElevation", kText, "layoutWidget", 4},
                {"txtCoordZ", kText, "layoutWidget", 5},
            },
            // The picture's spelling is not the widget's; no second row as in the waypoint bubble.
            {"iFavofiteRibbon", "layoutWidget_2", "mediaIcon", "txtLength", "WaypointPopUpCtrl"}},
    };
}

// The tree as the shared check reads it: every widget's slot checked, -1 outside a box layout.
cvnLayoutTesting::Tree Checked(const Tree& tree)
{
    cvnLayoutTesting::Tree checked{tree.base, tree.size, {}};
    for (const Object& object : tree.objects) {
        checked.objects.push_back({.name = object.name, .className = object.className,
            .parent = object.parent ? object.parent : cvnLayoutTesting::Proxy(tree.base), .slot = object.slot});
    }
    return checked;
}

// Each name once in the whole target; no look checked here.
cvnLayoutTesting::Scope Checks()
{
    using cvnLayoutTesting::Unchecked;
    return {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true};
}

TEST_F(MapListLayoutsTest, EachLayoutBuildsItsTreeByNameClassAndParent)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog warnings(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(warnings.All(), "");
        cvnLayoutTesting::ExpectTree(target, Checked(tree), Checks());
        for (const char* name : tree.absent)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

// ---- Places and stacking.

TEST_F(MapListLayoutsTest, PlacesThatTheScreensAndTheirTapsRelyOn)
{
    struct Case {
        const char* layout;
        const char* widget;
        QRect geometry;
    };
    const Case cases[] = {
        // Lower than on the other map screens, below the go button (y 21 to 103).
        {"MapPreviewScreen", "ZoomIn", {182, 110, 58, 58}},
        {"MapPreviewScreen", "ZoomOut", {182, 170, 58, 58}},
        {"MapPreviewScreen", "btnGo", {157, 21, 83, 83}},
        {"MapPreviewScreen", "NorthUp", {0, 262, 48, 48}},
        {"MapPreviewScreen", "widgetScale", {160, 300, 71, 20}},
        {"MapPreviewScreen", "txtScale", {1, 5, 70, 14}},
        {"MapPreviewScreen", "txtScaleShadow", {2, 6, 70, 14}},
        {"MapPreviewScreen", "btnRouteOptions", {190, 10, 38, 38}},
        {"MapPreviewScreen", "iconArea", {0, 21, 240, 55}},
        {"MapPreviewScreen", "addressBkg", {0, 50, 240, 55}},
        {"MapPreviewScreen", "layoutWidget_2", {2, 22, 237, 27}},
        {"TurnListScreen", "list", {0, 80, 240, 225}},
        {"TurnListScreen", "btnListHeader", {0, 20, 240, 46}},
        {"TurnListScreen", "lblSortType", {8, 6, 161, 31}},
        {"NearestObjectsListScreen", "ScrollButtonsWidget", {60, 7, 120, 43}},
        {"NearestObjectsListScreen", "txtNumOfObjects", {189, 20, 35, 20}},
        {"NearestObjectsListScreen", "listObjects", {0, 80, 240, 225}},
        {"GeocachePopUp", "GeocachePopUpCtrl", {0, 0, 222, 75}},
        {"GeocachePopUp", "btnGo", {170, 0, 47, 56}},
        {"GeocachePopUp", "btnDetails", {0, 0, 151, 61}},
        {"GeocachePopUp", "iconObj", {4, 4, 20, 20}},
        {"GeocachePopUp", "statDirection", {150, 6, 25, 22}},
        {"GeocachePopUp", "layoutWidget", {33, 37, 178, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.widget);
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
    }
    QWidget* preview = Built("MapPreviewScreen");
    EXPECT_GT(Find<QWidget>(preview, "ZoomIn")->y(), Find<QWidget>(preview, "btnGo")->geometry().bottom());

    // The geocache bubble's two buttons do not overlap; the pictures lie above the details
    // button, so a tap on one of them reaches the picture, a tap beside them the button.
    QWidget* bubble = Built("GeocachePopUp");
    ASSERT_NE(bubble, nullptr);
    auto* ctrl = Find<QWidget>(bubble, "GeocachePopUpCtrl");
    auto* go = Find<QWidget>(bubble, "btnGo");
    auto* details = Find<QWidget>(bubble, "btnDetails");
    ASSERT_TRUE(ctrl && go && details);
    EXPECT_FALSE(go->geometry().intersects(details->geometry()));
    EXPECT_EQ(details->geometry().right() + 1, 151);
    EXPECT_EQ(go->x(), 170);
    EXPECT_EQ(ctrl->minimumSize(), QSize(222, 75));
    const std::pair<QPoint, const char*> taps[] = {
        {{30, 10}, "iconStatus"},
        {{120, 25}, "iconSize"},
        {{160, 15}, "statDirection"},
        {{5, 30}, "iconBug"},
        {{20, 35}, "iFavoriteRibbon"},
        {{10, 55}, "btnDetails"},
        {{140, 5}, "btnDetails"},
        {{190, 30}, "btnGo"},
    };
    for (const auto& [point, name] : taps) {
        QWidget* hit = ctrl->childAt(point);
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(hit->objectName().toStdString(), name) << point.x() << "," << point.y();
    }
}

// Index among the parent's children: a later one lies above an earlier one.
qsizetype Stacking(QWidget* widget) { return widget->parentWidget()->children().indexOf(widget); }

TEST_F(MapListLayoutsTest, RaisesAndCreationOrderStackTheWidgets)
{
    // The scale's white text lies on its shadow, both on the bracket, though the shadow is made
    // after the text.
    QWidget* preview = Built("MapPreviewScreen");
    ASSERT_NE(preview, nullptr);
    QWidget* scale = Find<QWidget>(preview, "widgetScale");
    ASSERT_NE(scale, nullptr);
    std::vector<std::string> order;
    for (QObject* child : scale->children())
        order.push_back(child->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"iconScale", "txtScaleShadow", "txtScale"}));

    struct Case {
        const char* layout;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        // The map lies below everything.
        {"MapPreviewScreen", "panelBottom", "cvnMapControl"},
        {"MapPreviewScreen", "btnGo", "cvnMapControl"},
        {"MapPreviewScreen", "iconArea", "addressBkg"},
        {"MapPreviewScreen", "addressBkg", "ZoomOut"},
        {"MapPreviewScreen", "ZoomIn", "NorthUp"},
        {"MapPreviewScreen", "btnBack", "btnRouteOptions"},
        {"TurnListScreen", "btnListHeader", "list"},
        {"NearestObjectsListScreen", "btnBack", "ScrollButtonsWidget"},
        {"GeocachePopUp", "btnDetails", "txtName"},
        {"GeocachePopUp", "btnDetails", "txtDiffTerr"},
        {"GeocachePopUp", "btnDetails", "btnGo"},
        {"GeocachePopUp", "iconStatus", "btnDetails"},
        {"GeocachePopUp", "iconSize", "btnDetails"},
        {"GeocachePopUp", "statDirection", "btnDetails"},
        {"GeocachePopUp", "iconPicture", "btnDetails"},
        {"GeocachePopUp", "layoutWidget", "btnDetails"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.upper + " over " + c.lower);
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* upper = Find<QWidget>(target, c.upper);
        QWidget* lower = Find<QWidget>(target, c.lower);
        ASSERT_TRUE(upper && lower);
        ASSERT_EQ(upper->parentWidget(), lower->parentWidget());
        EXPECT_GT(Stacking(upper), Stacking(lower));
    }
    EXPECT_EQ(Stacking(Find<QWidget>(preview, "cvnMapControl")), 0);
}

// ---- What the targets tell their screens.

TEST_F(MapListLayoutsTest, TargetPropertiesTellTheScreensWhereThingsGo)
{
    struct Property {
        const char* name;
        QVariant value;
    };
    struct Case {
        const char* layout;
        std::vector<Property> properties;  // every dynamic property of the target, in order
    };
    const Case cases[] = {
        {"MapPreviewScreen",
            {{"zoomInStd", QPoint(182, 110)}, {"zoomOutStd", QPoint(182, 170)}, {"zoomInBubble", QPoint(182, 210)},
                {"zoomOutBubble", QPoint(182, 270)}}},
        // The cache icon is 20 x 20, not the 38 x 38 of the other bubbles.
        {"GeocachePopUp", {{"Offset", QPoint(114, 67)}, {"IconSize", QSize(20, 20)}}},
        {"TurnListScreen", {}},
        {"NearestObjectsListScreen", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        std::vector<std::string> names;
        for (const QByteArray& name : target->dynamicPropertyNames())
            names.push_back(name.toStdString());
        std::vector<std::string> expected;
        for (const Property& property : c.properties)
            expected.push_back(property.name);
        EXPECT_EQ(names, expected);
        for (const Property& property : c.properties) {
            SCOPED_TRACE(property.name);
            const QVariant value = target->property(property.name);
            EXPECT_EQ(value.typeId(), property.value.typeId());
            EXPECT_EQ(value, property.value);
        }
        EXPECT_TRUE(target->windowTitle().isEmpty());
    }
    // The zoom buttons start at their places without a bubble.
    QWidget* preview = Built("MapPreviewScreen");
    EXPECT_EQ(Find<QWidget>(preview, "ZoomIn")->pos(), preview->property("zoomInStd").toPoint());
    EXPECT_EQ(Find<QWidget>(preview, "ZoomOut")->pos(), preview->property("zoomOutStd").toPoint());
}

// ---- Pictures.

TEST_F(MapListLayoutsTest, WidgetsShowThePicturesOfTheirPaths)
{
    // The route options picture is loaded by its path, blank included.
    const QString routeOptions = QStringLiteral(":/Icons/i_Route Options.mif");
    ASSERT_TRUE(QFile::exists(routeOptions));
    ASSERT_FALSE(QPixmap(routeOptions).isNull());
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/Icons/i_RouteOptions.mif")));

    enum class Face { Image, Normal, Pressed, Focused, North, Arrow };
    struct Case {
        const char* layout;
        const char* widget;
        Face face;
        const char* path;  // null: none
    };
    const Case cases[] = {
        {"MapPreviewScreen", "btnRouteOptions", Face::Normal, ":/Icons/i_Route Options.mif"},
        {"MapPreviewScreen", "btnRouteOptions", Face::Pressed, nullptr},
        {"MapPreviewScreen", "btnBack", Face::Normal, ":/Icons/i_Map_Back.mif"},
        {"MapPreviewScreen", "btnBack", Face::Pressed, ":/Icons/i_Map_Back_h.mif"},
        {"MapPreviewScreen", "ZoomIn", Face::Normal, ":/Buttons/b_Pan_In.mif"},
        {"MapPreviewScreen", "ZoomIn", Face::Pressed, ":/Buttons/b_Pan_In_h.mif"},
        {"MapPreviewScreen", "ZoomOut", Face::Normal, ":/Buttons/b_Pan_Out.mif"},
        {"MapPreviewScreen", "ZoomOut", Face::Pressed, ":/Buttons/b_Pan_Out_h.mif"},
        {"MapPreviewScreen", "btnGo", Face::Normal, ":/Buttons/b_go.mif"},
        {"MapPreviewScreen", "btnGo", Face::Pressed, ":/Buttons/b_go_h.mif"},
        {"MapPreviewScreen", "NorthUp", Face::North, ":/Icons/i_North.mif"},
        {"MapPreviewScreen", "NorthUp", Face::Arrow, ":/Icons/i_NorthArrow.mif"},
        {"MapPreviewScreen", "iconScale", Face::Image, ":/Icons/i_ScaleBracket.mif"},
        {"MapPreviewScreen", "iconLatLong", Face::Image, ":/Bkgd/bkgd_QuickInfoBar.mif"},
        {"MapPreviewScreen", "destIcon", Face::Image, ":/Icons/i_PaneBtn_DestinationIcon.mif"},
        {"MapPreviewScreen", "panelBottom", Face::Image, ":/Bkgd/bkgd_Map_Control_Bottom.mif"},
        {"TurnListScreen", "statusBar", Face::Image, ":/Bkgd/bkgd_BottomBar.mif"},
        {"TurnListScreen", "btnSortType", Face::Focused, ":/Buttons/b_BottomButton_f.mif"},
        {"TurnListScreen", "btnListHeader", Face::Normal, ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"},
        {"TurnListScreen", "btnListHeader", Face::Pressed, nullptr},
        {"NearestObjectsListScreen", "bkgnd", Face::Image, ":/Bkgd/bkgd_TitleArea.mif"},
        {"NearestObjectsListScreen", "btnBack", Face::Pressed, ":/Buttons/b_Back_h.mif"},
        {"NearestObjectsListScreen", "btnMenu", Face::Normal, ":/Icons/i_ToolBar_Menu.mif"},
        {"GeocachePopUp", "GeocachePopUpCtrl", Face::Image, ":/Bkgd/bkgd_map_Bubble.mif"},
        {"GeocachePopUp", "btnGo", Face::Normal, ":/Icons/i_Go_Map.mif"},
        {"GeocachePopUp", "btnGo", Face::Pressed, nullptr},
        {"GeocachePopUp", "btnDetails", Face::Normal, nullptr},
        {"GeocachePopUp", "btnDetails", Face::Pressed, nullptr},
        {"GeocachePopUp", "iconObj", Face::Image, nullptr},
        {"GeocachePopUp", "iconBug", Face::Image, ":/Icons/i_HasTrackables.mif"},
        {"GeocachePopUp", "iFavoriteRibbon", Face::Image, ":/Icons/iFavofiteRibbon.mif"},
        {"GeocachePopUp", "iconPicture", Face::Image, ":/Icons/i_MediaAttached.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.widget + " " + std::to_string(int(c.face)));
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        QPixmap shown;
        auto* button = qobject_cast<CvnPushButton*>(widget);
        auto* north = qobject_cast<CvnNorthUpWidget*>(widget);
        switch (c.face) {
        case Face::Image:
            ASSERT_NE(qobject_cast<CvnIcon*>(widget), nullptr);
            shown = qobject_cast<CvnIcon*>(widget)->image();
            break;
        case Face::Normal:
        case Face::Pressed:
        case Face::Focused:
            ASSERT_NE(button, nullptr);
            shown = c.face == Face::Normal    ? button->normal()
                    : c.face == Face::Pressed ? button->pressed()
                                              : button->focused();
            break;
        case Face::North:
        case Face::Arrow:
            ASSERT_NE(north, nullptr);
            shown = c.face == Face::North ? north->north() : north->arrow();
            break;
        }
        if (c.path) {
            EXPECT_TRUE(Shows(shown, c.path));
        } else {
            EXPECT_TRUE(shown.isNull());
        }
    }
}

TEST_F(MapListLayoutsTest, TheGeocacheIndicatorsShowAPictureForEachStatus)
{
    struct Case {
        const char* indicator;
        std::vector<const char*> paths;  // statuses 1 and on
    };
    const Case cases[] = {
        {"iconStatus", {":/Icons/i_Found.mif", ":/Icons/i_NotFound.mif", ":/Icons/i_NeedsMaintenance.mif"}},
        {"iconSize",
            {":/Icons/i_Size_Micro.mif", ":/Icons/i_Size_Small.mif", ":/Icons/i_Size_Regular.mif",
                ":/Icons/i_Size_Large.mif", ":/Icons/i_Size_Other.mif", ":/Icons/i_Size_Not_Chosen.mif"}},
        // Clockwise from north.
        {"statDirection",
            {":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif", ":/Icons/i_PaneBtn_DEast.mif",
                ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif", ":/Icons/i_PaneBtn_DSouthWest.mif",
                ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"}},
    };
    QWidget* target = Built("GeocachePopUp");
    ASSERT_NE(target, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indicator);
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        ASSERT_EQ(indicator->getMaxStatusValue(), int(c.paths.size()));
        std::vector<QImage> shown;
        for (int status = 1; status <= int(c.paths.size()); ++status) {
            SCOPED_TRACE(status);
            indicator->setStatus(status);
            EXPECT_EQ(indicator->status(), status);
            EXPECT_TRUE(Shows(indicator->getImage(), c.paths[status - 1]));
            shown.push_back(indicator->getImage().toImage());
        }
        // Each status its own picture.
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_NE(shown[a], shown[b]) << a + 1 << " and " << b + 1;
        }
    }

    // For review: the bubble as a screen fills it.
    Find<CvnTextBox>(target, "txtName")->setContent(QStringLiteral("<b>GC1A2B3</b> Old Mill"));
    Find<CvnStatusIndicator>(target, "iconStatus")->setStatus(1);
    Find<CvnStatusIndicator>(target, "iconSize")->setStatus(3);
    Find<CvnStatusIndicator>(target, "statDirection")->setStatus(2);
    Settle();
    const QString folder = QStringLiteral(LAYOUT_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(target->grab().save(folder + QStringLiteral("/GeocachePopUp240x320_filled.png"), "PNG"));
}

// ---- Text boxes.

TEST_F(MapListLayoutsTest, TextBoxesElideScaleAndAlignAsTheirScreensShowThem)
{
    struct Case {
        const char* layout;
        const char* box;
        bool ellipsis;
        bool scaled;
        int pixelSize;
        Qt::Alignment alignment;  // 0: the text box's own
        bool bold;
    };
    const Qt::Alignment own = CvnTextBox().alignment();
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Case cases[] = {
        // The values elide, their captions do not.
        {"MapPreviewScreen", "txtArea", false, true, 18, own, false},
        {"MapPreviewScreen", "txtAreaValue", true, true, 18, right, false},
        {"MapPreviewScreen", "txtPerimeter", false, true, 18, own, false},
        {"MapPreviewScreen", "txtPerimeterValue", true, true, 18, right, false},
        {"MapPreviewScreen", "txtDistance", false, true, 18, own, true},
        {"MapPreviewScreen", "txtAddInfo", false, true, 18, centre, true},
        {"MapPreviewScreen", "Name", false, true, 18, own, false},
        {"MapPreviewScreen", "txtScale", false, false, 14, Qt::AlignHCenter | Qt::AlignBottom, true},
        {"MapPreviewScreen", "textBox", false, true, 20, centre, true},
        {"TurnListScreen", "lblSortType", false, false, 13, centre, true},
        {"TurnListScreen", "txtLabel", false, false, 16, centre, true},
        {"TurnListScreen", "txtCurPage", false, false, 12, right, false},
        {"NearestObjectsListScreen", "txtCurPage", false, false, 13, right, false},
        {"NearestObjectsListScreen", "txtNumOfObjects", true, false, 13, right, false},
        {"NearestObjectsListScreen", "txtObjects", false, false, 17, own, true},
        {"GeocachePopUp", "txtName", true, false, 12, own, true},
        {"GeocachePopUp", "txtDiffTerr", false, true, 12, own, true},
        {"GeocachePopUp", "txtLatitude", false, true, 12, left, true},
        {"GeocachePopUp", "txtCoordZ", false, true, 12, left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        EXPECT_EQ(box->hasScaledContents(), c.scaled);
        EXPECT_EQ(box->fontPixelSize(), c.pixelSize);
        EXPECT_EQ(box->alignment(), c.alignment);
        EXPECT_EQ(box->font().bold(), c.bold);
        EXPECT_FALSE(box->editBox());
        EXPECT_FALSE(box->isClickable());
    }
    QWidget* preview = Built("MapPreviewScreen");
    EXPECT_EQ(Find<CvnTextBox>(preview, "txtScale")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Find<CvnTextBox>(Built("GeocachePopUp"), "txtName")->textFormat(), Qt::RichText);
}

TEST_F(MapListLayoutsTest, ThePreviewValuesTakeTheRoomTheirCaptionsLeave)
{
    QWidget* preview = Built("MapPreviewScreen");
    ASSERT_NE(preview, nullptr);
    const QSizePolicy own = CvnTextBox().sizePolicy();
    const std::pair<const char*, const char*> rows[] = {
        {"txtArea", "txtAreaValue"},
        {"txtPerimeter", "txtPerimeterValue"},
    };
    for (const auto& [captionName, valueName] : rows) {
        SCOPED_TRACE(valueName);
        auto* caption = Find<CvnTextBox>(preview, captionName);
        auto* value = Find<CvnTextBox>(preview, valueName);
        ASSERT_TRUE(caption && value);
        const QSizePolicy policy = value->sizePolicy();
        EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::MinimumExpanding);
        EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(policy.horizontalStretch(), 0);
        EXPECT_EQ(policy.verticalStretch(), 0);
        EXPECT_EQ(policy.hasHeightForWidth(), own.hasHeightForWidth());
        EXPECT_EQ(caption->sizePolicy(), own);

        QWidget* row = caption->parentWidget();
        ASSERT_NE(row->layout(), nullptr);
        EXPECT_EQ(row->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(row->layout()->spacing(), 4);
        caption->setContent(QString::fromLatin1(captionName).mid(3));
        value->setContent(QStringLiteral("12.5 acres"));
        row->layout()->activate();
        // Caption at the left edge, the value from 4 pixels after it to the right edge.
        EXPECT_EQ(caption->x(), 0);
        EXPECT_EQ(value->x(), caption->geometry().right() + 1 + 4);
        EXPECT_EQ(value->geometry().right(), row->width() - 1);
        EXPECT_GT(value->width(), caption->width());
    }
}

TEST_F(MapListLayoutsTest, PalettesStyleSheetsAndTheGoLabel)
{
    const QColor white(255, 255, 255);
    const QColor clear(0, 0, 0, 0);
    QWidget* preview = Built("MapPreviewScreen");
    ASSERT_NE(preview, nullptr);
    const QPalette inherited = Screen().palette();

    // The GO label: white button text, dimmed when disabled; the window text left as inherited.
    auto* go = Find<CvnTextBox>(preview, "textBox");
    ASSERT_NE(go, nullptr);
    const QPalette goPalette = go->palette();
    EXPECT_EQ(goPalette.color(QPalette::Active, QPalette::ButtonText), white);
    EXPECT_EQ(goPalette.color(QPalette::Inactive, QPalette::ButtonText), white);
    EXPECT_EQ(goPalette.color(QPalette::Disabled, QPalette::ButtonText), QColor(106, 104, 100));
    EXPECT_EQ(goPalette.color(QPalette::Active, QPalette::WindowText),
        inherited.color(QPalette::Active, QPalette::WindowText));

    // The texts over the map: white on a see-through ground; the scale's shadow grey.
    for (const char* name : {"Name", "Description", "txtArea", "txtAreaValue", "txtPerimeter", "txtPerimeterValue"}) {
        SCOPED_TRACE(name);
        auto* box = Find<CvnTextBox>(preview, name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->autoFillBackground());
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::WindowText), white);
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            EXPECT_EQ(box->palette().color(QPalette::Disabled, role), clear);
        EXPECT_EQ(box->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    }
    EXPECT_EQ(Find<CvnTextBox>(preview, "txtScaleShadow")->palette().color(QPalette::WindowText), QColor(92, 92, 92));
    EXPECT_EQ(Find<CvnTextBox>(preview, "txtDistance")->palette().color(QPalette::Disabled, QPalette::WindowText),
        QColor(106, 104, 100));
    // The two shades fade out over their lowest fifth.
    for (const char* name : {"addressBkg", "iconArea"}) {
        auto* shade = Find<QWidget>(preview, name);
        ASSERT_NE(shade, nullptr);
        EXPECT_FALSE(shade->autoFillBackground());
        EXPECT_TRUE(shade->styleSheet().startsWith(QStringLiteral("background-color: qlineargradient(spread:pad, "
                                                                  "x1:0.5, y1:0.8, x2:0.5, y2:1")))
            << name;
    }
    EXPECT_FALSE(Find<QWidget>(preview, "cvnMapControl")->autoFillBackground());
    // No focus for the map's buttons; the go button takes it.
    for (const char* name : {"ZoomIn", "ZoomOut", "btnRouteOptions", "btnBack"})
        EXPECT_EQ(Find<QWidget>(preview, name)->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_NE(Find<QWidget>(preview, "btnGo")->focusPolicy(), Qt::NoFocus);

    QWidget* turns = Built("TurnListScreen");
    ASSERT_NE(turns, nullptr);
    EXPECT_EQ(Find<CvnPushButton>(turns, "btnListHeader")->shiftOnPress(), QPoint(0, 0));
    const QPalette label = Find<CvnTextBox>(turns, "txtLabel")->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        EXPECT_EQ(label.color(QPalette::Active, role), white);
        EXPECT_EQ(label.color(QPalette::Disabled, role), QColor(118, 116, 108));
    }
    QWidget* nearest = Built("NearestObjectsListScreen");
    ASSERT_NE(nearest, nullptr);
    const QPalette title = Find<QWidget>(nearest, "bkgnd")->palette();
    EXPECT_EQ(title.color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 0));
}

// ---- Texts.

TEST_F(MapListLayoutsTest, InitialContentsStayUntranslatedWhileTheLayoutsTextsAreTranslated)
{
    InstallTestLanguage();
    struct Case {
        const char* layout;
        const char* box;
        QString content;
    };
    const Case cases[] = {
        // Initial contents, some of them filed in the test language.
        {"MapPreviewScreen", "txtDistance", QStringLiteral("7.1 mi")},
        {"MapPreviewScreen", "txtAddInfo", QStringLiteral("+1457 ft")},
        {"MapPreviewScreen", "txtScale", QStringLiteral("100 ft")},
        {"MapPreviewScreen", "txtScaleShadow", QStringLiteral("100 ft")},
        {"MapPreviewScreen", "txtAreaValue", QString()},
        {"TurnListScreen", "txtCurPage", QStringLiteral("1/1")},
        {"TurnListScreen", "txtNumOfAddress", QStringLiteral("0")},
        {"NearestObjectsListScreen", "txtCurPage", QStringLiteral("0/0")},
        {"NearestObjectsListScreen", "txtNumOfObjects", QStringLiteral("0")},
        {"GeocachePopUp", "txtLatitude", QStringLiteral("lat")},
        {"GeocachePopUp", "txtDistance", QStringLiteral("100 mi")},
        {"GeocachePopUp", "txtName", QStringLiteral("Object Name")},
        {"GeocachePopUp", "txtCoordZ", QString()},
        // The layouts' own texts, in the test language.
        {"MapPreviewScreen", "txtArea", QStringLiteral("Fläche")},
        {"MapPreviewScreen", "txtPerimeter", QStringLiteral("Perimeter")},
        {"MapPreviewScreen", "textBox", QStringLiteral("LOS")},
        {"TurnListScreen", "txtLabel", QStringLiteral("Abbiegeliste")},
        {"TurnListScreen", "lblSortType", QString()},
        {"NearestObjectsListScreen", "txtObjects", QStringLiteral("Nächste Objekte")},
        {"GeocachePopUp", "txtDiffTerr", QStringLiteral("(Schw/Gel)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        QWidget* target = Built(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->content(), c.content);
    }

    // What a screen wrote into an initial content survives a change of language.
    QWidget* turns = Built("TurnListScreen");
    Find<CvnTextBox>(turns, "txtCurPage")->setContent(QStringLiteral("2/3"));
    Find<CvnTextBox>(turns, "txtLabel")->setContent(QStringLiteral("screen"));
    Factory("TurnListScreen")->Retranslate(0, turns);
    EXPECT_EQ(Find<CvnTextBox>(turns, "txtCurPage")->content(), QStringLiteral("2/3"));
    EXPECT_EQ(Find<CvnTextBox>(turns, "txtLabel")->content(), QStringLiteral("Abbiegeliste"));
}

}  // namespace
