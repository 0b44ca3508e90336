// The five profile pages, built through the loaded layouts library over stand-in pictures: every
// tree by name, class, parent, place and pictures, the stacking that keeps the status-bar
// buttons in reach, the units column's scroll area, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"

#include <QCoreApplication>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class ProfileLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kCombo = "CvnComboBox";
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;

struct Tree {
    std::string base;
    std::vector<Object> objects;  // in creation order
};

Pictures ComboPictures(const char* normal = kToggle)
{
    return {{"normal", normal}, {"focused", ":/Buttons/b_ToggleButtons_f.mif"},
        {"pressed", ":/Buttons/b_ToggleButton_h.mif"}, {"arrowNormal", ":/Icons/i_DropDown_Arrow.mif"},
        {"arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"}, {"itemNormal", ":/Buttons/b_DropDown_Item.mif"},
        {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"}, {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}};
}

// A combo box takes its normal picture's size at the table's position.
QRect ComboAt(int x, int y) { return QRect(QPoint(x, y), QPixmap(QString::fromLatin1(kToggle)).size()); }

Object StatusBar(const std::string& base)
{
    return {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}};
}
Object Back(QRect at = QRect(0, 7, 60, 43))
{
    return {"btnBack", kButton, "statusBar", at, {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}};
}
Object ApplyToAll()
{
    return {"btnApplyToAll", kButton, "statusBar", QRect(60, 7, 176, 43),
        {{"normal", ":/Buttons/b_BottomButton.mif"}, {"pressed", ":/Buttons/b_BottomButton_h.mif"},
            {"focused", ":/Buttons/b_BottomButton_f.mif"}}};
}
Object ApplyToAllLabel() { return {"lblApplyToAll", kText, "btnApplyToAll", QRect(8, 6, 161, 31)}; }
Object Menu(const char* name, const char* parent, int y = 7)
{
    return {name, kButton, parent, QRect(180, y, 60, 43),
        {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}};
}
Object Strip(const std::string& base, const char* name)
{
    return {name, kIcon, Proxy(base), QRect(0, 21, 240, 46), {{"image", ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"}}};
}

// Captions and combo boxes alternating in a column, from `box` on.
void Column(std::vector<Object>& objects, const char* parent, std::vector<std::pair<const char*, bool>> items)
{
    int place = 0;
    for (const auto& [name, combo] : items)
        objects.push_back({.name = name, .className = combo ? kCombo : kText, .parent = parent,
            .pictures = combo ? ComboPictures() : Pictures{}, .slot = place++});
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    const std::string units = "ProfileEditUnitsScreen";
    std::vector<Object> u{StatusBar(units), Back(), ApplyToAll(), ApplyToAllLabel(), Menu("btnContextMenu", "statusBar"),
        Strip(units, "iconTitle"), {"lblMapOptions_2", kText, "iconTitle", QRect(42, 2, 182, 41)},
        {"icon", kIcon, "iconTitle", QRect(4, 4, 38, 38), {{"image", ":/Icons/i_Units.mif"}}},
        {"backing", "CvnBacking", Proxy(units), QRect(0, 67, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 248)},
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", QRect()},
        {"verticalLayout", "QVBoxLayout", "scrollAreaWidgetContents"}};
    Column(u, "scrollAreaWidgetContents",
        {{"lblDistance", false}, {"comboDistance", true}, {"lblSpeed", false}, {"comboSpeed", true},
            {"lblElevation", false}, {"comboElevation", true}, {"lblAreaUnits", false}, {"comboAreaUnits", true},
            {"lblCurrency", false}, {"comboCurrency", true}, {"lblSelectValue", false}});
    u.push_back({.name = "btnCurrencyValue", .className = kButton, .parent = "scrollAreaWidgetContents",
        .pictures = {{"normal", kToggle}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
            {"focused", ":/Buttons/b_ToggleButtons_f.mif"}},
        .slot = 11});
    u.push_back({"txtCurrencyValue", kText, "btnCurrencyValue", QRect(10, 12, 210, 20)});
    trees.push_back({units, u});

    const std::string tracks = "ProfileEditTracksScreen";
    trees.push_back({tracks,
        {StatusBar(tracks), Back(), Menu("btnContextMenu", "btnBack"), ApplyToAll(), ApplyToAllLabel(),
            Menu("btnContextMenu_2", "statusBar", 6), Strip(tracks, "icon"),
            {"lblMapOptions_2", kText, "icon", QRect(42, 2, 190, 41)},
            {"icon_2", kIcon, "icon", QRect(4, 3, 38, 38), {{"image", ":/Icons/i_Tracks.mif"}}},
            {"comboLogMode", kCombo, Proxy(tracks), ComboAt(5, 97), ComboPictures()},
            {"comboLogModeDetail", kCombo, Proxy(tracks), ComboAt(5, 147), ComboPictures()},
            {"lblLogMode", kText, Proxy(tracks), QRect(10, 77, 191, 16)},
            {"backing", "CvnBacking", Proxy(tracks), QRect(5, 70, 230, 248)}}});

    const std::string sensors = "ProfileEditSensorsScreen";
    trees.push_back({sensors,
        {StatusBar(sensors), Back(), ApplyToAll(), ApplyToAllLabel(), Strip(sensors, "iconTitle"),
            {"lblProfileName", kText, "iconTitle", QRect(42, 12, 190, 20)},
            {"icon", kIcon, "iconTitle", QRect(4, 4, 38, 38), {{"image", ":/Icons/i_Sensors.mif"}}},
            {"backing", "CvnBacking", Proxy(sensors), QRect(5, 70, 230, 240)},
            {"comboCompass", kCombo, Proxy(sensors), ComboAt(5, 90), ComboPictures()},
            {"comboBarometer", kCombo, Proxy(sensors), ComboAt(5, 150), ComboPictures()},
            {"lblCompass", kText, Proxy(sensors), QRect(10, 77, 191, 16)},
            {"lblBarometer", kText, Proxy(sensors), QRect(10, 134, 191, 16)},
            {"lblSpeedThresh", kText, Proxy(sensors), QRect(10, 200, 221, 51)},
            {"comboSpeedThresh", kCombo, Proxy(sensors), ComboAt(5, 250), ComboPictures()}}});

    const std::string map = "ProfileEditMapOptionsScreen";
    std::vector<Object> m{StatusBar(map), Back(),
        {"btnNavionicsChartOptions", kButton, "statusBar", QRect(60, 7, 176, 43),
            {{"normal", ":/Buttons/b_BottomButton.mif"}, {"pressed", ":/Buttons/b_BottomButton_h.mif"},
                {"focused", ":/Buttons/b_BottomButton_f.mif"}}},
        {"lblNavionicsChartOptions", kText, "btnNavionicsChartOptions", QRect(8, 6, 104, 31)},
        Menu("btnContextMenu", "statusBar"), Strip(map, "iconTitle"),
        {"icon", kIcon, "iconTitle", QRect(2, 4, 38, 38), {{"image", ":/Icons/i_Maps.mif"}}},
        {"lblMapOptions_2", kText, "iconTitle", QRect(40, 3, 196, 41)},
        {"backing", "CvnBacking", Proxy(map), QRect(0, 70, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 248)},
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", QRect()},
        {"layoutWidget", "QWidget", "scrollAreaWidgetContents", QRect(1, 0, 232, 1189)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"}};
    Column(m, "layoutWidget",
        {{"lblOrientation", false}, {"comboOrientation", true}, {"lblMapFields", false}, {"comboMapFields", true},
            {"lblQuickInfo", false}, {"comboQuickInfo", true}, {"lblPosDestLine", false}, {"comboPosDestLine", true},
            {"lblOriginDestLine", false}, {"comboOriginDestLine", true}, {"lblShowTracks", false},
            {"comboShowTracks", true}, {"lblMapDetail", false}, {"comboMapDetail", true}, {"lblTopoLines", false},
            {"comboTopoLines", true}, {"lblShadedRelief", false}, {"comboShadedRelief", true},
            {"lblGeocaches", false}, {"comboGeocachesFilter", true}, {"comboGeocaches", true},
            {"lbWaypoints", false}, {"comboWaypoints", true}, {"lbPOI", false}, {"comboPOI", true},
            {"lbCurLocIcon", false}, {"comboCurLocIcon", true}, {"lbAutoZoom", false}, {"comboAutoZoom", true},
            {"lbMapDrawMode", false}, {"comboMapDrawMode", true}});
    trees.push_back({map, m});

    const std::string alarms = "ProfileEditAlarmsScreen";
    std::vector<Object> a{StatusBar(alarms), Back(QRect(40, 7, 20, 41)), ApplyToAll(), ApplyToAllLabel(),
        Menu("btnContextMenu", "statusBar"), Strip(alarms, "iconTitleBar"),
        {"lblMapOptions_2", kText, "iconTitleBar", QRect(42, 2, 185, 40)},
        {"icon", kIcon, "iconTitleBar", QRect(4, 4, 38, 38), {{"image", ":/Icons/i_Alarms.mif"}}},
        {"backing", "CvnBacking", Proxy(alarms), QRect(0, 70, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 248)},
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", QRect()},
        {"layoutWidget", "QWidget", "scrollAreaWidgetContents", QRect(0, 0, 232, 816)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"}};
    Column(a, "layoutWidget",
        {{"lblOffCourse", false}, {"comboOffCourse", true}, {"lblArrival", false}, {"comboArrival", true},
            {"lblArrivalDistance", false}, {"comboArrivalDistance", true}, {"lblWaypointProximity", false},
            {"comboWaypointProximity", true}, {"lblGeocacheProximity", false}, {"comboGeocacheProximity", true},
            {"lblPlaceProximity", false}, {"comboPlaceProximity", true}, {"lblGPSFixAcquired", false},
            {"comboGPSFixAcquired", true}, {"lblGPSFixLost", false}, {"comboGPSFixLost", true}, {"lblAnchor", false},
            {"comboAnchor", true}, {"lblAlarmTone", false}, {"comboAlarmTone", true}, {"lblAlarmVolume", false},
            {"comboAlarmVolume", true}});
    trees.push_back({alarms, a});
    return trees;
}

TEST_F(ProfileLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlaceAndPictures)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        // The looks beyond the pictures are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
            Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture);

        for (const Object& expect : tree.objects) {
            SCOPED_TRACE(expect.name);
            auto* widget = Find<QWidget>(target, expect.name.c_str());
            if (auto* combo = qobject_cast<CvnComboBox*>(widget)) {
                EXPECT_EQ(combo->size(), QPixmap(QString::fromLatin1(kToggle)).size());
                EXPECT_EQ(combo->fontPixelSize(), 14);
                EXPECT_EQ(combo->textMargin(), 16);
                EXPECT_TRUE(combo->eventPropagation());
                EXPECT_EQ(combo->arrowOrigin(), QPoint(tree.base == "ProfileEditMapOptionsScreen" ? 185 : 180, 3));
                EXPECT_TRUE(combo->font().bold());
            }
        }
    }
}

TEST_F(ProfileLayoutsTest, ANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("Screen"));
        ASSERT_NE(ProxyOf(target, tree.base), nullptr);
        EXPECT_EQ(ProxyOf(target, tree.base)->geometry(), QRect(0, 0, 240, 320));
    }
}

std::vector<std::string> SiblingOrder(QWidget* parent)
{
    std::vector<std::string> names;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(child->objectName().toStdString());
    return names;
}

// The backing reaches into the status bar's rows 270 to 319: the bar lies on top everywhere.
TEST_F(ProfileLayoutsTest, TheStatusBarLiesOnTopSoItsButtonsTakeTaps)
{
    const std::map<std::string, std::vector<std::string>> order = {
        {"ProfileEditUnitsScreen", {"iconTitle", "backing", "statusBar"}},
        {"ProfileEditTracksScreen", {"backing", "statusBar", "icon", "comboLogMode", "comboLogModeDetail", "lblLogMode"}},
        {"ProfileEditSensorsScreen",
            {"iconTitle", "backing", "comboCompass", "comboBarometer", "lblCompass", "lblBarometer", "lblSpeedThresh",
                "comboSpeedThresh", "statusBar"}},
        {"ProfileEditMapOptionsScreen", {"iconTitle", "backing", "statusBar"}},
        {"ProfileEditAlarmsScreen", {"iconTitleBar", "backing", "statusBar"}},
    };
    struct Tap {
        const char* layout;
        const char* button;
    };
    const Tap taps[] = {
        {"ProfileEditUnitsScreen", "btnBack"},
        {"ProfileEditUnitsScreen", "btnApplyToAll"},
        {"ProfileEditUnitsScreen", "btnContextMenu"},
        {"ProfileEditTracksScreen", "btnBack"},
        {"ProfileEditTracksScreen", "btnApplyToAll"},
        {"ProfileEditTracksScreen", "btnContextMenu_2"},
        {"ProfileEditSensorsScreen", "btnBack"},
        {"ProfileEditSensorsScreen", "btnApplyToAll"},
        {"ProfileEditMapOptionsScreen", "btnBack"},
        {"ProfileEditMapOptionsScreen", "btnNavionicsChartOptions"},
        {"ProfileEditMapOptionsScreen", "btnContextMenu"},
        {"ProfileEditAlarmsScreen", "btnBack"},
        {"ProfileEditAlarmsScreen", "btnApplyToAll"},
        {"ProfileEditAlarmsScreen", "btnContextMenu"},
    };
    std::map<std::string, QWidget*> built;
    for (const auto& [layout, names] : order) {
        SCOPED_TRACE(layout);
        QWidget* target = built[layout] = Build(layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(SiblingOrder(ProxyOf(target, layout)), names);
    }
    for (const Tap& tap : taps) {
        SCOPED_TRACE(std::string(tap.layout) + " " + tap.button);
        QWidget* target = built.at(tap.layout);
        auto* button = Find<CvnPushButton>(target, tap.button);
        ASSERT_NE(button, nullptr);
        // The centre of the button, inside the backing's reach where it lies above row 317.
        const QPoint centre = button->mapTo(target, button->rect().center());
        QWidget* hit = target->childAt(centre);
        while (hit && qobject_cast<CvnTextBox*>(hit))
            hit = hit->parentWidget();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName().toStdString(), tap.button);
    }

    // Units: the menu button lies above the right end of the apply-to-all button.
    QWidget* units = built.at("ProfileEditUnitsScreen");
    EXPECT_EQ(SiblingOrder(Find<QWidget>(units, "statusBar")),
        (std::vector<std::string>{"btnBack", "btnApplyToAll", "btnContextMenu"}));
    EXPECT_EQ(units->childAt(QPoint(200, 300))->objectName(), QStringLiteral("btnContextMenu"));
    // Tracks: the menu key's button lies under the back button, outside it, never reached.
    QWidget* tracks = built.at("ProfileEditTracksScreen");
    auto* hidden = Find<CvnPushButton>(tracks, "btnContextMenu");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->parentWidget()->rect().intersects(hidden->geometry()));
    EXPECT_EQ(tracks->childAt(QPoint(210, 300))->objectName(), QStringLiteral("btnContextMenu_2"));
}

TEST_F(ProfileLayoutsTest, TheUnitsColumnScrollsVerticallyOnlyAndIsSizedByItsArea)
{
    QWidget* target = Build("ProfileEditUnitsScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    auto* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(area->widget(), contents);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->widgetResizable());
    auto* layout = contents->layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(layout->spacing(), 1);
    EXPECT_EQ(layout->contentsMargins(), QMargins(1, 1, 2, 1));
    EXPECT_EQ(layout->count(), 12);
    target->show();
    // Past its first 233 x 373 the contents take the viewport's size, or the column's where
    // that is larger; a horizontal bar never shows, even where the column is wider.
    EXPECT_EQ(contents->size(), contents->minimumSizeHint().expandedTo(area->viewport()->size()));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());

    auto* value = Find<CvnPushButton>(target, "btnCurrencyValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumSize(), QSize(230, 44));
    EXPECT_EQ(value->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(value->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    auto* text = Find<CvnTextBox>(target, "txtCurrencyValue");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->indent(), 6);
    EXPECT_EQ(text->margin(), 0);
    EXPECT_TRUE(text->ellipsis());
    EXPECT_FALSE(text->editBox());
    EXPECT_EQ(text->fontPixelSize(), 18);

    // The long columns keep a fixed content size and scroll inside the 248-pixel area.
    for (const auto& [layoutName, size] : {std::pair{"ProfileEditMapOptionsScreen", QSize(230, 1189)},
             std::pair{"ProfileEditAlarmsScreen", QSize(230, 820)}}) {
        SCOPED_TRACE(layoutName);
        QWidget* page = Build(layoutName);
        ASSERT_NE(page, nullptr);
        auto* pageArea = Find<CvnScrollArea>(page, "scrollArea");
        ASSERT_NE(pageArea, nullptr);
        EXPECT_EQ(pageArea->widget(), Find<QWidget>(page, "scrollAreaWidgetContents"));
        EXPECT_EQ(pageArea->widget()->minimumSize(), size);
        EXPECT_EQ(pageArea->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(pageArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(pageArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(ProfileLayoutsTest, TextBoxesGetTheirFontsPalettesAndSettings)
{
    struct Case {
        const char* layout;
        const char* box;
        int pixelSize;  // 0: the box's default
        bool wordWrap;
        QColor disabledTitle;  // invalid: not a white text
    };
    const CvnTextBox plain;
    const QColor scale(106, 104, 100);
    const QColor white(118, 116, 108);
    const Case cases[] = {
        {"ProfileEditUnitsScreen", "lblMapOptions_2", 16, true, scale},
        {"ProfileEditUnitsScreen", "lblDistance", 14, false, {}},
        {"ProfileEditTracksScreen", "lblMapOptions_2", 16, true, scale},
        {"ProfileEditTracksScreen", "lblLogMode", 14, false, {}},
        {"ProfileEditSensorsScreen", "lblProfileName", 16, false, white},
        {"ProfileEditSensorsScreen", "lblSpeedThresh", 0, true, {}},
        {"ProfileEditMapOptionsScreen", "lblMapOptions_2", 16, true, scale},
        {"ProfileEditMapOptionsScreen", "lblGeocaches", 14, true, {}},
        {"ProfileEditAlarmsScreen", "lblMapOptions_2", 16, true, scale},
        {"ProfileEditAlarmsScreen", "lblApplyToAll", 13, true, {}},
        {"ProfileEditAlarmsScreen", "lblAnchor", 14, true, {}},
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
        EXPECT_EQ(box->fontPixelSize(), c.pixelSize ? c.pixelSize : plain.fontPixelSize());
        EXPECT_EQ(box->wordWrap(), c.wordWrap);
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->font().weight(), QFont::Bold);
        EXPECT_EQ(box->font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
        if (c.disabledTitle.isValid()) {
            EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
            EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::WindowText), c.disabledTitle);
            EXPECT_EQ(box->alignment(), Qt::AlignCenter);
        }
    }
    // The sensors note is sized in points, the one text box so.
    EXPECT_EQ(Find<CvnTextBox>(built.at("ProfileEditSensorsScreen"), "lblSpeedThresh")->font().pointSize(), 11);
    // The apply-to-all label's button text is white.
    const QPalette apply = Find<CvnTextBox>(built.at("ProfileEditUnitsScreen"), "lblApplyToAll")->palette();
    EXPECT_EQ(apply.color(QPalette::Active, QPalette::ButtonText), QColor(255, 255, 255));
    EXPECT_EQ(apply.color(QPalette::Disabled, QPalette::ButtonText), QColor(118, 116, 108));
    // Alarm captions are 30 pixels at least and grow in whole lines.
    auto* caption = Find<CvnTextBox>(built.at("ProfileEditAlarmsScreen"), "lblAnchor");
    EXPECT_EQ(caption->minimumSize(), QSize(0, 30));
    EXPECT_EQ(caption->sizeIncrement(), QSize(0, 30));
    EXPECT_TRUE(caption->hasScaledContents());
    auto* mapCaption = Find<CvnTextBox>(built.at("ProfileEditMapOptionsScreen"), "lblOrientation");
    EXPECT_EQ(mapCaption->minimumSize(), QSize(230, 30));
    EXPECT_EQ(mapCaption->maximumSize(), QSize(230, 30));
}

// The texts in the test language: every row lands, twice equals once, nothing else moves.
TEST_F(ProfileLayoutsTest, RetranslationSetsEveryRowAndLeavesGeometryAndPictures)
{
    InstallTestLanguage();
    const std::map<std::string, std::map<std::string, QString>> rows = {
        {"ProfileEditUnitsScreen",
            {{"lblApplyToAll", "Apply to All Profiles"}, {"lblMapOptions_2", "Units"}, {"lblDistance", "Distance"},
                {"lblSpeed", "Speed"}, {"lblElevation", "Elevation"}, {"lblAreaUnits", "Area Units"},
                {"lblCurrency", "Currency"}, {"lblSelectValue", "Select Value / Unit"}, {"txtCurrencyValue", "0"}}},
        {"ProfileEditTracksScreen",
            {{"lblApplyToAll", "Apply to All Profiles"}, {"lblMapOptions_2", "Tracks"}, {"lblLogMode", "Logging Mode"}}},
        {"ProfileEditSensorsScreen",
            {{"lblApplyToAll", "Apply to All Profiles"}, {"lblProfileName", "Sensors"},
                {"lblCompass", "Electronic compass"}, {"lblBarometer", "Barometer"},
                {"lblSpeedThresh", "Switch to GPS Compass at the following Speed:"}}},
        {"ProfileEditMapOptionsScreen",
            // The title is looked up without a comment; the test language holds it only with one,
            // which its compiler drops as needless, so Qt's own answer is the expected one.
            {{"lblMapOptions_2", QCoreApplication::translate("ProfileEditMapOptionsScreenClass", "Map Options")},
                {"lblNavionicsChartOptions", "Marine Charts"},
                {"lblOrientation", "Orientation"}, {"lblMapFields", "Map Fields"},
                {"lblQuickInfo", "Quick Info"}, {"lblPosDestLine", "Position Destination Line"},
                {"lblOriginDestLine", "Origin Destination Line"}, {"lblShowTracks", "Show Tracks"},
                // The caption is looked up with its comment, not as the plain source.
                {"lblMapDetail", "Detail (caption)"}, {"lblTopoLines", "Topo Lines"},
                {"lblShadedRelief", "Shaded Relief"}, {"lblGeocaches", "Geocaches"}, {"lbWaypoints", "Waypoints"},
                {"lbPOI", "POI"}, {"lbCurLocIcon", "Current Location Icon"}, {"lbAutoZoom", "Auto Zoom"},
                {"lbMapDrawMode", "Map Draw Mode"}}},
        {"ProfileEditAlarmsScreen",
            {{"lblApplyToAll", "Apply to All Profiles"}, {"lblMapOptions_2", "Alarms"}, {"lblOffCourse", "Off Course"},
                {"lblArrival", "Arrival"}, {"lblArrivalDistance", "Arrival Distance"},
                {"lblWaypointProximity", "Waypoint Proximity"}, {"lblGeocacheProximity", "Geocache Proximity"},
                {"lblPlaceProximity", "Place Proximity"}, {"lblGPSFixAcquired", "GPS Fix Acquired"},
                {"lblGPSFixLost", "GPS Fix Lost"}, {"lblAnchor", "Anchor"}, {"lblAlarmTone", "Alarm Tone"},
                {"lblAlarmVolume", "Alarm Volume"}}},
    };
    for (const auto& [base, texts] : rows) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        // The layout's own boxes, not the combo boxes' inner labels.
        QList<CvnTextBox*> boxes;
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
            if (!qobject_cast<CvnComboBox*>(box->parentWidget()))
                boxes.append(box);
        }
        EXPECT_EQ(boxes.size(), qsizetype(texts.size()));
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            ASSERT_TRUE(texts.count(name)) << name;
            EXPECT_EQ(box->content(), texts.at(name)) << name;
        }
        auto snapshot = [&] {
            std::map<std::string, std::pair<QRect, QString>> shown;
            for (QWidget* widget : target->findChildren<QWidget*>()) {
                if (widget->objectName().isEmpty())
                    continue;
                auto* box = qobject_cast<CvnTextBox*>(widget);
                shown[widget->objectName().toStdString()] = {widget->geometry(), box ? box->content() : QString()};
            }
            shown["(target)"] = {QRect(), target->windowTitle()};
            return shown;
        };
        const QImage combo = target->findChild<CvnComboBox*>() ? target->findChild<CvnComboBox*>()->normal().toImage()
                                                              : QImage();
        auto places = [&] {
            std::map<std::string, QRect> placed;
            for (const auto& [name, shown] : snapshot())
                placed[name] = shown.first;
            return placed;
        };
        const auto built = places();
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        target->setWindowTitle(QStringLiteral("screen title"));
        Retranslate(base, target);
        const auto once = snapshot();
        EXPECT_EQ(places(), built);
        Retranslate(base, target);
        EXPECT_EQ(snapshot(), once);
        for (const auto& [name, text] : texts)
            EXPECT_EQ(once.at(name).second, text) << name;
        EXPECT_EQ(once.at("(target)").second, QString());
        if (auto* first = target->findChild<CvnComboBox*>()) {
            EXPECT_EQ(first->normal().toImage(), combo);
            EXPECT_EQ(first->size(), QPixmap(QString::fromLatin1(kToggle)).size());
        }
    }
}

}  // namespace
