// The settings and service layouts built through the loaded layouts library over stand-in
// pictures: every tree by name, class, parent and place, what must not be there, the structure
// the screens rely on (the scrolled pages, the coordinate rows, the editor's split), one row per
// kind of look, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CorvanaControls.h"
#include "CvnCheckBox.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::HitAt;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class SettingsLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, written from the layouts' descriptions, not from their tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kCheck = "CvnCheckBox";
constexpr const char* kCombo = "CvnComboBox";
constexpr const char* kEntry = "cvnCoordEntryWidget";
constexpr const char* kVBox = "QVBoxLayout";
constexpr const char* kViewport = "qt_scrollarea_viewport";

// Name, class, parent and place; a null place: placed by a box layout, or a layout object.
using cvnLayoutTesting::Object;

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;         // in creation order
    std::vector<std::string> absent = {};  // names no object of the layout has
};

void Append(std::vector<Object>& to, const std::vector<Object>& more) { to.insert(to.end(), more.begin(), more.end()); }

std::vector<Object> BottomBar(const std::string& proxy, const char* bar, int y)
{
    return {{bar, kIcon, proxy, QRect(0, y, 240, 50)}, {"btnBack", kButton, bar, QRect(0, 7, 60, 43)}};
}

std::vector<Object> ServiceTitle(const std::string& proxy, int width)
{
    return {{"icon", kIcon, proxy, QRect(0, 0, 240, 33)}, {"labelName", kText, "icon", QRect(0, 5, width, 23)}};
}

std::vector<Object> CoordRow(const char* holder, const char* hemisphere, const char* value, const char* entry)
{
    return {{holder, kIcon, "scrollAreaWidgetContents", QRect()},
        {hemisphere, kButton, holder, QRect(178, 0, 49, 44)}, {value, kButton, holder, QRect(2, 0, 175, 44)},
        {entry, kEntry, holder, QRect(2, 2, 226, 40)}};
}

std::vector<Object> NumericRow(const char* label, const char* button, const char* entry)
{
    return {{label, kText, "scrollAreaWidgetContents", QRect()}, {button, kButton, "scrollAreaWidgetContents", QRect()},
        {entry, kEntry, button, QRect(5, 5, 220, 35)}};
}

const char* const kDatumCaptions[] = {"lblUserDatumParameters", "lblUserDatumParameters_2", "lblUserDatumParameters_3",
    "lblUserDatumParameters_4", "lblUserDatumParameters_5", "lblUserDatumParameters_6", "lblUserDatumParameters_9",
    "lblUserDatumParameters_7", "lblUserDatumParameters_8"};
const char* const kDatumParameters[] = {"DeltaA", "DeltaF", "DeltaX", "DeltaY", "DeltaZ", "RotX", "RotY", "RotZ",
    "ScaleF"};

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    const std::string record = Proxy("RecordLogMenueScreen");
    std::vector<Object> rec = ServiceTitle(record, 241);
    Append(rec, BottomBar(record, "bottomBar", 270));
    Append(rec, {
        {"lblCurrentFile", kText, record, QRect(4, 36, 191, 16)},
        {"icon_CurrentFile", kIcon, record, QRect(0, 56, 240, 28)},
        {"labelCurrentFile", kText, "icon_CurrentFile", QRect(0, 0, 241, 21)},
        {"btnRecord", kButton, record, QRect(10, 230, 55, 70)},
        {"lblName_2", kText, "btnRecord", QRect(-3, 12, 61, 20)},
        {"ItemIcon", kIcon, "btnRecord", QRect(11, 31, 31, 31)},
        {"btnStop", kButton, record, QRect(174, 230, 55, 70)},
        {"lblName", kText, "btnStop", QRect(-2, 12, 61, 20)},
        {"ItemIcon_2", kIcon, "btnStop", QRect(14, 35, 27, 27)},
        {"chkAutoRecord", kCheck, record, QRect(70, 96, 28, 29)},
        {"lblAuto", kText, record, QRect(100, 98, 101, 20)},
        {"icon_CurrentStatus", kIcon, record, QRect(0, 154, 240, 28)},
        {"labelCurrentStatus", kText, "icon_CurrentStatus", QRect(0, 0, 241, 21)},
        {"lblCurrentStatus", kText, record, QRect(4, 134, 191, 16)},
        {"btnPause", kButton, record, QRect(94, 230, 55, 70)},
        {"lblName_3", kText, "btnPause", QRect(-3, 12, 61, 20)},
        {"ItemIcon_3", kIcon, "btnPause", QRect(11, 31, 31, 35)},
    });
    trees.push_back({"RecordLogMenueScreen", QSize(240, 320), rec, {"labelPage", "listFiles", "RecordLogMenuScreen"}});

    const std::string play = Proxy("PlayLogMenuScreen");
    std::vector<Object> pl = {{"listFiles", "CvnList", play, QRect(2, 107, 237, 111)}};
    Append(pl, ServiceTitle(play, 241));
    Append(pl, BottomBar(play, "bottomBar", 270));
    Append(pl, {
        {"lblCurrentFile", kText, play, QRect(4, 36, 191, 16)},
        {"icon_CurrentFile", kIcon, play, QRect(0, 53, 240, 28)},
        {"labelCurrentFile", kText, "icon_CurrentFile", QRect(0, 0, 241, 21)},
        {"lblSelectFile", kText, play, QRect(4, 87, 81, 16)},
        {"btnPlay", kButton, play, QRect(7, 224, 109, 28)},
        {"lblName_2", kText, "btnPlay", QRect(24, 3, 61, 20)},
        {"btnStop", kButton, play, QRect(124, 224, 109, 28)},
        {"lblName", kText, "btnStop", QRect(24, 3, 61, 20)},
        {"btnRestart", kButton, play, QRect(85, 247, 74, 74)},
        {"lblName_3", kText, "btnRestart", QRect(9, 28, 51, 18)},
        {"btnGoForvard", kButton, play, QRect(162, 247, 74, 74)},
        {"lblName_4", kText, "btnGoForvard", QRect(26, 43, 20, 20)},
        {"ItemIcon_3", kIcon, "btnGoForvard", QRect(20, 22, 17, 27)},
        {"ItemIcon_4", kIcon, "btnGoForvard", QRect(37, 24, 17, 27)},
        {"btnGoBack", kButton, play, QRect(7, 247, 74, 74)},
        {"lblName_5", kText, "btnGoBack", QRect(26, 43, 20, 20)},
        {"ItemIcon_1", kIcon, "btnGoBack", QRect(17, 22, 17, 27)},
        {"ItemIcon_2", kIcon, "btnGoBack", QRect(34, 22, 17, 27)},
        {"chkAutoPlay", kCheck, play, QRect(166, 78, 28, 29)},
        {"lblAuto", kText, play, QRect(196, 74, 41, 20)},
        {"lblPlay", kText, play, QRect(196, 88, 41, 20)},
        {"lblNoPlaying", kText, play, QRect(26, 276, 191, 16)},
        {"chkRePlay", kCheck, play, QRect(93, 78, 28, 29)},
        {"lblRe", kText, play, QRect(121, 74, 41, 20)},
        {"lblPlay_2", kText, play, QRect(121, 88, 41, 20)},
    });
    trees.push_back({"PlayLogMenuScreen", QSize(240, 320), pl, {"labelPage", "btnGoForward", "btnRecord"}});

    const std::string sirf = Proxy("HiddenSirfSettingScreen");
    std::vector<Object> rx = BottomBar(sirf, "statusBar", 350);
    Append(rx, {
        {"btnListHeader", kButton, sirf, QRect(0, 20, 240, 46)},
        {"iconWpt", kIcon, "btnListHeader", QRect(2, 3, 60, 43)},
        {"txtHeader", kText, "btnListHeader", QRect(80, 2, 151, 41)},
        {"txtValSNR", kText, sirf, QRect(170, 80, 61, 21)},
        {"lblSNR", kText, sirf, QRect(20, 80, 131, 21)},
        {"lblElev", kText, sirf, QRect(20, 100, 131, 21)},
        {"txtValElev", kText, sirf, QRect(170, 100, 61, 21)},
        {"chkStaticMode", kCheck, sirf, QRect(170, 150, 28, 29)},
        {"txtValDOP", kText, sirf, QRect(170, 120, 61, 21)},
        {"lblDOP", kText, sirf, QRect(20, 120, 131, 21)},
        {"lblStaticMode", kText, sirf, QRect(20, 150, 131, 31)},
        {"chkTrackSmoothing", kCheck, sirf, QRect(170, 180, 28, 29)},
        {"lblTrackSmoothing", kText, sirf, QRect(20, 180, 131, 31)},
        {"lblStatus", kText, sirf, QRect(20, 215, 211, 31)},
        {"btnAccept", kButton, sirf, QRect(10, 250, 109, 28)},
        {"lblAccept", kText, "btnAccept", QRect(2, 2, 101, 21)},
        {"btnColdRst", kButton, sirf, QRect(10, 320, 109, 28)},
        {"lblColdRst", kText, "btnColdRst", QRect(10, 2, 91, 20)},
        {"btnFactoryRst", kButton, sirf, QRect(130, 320, 109, 28)},
        {"lblFactoryRst", kText, "btnFactoryRst", QRect(2, 2, 101, 20)},
        {"btnVehicleOn", kButton, sirf, QRect(10, 285, 109, 28)},
        {"lblVehicleOn", kText, "btnVehicleOn", QRect(5, 2, 97, 20)},
        {"btnVehicleOff", kButton, sirf, QRect(130, 285, 109, 28)},
        {"lblVehicleOff", kText, "btnVehicleOff", QRect(2, 2, 101, 20)},
        {"btnGet", kButton, sirf, QRect(130, 250, 109, 28)},
        {"lblGet", kText, "btnGet", QRect(2, 2, 101, 21)},
    });
    trees.push_back({"HiddenSirfSettingScreen", QSize(240, 400), rx, {"bottomBar", "icon", "labelName"}});

    // The menu's list reaches under its bar; the test list ends where its bar begins.
    struct Menu {
        std::string base;
        QSize size;
        int listHeight;
    };
    const Menu menus[] = {{"HiddenMenuScreen", QSize(240, 320), 277}, {"HiddenAutoTestScreen", QSize(240, 400), 317}};
    for (const Menu& m : menus) {
        const std::string& base = m.base;
        const QSize size = m.size;
        const std::string proxy = Proxy(base);
        std::vector<Object> menu = {{"listSettings", "CvnList", proxy, QRect(0, 33, 240, m.listHeight)}};
        Append(menu, ServiceTitle(proxy, 218));
        menu.push_back({"labelPage", kText, "icon", QRect(218, 6, 231, 21)});
        Append(menu, BottomBar(proxy, "bottomBar", size.height() - 50));
        trees.push_back({base, size, menu, {"statusBar", "icon_2"}});
    }

    const std::string row = Proxy("FileListItem");
    trees.push_back({"FileListItem", QSize(230, 36), {
        {"FileListItemCtrl", "CvnListButton", row, QRect(0, 0, 230, 36)},
        {"textName", kText, "FileListItemCtrl", QRect(40, 7, 181, 21)},
        {"ActiveIcon", kIcon, "FileListItemCtrl", QRect(8, 2, 32, 32)},
    }, {"btnBack", "bottomBar"}});

    const std::string editor = Proxy("CoordEditor");
    trees.push_back({"CoordEditor", QSize(240, 320), {
        {"CoordEditorCtrl", "CvnPopup", editor, QRect(0, 0, 240, 320)},
        {"verticalLayout", kVBox, "CoordEditorCtrl", QRect()},
        {"inputWidget", "cvnInputWidget", "CoordEditorCtrl", QRect()},
        {"KeyboardContainer", "cvnKBContainer", "CoordEditorCtrl", QRect()},
    }, {"btnBack", "btnClose"}});

    trees.push_back({"VideoTestScreen", QSize(240, 320), {}, {"btnBack", "bottomBar", "icon"}});

    const std::string grid = Proxy("SettingsUserGridScreen");
    std::vector<Object> ug = BottomBar(grid, "bottomBar", 270);
    Append(ug, {
        {"icon", kIcon, grid, QRect(0, 21, 240, 33)},
        {"labelName", kText, "icon", QRect(0, 0, 240, 32)},
        {"backing", "CvnBacking", grid, QRect(0, 56, 240, 264)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 262)},
        // Taken over by the scroll area once the page is complete.
        {"scrollAreaWidgetContents", "QWidget", kViewport, QRect()},
        {"verticalLayout", kVBox, "scrollAreaWidgetContents", QRect()},
        {"lblUserGrid", kText, "scrollAreaWidgetContents", QRect()},
        {"comboUserGrid", kCombo, "scrollAreaWidgetContents", QRect()},
        {"lblSubUserGrid", kText, "scrollAreaWidgetContents", QRect()},
        {"comboSubUserGrid", kCombo, "scrollAreaWidgetContents", QRect()},
        {"lblCoordOrigin", kText, "scrollAreaWidgetContents", QRect()},
    });
    Append(ug, CoordRow("iconCoordOrigin_Lat", "btnCoordOrigin_Lat_NS", "btnCoordOrigin_Lat", "coordOrigin"));
    Append(ug, CoordRow("iconCoordOrigin_Lon", "btnCoordOrigin_Lon_WE", "btnCoordOrigin_Lon", "coordOrigin_2"));
    ug.push_back({"lblCoordPoint1", kText, "scrollAreaWidgetContents", QRect()});
    Append(ug, CoordRow("iconCoordPoint1_Lat", "btnCoordPoint1_Lat_NS", "btnCoordPoint1_Lat", "coordPoint1"));
    Append(ug, CoordRow("iconCoordPoint1_Lon", "btnCoordPoint1_Lon_WE", "btnCoordPoint1_Lon", "coordPoint1_2"));
    ug.push_back({"lblCoordPoint2", kText, "scrollAreaWidgetContents", QRect()});
    Append(ug, CoordRow("iconCoordPoint2_Lat", "btnCoordPoint2_Lat_NS", "btnCoordPoint2_Lat", "coordPoint2"));
    Append(ug, CoordRow("iconCoordPoint2_Lon", "btnCoordPoint2_Lon_WE", "btnCoordPoint2_Lon", "coordPoint2_2"));
    Append(ug, NumericRow("lblAzimuthCntrLine", "btnAzimuthCntrLine", "ceAzimuthCntrLine"));
    Append(ug, NumericRow("lblScaleFactor", "btnScaleFactor", "ceScaleFactor"));
    Append(ug, NumericRow("lblUnitConv", "btnUnitConv", "ceUnitConv"));
    Append(ug, NumericRow("lblFalseNorth", "btnFalseNorth", "ceFalseNorth"));
    Append(ug, NumericRow("lblFalseEast", "btnFalseEast", "ceFalseEast"));
    trees.push_back({"SettingsUserGridScreen", QSize(240, 320), ug, {"icon_2", "statusBar"}});

    const std::string datum = Proxy("SettingsUserDatumScreen");
    std::vector<Object> ud = {
        {"icon", kIcon, datum, QRect(0, 21, 240, 33)}, {"labelName", kText, "icon", QRect(0, 0, 240, 30)}};
    Append(ud, BottomBar(datum, "bottomBar", 270));
    Append(ud, {
        {"backing", "CvnBacking", datum, QRect(0, 56, 240, 264)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 262)},
        {"scrollAreaWidgetContents", "QWidget", kViewport, QRect()},
        {"verticalLayout", kVBox, "scrollAreaWidgetContents", QRect()},
    });
    for (int k = 0; k < 9; ++k) {
        const std::string button = std::string("btnUserDatum") + kDatumParameters[k];
        ud.push_back({kDatumCaptions[k], kText, "scrollAreaWidgetContents", QRect()});
        ud.push_back({button, kButton, "scrollAreaWidgetContents", QRect()});
        ud.push_back({std::string("userDatum") + kDatumParameters[k], kEntry, button, QRect(5, 5, 215, 35)});
    }
    trees.push_back({"SettingsUserDatumScreen", QSize(240, 320), ud, {"icon_2", "lblUserDatumParameters_1"}});

    const std::string zone = Proxy("SettingsTimeZoneScreen");
    std::vector<Object> tz = BottomBar(zone, "bottomBar", 190);
    Append(tz, {
        {"comboTimeZone", kCombo, zone, QRect(5, 74, 230, 44)},
        {"icon", kIcon, zone, QRect(0, 21, 240, 46)},
        {"labelName_4", kText, "icon", QRect(0, 3, 240, 41)},
        {"chkDaylightSavings", "CvnPushCheckBox", zone, QRect(5, 127, 230, 44)},
        {"lblDaylightSavings", kText, "chkDaylightSavings", QRect(52, 6, 167, 31)},
        {"backing", "CvnBacking", zone, QRect(0, 284, 240, 36)},
        {"lblTimeZoneShift", kText, "backing", QRect(190, 6, 46, 25)},
        {"lblTime", kText, "backing", QRect(99, 6, 89, 25)},
        {"lblDate", kText, "backing", QRect(0, 6, 97, 25)},
    });
    trees.push_back({"SettingsTimeZoneScreen", QSize(240, 320), tz, {"icon_2", "labelName", "scrollArea"}});
    return trees;
}

// Inside a coordinate entry: its own fields and layouts, not the layout's.
bool InsideEntry(const QObject* object)
{
    for (const QObject* up = object->parent(); up; up = up->parent()) {
        if (qobject_cast<const cvnCoordEntryWidget*>(up))
            return true;
    }
    return false;
}

std::string NameOf(const QObject* object)
{
    return object ? object->objectName().toStdString() : std::string("(none)");
}

// The names of the widgets of the box layout's items, in order.
std::vector<std::string> ItemsOf(const QLayout* layout)
{
    std::vector<std::string> names;
    for (int i = 0; layout && i < layout->count(); ++i)
        names.push_back(NameOf(layout->itemAt(i)->widget()));
    return names;
}

std::vector<std::string> ChildWidgets(const QWidget* parent)
{
    std::vector<std::string> names;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(NameOf(child));
    return names;
}

TEST_F(SettingsLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentAndPlace)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(log.All(), "");

        // Each name once in the whole target, but inside the coordinate entries.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, tree.size, tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true,
                .passOver = InsideEntry});
        for (const std::string& name : tree.absent)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
    }
}

TEST_F(SettingsLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsItsSizeAndProxy)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("Screen"));
        EXPECT_EQ(target->size(), tree.size);
        cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->geometry(), target->rect());
        // The video test's proxy stays empty.
        EXPECT_EQ(proxy->children().isEmpty(), tree.objects.empty());
    }
}

TEST_F(SettingsLayoutsTest, TheScrolledPagesHoldTheirRowsInOrderBelowTheViewport)
{
    QWidget* grid = Build("SettingsUserGridScreen");
    ASSERT_NE(grid, nullptr);
    auto* area = Find<CvnScrollArea>(grid, "scrollArea");
    auto* page = Find<QWidget>(grid, "scrollAreaWidgetContents");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(area->widget(), page);
    EXPECT_EQ(page->parentWidget(), area->viewport());
    EXPECT_EQ(ItemsOf(page->layout()),
        (std::vector<std::string>{"lblUserGrid", "comboUserGrid", "lblSubUserGrid", "comboSubUserGrid",
            "lblCoordOrigin", "iconCoordOrigin_Lat", "iconCoordOrigin_Lon", "lblCoordPoint1", "iconCoordPoint1_Lat",
            "iconCoordPoint1_Lon",
            "lblCoordPoint2", "iconCoordPoint2_Lat", "iconCoordPoint2_Lon", "lblAzimuthCntrLine", "btnAzimuthCntrLine",
            "lblScaleFactor", "btnScaleFactor", "lblUnitConv", "btnUnitConv", "lblFalseNorth", "btnFalseNorth",
            "lblFalseEast", "btnFalseEast"}));
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 1);
    // Qt 4's margin of 11 gives way to the contents margins set after it.
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 3, 3, 3));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->stretch(i), 0);
        EXPECT_EQ(box->itemAt(i)->alignment(), Qt::Alignment());
    }
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->alignment(), Qt::AlignCenter);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), CvnScrollArea().verticalScrollBarPolicy());
    // Resized with the viewport, never below 240 wide, even when the viewport is narrower.
    EXPECT_GE(page->width(), 240);
    area->resize(180, 262);
    Settle();
    EXPECT_EQ(page->width(), 240);

    QWidget* datum = Build("SettingsUserDatumScreen");
    ASSERT_NE(datum, nullptr);
    auto* datumArea = Find<CvnScrollArea>(datum, "scrollArea");
    auto* datumPage = Find<QWidget>(datum, "scrollAreaWidgetContents");
    ASSERT_NE(datumArea, nullptr);
    ASSERT_NE(datumPage, nullptr);
    EXPECT_EQ(datumPage->parentWidget(), datumArea->viewport());
    std::vector<std::string> rows;
    for (int k = 0; k < 9; ++k) {
        rows.push_back(kDatumCaptions[k]);
        rows.push_back(std::string("btnUserDatum") + kDatumParameters[k]);
    }
    EXPECT_EQ(ItemsOf(datumPage->layout()), rows);
    EXPECT_EQ(datumPage->layout()->spacing(), 2);
    EXPECT_EQ(datumPage->layout()->contentsMargins(), QMargins(0, 0, 0, 3));
    // Taller than the 262 of the viewport: it scrolls up and down, never sideways.
    EXPECT_GT(datumPage->height(), datumArea->viewport()->height());
    EXPECT_GT(datumArea->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(datumArea->horizontalScrollBar()->isVisible());
    // Created after the bottom bar, the backing lies above it.
    EXPECT_EQ(ChildWidgets(ProxyOf(datum, "SettingsUserDatumScreen")),
        (std::vector<std::string>{"icon", "bottomBar", "backing"}));
}

TEST_F(SettingsLayoutsTest, EachCoordinateRowHasItsDisabledEntryOnTopAndOnlyThreeValueButtonsAreBounded)
{
    QWidget* grid = Build("SettingsUserGridScreen");
    ASSERT_NE(grid, nullptr);
    struct CoordRowCase {
        const char* holder;
        const char* hemisphere;
        const char* value;
        const char* entry;
        bool bounded;
    };
    const CoordRowCase cases[] = {
        {"iconCoordOrigin_Lat", "btnCoordOrigin_Lat_NS", "btnCoordOrigin_Lat", "coordOrigin", false},
        {"iconCoordOrigin_Lon", "btnCoordOrigin_Lon_WE", "btnCoordOrigin_Lon", "coordOrigin_2", false},
        {"iconCoordPoint1_Lat", "btnCoordPoint1_Lat_NS", "btnCoordPoint1_Lat", "coordPoint1", true},
        {"iconCoordPoint1_Lon", "btnCoordPoint1_Lon_WE", "btnCoordPoint1_Lon", "coordPoint1_2", true},
        {"iconCoordPoint2_Lat", "btnCoordPoint2_Lat_NS", "btnCoordPoint2_Lat", "coordPoint2", true},
        {"iconCoordPoint2_Lon", "btnCoordPoint2_Lon_WE", "btnCoordPoint2_Lon", "coordPoint2_2", false},
    };
    for (const CoordRowCase& c : cases) {
        SCOPED_TRACE(c.holder);
        auto* holder = Find<CvnIcon>(grid, c.holder);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(ChildWidgets(holder), (std::vector<std::string>{c.hemisphere, c.value, c.entry}));
        EXPECT_GE(holder->width(), 230);
        EXPECT_GE(holder->height(), 44);
        EXPECT_TRUE(holder->property("image").value<QPixmap>().isNull());
        auto* entry = Find<cvnCoordEntryWidget>(grid, c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->isEnabled());
        EXPECT_EQ(entry->coordType(), cvnCoordEntryWidget::LAT_LONG_DD);
        EXPECT_EQ(entry->coordSubType(), cvnCoordEntryWidget::NOT_USED);
        EXPECT_FALSE(entry->readOnly());
        EXPECT_EQ(entry->minimumSize(), QSize(226, 40));
        EXPECT_EQ(entry->maximumSize(), QSize(226, 40));
        auto* value = Find<CvnPushButton>(grid, c.value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumSize(), QSize(175, 44));
        EXPECT_EQ(value->maximumSize(), c.bounded ? QSize(175, 44) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        EXPECT_EQ(value->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(value->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(Find<CvnPushButton>(grid, c.hemisphere)->minimumSize(), QSize(49, 44));
    }
    // The five numeric entries: enabled, numeric, inside their buttons.
    for (const char* name : {"ceAzimuthCntrLine", "ceScaleFactor", "ceUnitConv", "ceFalseNorth", "ceFalseEast"}) {
        auto* entry = Find<cvnCoordEntryWidget>(grid, name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->isEnabled()) << name;
        EXPECT_EQ(entry->coordType(), cvnCoordEntryWidget::NUMERIC_COORD) << name;
        EXPECT_EQ(entry->font().pointSize(), 14) << name;
    }
    // Labels name their entries for the keypad.
    const std::pair<const char*, const char*> buddies[] = {{"lblUserGrid", "comboUserGrid"},
        {"lblSubUserGrid", "comboSubUserGrid"}, {"lblAzimuthCntrLine", "ceAzimuthCntrLine"},
        {"lblScaleFactor", "ceScaleFactor"}, {"lblUnitConv", "ceUnitConv"}, {"lblFalseNorth", "ceFalseNorth"},
        {"lblFalseEast", "ceFalseEast"}};
    for (const auto& [label, buddy] : buddies)
        EXPECT_EQ(NameOf(Find<CvnTextBox>(grid, label)->buddy()), buddy) << label;
    for (const char* label : {"lblCoordOrigin", "lblCoordPoint1", "lblCoordPoint2"})
        EXPECT_EQ(Find<CvnTextBox>(grid, label)->buddy(), nullptr) << label;
}

TEST_F(SettingsLayoutsTest, TheCoordinateEditorSplitsItsFieldAndEmptyKeyboardOneToFour)
{
    QWidget* editor = Build("CoordEditor");
    ASSERT_NE(editor, nullptr);
    auto* popup = Find<CvnPopup>(editor, "CoordEditorCtrl");
    auto* input = Find<cvnInputWidget>(editor, "inputWidget");
    auto* keyboard = Find<cvnKBContainer>(editor, "KeyboardContainer");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(Shows(popup->imageBkgndBrush(), ":/Bkgd/shadow_brush.mif"));
    auto* box = qobject_cast<QBoxLayout*>(popup->layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ItemsOf(box), (std::vector<std::string>{"inputWidget", "KeyboardContainer"}));
    EXPECT_EQ(box->stretch(0), 1);
    EXPECT_EQ(box->stretch(1), 4);
    EXPECT_EQ(box->spacing(), 3);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 30, 0, 0));
    EXPECT_EQ(input->y(), 30);
    EXPECT_EQ(keyboard->y(), input->geometry().bottom() + 1 + 3);
    EXPECT_EQ(keyboard->geometry().bottom(), 319);
    // The field's share is a fifth of what the margin and spacing leave, or its minimum height
    // where that is more (its entry field picture draws a 10-pixel border round the 28-point
    // line); the keyboard takes the rest.
    const int share = (320 - 30 - 3) / 5;
    EXPECT_NEAR(input->height(), std::max(share, input->minimumSizeHint().height()), 1);
    EXPECT_EQ(keyboard->maximumSize(), QSize(240, 320));
    EXPECT_EQ(keyboard->keyboard(), nullptr);
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_TRUE(input->atomicContent());
    EXPECT_EQ(input->font().pointSize(), 28);
    EXPECT_EQ(input->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(input->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

// What a finger finds where parts overlap: the later sibling.
TEST_F(SettingsLayoutsTest, LaterSiblingsLieAboveEarlierOnes)
{
    struct Case {
        const char* layout;
        QPoint at;
        const char* shown;  // the widget there, or the one holding what is there
    };
    const Case cases[] = {
        {"PlayLogMenuScreen", QPoint(40, 284), "lblNoPlaying"},   // over the back button
        {"PlayLogMenuScreen", QPoint(150, 284), "lblNoPlaying"},  // over the bar
        {"PlayLogMenuScreen", QPoint(200, 107), "lblPlay"},       // over the list's top
        {"PlayLogMenuScreen", QPoint(100, 150), "listFiles"},
        {"HiddenMenuScreen", QPoint(100, 300), "bottomBar"},      // over the list
        {"HiddenMenuScreen", QPoint(100, 260), "listSettings"},
        {"HiddenAutoTestScreen", QPoint(100, 345), "listSettings"},
        {"HiddenAutoTestScreen", QPoint(100, 355), "bottomBar"},
        {"SettingsUserDatumScreen", QPoint(30, 300), "backing"},  // over the back button
        {"RecordLogMenueScreen", QPoint(12, 250), "lblName_2"},
        // The caption reaches left of its button and is clipped there.
        {"RecordLogMenueScreen", QPoint(8, 250), "RecordLogMenueScreen240x320_proxy"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.shown);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(HitAt(target, c.at, c.shown), c.shown);
    }
    EXPECT_EQ(ChildWidgets(ProxyOf(built.at("PlayLogMenuScreen"), "PlayLogMenuScreen")).front(), "listFiles");
}

// One row per kind of setting: pictures by property, straight writes, marks, fonts and palettes.
TEST_F(SettingsLayoutsTest, TheLooksFollowTheirKindOfSetting)
{
    struct Picture {
        const char* layout;
        const char* object;
        const char* property;
        const char* path;  // null: no picture
    };
    const Picture pictures[] = {
        // Face buttons focus on their normal face; apply and get swap pressed and focused.
        {"RecordLogMenueScreen", "btnRecord", "focused", ":/Buttons/b_KB_01.mif"},
        {"PlayLogMenuScreen", "btnGoBack", "pressed", ":/Buttons/b_RoundButton_h.mif"},
        {"HiddenSirfSettingScreen", "btnAccept", "pressed", ":/Buttons/b_KB_03_f.mif"},
        {"HiddenSirfSettingScreen", "btnAccept", "focused", ":/Buttons/b_KB_03_h.mif"},
        {"HiddenSirfSettingScreen", "btnColdRst", "focused", ":/Buttons/b_KB_03.mif"},
        {"HiddenSirfSettingScreen", "btnListHeader", "pressed", nullptr},
        {"HiddenSirfSettingScreen", "btnBack", "focused", nullptr},
        {"FileListItem", "FileListItemCtrl", "pressed", ":/Buttons/b_Geocache_Details_PageClosed_h.mif"},
        {"PlayLogMenuScreen", "ItemIcon_1", "image", ":/Icons/i_StripcompassWest.mif"},
        {"PlayLogMenuScreen", "ItemIcon_4", "image", ":/Icons/i_StripCompassEast.mif"},
        // Check marks.
        {"RecordLogMenueScreen", "chkAutoRecord", "checkedImg", ":/Icons/i_Checkbox_sel.mif"},
        {"SettingsTimeZoneScreen", "chkDaylightSavings", "uncheckedImg", ":/Icons/i_Checkbox.mif"},
        {"SettingsTimeZoneScreen", "chkDaylightSavings", "normal", ":/Buttons/b_ToggleButton.mif"},
        {"SettingsTimeZoneScreen", "chkDaylightSavings", "focused", nullptr},
        // The drop-down's straight writes.
        {"SettingsTimeZoneScreen", "comboTimeZone", "focused", ":/Buttons/b_ToggleButtons_f.mif"},
        {"SettingsTimeZoneScreen", "comboTimeZone", "arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"},
        {"SettingsTimeZoneScreen", "comboTimeZone", "itemFocused", ":/Buttons/b_DropDown_Item_f.mif"},
        {"SettingsUserGridScreen", "comboSubUserGrid", "itemPressed", ":/Buttons/b_DropDown_Item_h.mif"},
        {"SettingsUserGridScreen", "btnCoordOrigin_Lat", "focused", ":/Buttons/b_PopUp_Dialog_Button_h.mif"},
        {"SettingsUserGridScreen", "btnFalseEast", "focused", ":/Buttons/b_ToggleButtons_f.mif"},
        {"SettingsUserDatumScreen", "btnUserDatumScaleF", "pressed", ":/Buttons/b_ToggleButton_h.mif"},
    };
    std::map<std::string, QWidget*> built;
    auto target = [&](const char* layout) {
        QWidget*& t = built[layout];
        if (!t)
            t = Build(layout);
        return t;
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(std::string(p.object) + " " + p.property);
        auto* widget = Find<QWidget>(target(p.layout), p.object);
        ASSERT_NE(widget, nullptr);
        const QPixmap shown = widget->property(p.property).value<QPixmap>();
        if (p.path) {
            EXPECT_TRUE(Shows(shown, p.path));
        } else {
            EXPECT_TRUE(shown.isNull());
        }
    }

    struct Mark {
        const char* layout;
        const char* box;
        QPoint position;
        bool checked;
        bool propagates;
    };
    const Mark marks[] = {
        {"RecordLogMenueScreen", "chkAutoRecord", QPoint(0, 0), false, false},
        {"PlayLogMenuScreen", "chkRePlay", QPoint(0, 0), false, false},
        {"HiddenSirfSettingScreen", "chkTrackSmoothing", QPoint(0, 0), false, false},
        {"SettingsTimeZoneScreen", "chkDaylightSavings", QPoint(20, 8), true, true},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.box);
        auto* box = Find<CvnAbstractCheckButton>(target(m.layout), m.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getMarkPosition(), m.position);
        EXPECT_EQ(box->isChecked(), m.checked);
        EXPECT_EQ(box->eventPropagation(), m.propagates);
        if (qobject_cast<CvnCheckBox*>(box)) {
            EXPECT_EQ(box->iconSize(), QSize(16, 16));
        }
    }
    // The toggle box takes the size of its face.
    EXPECT_EQ(Find<QWidget>(target("SettingsTimeZoneScreen"), "chkDaylightSavings")->size(), QSize(230, 44));

    struct Style {
        const char* layout;
        const char* box;
        bool bold;
        int pixelSize;
        Qt::Alignment alignment;  // 0: the box's default
        bool wordWrap;
        int roles;  // light: 0 none, 1 window text, 2 also text and button text, 3 also tool tips
    };
    const CvnTextBox plain;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Style styles[] = {
        {"RecordLogMenueScreen", "labelName", false, 16, centred, false, 1},
        {"RecordLogMenueScreen", "lblCurrentFile", true, 14, {}, false, 0},
        {"PlayLogMenuScreen", "lblName_3", true, 14, {}, false, 0},
        {"HiddenMenuScreen", "labelPage", true, 12, {}, false, 1},
        {"HiddenSirfSettingScreen", "txtHeader", true, 16, {}, false, 2},
        {"HiddenSirfSettingScreen", "txtValDOP", true, 14, right, false, 3},
        {"HiddenSirfSettingScreen", "lblStatus", true, 12, centred, false, 0},
        {"FileListItem", "textName", true, 16, {}, false, 0},
        {"SettingsUserGridScreen", "labelName", true, 16, centred, true, 1},
        {"SettingsUserGridScreen", "lblFalseNorth", true, 14, {}, true, 0},
        {"SettingsUserDatumScreen", "lblUserDatumParameters_9", true, 14, {}, true, 0},
        {"SettingsTimeZoneScreen", "lblDaylightSavings", true, 14, left, false, 0},
    };
    for (const Style& s : styles) {
        SCOPED_TRACE(std::string(s.layout) + " " + s.box);
        auto* box = Find<CvnTextBox>(target(s.layout), s.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().bold(), s.bold);
        EXPECT_EQ(box->font().weight(), s.bold ? QFont::Bold : QFont::Normal);
        EXPECT_EQ(box->font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
        EXPECT_EQ(box->font().family(), QApplication::font().family());
        EXPECT_EQ(box->fontPixelSize(), s.pixelSize);
        EXPECT_EQ(box->alignment(), s.alignment ? s.alignment : plain.alignment());
        EXPECT_EQ(box->wordWrap(), s.wordWrap);
        const QPalette palette = box->palette();
        const QColor white(255, 255, 255);
        const QColor grey(118, 116, 108);
        const std::pair<QPalette::ColorRole, int> roles[] = {{QPalette::WindowText, 1}, {QPalette::Text, 2},
            {QPalette::ButtonText, 2}, {QPalette::ToolTipText, 3}};
        for (const auto& [role, from] : roles) {
            const bool lit = s.roles >= from;
            EXPECT_EQ(palette.color(QPalette::Active, role) == white, lit) << role;
            if (lit) {
                EXPECT_EQ(palette.color(QPalette::Inactive, role), white) << role;
                const QColor disabled = role == QPalette::ToolTipText ? white : grey;
                EXPECT_EQ(palette.color(QPalette::Disabled, role), disabled) << role;
            }
        }
    }

    // Text box flags: the receiver values open their entry, the labels do not.
    QWidget* sirf = target("HiddenSirfSettingScreen");
    for (const char* name : {"txtValSNR", "txtValElev", "txtValDOP"}) {
        auto* box = Find<CvnTextBox>(sirf, name);
        EXPECT_TRUE(box->isClickable()) << name;
        EXPECT_FALSE(box->ellipsis()) << name;
        EXPECT_FALSE(box->editBox()) << name;
    }
    EXPECT_EQ(Find<CvnTextBox>(sirf, "lblSNR")->isClickable(), plain.isClickable());
    EXPECT_EQ(Find<CvnPushButton>(sirf, "btnListHeader")->shiftOnPress(), QPoint(0, 0));
    EXPECT_TRUE(Find<CvnPushButton>(sirf, "btnGet")->eventPropagation());
    EXPECT_FALSE(Find<CvnPushButton>(sirf, "btnBack")->eventPropagation());
    QWidget* row = target("FileListItem");
    // A file name longer than the 181 pixels ends elided at the right.
    auto* name = Find<CvnTextBox>(row, "textName");
    EXPECT_TRUE(name->ellipsis());
    const QString longName = QStringLiteral("Log_001_recorded_on_the_long_drive_home.log");
    name->setContent(longName);
    EXPECT_EQ(name->content(), longName);
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("Log_0")));
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_EQ(Find<CvnTextBox>(row, "textName")->minimumSize(), QSize(90, 0));
    EXPECT_EQ(Find<CvnListButton>(row, "FileListItemCtrl")->minimumSize(), QSize(230, 30));
    EXPECT_TRUE(Find<CvnListButton>(row, "FileListItemCtrl")->eventPropagation());
    EXPECT_EQ(Find<CvnIcon>(row, "ActiveIcon")->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    auto* files = Find<CvnList>(target("PlayLogMenuScreen"), "listFiles");
    EXPECT_EQ(files->frameShape(), QFrame::Box);
    EXPECT_EQ(files->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QWidget* grid = target("SettingsUserGridScreen");
    EXPECT_EQ(Find<CvnTextBox>(grid, "lblCoordOrigin")->margin(), 5);
    EXPECT_EQ(Find<CvnTextBox>(grid, "lblCoordOrigin")->minimumHeight(), 30);
    EXPECT_EQ(Find<cvnCoordEntryWidget>(grid, "coordOrigin")->font().pointSize(), 16);
    EXPECT_EQ(Find<cvnCoordEntryWidget>(grid, "coordOrigin_2")->font().weight(), QFont::Normal);
    QWidget* datum = target("SettingsUserDatumScreen");
    for (int k = 0; k < 9; ++k) {
        const char* parameter = kDatumParameters[k];
        auto* entry = Find<cvnCoordEntryWidget>(datum, (std::string("userDatum") + parameter).c_str());
        ASSERT_NE(entry, nullptr) << parameter;
        EXPECT_FALSE(entry->readOnly()) << parameter;
        EXPECT_EQ(entry->coordType(), cvnCoordEntryWidget::NUMERIC_COORD) << parameter;
        EXPECT_EQ(entry->font().pointSize(), 16) << parameter;
        EXPECT_EQ(entry->minimumSize(), QSize(0, 20)) << parameter;
        EXPECT_FALSE(Find<CvnTextBox>(datum, kDatumCaptions[k])->ellipsis()) << parameter;
    }

    // The drop-down: its font, and its writes through the class.
    auto* combo = Find<CvnComboBox>(target("SettingsTimeZoneScreen"), "comboTimeZone");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->size(), QSize(230, 44));
    EXPECT_TRUE(combo->font().bold());
    EXPECT_EQ(combo->fontPixelSize(), 14);
    EXPECT_EQ(combo->arrowOrigin(), QPoint(180, 3));
    EXPECT_EQ(combo->textMargin(), 16);
    EXPECT_TRUE(combo->eventPropagation());
    EXPECT_EQ(combo->count(), 0);
}

// The drop-down's label: without keypad navigation it ends at the arrow; with it, the arrow
// origin bounds it.
TEST_F(SettingsLayoutsTest, TheArrowOriginPlacesTheDropDownLabelOnlyUnderKeypadNavigation)
{
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad" : "touch");
        CorvanaControls::SetKeypadNavigation(keypad);
        QWidget* zone = Build("SettingsTimeZoneScreen");
        QWidget* grid = Build("SettingsUserGridScreen");
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(grid, nullptr);
        for (auto* combo : {Find<CvnComboBox>(zone, "comboTimeZone"), Find<CvnComboBox>(grid, "comboUserGrid")}) {
            ASSERT_NE(combo, nullptr);
            SCOPED_TRACE(NameOf(combo));
            const int arrow = combo->arrowNormal().width();
            ASSERT_GT(arrow, 0);
            EXPECT_EQ(combo->label()->x(), 16);
            EXPECT_EQ(combo->label()->width(), keypad ? 180 - 16 + 10 : combo->width() - arrow - 16);
            // Under keypad navigation the pressed face stands in for a focused one only where
            // none was written.
            EXPECT_TRUE(Shows(combo->focused(), ":/Buttons/b_ToggleButtons_f.mif"));
        }
        // The back button's pressed face serves as focused under keypad navigation.
        auto* back = Find<CvnPushButton>(zone, "btnBack");
        EXPECT_EQ(back->focused().isNull(), !keypad);
    }
}

TEST_F(SettingsLayoutsTest, TheZoneShiftReadsLeftToRightInARightToLeftLanguage)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget* zone = Build("SettingsTimeZoneScreen");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(Find<QWidget>(zone, "lblTimeZoneShift")->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(Find<QWidget>(zone, "lblTimeZoneShift")->testAttribute(Qt::WA_SetLayoutDirection));
    EXPECT_FALSE(Find<QWidget>(zone, "lblTime")->testAttribute(Qt::WA_SetLayoutDirection));
}

// The texts in the test language; again after a language change, and once more, alike; the page
// labels empty whatever a screen wrote.
TEST_F(SettingsLayoutsTest, RetranslationTwiceEqualsOnceAndEmptiesThePageLabels)
{
    InstallTestLanguage();
    using Expected = TextSample;
    const Expected expected[] = {
        {"RecordLogMenueScreen", {{"labelName", "Protokoll aufnehmen"}, {"lblName_3", "Pause (xx)"}}},
        {"PlayLogMenuScreen", {{"lblNoPlaying", "Keine Wiedergabe"}, {"lblPlay_2", "spielen"}}},
        {"HiddenSirfSettingScreen", {{"txtHeader", "Empfaenger"}, {"txtValDOP", "0.0"}}},
        {"HiddenMenuScreen", {{"labelName", "Verstecktes Menue"}, {"labelPage", ""}}},
        {"HiddenAutoTestScreen", {{"labelName", "Selbsttest"}, {"labelPage", ""}}},
        {"FileListItem", {{"textName", "Name"}}},
        {"SettingsUserGridScreen", {{"lblFalseEast", "Falscher Osten"}, {"labelName", "User Grid Parameters"}}},
        {"SettingsUserDatumScreen", {{"lblUserDatumParameters_9", "Drehung Y (s)"}}},
        {"SettingsTimeZoneScreen", {{"labelName_4", "Zeitzone"}}, {"lblDate", "lblTime", "lblTimeZoneShift"}},
    };
    for (const Expected& e : expected)
        ExpectTextsThroughRetranslation(e);
}

}  // namespace
