// The overview, data-field, menu, satellite and barometer dashboards, built through the loaded
// layouts library over the stand-in pictures: the trees by name, class, parent, place and
// stacking, the properties the screens and the data-field bars read, and what retranslateUi sets.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "DashboardLayouts.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVerticalSpinBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCompass.h"
#include "cvnILayoutFactory.h"
#include "cvnSatelliteView.h"
#include "cvnScreenTest.h"

#include <QBoxLayout>
#include <QResource>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class DashboardLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

using cvnLayoutTesting::Object;

// Every widget shown. The spin box sizes itself to its arrows and page, whose stand-ins are not
// the real pictures' sizes: only its place and width hold.
Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h), .shown = true,
        .ownHeight = std::string(className) == "CvnVerticalSpinBox"};
}
// Placed by a layout, or a layout.
Object On(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent, .shown = true};
}

struct Tree {
    std::string base;
    std::vector<Object> objects;  // in creation order
};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kBacking = "CvnBacking";

std::vector<Object> BottomBar(const std::string& proxy, const char* menu, int toolBarY)
{
    return {
        At("statusBar", kIcon, proxy, 0, 270, 240, 50),
        At("btnBack", kButton, "statusBar", 0, 7, 60, 43),
        At(menu, kButton, "statusBar", 180, 7, 60, 43),
        At("btnToolBar", kButton, "statusBar", 90, toolBarY, 60, 43),
    };
}

std::vector<Object> Joined(std::vector<Object> first, const std::vector<Object>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<Tree> Trees()
{
    const std::string overview = Proxy("DashboardScr");
    const std::string fields = Proxy("DashboardNavFieldsScreen");
    const std::string menu = Proxy("DashboardMenuScreen");
    const std::string satellite = Proxy("DashboardSatelliteScreen");
    const std::string barometer = Proxy("DashboardBarometerScr");
    return {
        {"DashboardScr",
            Joined(Joined(
                       {
                           At("bkgdForGeocaches", kIcon, overview, 0, 21, 240, 299),
                           At("iconGeocache", kIcon, "bkgdForGeocaches", 121, 39, 20, 20),
                           At("iconGeocacheTrackables", kIcon, "bkgdForGeocaches", 178, 41, 11, 16),
                           At("iconGeocacheFound", kIcon, "bkgdForGeocaches", 199, 41, 14, 15),
                           At("iconGeocachePictureAttached", kIcon, "bkgdForGeocaches", 222, 42, 12, 14),
                           At("geocacheName", kText, "bkgdForGeocaches", 121, 9, 112, 16),
                           At("bkgdWithoutGeocaches", kIcon, overview, 0, 21, 240, 299),
                           At("iconFrog", kIcon, "bkgdWithoutGeocaches", 134, 0, 71, 71),
                       },
                       BottomBar(overview, "btnMenu", 6)),
                {
                    At("cachesFound", kText, overview, 113, 115, 47, 16),
                    At("distanceToCache", kText, overview, 179, 116, 47, 16),
                    At("distanceToCacheUnits", kText, overview, 186, 98, 31, 20),
                    At("compass", "cvnCompass", overview, -11, 8, 151, 151),
                    At("dashboardContainer", "CvnWidget", overview, 4, 156, 233, 160),
                    At("cachesFoundUnits", kText, overview, 126, 98, 20, 20),
                })},
        {"DashboardNavFieldsScreen",
            Joined(BottomBar(fields, "btnMenu", 6), {At("dashboardBar", "CvnWidget", fields, 5, 25, 235, 293)})},
        {"DashboardMenuScreen",
            {
                At("statusBar", kIcon, menu, 0, 270, 240, 50),
                At("btnDown", kButton, "statusBar", 60, 7, 60, 43),
                At("btnUp", kButton, "statusBar", 120, 7, 60, 43),
                At("btnBack", kButton, "statusBar", 0, 7, 60, 43),
                At("btnContextMenu", kButton, "statusBar", 180, 7, 60, 43),
                At("backing_2", kBacking, menu, 1, 193, 238, 25),
                At("altimeterLabel", kText, "backing_2", 157, 2, 75, 20),
                At("satelliteLabel", kText, "backing_2", 4, 2, 74, 20),
                At("label_10", kText, "backing_2", 79, 2, 78, 20),
                At("btnAltimeter", kButton, menu, 158, 120, 74, 74),
                At("iconAltimeter", kIcon, "btnAltimeter", 0, 0, 74, 74),
                At("backing_3", kBacking, menu, 1, 290, 231, 25),
                At("label_6", kText, "backing_3", 79, 2, 77, 20),
                At("btnDashboard", kButton, menu, 81, 218, 74, 74),
                At("iconDashboard", kIcon, "btnDashboard", 0, 0, 74, 74),
                At("btnDataFields", kButton, menu, 81, 120, 74, 74),
                At("iconDataFields", kIcon, "btnDataFields", 0, 0, 74, 74),
                At("backing", kBacking, menu, 1, 94, 238, 25),
                At("label", kText, "backing", 4, 2, 74, 20),
                At("label_8", kText, "backing", 79, 2, 81, 20),
                At("label_2", kText, "backing", 158, 2, 80, 20),
                At("btnSatellite", kButton, menu, 4, 120, 74, 74),
                At("iconSatellite", kIcon, "btnSatellite", 0, 0, 74, 74),
                At("btnRoadCompass", kButton, menu, 81, 22, 74, 74),
                At("iconRoadCompass", kIcon, "btnRoadCompass", 0, 0, 74, 74),
                At("btnStripCompass", kButton, menu, 158, 22, 74, 74),
                At("iconStripCompass", kIcon, "btnStripCompass", 0, 0, 74, 74),
                At("btnCompass", kButton, menu, 4, 22, 74, 74),
                At("iconCompass", kIcon, "btnCompass", -1, 0, 74, 74),
            }},
        {"DashboardSatelliteScreen",
            Joined(BottomBar(satellite, "btnMenu", 8),
                {
                    At("satelliteView", "cvnSatelliteView", satellite, 0, 20, 240, 242),
                    At("dashboardBar", "CvnWidget", satellite, 6, 270, 230, 80),
                    At("navFieldsSpinBox", "CvnVerticalSpinBox", satellite, 91, 200, 55, 115),
                })},
        {"DashboardBarometerScr",
            {
                At("statusBar", kIcon, barometer, 0, 270, 240, 50),
                At("btnContextMenu", kButton, "statusBar", 180, 7, 60, 43),
                At("btnBack", kButton, "statusBar", 0, 7, 60, 43),
                At("btnToolBar", kButton, "statusBar", 90, 6, 60, 43),
                At("icon", kIcon, barometer, 2, 38, 25, 22),
                At("graphView", "cvnSimpleGraphView", barometer, 0, 100, 240, 220),
                At("btnZoomOut", kButton, barometer, 180, 84, 60, 60),
                At("btnZoomIn", kButton, barometer, 180, 24, 60, 60),
                At("backing", kBacking, barometer, 30, 40, 150, 22),
                At("layoutWidget", "QWidget", "backing", 0, 0, 151, 24),
                On("horizontalLayout", "QHBoxLayout", "layoutWidget"),
                On("lblCurrent", kText, "layoutWidget"),
                On("textBoxCurrent", kText, "layoutWidget"),
                At("backing_2", kBacking, barometer, 30, 66, 150, 22),
                At("layoutWidget_2", "QWidget", "backing_2", 0, 0, 151, 24),
                On("horizontalLayout_2", "QHBoxLayout", "layoutWidget_2"),
                On("lblChange", kText, "layoutWidget_2"),
                On("textBoxChange", kText, "layoutWidget_2"),
            }},
    };
}

TEST_F(DashboardLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlaceAndStacking)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        // Every row fitted its class and parent, every setting applied.
        EXPECT_EQ(log.All(), "");
        // Each name once in the whole target; the looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});

        // No raises: of siblings, the one made later lies above.
        for (const Object& upper : tree.objects) {
            for (const Object& lower : tree.objects) {
                if (&lower == &upper)
                    break;
                auto* a = Find<QWidget>(target, upper.name.c_str());
                auto* b = Find<QWidget>(target, lower.name.c_str());
                if (!a || !b || a->parent() != b->parent())
                    continue;
                const QObjectList& siblings = a->parent()->children();
                EXPECT_GT(siblings.indexOf(a), siblings.indexOf(b)) << upper.name << " over " << lower.name;
            }
        }
    }
}

TEST_F(DashboardLayoutsTest, ANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, "dashboardPage");
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("dashboardPage"));
        // The tree is found as in an unnamed target.
        EXPECT_NE(Find<QWidget>(target, Proxy(tree.base).c_str()), nullptr);
        EXPECT_NE(Find<QWidget>(target, tree.objects.back().name.c_str()), nullptr);
    }
}

// What a tap at a point of the proxy reaches.
bool Reaches(QWidget* target, const char* proxyName, QPoint at, const char* name)
{
    QWidget* proxy = target->findChild<QWidget*>(QString::fromLatin1(proxyName));
    QWidget* widget = target->findChild<QWidget*>(QString::fromLatin1(name));
    QWidget* hit = proxy ? proxy->childAt(at) : nullptr;
    return widget && hit && (hit == widget || widget->isAncestorOf(hit));
}

TEST_F(DashboardLayoutsTest, LaterWidgetsCoverTheBottomBarAndTheGeocachePanel)
{
    QWidget* overview = Build("DashboardScr");
    QWidget* menu = Build("DashboardMenuScreen");
    QWidget* fields = Build("DashboardNavFieldsScreen");
    QWidget* barometer = Build("DashboardBarometerScr");
    ASSERT_TRUE(overview && menu && fields && barometer);
    const std::string overviewProxy = Proxy("DashboardScr");
    // Both backgrounds shown; the one without geocaches, with the frog, over the geocache panel.
    EXPECT_TRUE(Find<QWidget>(overview, "bkgdForGeocaches")->isVisible());
    EXPECT_TRUE(Reaches(overview, overviewProxy.c_str(), QPoint(170, 30), "iconFrog"));
    EXPECT_TRUE(Reaches(overview, overviewProxy.c_str(), QPoint(183, 70), "bkgdWithoutGeocaches"));
    // The data-field area over the bottom bar's buttons.
    EXPECT_TRUE(Reaches(overview, overviewProxy.c_str(), QPoint(30, 300), "dashboardContainer"));
    EXPECT_TRUE(Reaches(fields, Proxy("DashboardNavFieldsScreen").c_str(), QPoint(210, 300), "dashboardBar"));
    // The bottom caption strip across the middle of the menu's four bottom buttons, below it the
    // bar's buttons.
    const std::string menuProxy = Proxy("DashboardMenuScreen");
    for (int x : {30, 90, 150, 210}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Reaches(menu, menuProxy.c_str(), QPoint(x, 300), "backing_3"));
        EXPECT_FALSE(Reaches(menu, menuProxy.c_str(), QPoint(x, 316), "backing_3"));
    }
    EXPECT_TRUE(Reaches(menu, menuProxy.c_str(), QPoint(100, 300), "label_6"));
    EXPECT_TRUE(Reaches(menu, menuProxy.c_str(), QPoint(100, 285), "btnDashboard"));
    // The graph over the bar, the zoom buttons over the graph.
    const std::string barometerProxy = Proxy("DashboardBarometerScr");
    EXPECT_TRUE(Reaches(barometer, barometerProxy.c_str(), QPoint(30, 300), "graphView"));
    EXPECT_TRUE(Reaches(barometer, barometerProxy.c_str(), QPoint(200, 120), "btnZoomOut"));
}

TEST_F(DashboardLayoutsTest, WidgetsReachingPastThePageAreClipped)
{
    struct Case {
        const char* layout;
        const char* name;
        QRect shown;  // in the widget
    };
    const Case cases[] = {
        // 11 columns left of the page.
        {"DashboardScr", "compass", QRect(11, 0, 140, 151)},
        // 30 rows below the page.
        {"DashboardSatelliteScreen", "dashboardBar", QRect(0, 0, 230, 50)},
        // One column and two rows past the panel.
        {"DashboardBarometerScr", "layoutWidget", QRect(0, 0, 150, 22)},
        {"DashboardBarometerScr", "layoutWidget_2", QRect(0, 0, 150, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* widget = Find<QWidget>(target, c.name);
        ASSERT_NE(widget, nullptr);
        // What lies inside each ancestor up to the target.
        QRect shown = widget->rect();
        for (QWidget* above = widget->parentWidget(); above && above != target->parentWidget();
             above = above->parentWidget()) {
            shown &= QRect(widget->mapFrom(above, QPoint(0, 0)), above->size());
        }
        EXPECT_EQ(shown, c.shown);
    }
    // The first compass by class is the overview's own.
    QWidget* overview = Build("DashboardScr");
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->findChild<cvnCompass*>(), Find<cvnCompass>(overview, "compass"));
}

// ---- The properties the screens and the data-field bars read.

TEST_F(DashboardLayoutsTest, PropertiesKeepTheirValuesAndVariantTypes)
{
    struct Case {
        const char* layout;
        const char* object;  // null: the target
        const char* property;
        QMetaType::Type type;
        QVariant value;
    };
    const Case cases[] = {
        // The overview's counts are stored unsigned, the others signed; all read as integers.
        {"DashboardScr", "dashboardContainer", "minNumberOfDataFields", QMetaType::UInt, 1},
        {"DashboardScr", "dashboardContainer", "maxNumberOfDataFields", QMetaType::UInt, 6},
        {"DashboardScr", "dashboardContainer", "navFieldsCfg", QMetaType::QByteArray, {}},
        {"DashboardNavFieldsScreen", "dashboardBar", "minNumberOfDataFields", QMetaType::Int, 1},
        {"DashboardNavFieldsScreen", "dashboardBar", "maxNumberOfDataFields", QMetaType::Int, 12},
        {"DashboardNavFieldsScreen", "dashboardBar", "navFieldsCfg", QMetaType::QByteArray, {}},
        {"DashboardSatelliteScreen", "dashboardBar", "minNumberOfDataFields", QMetaType::Int, 1},
        {"DashboardSatelliteScreen", "dashboardBar", "maxNumberOfDataFields", QMetaType::Int, 2},
        {"DashboardSatelliteScreen", "dashboardBar", "navFieldsCfg", QMetaType::QByteArray, {}},
        {"DashboardSatelliteScreen", "navFieldsSpinBox", "blocking", QMetaType::Bool, true},
        {"DashboardSatelliteScreen", "navFieldsSpinBox", "maxValue", QMetaType::Int, 4},
        {"DashboardScr", "compass", "ringAngle", QMetaType::Double, 0.0},
        {"DashboardScr", "compass", "needleAngle", QMetaType::Double, 0.0},
        {"DashboardScr", "compass", "northUpFlag", QMetaType::Bool, false},
        {"DashboardScr", "compass", "textRadius", QMetaType::Int, 52},
        {"DashboardScr", "compass", "textCenter", QMetaType::QPoint, QPoint(75, 82)},
        {"DashboardScr", "compass", "bDrawLabels", QMetaType::Bool, false},
        {"DashboardMenuScreen", nullptr, "focusPolicy", QMetaType::Int, int(Qt::StrongFocus)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + (c.object ? c.object : "target") + " " + c.property);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QObject* object = c.object ? Find<QObject>(target, c.object) : target;
        ASSERT_NE(object, nullptr);
        const QVariant value = object->property(c.property);
        ASSERT_TRUE(value.isValid());
        if (std::string(c.property) == "focusPolicy") {
            EXPECT_EQ(value.toInt(), c.value.toInt());
            continue;
        }
        EXPECT_EQ(value.typeId(), int(c.type));
        if (c.value.isValid()) {
            EXPECT_EQ(value, c.value);
        }
    }
    // Read as the bar reads them.
    QWidget* overview = Build("DashboardScr");
    ASSERT_NE(overview, nullptr);
    auto* container = Find<QWidget>(overview, "dashboardContainer");
    ASSERT_NE(container, nullptr);
    bool ok = false;
    EXPECT_EQ(container->property("minNumberOfDataFields").toInt(&ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(container->property("maxNumberOfDataFields").toInt(&ok), 6);
    EXPECT_TRUE(ok);
    // The counts and the text are the placeholders' own: nothing else gets them.
    EXPECT_TRUE(overview->dynamicPropertyNames().isEmpty());
    EXPECT_FALSE(Find<QWidget>(overview, "compass")->property("navFieldsCfg").isValid());
}

TEST_F(DashboardLayoutsTest, EachPlaceholderCarriesItsSetsTextAndKeepsItThroughRetranslation)
{
    struct Case {
        const char* layout;
        const char* placeholder;
        const char* text;
    };
    const Case cases[] = {
        {"DashboardScr", "dashboardContainer", cvnLayoutKestra::kOverviewNavFieldsCfg},
        {"DashboardNavFieldsScreen", "dashboardBar", cvnLayoutKestra::kDataFieldsNavFieldsCfg},
        {"DashboardSatelliteScreen", "dashboardBar", cvnLayoutKestra::kSatelliteNavFieldsCfg},
    };
    InstallTestLanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* placeholder = Find<QWidget>(target, c.placeholder);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_STREQ(placeholder->metaObject()->className(), "CvnWidget");
        const QByteArray expected(c.text);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(placeholder->property("navFieldsCfg").toByteArray(), expected);
        Retranslate(c.layout, target);
        EXPECT_EQ(placeholder->property("navFieldsCfg").toByteArray(), expected);
    }
}

// ---- Pictures, fonts and palettes.

TEST_F(DashboardLayoutsTest, WidgetsShowThePicturesOfTheirPaths)
{
    using Get = std::function<QPixmap(QWidget*)>;
    const Get image = [](QWidget* w) { return qobject_cast<CvnIcon*>(w)->image(); };
    const Get normal = [](QWidget* w) { return qobject_cast<CvnPushButton*>(w)->normal(); };
    const Get pressed = [](QWidget* w) { return qobject_cast<CvnPushButton*>(w)->pressed(); };
    const auto property = [](const char* name) {
        return Get([name](QWidget* w) { return w->property(name).value<QPixmap>(); });
    };
    struct Case {
        const char* layout;
        const char* object;
        Get get;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"DashboardScr", "bkgdForGeocaches", image, ":/Bkgd/bkgd_Dashboard.mif"},
        {"DashboardScr", "bkgdWithoutGeocaches", image, ":/Bkgd/bkgd_Dashboard_noRoute.mif"},
        {"DashboardScr", "iconFrog", image, ":/Icons/i_frog.mif"},
        {"DashboardScr", "iconGeocacheFound", image, ":/Icons/i_Found.mif"},
        {"DashboardScr", "statusBar", image, ":/Bkgd/bkgd_BottomBar.mif"},
        {"DashboardScr", "btnBack", pressed, ":/Buttons/b_Back_h.mif"},
        {"DashboardScr", "btnMenu", normal, ":/Icons/i_ToolBar_Menu.mif"},
        {"DashboardScr", "btnToolBar", pressed, ":/Icons/i_ToolBar_Dashboard_h.mif"},
        {"DashboardScr", "compass", property("compassRing"), ":/Bkgd/bkgd_Compass_130.mif"},
        {"DashboardScr", "compass", property("greenNeedle"), ":/Icons/i_Dashboard_Compass_Arrow_Green_small.mif"},
        {"DashboardScr", "compass", property("blueNeedle"), ":/Icons/i_Dashboard_Compass_Arrow_Blue_small.mif"},
        {"DashboardScr", "compass", property("IconBearing"), ":/Icons/i_DashboardTarget.mif"},
        {"DashboardScr", "compass", property("signN"), ":/Icons/i_Compass_WhiteCardinalSmall.mif"},
        {"DashboardScr", "compass", property("signW"), ":/Icons/i_Compass_BlackCardinalSmall.mif"},
        {"DashboardNavFieldsScreen", "btnToolBar", normal, ":/Icons/i_ToolBar_DataFieldsOnly.mif"},
        {"DashboardMenuScreen", "btnDown", pressed, ":/Buttons/b_scrollbar_down_h.mif"},
        {"DashboardMenuScreen", "btnContextMenu", normal, ":/Icons/i_ToolBar_Menu.mif"},
        {"DashboardMenuScreen", "btnCompass", normal, ":/Buttons/b_RoundButton.mif"},
        {"DashboardMenuScreen", "btnDashboard", pressed, ":/Buttons/b_RoundButton_h.mif"},
        {"DashboardMenuScreen", "iconCompass", image, ":/Icons/i_DashMenu_Compass.mif"},
        {"DashboardMenuScreen", "iconDataFields", image, ":/Icons/i_DashMenu_DataFieldsOnly.mif"},
        {"DashboardSatelliteScreen", "btnToolBar", normal, ":/Icons/i_ToolBar_Satellite.mif"},
        {"DashboardSatelliteScreen", "satelliteView", property("WeakSat"), ":/Icons/i_Satellite_Red.mif"},
        {"DashboardSatelliteScreen", "satelliteView", property("StrongSat"), ":/Icons/i_Satellite_Green.mif"},
        {"DashboardSatelliteScreen", "satelliteView", property("SBASMedSat"), ":/Icons/i_Satellite_Yellow.mif"},
        {"DashboardSatelliteScreen", "satelliteView", property("SBASNoSat"), ":/Icons/i_Satellite_White.mif"},
        {"DashboardSatelliteScreen", "navFieldsSpinBox", property("upArrowPressed"),
            ":/Buttons/b_KB_AdjustUp_on_big.mif"},
        {"DashboardSatelliteScreen", "navFieldsSpinBox", property("downArrowNormal"),
            ":/Buttons/b_KB_AdjustDown_off_big.mif"},
        {"DashboardSatelliteScreen", "navFieldsSpinBox", property("background"), ":/Buttons/b_page.mif"},
        {"DashboardBarometerScr", "btnContextMenu", pressed, ":/Icons/i_ToolBar_Menu_h.mif"},
        {"DashboardBarometerScr", "btnToolBar", normal, ":/Icons/i_ToolBar_Barometer.mif"},
        {"DashboardBarometerScr", "icon", image, ":/Icons/i_PaneBtn_Elevation.mif"},
        {"DashboardBarometerScr", "btnZoomIn", normal, ":/Buttons/b_Pan_In.mif"},
        {"DashboardBarometerScr", "btnZoomOut", pressed, ":/Buttons/b_Pan_Out_h.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.object + " " + c.path);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* widget = Find<QWidget>(target, c.object);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(Shows(c.get(widget), c.path));
    }
    // The geocache type icon waits for the screen's picture.
    QWidget* overview = Build("DashboardScr");
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(Find<CvnIcon>(overview, "iconGeocache")->image().isNull());
    auto* button = Find<CvnPushButton>(Build("DashboardMenuScreen"), "btnSatellite");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shiftOnPress(), QPoint(1, 1));
}

TEST_F(DashboardLayoutsTest, TextBoxesGetTheirFontsPalettesAndAlignments)
{
    const QColor white(255, 255, 255, 255);
    const QColor black(0, 0, 0, 255);
    const QColor grey(118, 116, 108, 255);
    const QColor clear(0, 0, 0, 0);
    struct Case {
        const char* layout;
        const char* name;
        bool bold;
        int pixelSize;  // -1: none set
        int alignment;  // 0: not looked at
        QColor windowText;
        QColor disabledText;
        bool ellipsis;
        QString content;  // right after setupUi, untranslated
    };
    const Case cases[] = {
        {"DashboardScr", "geocacheName", true, 14, 0x81, white, grey, true, {}},
        {"DashboardScr", "cachesFound", true, 12, 0x84, white, grey, true, {}},
        {"DashboardScr", "distanceToCache", true, 14, 0x84, white, grey, true, {}},
        {"DashboardScr", "distanceToCacheUnits", false, 12, 0x84, white, grey, true, {}},
        {"DashboardScr", "cachesFoundUnits", false, 12, 0x84, white, grey, true, QStringLiteral("#")},
        {"DashboardMenuScreen", "altimeterLabel", true, 12, 0x84, black, clear, false, QStringLiteral("Altimeter")},
        {"DashboardMenuScreen", "label", true, 12, 0x84, black, clear, false, QStringLiteral("Compass")},
        {"DashboardMenuScreen", "label_6", true, 12, 0x84, black, clear, false, QStringLiteral("Dashboard")},
        {"DashboardMenuScreen", "label_2", true, 12, 0x84, black, clear, false, QStringLiteral("Strip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.name);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().bold(), c.bold);
        EXPECT_EQ(box->font().weight(), c.bold ? QFont::Bold : QFont::Normal);
        EXPECT_EQ(box->font().styleStrategy(), QFont::PreferAntialias);
        EXPECT_EQ(box->fontPixelSize(), c.pixelSize);
        EXPECT_EQ(int(box->alignment()), c.alignment);
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::WindowText), c.windowText);
        EXPECT_EQ(box->palette().color(QPalette::Inactive, QPalette::WindowText), c.windowText);
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::WindowText), c.disabledText);
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        EXPECT_EQ(box->content(), c.content);
    }
    // The menu's captions: laid out as the strips want them; only the compass caption's text role
    // is black too.
    QWidget* menu = Build("DashboardMenuScreen");
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"altimeterLabel", "satelliteLabel", "label_10", "label_6", "label", "label_8", "label_2"}) {
        SCOPED_TRACE(name);
        auto* label = Find<CvnTextBox>(menu, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(label->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(label->minimumSize(), QSize(70, 0));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->palette().isBrushSet(QPalette::Active, QPalette::Text), std::string(name) == "label");
    }
    EXPECT_EQ(Find<QWidget>(menu, "label")->palette().color(QPalette::Disabled, QPalette::Text), clear);
    EXPECT_EQ(Find<QWidget>(menu, "label")->palette().color(QPalette::Active, QPalette::Text), black);

    // The menu's target: a transparent window, white text, focus by tab and click.
    EXPECT_EQ(menu->palette().color(QPalette::Active, QPalette::Window), clear);
    EXPECT_EQ(menu->palette().color(QPalette::Inactive, QPalette::WindowText), white);
    EXPECT_EQ(menu->palette().color(QPalette::Active, QPalette::Base), black);
    EXPECT_EQ(menu->palette().color(QPalette::Disabled, QPalette::Shadow), black);
    EXPECT_EQ(menu->focusPolicy(), Qt::StrongFocus);
    for (const char* layout : {"DashboardScr", "DashboardNavFieldsScreen", "DashboardSatelliteScreen",
             "DashboardBarometerScr"}) {
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->focusPolicy(), Qt::NoFocus) << layout;
        EXPECT_TRUE(target->dynamicPropertyNames().isEmpty()) << layout;
    }
}

TEST_F(DashboardLayoutsTest, TheBarometerLinesHoldACaptionAndItsValueInArialTenPointBold)
{
    QWidget* target = Build("DashboardBarometerScr");
    ASSERT_NE(target, nullptr);
    struct Line {
        const char* layout;
        const char* caption;
        const char* value;
    };
    for (const Line& line : {Line{"horizontalLayout", "lblCurrent", "textBoxCurrent"},
             Line{"horizontalLayout_2", "lblChange", "textBoxChange"}}) {
        SCOPED_TRACE(line.layout);
        auto* box = target->findChild<QHBoxLayout*>(QString::fromLatin1(line.layout));
        auto* caption = Find<CvnTextBox>(target, line.caption);
        auto* value = Find<CvnTextBox>(target, line.value);
        ASSERT_TRUE(box && caption && value);
        EXPECT_EQ(box->spacing(), 6);
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemAt(0)->widget(), caption);
        EXPECT_EQ(box->itemAt(1)->widget(), value);
        EXPECT_EQ(box->stretch(0), 0);
        EXPECT_EQ(box->stretch(1), 0);
        EXPECT_EQ(box->itemAt(0)->alignment(), Qt::Alignment());
        EXPECT_EQ(caption->maximumSize(), QSize(54, QWIDGETSIZE_MAX));
        // The caption on the left, the value in the rest of the line.
        EXPECT_LE(caption->width(), 54);
        EXPECT_EQ(caption->x(), 0);
        EXPECT_EQ(value->x(), caption->geometry().right() + 1 + 6);
        EXPECT_EQ(value->geometry().right(), 150);
        for (CvnTextBox* text : {caption, value}) {
            SCOPED_TRACE(text->objectName().toStdString());
            EXPECT_EQ(text->font().family(), QStringLiteral("Arial"));
            EXPECT_EQ(text->font().pointSize(), 10);
            EXPECT_TRUE(text->font().bold());
            EXPECT_EQ(text->font().weight(), QFont::Bold);
            EXPECT_EQ(text->font().styleStrategy(), QFont::PreferAntialias);
            EXPECT_EQ(text->fontPixelSize(), CvnTextBox().fontPixelSize());
        }
    }
    // The context-menu button's font: the default one, antialiased.
    auto* menu = Find<QWidget>(target, "btnContextMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_FALSE(menu->font().resolveMask() & QFont::FamilyResolved);
}

// ---- Retranslation.

TEST_F(DashboardLayoutsTest, RetranslationEmptiesTheBarometerValuesAndSetsTheTextsOnceForAll)
{
    InstallTestLanguage();
    struct Text {
        const char* layout;
        const char* object;
        const char* property;  // null: the text box's content
        QString text;
    };
    const Text texts[] = {
        {"DashboardBarometerScr", "lblCurrent", nullptr, QStringLiteral("Aktuell:")},
        {"DashboardBarometerScr", "textBoxCurrent", nullptr, QString()},
        {"DashboardBarometerScr", "lblChange", nullptr, QStringLiteral("Aenderung:")},
        {"DashboardBarometerScr", "textBoxChange", nullptr, QString()},
        {"DashboardScr", "compass", "strCardinalNorth", QStringLiteral("Nord")},
        {"DashboardScr", "compass", "strCardinalSouth", QStringLiteral("Sud")},
        {"DashboardScr", "compass", "strCardinalWest", QStringLiteral("Ouest")},
        {"DashboardScr", "compass", "strCardinalEast", QStringLiteral("Est")},
        {"DashboardMenuScreen", "altimeterLabel", nullptr, QStringLiteral("Hoehenmesser")},
        {"DashboardMenuScreen", "satelliteLabel", nullptr, QStringLiteral("Satellit")},
        {"DashboardMenuScreen", "label_10", nullptr, QStringLiteral("Nur Daten")},
        {"DashboardMenuScreen", "label_6", nullptr, QStringLiteral("Cockpit")},
        {"DashboardMenuScreen", "label", nullptr, QStringLiteral("Kompass")},
        {"DashboardMenuScreen", "label_8", nullptr, QStringLiteral("Strasse")},
        {"DashboardMenuScreen", "label_2", nullptr, QStringLiteral("Band")},
        // Texts no layout sets stay as the widgets start.
        {"DashboardScr", "cachesFoundUnits", nullptr, QStringLiteral("#")},
        {"DashboardScr", "geocacheName", nullptr, QString()},
    };
    const auto read = [](QObject* object, const Text& t) {
        return t.property ? object->property(t.property).toString() : qobject_cast<CvnTextBox*>(object)->content();
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(std::string(t.layout) + " " + t.object + " " + (t.property ? t.property : ""));
        QWidget* target = Build(t.layout);
        ASSERT_NE(target, nullptr);
        QObject* object = Find<QObject>(target, t.object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(read(object, t), t.text);
        // The barometer's values go whatever the screen showed; twice is as once.
        if (auto* box = qobject_cast<CvnTextBox*>(object); box && std::string(t.layout) == "DashboardBarometerScr")
            box->setContent(QStringLiteral("1013 hPa"));
        for (int run = 0; run < 2; ++run) {
            Retranslate(t.layout, target);
            EXPECT_EQ(read(object, t), t.text) << run;
        }
    }
    // Without the language the sources; the pages without texts keep theirs untouched.
    QCoreApplication::removeTranslator(m_translator.get());
    QWidget* barometer = Build("DashboardBarometerScr");
    ASSERT_NE(barometer, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(barometer, "lblChange")->content(), QStringLiteral("Change:"));
    for (const char* layout : {"DashboardNavFieldsScreen", "DashboardSatelliteScreen"}) {
        SCOPED_TRACE(layout);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        Retranslate(layout, target);
        EXPECT_EQ(log.All(), "");
        EXPECT_TRUE(target->windowTitle().isEmpty());
    }
}

}  // namespace
