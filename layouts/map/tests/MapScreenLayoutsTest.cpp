// The map view, regular map, vehicle-mode and vehicle route layouts through the loaded layouts
// library over the stand-in pictures: each tree by name, class and parent, the names the screens
// rely on being absent, the stacking, what the screens read from the target and the data-field
// placeholder (its configuration text checked by xmllint and by the data-field bar's reader),
// the maneuver pictures by status, and the texts in the test language.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCompass.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QDir>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QResource>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class MapScreenLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const char* const kLayouts[] = {"MapViewScreen", "MapRegularScreen", "MapVehicleModeScreen", "MapVehicleRouteScreen"};
// The layouts with the data-field bar.
const char* const kNavFieldLayouts[] = {"MapRegularScreen", "MapVehicleModeScreen", "MapVehicleRouteScreen"};

// ---- The trees.

struct Object {
    const char* name;
    const char* className;
    const char* parent;  // "proxy": the layout's proxy
    QRect geometry;
};

std::map<std::string, std::vector<Object>> Trees()
{
    const std::vector<Object> scale = {
        {"widgetScale", "QWidget", "cvnMapControl", QRect(160, 300, 71, 20)},
        {"iconScale", "CvnIcon", "widgetScale", QRect(0, 0, 71, 12)},
        {"txtScale", "CvnTextBox", "widgetScale", QRect(1, 5, 70, 14)},
        {"txtScaleShadow", "CvnTextBox", "widgetScale", QRect(2, 6, 70, 14)},
    };
    const Object map = {"cvnMapControl", "CvnMapControl", "proxy", QRect(0, 0, 240, 320)};
    const Object zoomIn = {"ZoomIn", "CvnPushButton", "cvnMapControl", QRect(182, 64, 58, 58)};
    const Object zoomOut = {"ZoomOut", "CvnPushButton", "cvnMapControl", QRect(182, 124, 58, 58)};
    const Object northUp = {"NorthUp", "CvnNorthUpWidget", "cvnMapControl", QRect(0, 262, 48, 48)};
    const Object latLong = {"iconLatLong", "CvnIcon", "proxy", QRect(0, 20, 240, 38)};
    const Object latLon = {"txtLatLon", "CvnTextBox", "iconLatLong", QRect(10, 5, 221, 20)};
    const auto with = [](std::vector<Object> head, const std::vector<Object>& middle, const std::vector<Object>& tail) {
        head.insert(head.end(), middle.begin(), middle.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    return {
        {"MapViewScreen", with({map, northUp, zoomIn, zoomOut}, scale,
                              {
                                  {"panelBottom", "CvnIcon", "proxy", QRect(0, 272, 240, 48)},
                                  {"btnBack", "CvnPushButton", "panelBottom", QRect(0, 0, 90, 48)},
                                  {"btnContextMenu", "CvnPushButton", "panelBottom", QRect(150, 0, 90, 48)},
                                  latLong,
                                  latLon,
                              })},
        {"MapRegularScreen", with({map, zoomIn, zoomOut, northUp}, scale,
                                 {
                                     {"compass", "cvnCompass", "cvnMapControl", QRect(0, 20, 240, 240)},
                                     {"dashboardBar", "CvnWidget", "proxy", QRect(6, 228, 230, 91)},
                                     latLong,
                                     latLon,
                                 })},
        {"MapVehicleModeScreen",
            {
                map,
                {"icon", "CvnIcon", "cvnMapControl", QRect(0, 20, 240, 38)},
                {"curStreet", "CvnTextBox", "icon", QRect(10, 5, 221, 20)},
                zoomIn,
                zoomOut,
                {"compass", "cvnCompass", "cvnMapControl", QRect(0, 20, 240, 240)},
                {"iconTarget", "CvnIcon", "cvnMapControl", QRect(200, 200, 24, 24)},
                {"dashboardBar", "CvnWidget", "proxy", QRect(6, 230, 230, 91)},
            }},
        {"MapVehicleRouteScreen",
            {
                map,
                {"icon", "CvnIcon", "cvnMapControl", QRect(0, 20, 240, 98)},
                {"curManeuver", "CvnTextBox", "icon", QRect(57, 5, 181, 21)},
                {"distance", "CvnTextBox", "icon", QRect(0, 5, 55, 21)},
                {"button", "CvnPushButton", "icon", QRect(2, 25, 43, 61)},
                {"manIndicator", "CvnStatusIndicator", "button", QRect(0, 10, 43, 46)},
                zoomIn,
                zoomOut,
                {"compass", "cvnCompass", "cvnMapControl", QRect(0, 30, 240, 240)},
                {"iconTarget", "CvnIcon", "cvnMapControl", QRect(200, 220, 24, 24)},
                {"dashboardBar", "CvnWidget", "proxy", QRect(6, 230, 230, 91)},
            }},
    };
}

TEST_F(MapScreenLayoutsTest, EachLayoutBuildsItsTreeByNameClassAndParent)
{
    for (const auto& [base, objects] : Trees()) {
        SCOPED_TRACE(base);
        cvnLayoutTesting::WarningLog reports(true);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        // Every row fitted its class and parent, every setting applied.
        EXPECT_EQ(reports.All(), "");
        cvnLayoutTesting::Tree tree{base, QSize(240, 320), {}};
        for (const Object& object : objects) {
            const std::string parent = std::string(object.parent) == "proxy" ? Proxy(base) : object.parent;
            tree.objects.push_back({object.name, object.className, parent, object.geometry});
        }
        // Each name once in the whole target; the looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, tree,
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});
    }
}

TEST_F(MapScreenLayoutsTest, TheScreensFindNothingByTheNamesTheyRelyOnBeingAbsent)
{
    struct Case {
        const char* base;
        std::vector<const char*> absent;
    };
    const std::vector<const char*> noNavigationField = {"panelBottom", "btnBack", "btnContextMenu", "btnBigGo"};
    const std::vector<const char*> noVehicle = {"NorthUp", "widgetScale", "iconLatLong", "txtLatLon", "panelBottom",
        "btnBack", "btnContextMenu", "btnBigGo"};
    const Case cases[] = {
        {"MapViewScreen", {"compass", "dashboardBar", "btnBigGo"}},
        {"MapRegularScreen", noNavigationField},
        {"MapVehicleModeScreen", noVehicle},
        {"MapVehicleRouteScreen", noVehicle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        for (const char* name : c.absent)
            EXPECT_EQ(Find<QObject>(target, name), nullptr) << name;
    }
}

// The named children of a widget, bottom first.
std::vector<std::string> Stacking(QWidget* parent)
{
    std::vector<std::string> names;
    for (QObject* child : parent->children()) {
        if (child->isWidgetType() && !child->objectName().isEmpty())
            names.push_back(child->objectName().toStdString());
    }
    return names;
}

TEST_F(MapScreenLayoutsTest, RaiseOrdersReadBackAsSiblingOrder)
{
    struct Case {
        const char* base;
        const char* parent;  // "proxy": the layout's proxy
        std::vector<std::string> bottomToTop;
    };
    const std::vector<std::string> scale = {"iconScale", "txtScaleShadow", "txtScale"};
    const Case cases[] = {
        {"MapViewScreen", "widgetScale", scale},
        {"MapViewScreen", "cvnMapControl", {"NorthUp", "ZoomIn", "ZoomOut", "widgetScale"}},
        {"MapViewScreen", "proxy", {"cvnMapControl", "panelBottom", "iconLatLong"}},
        {"MapRegularScreen", "widgetScale", scale},
        // The compass, not raised, lies above zoom, north-up and scale.
        {"MapRegularScreen", "cvnMapControl", {"ZoomIn", "ZoomOut", "NorthUp", "widgetScale", "compass"}},
        {"MapRegularScreen", "proxy", {"cvnMapControl", "dashboardBar", "iconLatLong"}},
        {"MapVehicleModeScreen", "cvnMapControl", {"compass", "icon", "ZoomIn", "ZoomOut", "iconTarget"}},
        {"MapVehicleModeScreen", "proxy", {"cvnMapControl", "dashboardBar"}},
        {"MapVehicleRouteScreen", "cvnMapControl", {"icon", "compass", "ZoomOut", "ZoomIn", "iconTarget"}},
        {"MapVehicleRouteScreen", "proxy", {"cvnMapControl", "dashboardBar"}},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.parent);
        QWidget*& target = built[c.base];
        if (!target)
            target = Build(c.base);
        ASSERT_NE(target, nullptr);
        const std::string parentName =
            std::string(c.parent) == "proxy" ? std::string(c.base) + "240x320_proxy" : std::string(c.parent);
        QWidget* parent = Find<QWidget>(target, parentName.c_str());
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(Stacking(parent), c.bottomToTop);
    }
}

// ---- What the screens read.

TEST_F(MapScreenLayoutsTest, TheTargetAndPlaceholderPropertiesTheScreensRead)
{
    struct Case {
        const char* base;
        const char* object;  // null: the target
        const char* property;
        QVariant value;
    };
    std::vector<Case> cases = {
        {"MapViewScreen", nullptr, "zoomInStd", QPoint(182, 64)},
        {"MapViewScreen", nullptr, "zoomOutStd", QPoint(182, 124)},
        {"MapViewScreen", nullptr, "zoomInBubble", QPoint(182, 210)},
        {"MapViewScreen", nullptr, "zoomOutBubble", QPoint(182, 270)},
    };
    struct NavFields {
        const char* base;
        int editY;
        int height;
        int baseY;
        int vertSpacing;
    };
    const NavFields navFields[] = {
        {"MapRegularScreen", 190, 46, 225, 1},
        {"MapVehicleModeScreen", 270, 50, 300, 3},
        {"MapVehicleRouteScreen", 270, 50, 300, 3},
    };
    for (const NavFields& n : navFields) {
        const std::vector<Case> more = {
            {n.base, nullptr, "NavFieldCountEditPosition", QPoint(93, n.editY)},
            {n.base, nullptr, "NavFieldHeight", n.height},
            {n.base, nullptr, "BaseNavFieldsY", n.baseY},
            {n.base, nullptr, "NavFieldsHorizMargins", 0},
            {n.base, nullptr, "NavFieldsVertMargins", 0},
            {n.base, nullptr, "NavFieldsVertSpacing", n.vertSpacing},
            {n.base, nullptr, "NavFieldsHorizSpacing", 5},
            {n.base, nullptr, "NavFieldsUpperSpace", 0},
            {n.base, "dashboardBar", "minNumberOfDataFields", 0},
            {n.base, "dashboardBar", "maxNumberOfDataFields", 4},
        };
        cases.insert(cases.end(), more.begin(), more.end());
    }
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + (c.object ? c.object : "target") + " " + c.property);
        QWidget*& target = built[c.base];
        if (!target)
            target = Build(c.base);
        ASSERT_NE(target, nullptr);
        QObject* object = c.object ? Find<QObject>(target, c.object) : target;
        ASSERT_NE(object, nullptr);
        const QVariant value = object->property(c.property);
        // Dynamic, of the type the screen reads (a point, not a text; an integer, not a double).
        EXPECT_TRUE(object->dynamicPropertyNames().contains(QByteArray(c.property)));
        EXPECT_EQ(value.typeId(), c.value.typeId());
        EXPECT_EQ(value, c.value);
    }
    // Nothing else on the targets; the placeholder holds its configuration besides.
    const std::map<std::string, qsizetype> targetProperties = {{"MapViewScreen", 4}, {"MapRegularScreen", 8},
        {"MapVehicleModeScreen", 8}, {"MapVehicleRouteScreen", 8}};
    for (const auto& [base, count] : targetProperties) {
        SCOPED_TRACE(base);
        ASSERT_NE(built[base], nullptr);
        EXPECT_EQ(built[base]->dynamicPropertyNames().size(), count);
        if (QWidget* bar = Find<QWidget>(built[base], "dashboardBar")) {
            EXPECT_EQ(bar->dynamicPropertyNames().size(), 3);
        }
    }
}

TEST_F(MapScreenLayoutsTest, TheCompassTakesItsSettingsAndTheZoomButtonsNoFocus)
{
    for (const char* base : kNavFieldLayouts) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        auto* compass = Find<cvnCompass>(target, "compass");
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->ringAngle(), 0.0);
        EXPECT_EQ(compass->needleAngle(), 0.0);
        EXPECT_FALSE(compass->northUpFlag());
        EXPECT_EQ(compass->textRadius(), 82);
        EXPECT_EQ(compass->textCenter(), QPoint(120, 130));
        for (const char* zoom : {"ZoomIn", "ZoomOut"}) {
            ASSERT_NE(Find<QWidget>(target, zoom), nullptr) << zoom;
            EXPECT_EQ(Find<QWidget>(target, zoom)->focusPolicy(), Qt::NoFocus) << zoom;
        }
    }
}

// ---- The data-field configuration.

struct Tool {
    int exitCode = -1;
    QByteArray output;
};

// Runs a tool over the bytes on its standard input; -1 when it did not run to its end.
Tool Run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// The text in the encoding that its declaration gives.
QByteArray AsUtf16(const QByteArray& text)
{
    return Run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-1"), QStringLiteral("-t"),
                                            QStringLiteral("UTF-16")},
        text)
        .output;
}

Tool XmlLint(const QByteArray& utf16, const QStringList& arguments)
{
    return Run(QStringLiteral("xmllint"), arguments + QStringList{QStringLiteral("-")}, utf16);
}

TEST_F(MapScreenLayoutsTest, TheNavigationFieldConfigurationIsKeptByteForByte)
{
    std::map<std::string, QByteArray> configurations;
    for (const char* base : kNavFieldLayouts) {
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        QWidget* bar = Find<QWidget>(target, "dashboardBar");
        ASSERT_NE(bar, nullptr);
        const QVariant value = bar->property("navFieldsCfg");
        ASSERT_EQ(value.typeId(), QMetaType::QByteArray) << base;
        configurations[base] = value.toByteArray();
    }
    const QByteArray& regular = configurations["MapRegularScreen"];
    const QByteArray& vehicle = configurations["MapVehicleModeScreen"];
    EXPECT_EQ(configurations["MapVehicleRouteScreen"], vehicle);
    // Only the wide fields' data font differs, twice.
    EXPECT_EQ(regular.count("fontSizeData=\"16\""), 2);
    EXPECT_EQ(vehicle.count("fontSizeData=\"20\""), 2);
    EXPECT_EQ(QByteArray(regular).replace("fontSizeData=\"16\"", "fontSizeData=\"20\""), vehicle);

    // The sanity of the tools' verdict: a text cut short is not well-formed.
    const QByteArray cut = AsUtf16(regular.left(regular.size() - 1));
    ASSERT_FALSE(cut.isEmpty()) << "iconv did not run";
    EXPECT_NE(XmlLint(cut, {QStringLiteral("--noout")}).exitCode, 0);

    for (const auto& [base, text] : configurations) {
        SCOPED_TRACE(base);
        const QString data = base == "MapRegularScreen" ? QStringLiteral("16") : QStringLiteral("20");
        EXPECT_EQ(text.size(), 1831);
        EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"));
        for (const char byte : text)
            ASSERT_TRUE(byte >= 0x09 && byte != 0x7f) << int(byte);

        const QByteArray utf16 = AsUtf16(text);
        ASSERT_FALSE(utf16.isEmpty()) << "iconv did not run";
        const Tool lint = XmlLint(utf16, {QStringLiteral("--noout")});
        EXPECT_EQ(lint.exitCode, 0);
        const Tool count =
            XmlLint(utf16, {QStringLiteral("--xpath"), QStringLiteral("count(//CONFIGURATION_3/FIELD)")});
        EXPECT_EQ(count.exitCode, 0);
        EXPECT_EQ(count.output.trimmed(), "3");
        // The wide field of one field and of three alike.
        for (const char* path : {"string(//CONFIGURATION_1/FIELD/@fontSizeData)",
                 "string(//CONFIGURATION_3/FIELD[@row = '1']/@fontSizeData)"}) {
            const Tool font = XmlLint(utf16, {QStringLiteral("--xpath"), QString::fromLatin1(path)});
            EXPECT_EQ(font.exitCode, 0) << path;
            EXPECT_EQ(QString::fromLatin1(font.output.trimmed()), data) << path;
        }

        // As the data-field bar reads it: one to four fields, the wide one across its row.
        CvnDashboardDataFieldsBar::Layouts layouts;
        ASSERT_TRUE(CvnDashboardDataFieldsBar::ParseConfiguration(QString::fromUtf8(text), 4, &layouts));
        ASSERT_EQ(layouts.size(), 4);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            const auto& fields = layouts[n - 1];
            ASSERT_EQ(fields.size(), n);
            for (int i = 0; i < n; ++i) {
                const bool wide = (n == 1 || n == 3) && i == 0;
                const CvnDashboardDataFieldsBar::LayoutEntry& field = fields[i];
                const int row = n == 3 ? (i == 0 ? 0 : 1) : i / 2;
                const int column = n == 3 ? (i == 0 ? 0 : i - 1) : i % 2;
                EXPECT_EQ(field.row, row) << i;
                EXPECT_EQ(field.column, column) << i;
                EXPECT_EQ(field.columnSpan, wide ? -1 : 1) << i;
                const QString size = wide ? QStringLiteral("230x50") : QStringLiteral("113x45");
                EXPECT_EQ(field.image, QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_%1.mif").arg(size)) << i;
                EXPECT_EQ(field.imagePressed, QStringLiteral(":/Bkgd/bkgd_Dashboard_Field_%1_h.mif").arg(size)) << i;
                if (wide) {
                    EXPECT_EQ(field.fontSizeHeader, 12);
                    EXPECT_EQ(field.fontSizeData, data.toInt());
                }
            }
        }
    }
}

// ---- Pictures and palettes.

TEST_F(MapScreenLayoutsTest, WidgetsShowThePicturesOfTheirPathsAndTheManeuverOfItsStatus)
{
    enum class As { Image, Normal, Pressed, Status, Property };
    struct Case {
        const char* base;
        const char* widget;
        As as;
        int status;            // As::Status
        const char* property;  // As::Property
        const char* path;
    };
    const Case cases[] = {
        {"MapViewScreen", "ZoomIn", As::Normal, 0, nullptr, ":/Buttons/b_Pan_In.mif"},
        {"MapViewScreen", "ZoomIn", As::Pressed, 0, nullptr, ":/Buttons/b_Pan_In_h.mif"},
        {"MapViewScreen", "ZoomOut", As::Normal, 0, nullptr, ":/Buttons/b_Pan_Out.mif"},
        {"MapViewScreen", "ZoomOut", As::Pressed, 0, nullptr, ":/Buttons/b_Pan_Out_h.mif"},
        {"MapViewScreen", "NorthUp", As::Property, 0, "north", ":/Icons/i_North.mif"},
        {"MapViewScreen", "NorthUp", As::Property, 0, "arrow", ":/Icons/i_NorthArrow.mif"},
        {"MapViewScreen", "iconScale", As::Image, 0, nullptr, ":/Icons/i_ScaleBracket.mif"},
        {"MapViewScreen", "panelBottom", As::Image, 0, nullptr, ":/Bkgd/bkgd_Map_Control_Bottom.mif"},
        {"MapViewScreen", "btnBack", As::Pressed, 0, nullptr, ":/Icons/i_Map_Back_h.mif"},
        {"MapViewScreen", "btnContextMenu", As::Normal, 0, nullptr, ":/Icons/i_Map_Menu.mif"},
        {"MapViewScreen", "iconLatLong", As::Image, 0, nullptr, ":/Bkgd/bkgd_QuickInfoBar.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "IconBearing", ":/Icons/i_DashboardTarget.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "IconSun", ":/Icons/i_Sun.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "IconMoon", ":/Icons/i_Moon.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "compassRing", ":/Bkgd/bkgd_Compass_1.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "signN", ":/Icons/i_Compass_WhiteCardinal.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "signE", ":/Icons/i_Compass_BlackCardinal.mif"},
        {"MapRegularScreen", "compass", As::Property, 0, "signW", ":/Icons/i_Compass_BlackCardinal.mif"},
        {"MapVehicleModeScreen", "icon", As::Image, 0, nullptr, ":/Bkgd/bkgd_QuickInfoBar.mif"},
        {"MapVehicleModeScreen", "compass", As::Property, 0, "signN", ":/Icons/i_Compass_N.mif"},
        {"MapVehicleModeScreen", "compass", As::Property, 0, "signS", ":/Icons/i_Compass_S.mif"},
        {"MapVehicleModeScreen", "iconTarget", As::Image, 0, nullptr, ":/Icons/i_DashboardTarget.mif"},
        {"MapVehicleRouteScreen", "icon", As::Image, 0, nullptr, ":/Bkgd/bkgd_QuickInfoBar_2.mif"},
        {"MapVehicleRouteScreen", "compass", As::Property, 0, "signE", ":/Icons/i_Compass_E.mif"},
        {"MapVehicleRouteScreen", "compass", As::Property, 0, "signW", ":/Icons/i_Compass_W.mif"},
        {"MapVehicleRouteScreen", "iconTarget", As::Image, 0, nullptr, ":/Icons/i_DashboardTarget.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 1, nullptr, ":/maneuvers/Icons/i_Man_01.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 9, nullptr, ":/maneuvers/Icons/i_Man_09.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 18, nullptr, ":/maneuvers/Icons/i_Man_18.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 19, nullptr, ":/Icons/i_WayPoints.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 20, nullptr, ":/Icons/i_WayPoints.mif"},
        {"MapVehicleRouteScreen", "manIndicator", As::Status, 21, nullptr, ":/Icons/i_DestinationIcon.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.widget + " " + (c.property ? c.property : "") +
                     std::to_string(c.status));
        QWidget*& target = built[c.base];
        if (!target)
            target = Build(c.base);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        QPixmap shown;
        switch (c.as) {
        case As::Image: shown = qobject_cast<CvnIcon*>(widget)->image(); break;
        case As::Normal: shown = qobject_cast<CvnPushButton*>(widget)->normal(); break;
        case As::Pressed: shown = qobject_cast<CvnPushButton*>(widget)->pressed(); break;
        case As::Status: {
            auto* indicator = qobject_cast<CvnStatusIndicator*>(widget);
            ASSERT_NE(indicator, nullptr);
            indicator->setStatus(c.status);
            EXPECT_EQ(indicator->status(), c.status);
            shown = indicator->getImage();
            break;
        }
        case As::Property: shown = widget->property(c.property).value<QPixmap>(); break;
        }
        EXPECT_TRUE(Shows(shown, c.path));
    }

    // Every maneuver picture loaded; a waypoint looks the same at 19 and 20, the destination not.
    auto* indicator = Find<CvnStatusIndicator>(built["MapVehicleRouteScreen"], "manIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getMaxStatusValue(), 21);
    indicator->setStatus(19);
    const QImage waypoint = indicator->getImage().toImage();
    indicator->setStatus(20);
    EXPECT_EQ(indicator->getImage().toImage(), waypoint);
    indicator->setStatus(21);
    EXPECT_NE(indicator->getImage().toImage(), waypoint);
    // The route button shows only the indicator.
    auto* button = Find<CvnPushButton>(built["MapVehicleRouteScreen"], "button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->normal().isNull());
    EXPECT_TRUE(button->pressed().isNull());
    const QString shotFolder = QStringLiteral(LAYOUT_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(shotFolder));
    const QString shot = shotFolder + QStringLiteral("/MapVehicleRouteScreen240x320_destination.png");
    EXPECT_TRUE(built["MapVehicleRouteScreen"]->grab().save(shot, "PNG")) << shot.toStdString();
}

TEST_F(MapScreenLayoutsTest, TextsOnTheMapTakeTheirPalettes)
{
    struct Case {
        const char* base;
        const char* widget;
        QColor active;
        QColor disabled;
    };
    const QColor white(255, 255, 255, 255);
    const QColor grey(118, 116, 108, 255);
    const QColor dim(106, 104, 100, 255);
    const Case cases[] = {
        {"MapViewScreen", "txtScale", white, dim},
        {"MapViewScreen", "txtScaleShadow", QColor(92, 92, 92, 255), dim},
        {"MapViewScreen", "txtLatLon", white, grey},
        {"MapRegularScreen", "txtScale", white, dim},
        {"MapVehicleModeScreen", "curStreet", white, grey},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.widget);
        QWidget*& target = built[c.base];
        if (!target)
            target = Build(c.base);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        const QPalette palette = widget->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), c.active);
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), c.active);
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), c.disabled);
    }
    // White on the route bar whatever its state.
    QWidget* route = Build("MapVehicleRouteScreen");
    ASSERT_NE(route, nullptr);
    for (const char* name : {"icon", "curManeuver", "distance"}) {
        QWidget* widget = Find<QWidget>(route, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText), white) << name;
        EXPECT_EQ(widget->palette().color(QPalette::Inactive, QPalette::WindowText), white) << name;
        EXPECT_EQ(widget->palette().color(QPalette::Disabled, QPalette::WindowText), white) << name;
    }
}

// ---- Texts.

TEST_F(MapScreenLayoutsTest, TheTestLanguageReachesTheCompassAndLeavesTheInitialContents)
{
    InstallTestLanguage();
    struct Case {
        const char* base;
        std::map<std::string, QString> contents;  // text box: content after the build
        QString north, south, west, east;          // the compass's cardinal texts
    };
    const Case cases[] = {
        {"MapViewScreen", {{"txtScale", "100 ft"}, {"txtScaleShadow", "100 ft"}, {"txtLatLon", "--- / ---"}}, {}, {},
            {}, {}},
        {"MapRegularScreen", {{"txtScale", "100 ft"}, {"txtScaleShadow", "100 ft"}, {"txtLatLon", "--- / ---"}}, "N",
            "S", "W", "E"},
        // Letter pictures, no cardinal texts, though the language has them in its context.
        {"MapVehicleModeScreen", {{"curStreet", "AKTUELLE STRASSE"}}, {}, {}, {}, {}},
        {"MapVehicleRouteScreen", {{"curManeuver", "CURRENT STREET NAME"}, {"distance", "#DIST"}}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->windowTitle().isEmpty());
        for (const auto& [name, content] : c.contents) {
            auto* box = Find<CvnTextBox>(target, name.c_str());
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->content(), content) << name;
        }
        auto* compass = Find<cvnCompass>(target, "compass");
        if (compass) {
            EXPECT_EQ(compass->getStrCardinalNorth(), c.north);
            EXPECT_EQ(compass->getStrCardinalSouth(), c.south);
            EXPECT_EQ(compass->getStrCardinalWest(), c.west);
            EXPECT_EQ(compass->getStrCardinalEast(), c.east);
        }

        // The screen writes its own values; a change of language puts back only the listed texts.
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>())
            box->setContent(QStringLiteral("screen value"));
        if (compass)
            compass->setStrCardinalNorth(QStringLiteral("screen"));
        Factory(c.base)->Retranslate(0, target);
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
            const std::string name = box->objectName().toStdString();
            const bool listed = name == "curStreet" || name == "curManeuver" || name == "distance";
            EXPECT_EQ(box->content(), listed ? c.contents.at(name) : QStringLiteral("screen value")) << name;
        }
        if (compass) {
            EXPECT_EQ(compass->getStrCardinalNorth(), std::string(c.base) == "MapRegularScreen" ? c.north : "screen");
        }
    }
}

}  // namespace
