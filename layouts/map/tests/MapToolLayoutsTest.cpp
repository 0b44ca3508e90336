// The pan, multi-point, controls and area map layouts, built through the loaded layouts library
// over the stand-in pictures: every tree by name, class, parent and place on named and unnamed
// targets, what lies on top where a finger lands, the zoom positions the screens read, the
// pictures and text settings, the read-out lines of the area layout, and the texts in the test
// language.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCompass.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QResource>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;

class MapToolLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const char* const kLayouts[] = {"MapPanScreen", "MapMultiPointsScreen", "MapControlsScreen", "MapAreaScreen"};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kMap = "CvnMapControl";
constexpr const char* kNorth = "CvnNorthUpWidget";
constexpr const char* kWidget = "QWidget";
constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";

using cvnLayoutTesting::Object;

// Placed by hand, in no layout.
Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h), .slot = -1};
}
// Placed by its parent's box layout, at the slot.
Object Laid(const char* name, const char* className, const std::string& parent, int slot)
{
    return {.name = name, .className = className, .parent = parent, .slot = slot};
}

struct Tree {
    std::string base;
    std::vector<Object> objects;  // in creation order
};

std::vector<Tree> Trees()
{
    const std::string pan = Proxy("MapPanScreen");
    const std::string multi = Proxy("MapMultiPointsScreen");
    const std::string controls = Proxy("MapControlsScreen");
    const std::string area = Proxy("MapAreaScreen");
    return {
        {"MapPanScreen",
            {
                At("cvnMapControl", kMap, pan, 0, 0, 240, 320),
                At("NorthUp", kNorth, "cvnMapControl", 0, 262, 48, 48),
                At("widgetScale", kWidget, "cvnMapControl", 160, 300, 71, 20),
                At("iconScale", kIcon, "widgetScale", 0, 0, 71, 12),
                At("txtScale", kText, "widgetScale", 1, 5, 70, 14),
                At("txtScaleShadow", kText, "widgetScale", 2, 6, 70, 14),
                At("ZoomOut", kButton, "cvnMapControl", 182, 116, 58, 58),
                At("ZoomIn", kButton, "cvnMapControl", 182, 56, 58, 58),
                At("panelBottom", kIcon, pan, 0, 270, 240, 48),
                At("btnBack", kButton, pan, 0, 270, 90, 48),
                At("btnContextMenu", kButton, pan, 150, 270, 90, 48),
                At("iconLatLong", kIcon, pan, 0, 20, 240, 38),
                At("txtLatLon", kText, "iconLatLong", 10, 5, 221, 20),
            }},
        {"MapMultiPointsScreen",
            {
                At("cvnMapControl", kMap, multi, 0, 0, 240, 320),
                At("NorthUp", kNorth, "cvnMapControl", 0, 262, 48, 48),
                At("widgetScale", kWidget, "cvnMapControl", 160, 300, 71, 20),
                At("iconScale", kIcon, "widgetScale", 0, 0, 71, 12),
                At("txtScale", kText, "widgetScale", 1, 5, 70, 14),
                At("txtScaleShadow", kText, "widgetScale", 2, 6, 70, 14),
                At("ZoomOut", kButton, "cvnMapControl", 182, 124, 58, 58),
                At("ZoomIn", kButton, "cvnMapControl", 182, 64, 58, 58),
                At("panelBottom", kIcon, multi, 0, 272, 240, 48),
                At("btnBack", kButton, "panelBottom", 0, 0, 90, 40),
                At("btnOK", kButton, "panelBottom", 180, 9, 55, 41),
                At("iconLatLong", kIcon, multi, 0, 20, 240, 38),
                At("txtLatLon", kText, "iconLatLong", 10, 5, 221, 20),
            }},
        {"MapControlsScreen",
            {
                At("cvnMapControl", kMap, controls, 0, 0, 240, 320),
                At("compass", "cvnCompass", "cvnMapControl", 0, 80, 240, 240),
                At("widgetScale", kWidget, "cvnMapControl", 160, 300, 71, 20),
                At("iconScale", kIcon, "widgetScale", 0, 0, 71, 12),
                At("txtScale", kText, "widgetScale", 1, 5, 70, 14),
                At("txtScaleShadow", kText, "widgetScale", 2, 6, 70, 14),
                At("NorthUp", kNorth, "cvnMapControl", 0, 262, 48, 48),
                At("iconTarget", kIcon, "cvnMapControl", 200, 280, 24, 24),
                At("panelTop", kIcon, controls, 0, 19, 240, 48),
                At("btnDashBoard", kButton, "panelTop", 0, 0, 90, 48),
                At("btnOneTouch", kButton, "panelTop", 150, 0, 90, 48),
                At("panelBottom", kIcon, controls, 0, 270, 240, 48),
                At("ZoomIn", kButton, controls, 182, 64, 58, 58),
                At("ZoomOut", kButton, controls, 182, 124, 58, 58),
                At("btnContextMenu", kButton, controls, 150, 270, 90, 48),
                At("btnMain", kButton, controls, 0, 270, 90, 48),
            }},
        {"MapAreaScreen",
            {
                At("cvnMapControl", kMap, area, 0, 0, 240, 320),
                At("NorthUp", kNorth, "cvnMapControl", 0, 262, 48, 48),
                At("widgetScale", kWidget, "cvnMapControl", 160, 296, 71, 25),
                At("iconScale", kIcon, "widgetScale", 0, 0, 71, 12),
                At("txtScale", kText, "widgetScale", 1, 6, 70, 16),
                At("txtScaleShadow", kText, "widgetScale", 2, 9, 70, 14),
                At("ZoomOut", kButton, "cvnMapControl", 182, 124, 58, 58),
                At("ZoomIn", kButton, "cvnMapControl", 182, 64, 58, 58),
                At("iconLatLong", kWidget, "cvnMapControl", 0, 21, 240, 55),
                At("layoutWidget", kWidget, "iconLatLong", 2, 0, 237, 27),
                {.name = "horizontalLayout1", .className = "QHBoxLayout", .parent = "layoutWidget"},
                Laid("txtArea", kText, "layoutWidget", 0),
                Laid("txtAreaValue", kText, "layoutWidget", 1),
                At("layoutWidget_2", kWidget, "iconLatLong", 2, 22, 237, 27),
                {.name = "horizontalLayout2", .className = "QHBoxLayout", .parent = "layoutWidget_2"},
                Laid("txtPerimeter", kText, "layoutWidget_2", 0),
                Laid("txtPerimeterValue", kText, "layoutWidget_2", 1),
                At("panelBottom", kIcon, area, 0, 270, 240, 48),
                At("btnBack", kButton, "panelBottom", 0, 0, 90, 48),
                At("btnContextMenu", kButton, "panelBottom", 150, 0, 90, 48),
            }},
    };
}

TEST_F(MapToolLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentAndPlaceOnNamedAndUnnamedTargets)
{
    for (const Tree& tree : Trees()) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(tree.base + (named ? " named" : " unnamed"));
            cvnLayoutTesting::WarningLog warnings(true);
            QWidget* target = Build(tree.base, named ? QStringLiteral("ownScreen") : QString());
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(warnings.All(), "");
            // A target with a name keeps it; the rows apply all the same. Each name once in the
            // whole target; the looks are the other tests'.
            using cvnLayoutTesting::Unchecked;
            cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
                {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture,
                    .wholeTarget = true, .targetName = named ? QStringLiteral("ownScreen") : QString()});
            cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
            ASSERT_NE(proxy, nullptr);

            // Nothing else named is below the proxy.
            std::vector<std::string> expected = cvnLayoutTesting::NamesOf(tree.objects);
            std::vector<std::string> namedBelow;
            for (QObject* object : proxy->findChildren<QObject*>()) {
                if (!object->objectName().isEmpty())
                    namedBelow.push_back(object->objectName().toStdString());
            }
            std::sort(namedBelow.begin(), namedBelow.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(namedBelow, expected);
        }
    }
}

TEST_F(MapToolLayoutsTest, TheSharedLookupsFindOnlyWhatEachLayoutHas)
{
    // What the map screens' shared code and the pan screen ask every layout for.
    const char* const shared[] = {"cvnMapControl", "ZoomIn", "ZoomOut", "widgetScale", "txtScale", "txtScaleShadow",
        "iconLatLong", "txtLatLon", "compass", "btnBigGo"};
    const std::map<std::string, std::vector<std::string>> absent = {
        {"MapPanScreen", {"compass", "btnBigGo"}},
        {"MapMultiPointsScreen", {"compass", "btnBigGo"}},
        {"MapControlsScreen", {"iconLatLong", "txtLatLon", "btnBigGo"}},
        {"MapAreaScreen", {"txtLatLon", "compass", "btnBigGo"}},
    };
    for (const char* base : kLayouts) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        const std::vector<std::string>& missing = absent.at(base);
        for (const char* name : shared) {
            const bool expected = std::find(missing.begin(), missing.end(), name) == missing.end();
            EXPECT_EQ(Find<QObject>(target, name) != nullptr, expected) << name;
        }
    }
}

TEST_F(MapToolLayoutsTest, TheMultiPointBarLiesTwoPixelsLowerWithAShorterBackButton)
{
    struct Case {
        const char* layout;
        QRect bar;   // in the target
        QRect back;  // in the target
    };
    const Case cases[] = {
        {"MapPanScreen", QRect(0, 270, 240, 48), QRect(0, 270, 90, 48)},
        {"MapMultiPointsScreen", QRect(0, 272, 240, 48), QRect(0, 272, 90, 40)},
        {"MapAreaScreen", QRect(0, 270, 240, 48), QRect(0, 270, 90, 48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        for (const auto& [name, rect] : {std::pair{"panelBottom", c.bar}, std::pair{"btnBack", c.back}}) {
            QWidget* widget = Find<QWidget>(target, name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_EQ(QRect(widget->mapTo(target, QPoint(0, 0)), widget->size()), rect) << name;
        }
    }
}

// ---- Stacking.

TEST_F(MapToolLayoutsTest, TheScaleTextLiesOnItsShadowAndTheMapUnderEverything)
{
    for (const char* base : kLayouts) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        // Made before its shadow, the text is raised back over it.
        QWidget* scale = Find<QWidget>(target, "widgetScale");
        ASSERT_NE(scale, nullptr);
        std::vector<std::string> order;
        for (QWidget* child : scale->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            order.push_back(child->objectName().toStdString());
        EXPECT_EQ(order, (std::vector<std::string>{"iconScale", "txtScaleShadow", "txtScale"}));
        EXPECT_EQ(scale->childAt(35, 12), Find<QWidget>(target, "txtScale"));

        cvnCLayoutProxy* proxy = ProxyOf(target, base);
        ASSERT_NE(proxy, nullptr);
        const auto below = proxy->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(below.isEmpty());
        EXPECT_EQ(below.front()->objectName(), QStringLiteral("cvnMapControl"));
    }
}

TEST_F(MapToolLayoutsTest, AFingerLandsOnTheWidgetOnTop)
{
    struct Case {
        const char* layout;
        QPoint at;  // in the target
        const char* hit;
    };
    const Case cases[] = {
        // The bar's buttons over the bar, the bar and its back button over the north-up
        // indicator below 270.
        {"MapPanScreen", QPoint(45, 294), "btnBack"},
        {"MapPanScreen", QPoint(195, 294), "btnContextMenu"},
        {"MapPanScreen", QPoint(120, 294), "panelBottom"},
        {"MapPanScreen", QPoint(24, 266), "NorthUp"},
        {"MapPanScreen", QPoint(24, 271), "btnBack"},
        {"MapPanScreen", QPoint(211, 60), "ZoomIn"},
        {"MapPanScreen", QPoint(211, 170), "ZoomOut"},
        {"MapPanScreen", QPoint(120, 40), "txtLatLon"},
        {"MapPanScreen", QPoint(120, 150), "cvnMapControl"},
        // Two pixels lower: the indicator shows at 271, the bar only under its 40-pixel button.
        {"MapMultiPointsScreen", QPoint(24, 271), "NorthUp"},
        {"MapMultiPointsScreen", QPoint(45, 290), "btnBack"},
        {"MapMultiPointsScreen", QPoint(45, 315), "panelBottom"},
        {"MapMultiPointsScreen", QPoint(207, 300), "btnOK"},
        {"MapMultiPointsScreen", QPoint(211, 68), "ZoomIn"},
        {"MapMultiPointsScreen", QPoint(211, 180), "ZoomOut"},
        // The proxy's buttons over the compass and the bars.
        {"MapControlsScreen", QPoint(211, 85), "ZoomIn"},
        {"MapControlsScreen", QPoint(211, 150), "ZoomOut"},
        {"MapControlsScreen", QPoint(45, 294), "btnMain"},
        {"MapControlsScreen", QPoint(195, 294), "btnContextMenu"},
        {"MapControlsScreen", QPoint(45, 43), "btnDashBoard"},
        {"MapControlsScreen", QPoint(195, 43), "btnOneTouch"},
        {"MapControlsScreen", QPoint(120, 43), "panelTop"},
        {"MapControlsScreen", QPoint(120, 200), "compass"},
        {"MapControlsScreen", QPoint(24, 266), "NorthUp"},
        {"MapControlsScreen", QPoint(120, 75), "cvnMapControl"},
        {"MapAreaScreen", QPoint(5, 30), "txtArea"},
        {"MapAreaScreen", QPoint(5, 55), "txtPerimeter"},
        {"MapAreaScreen", QPoint(120, 73), "iconLatLong"},
        {"MapAreaScreen", QPoint(45, 294), "btnBack"},
        {"MapAreaScreen", QPoint(195, 294), "btnContextMenu"},
        {"MapAreaScreen", QPoint(211, 100), "ZoomIn"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.hit);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* hit = target->childAt(c.at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName().toStdString(), c.hit);
    }
}

// ---- What the screens read and show.

TEST_F(MapToolLayoutsTest, TheZoomPositionsAreTheTargetsOnlyProperties)
{
    const std::vector<std::pair<const char*, QPoint>> zoom = {
        {"zoomInStd", QPoint(182, 64)},
        {"zoomOutStd", QPoint(182, 124)},
        {"zoomInBubble", QPoint(182, 210)},
        {"zoomOutBubble", QPoint(182, 270)},
    };
    const std::map<std::string, std::vector<std::pair<const char*, QPoint>>> cases = {
        {"MapPanScreen", zoom},
        {"MapMultiPointsScreen", zoom},
        {"MapControlsScreen", {}},
        {"MapAreaScreen", zoom},
    };
    for (const auto& [base, properties] : cases) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        QList<QByteArray> names;
        for (const auto& [name, point] : properties) {
            names.append(name);
            const QVariant value = target->property(name);
            EXPECT_EQ(value.typeId(), QMetaType::QPoint) << name;
            EXPECT_EQ(value.toPoint(), point) << name;
        }
        // In the order set, and nothing more.
        EXPECT_EQ(target->dynamicPropertyNames(), names);
        EXPECT_TRUE(target->windowTitle().isEmpty());
    }
}

// The picture a widget shows, against the picture of the resource path.
bool Shows(const QVariant& shown, const char* path)
{
    return cvnLayoutTesting::Shows(shown.value<QPixmap>(), path);
}

TEST_F(MapToolLayoutsTest, WidgetsShowThePicturesOfTheirPaths)
{
    struct Case {
        const char* layout;
        const char* widget;
        const char* property;
        const char* path;
    };
    const Case cases[] = {
        {"MapPanScreen", "NorthUp", "north", ":/Icons/i_North.mif"},
        {"MapPanScreen", "NorthUp", "arrow", ":/Icons/i_NorthArrow.mif"},
        {"MapPanScreen", "iconScale", "image", ":/Icons/i_ScaleBracket.mif"},
        {"MapPanScreen", "ZoomIn", "normal", ":/Buttons/b_Pan_In.mif"},
        {"MapPanScreen", "ZoomIn", "pressed", ":/Buttons/b_Pan_In_h.mif"},
        {"MapPanScreen", "ZoomOut", "normal", ":/Buttons/b_Pan_Out.mif"},
        {"MapPanScreen", "ZoomOut", "pressed", ":/Buttons/b_Pan_Out_h.mif"},
        {"MapPanScreen", "panelBottom", "image", ":/Bkgd/bkgd_Map_Control_Bottom.mif"},
        {"MapPanScreen", "btnBack", "normal", ":/Icons/i_Map_Back.mif"},
        {"MapPanScreen", "btnBack", "pressed", ":/Icons/i_Map_Back_h.mif"},
        {"MapPanScreen", "btnContextMenu", "normal", ":/Icons/i_Map_Menu.mif"},
        {"MapPanScreen", "btnContextMenu", "pressed", ":/Icons/i_Map_Menu_h.mif"},
        {"MapPanScreen", "iconLatLong", "image", ":/Bkgd/bkgd_QuickInfoBar.mif"},
        {"MapMultiPointsScreen", "btnOK", "normal", ":/Buttons/b_KB_OK.mif"},
        {"MapMultiPointsScreen", "btnOK", "pressed", ":/Buttons/b_KB_OK_h.mif"},
        {"MapMultiPointsScreen", "btnBack", "normal", ":/Icons/i_Map_Back.mif"},
        {"MapControlsScreen", "compass", "compassRing", ":/Bkgd/bkgd_Compass_1.mif"},
        {"MapControlsScreen", "compass", "signN", ":/Icons/i_Compass_N.mif"},
        {"MapControlsScreen", "compass", "signE", ":/Icons/i_Compass_E.mif"},
        {"MapControlsScreen", "compass", "signS", ":/Icons/i_Compass_S.mif"},
        {"MapControlsScreen", "compass", "signW", ":/Icons/i_Compass_W.mif"},
        {"MapControlsScreen", "iconTarget", "image", ":/Icons/i_DashboardTarget.mif"},
        {"MapControlsScreen", "panelTop", "image", ":/Bkgd/bkgd_Map_Control_Top.mif"},
        {"MapControlsScreen", "btnDashBoard", "normal", ":/Icons/i_Map_Dashboard.mif"},
        {"MapControlsScreen", "btnDashBoard", "pressed", ":/Icons/i_Map_Dashboard_h.mif"},
        {"MapControlsScreen", "btnOneTouch", "normal", ":/Icons/i_Map_OneTouch.mif"},
        {"MapControlsScreen", "btnOneTouch", "pressed", ":/Icons/i_Map_OneTouch_h.mif"},
        {"MapControlsScreen", "btnMain", "normal", ":/Icons/i_Map_Main.mif"},
        {"MapControlsScreen", "btnMain", "pressed", ":/Icons/i_Map_Main_h.mif"},
        {"MapControlsScreen", "ZoomIn", "normal", ":/Buttons/b_Pan_In.mif"},
        {"MapControlsScreen", "NorthUp", "arrow", ":/Icons/i_NorthArrow.mif"},
        {"MapAreaScreen", "iconScale", "image", ":/Icons/i_ScaleBracket.mif"},
        {"MapAreaScreen", "btnContextMenu", "normal", ":/Icons/i_Map_Menu.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.widget + " " + c.property);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(Shows(widget->property(c.property), c.path));
    }
    // The controls compass: no bearing, sun or moon icons, and the overlay's fixed start.
    auto* compass = Find<cvnCompass>(built["MapControlsScreen"], "compass");
    ASSERT_NE(compass, nullptr);
    EXPECT_TRUE(compass->getIconBearing().isNull());
    EXPECT_TRUE(compass->getIconSun().isNull());
    EXPECT_EQ(compass->ringAngle(), 0.0);
    EXPECT_EQ(compass->needleAngle(), 0.0);
    EXPECT_FALSE(compass->northUpFlag());
    EXPECT_EQ(compass->textRadius(), 82);
    EXPECT_EQ(compass->textCenter(), QPoint(120, 130));
    // Only declared properties were written.
    EXPECT_TRUE(compass->dynamicPropertyNames().isEmpty());
}

TEST_F(MapToolLayoutsTest, OnlyTheTopBarButtonsTakeFocus)
{
    struct Case {
        const char* layout;
        const char* button;
        bool focus;  // the default policy kept
    };
    const Case cases[] = {
        {"MapPanScreen", "ZoomIn", false},
        {"MapPanScreen", "ZoomOut", false},
        {"MapPanScreen", "btnBack", false},
        {"MapPanScreen", "btnContextMenu", false},
        {"MapMultiPointsScreen", "btnBack", false},
        {"MapMultiPointsScreen", "btnOK", false},
        {"MapControlsScreen", "btnMain", false},
        {"MapControlsScreen", "btnContextMenu", false},
        {"MapControlsScreen", "ZoomOut", false},
        {"MapControlsScreen", "btnDashBoard", true},
        {"MapControlsScreen", "btnOneTouch", true},
        {"MapAreaScreen", "btnBack", false},
        {"MapAreaScreen", "ZoomIn", false},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.button);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* button = Find<QWidget>(target, c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->focusPolicy() != Qt::NoFocus, c.focus);
    }
}

TEST_F(MapToolLayoutsTest, TextBoxesGetTheirFontsFormatsAlignmentsAndPalettes)
{
    struct Case {
        const char* layout;
        const char* box;
        QColor text;      // window text, active
        QColor disabled;  // window text, disabled
        bool bold;
        int pixelSize;
        Qt::Alignment alignment;
        bool scaled;
        bool ellipsis;
    };
    const QColor white(255, 255, 255);
    const QColor grey(118, 116, 108);
    const QColor dim(106, 104, 100);
    const QColor shadow(92, 92, 92);
    const Qt::Alignment scaleAlign = Qt::AlignHCenter | Qt::AlignBottom;
    const Qt::Alignment valueAlign = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment leftAlign = QLabel().alignment();
    const Case cases[] = {
        {"MapPanScreen", "txtScale", white, dim, true, 14, scaleAlign, false, false},
        {"MapPanScreen", "txtScaleShadow", shadow, dim, true, 14, scaleAlign, false, false},
        {"MapPanScreen", "txtLatLon", white, grey, false, 22, Qt::AlignCenter, true, false},
        {"MapMultiPointsScreen", "txtScaleShadow", shadow, dim, true, 14, scaleAlign, false, false},
        {"MapMultiPointsScreen", "txtLatLon", white, grey, false, 22, Qt::AlignCenter, true, false},
        {"MapControlsScreen", "txtScale", white, dim, true, 14, scaleAlign, false, false},
        {"MapAreaScreen", "txtScale", white, dim, true, 14, scaleAlign, false, false},
        {"MapAreaScreen", "txtScaleShadow", shadow, dim, true, 14, scaleAlign, false, false},
        {"MapAreaScreen", "txtArea", white, grey, false, 18, leftAlign, true, false},
        {"MapAreaScreen", "txtAreaValue", white, grey, false, 18, valueAlign, true, true},
        {"MapAreaScreen", "txtPerimeter", white, grey, false, 18, leftAlign, true, false},
        {"MapAreaScreen", "txtPerimeterValue", white, grey, false, 18, valueAlign, true, true},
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
        const QPalette palette = box->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), c.text);
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), c.text);
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), c.disabled);
        EXPECT_EQ(box->font().bold(), c.bold);
        EXPECT_EQ(box->fontPixelSize(), c.pixelSize);
        EXPECT_EQ(box->alignment(), c.alignment);
        EXPECT_EQ(box->hasScaledContents(), c.scaled);
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        if (c.bold) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
        }
    }
    // The read-outs lie clear on the dark gradient.
    for (const char* name : {"txtArea", "txtAreaValue", "txtPerimeter", "txtPerimeterValue"}) {
        auto* box = Find<CvnTextBox>(built["MapAreaScreen"], name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->autoFillBackground()) << name;
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Window).alpha(), 0) << name;
    }
    EXPECT_FALSE(Find<QWidget>(built["MapAreaScreen"], "iconLatLong")->autoFillBackground());
}

TEST_F(MapToolLayoutsTest, AreaValuesTakeWhatTheCaptionsLeaveAndElideALongReading)
{
    QWidget* target = Build("MapAreaScreen");
    ASSERT_NE(target, nullptr);
    struct Line {
        const char* holder;
        const char* caption;
        const char* value;
    };
    for (const Line& line : {Line{"layoutWidget", "txtArea", "txtAreaValue"},
             Line{"layoutWidget_2", "txtPerimeter", "txtPerimeterValue"}}) {
        SCOPED_TRACE(line.holder);
        QWidget* holder = Find<QWidget>(target, line.holder);
        auto* caption = Find<CvnTextBox>(target, line.caption);
        auto* value = Find<CvnTextBox>(target, line.value);
        ASSERT_TRUE(holder && caption && value);
        ASSERT_NE(holder->layout(), nullptr);
        // Qt 4's margin 11 is undone: no outer margin, 4 pixels between caption and value.
        EXPECT_EQ(holder->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(holder->layout()->spacing(), 4);
        EXPECT_EQ(value->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        EXPECT_EQ(value->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);

        // A reading far too long for the line stays inside it, shortened to its width.
        const QString reading = QString(QStringLiteral("1234567890")).repeated(8) + QStringLiteral(" sq mi");
        for (const QString& text : {QStringLiteral("1.2 sq mi"), reading}) {
            value->setContent(text);
            holder->layout()->invalidate();
            holder->layout()->activate();
            Settle();
            EXPECT_EQ(caption->x(), 0);
            EXPECT_EQ(value->x(), caption->geometry().right() + 1 + 4);
            EXPECT_EQ(value->geometry().right(), holder->width() - 1);
            EXPECT_EQ(value->height(), holder->height());
        }
        EXPECT_NE(value->text().toStdString(), reading.toStdString());
        EXPECT_LE(QFontMetrics(value->font()).horizontalAdvance(value->text()), value->width());
        EXPECT_EQ(value->content(), reading);
    }
}

// ---- Texts.

TEST_F(MapToolLayoutsTest, PlaceholdersStayUntranslatedAndRetranslationSetsOnlyTheCaptions)
{
    InstallTestLanguage();
    // The area captions come with the texts, in the test language; every other box keeps what
    // it was built with, and later what the screen wrote.
    const std::map<std::string, QString> captions = {
        {"txtArea", QStringLiteral("Fläche")},
        {"txtPerimeter", QStringLiteral("Umfang")},
    };
    const std::map<std::string, QString> placeholders = {
        {"txtScale", QStringLiteral("100 ft")},
        {"txtScaleShadow", QStringLiteral("100 ft")},
        {"txtLatLon", QStringLiteral("--- / ---")},
        {"txtAreaValue", QString()},
        {"txtPerimeterValue", QString()},
    };
    QWidget* area = nullptr;
    for (const char* base : kLayouts) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        if (std::string(base) == "MapAreaScreen")
            area = target;
        const auto boxes = target->findChildren<CvnTextBox*>();
        ASSERT_FALSE(boxes.isEmpty());
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            const bool caption = captions.count(name) != 0;
            ASSERT_TRUE(caption || placeholders.count(name)) << name;
            EXPECT_EQ(box->content(), caption ? captions.at(name) : placeholders.at(name)) << name;
        }
        EXPECT_TRUE(target->windowTitle().isEmpty());

        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        target->setWindowTitle(QStringLiteral("screen title"));
        Factory(base)->Retranslate(0, target);
        Factory(base)->Retranslate(0, target);
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(box->content(), captions.count(name) ? captions.at(name) : QStringLiteral("screen value")) << name;
        }
        EXPECT_TRUE(target->windowTitle().isEmpty());
    }
    // The style sheets go through the layout's context too.
    ASSERT_NE(area, nullptr);
    for (const char* name : {"txtArea", "txtAreaValue", "txtPerimeter", "txtPerimeterValue"}) {
        EXPECT_EQ(Find<QWidget>(area, name)->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 1);"))
            << name;
    }
    EXPECT_TRUE(Find<QWidget>(area, "iconLatLong")->styleSheet().startsWith(QStringLiteral("background-color: qlineargradient(")));
}

}  // namespace
