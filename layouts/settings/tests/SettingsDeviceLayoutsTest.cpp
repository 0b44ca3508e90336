// The joystick, GPS, date and time, diagnostic, connectivity, brightness and volume, and
// background layouts built through the loaded layouts library over stand-in pictures: every
// tree, what must not be there, the stacking the raises and creation order give, the scrolled
// pages, the exclusive and checked button groups, the looks no tree row shows, and the texts over
// a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnHorizontalSlider.h"
#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "cvnCoordEntryWidget.h"
#include "cvnKeyButton.h"

#include <QBoxLayout>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class SettingsDeviceLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, written from the layouts' descriptions, not from their tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kCombo = "CvnComboBox";
constexpr const char* kPage = "scrollAreaWidgetContents";
constexpr int kNoPixelSize = -1;  // what a text box reports before a pixel size is set

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const char* const kToggle = ":/Buttons/b_ToggleButton.mif";
const char* const kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
const char* const kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
const char* const kBigTitle = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";

Pictures Image(const char* path) { return {{"image", path}}; }
Pictures Toggle() { return {{"normal", kToggle}, {"pressed", kTogglePressed}, {"focused", kToggleFocused}}; }
Pictures Combo()
{
    return {{"normal", kToggle}, {"focused", kToggleFocused}, {"pressed", kTogglePressed},
        {"arrowNormal", ":/Icons/i_DropDown_Arrow.mif"}, {"arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"},
        {"itemNormal", ":/Buttons/b_DropDown_Item.mif"}, {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"},
        {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}};
}
Pictures Check()
{
    return {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"},
        {"normal", kToggle}, {"pressed", kTogglePressed}};
}
Pictures Slider()
{
    return {{"slider", ":/Bkgd/Sliderbarbox.mif"}, {"filler", ":/Bkgd/SliderbarBkgd_h.mif"},
        {"grad", ":/Bkgd/SliderbarBkgd.mif"}, {"plus", ":/Icons/i_Plus.mif"}, {"minus", ":/Icons/i_Minus.mif"},
        {"sliderFocus", ":/Bkgd/SliderbarBox_f.mif"}};
}

std::vector<Object> BottomBar(const std::string& base, const char* bar, int y)
{
    return {{bar, kIcon, Proxy(base), QRect(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, bar, QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}}};
}
Object TitleArea(const std::string& base, const char* name, int y)
{
    return {name, kIcon, Proxy(base), QRect(0, y, 240, 46), Image(kBigTitle)};
}
// Bold 16, centred, light; the dim titles' palette is checked on its own.
Object Title(const char* name, const char* area, QRect at, Tint tint = Tint::White)
{
    return {name, kText, area, at, {}, Face::Bold, 16, tint, kCentred};
}
Object Bold(const char* name, const char* parent, QRect at, int size, Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, Face::Bold, size, Tint::Any, alignment};
}
Object DropDown(const char* name, const std::string& parent, QRect at)
{
    return {name, kCombo, parent, at, Combo(), Face::Any, 14};
}

struct Layout {
    Tree tree;
    std::vector<std::string> absent = {};
};

std::vector<Layout> Layouts()
{
    std::vector<Layout> layouts;

    const std::string joy = "SettingsJoystickScreen";
    const Pictures radio = {{"checkedImg", ":/Icons/i_RadioButton_sel.mif"},
        {"uncheckedImg", ":/Icons/i_RadioButton.mif"}, {"normal", kToggle}, {"pressed", kTogglePressed}};
    std::vector<Object> joystick = {
        TitleArea(joy, "titleIcon", 20),
        Title("labelName_4", "titleIcon", QRect(42, 3, 183, 40)),
        {"icon_2", kIcon, "titleIcon", QRect(4, 4, 38, 38), Image(":/Icons/i_Joystick.mif")},
        {"button_Wpt", "CvnPushRadioButton", Proxy(joy), QRect(5, 72, 230, 44), radio},
        Bold("textBox", "button_Wpt", QRect(45, 5, 175, 35), 16),
        {"button_Dashboard", "CvnPushRadioButton", Proxy(joy), QRect(5, 121, 230, 44), radio},
        Bold("textBox_2", "button_Dashboard", QRect(45, 5, 176, 35), 16),
    };
    for (const Object& o : BottomBar(joy, "bottomBar", 270))
        joystick.push_back(o);
    layouts.push_back({{joy, QSize(240, 320), joystick}, {"icon", "labelName"}});

    const std::string gps = "SettingsGpsScreen";
    std::vector<Object> g = BottomBar(gps, "bottomBar", 320);
    const std::string gp = Proxy(gps);
    g.insert(g.end(), {
        {"icon", kIcon, gp, QRect(0, 12, 240, 46), Image(kBigTitle)},
        Title("lblTitle_2", "icon", QRect(42, 12, 178, 30)),
        {"icon_2", kIcon, "icon", QRect(4, 9, 38, 38), Image(":/Icons/i_GPS.mif")},
        Bold("lblGps", gp.c_str(), QRect(14, 61, 216, 16), 14),
        DropDown("comboGpsOnOff", gp, QRect(4, 76, 230, 44)),
        {"btnFromMap", kButton, gp, QRect(7, 134, 230, 44), Toggle()},
        Bold("lblFromMap", "btnFromMap", QRect(52, 6, 168, 32), 14),
        {"ItemIcon", kIcon, "btnFromMap", QRect(10, 4, 38, 38), Image(":/Icons/i_Maps.mif")},
        Bold("lblSetGpsPos", gp.c_str(), QRect(14, 120, 215, 16), 14),
        {"btnCoordinates", kButton, gp, QRect(7, 179, 230, 44), Toggle()},
        Bold("lblCoordinates", "btnCoordinates", QRect(53, 5, 167, 35), 14),
        {"ItemIcon_1", kIcon, "btnCoordinates", QRect(10, 4, 38, 38), Image(":/Icons/i_WP_Coordinates.mif")},
        Bold("PrimaryDatum", gp.c_str(), QRect(80, 242, 151, 28), 12),
        {"PrimaryCoordLabel", kText, gp, QRect(9, 224, 71, 18), {}, Face::Plain, 14},
        {"PrimaryDatumLabel", kText, gp, QRect(9, 247, 71, 18), {}, Face::Plain, 14},
        Bold("PrimaryCoord", gp.c_str(), QRect(80, 224, 152, 18), 12),
        {"backing", "CvnBacking", gp, QRect(5, 60, 230, 258)},
        {"coordParent", "QWidget", gp, QRect(0, 270, 239, 55)},
        {"PrimaryCoordEW", "cvnCoordEntryWidget", "coordParent", QRect(22, 0, 167, 48)},
    });
    layouts.push_back({{gps, QSize(240, 320), g}, {"labelName", "scrollArea", "statusBar"}});

    const std::string date = "SettingsDateTimeScreen";
    const std::string dp = Proxy(date);
    std::vector<Object> d = BottomBar(date, "statusBar", 270);
    d.insert(d.end(), {
        TitleArea(date, "icon", 21),
        Title("labelName_4", "icon", QRect(41, 2, 186, 41)),
        {"icon_2", kIcon, "icon", QRect(4, 4, 38, 38), Image(":/Icons/i_Date & Time.mif")},
        {"backing", "CvnBacking", dp, QRect(0, 70, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 220)},
        // The scroll area's widget since the build, under its viewport.
        {kPage, "QWidget", "qt_scrollarea_viewport", QRect(0, 0, 230, 340)},
        DropDown("comboTimeZone", kPage, QRect(0, 230, 230, 44)),
        DropDown("comboTimeFormat", kPage, QRect(0, 90, 230, 44)),
        DropDown("comboDateFormat", kPage, QRect(0, 20, 230, 44)),
        Bold("lblTimeFormat", kPage, QRect(4, 70, 219, 16), 14),
        {"btnTimeZone", kButton, kPage, QRect(0, 290, 230, 44), Toggle()},
        Bold("label", "btnTimeZone", QRect(8, 6, 212, 31), 14, kCentred),
        Bold("lblDateFormat", kPage, QRect(4, 0, 219, 16), 14),
        Bold("textBox", kPage, QRect(4, 140, 223, 20), 14),
        DropDown("comboCalendarStartDay", kPage, QRect(0, 160, 230, 44)),
        Bold("lblTimeZone", kPage, QRect(4, 204, 221, 26), 14, kLeft),
        {"layoutWidget", "QWidget", "backing", QRect(7, 224, 221, 22)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget"},
        {"lblDate", kText, "layoutWidget", QRect(), {}, Face::Inherited, kNoPixelSize, Tint::Any, kCentred},
        {"lblTime", kText, "layoutWidget", QRect(), {}, Face::Inherited, kNoPixelSize, Tint::Any, kCentred},
        {"lblTimeZoneShift", kText, "layoutWidget", QRect(), {}, Face::Inherited, kNoPixelSize, Tint::Any, kCentred},
    });
    layouts.push_back({{date, QSize(240, 320), d}, {"bottomBar", "labelName"}});

    const std::string diag = "SettingsDiagnosticScreen";
    const std::string gq = Proxy(diag);
    const Pictures test = {{"normal", kToggle}, {"pressed", kTogglePressed}, {"focused", kTogglePressed}};
    std::vector<Object> t = {
        TitleArea(diag, "icon_2", 21),
        Title("lblOffCourse_2", "icon_2", QRect(43, 2, 184, 42), Tint::Any),
        {"icon", kIcon, "icon_2", QRect(4, 4, 38, 38), Image(":/Icons/i_Diagnostics.mif")},
    };
    for (const Object& o : BottomBar(diag, "statusBar", 270))
        t.push_back(o);
    t.insert(t.end(), {
        {"btnAudioTest", kButton, gq, QRect(5, 80, 230, 44), test},
        Bold("lblAudioTest", "btnAudioTest", QRect(44, 5, 175, 34), 14, kLeft),
        {"iconAudio", kIcon, "btnAudioTest", QRect(13, 10, 25, 25), Image(":/Icons/i_PaneBtn_Music.mif")},
        {"btnVideoTest", kButton, gq, QRect(5, 130, 230, 44), test},
        Bold("lblVideoTest", "btnVideoTest", QRect(44, 5, 175, 34), 14, kLeft),
        {"iconVideo", kIcon, "btnVideoTest", QRect(13, 10, 25, 25), Image(":/Icons/i_PaneBtn_Video.mif")},
        {"btnKeypadTest", kButton, gq, QRect(5, 180, 230, 44), test},
        Bold("lblTouchTest", "btnKeypadTest", QRect(44, 6, 175, 33), 14, kLeft),
        {"iconVideo_2", kIcon, "btnKeypadTest", QRect(5, 4, 38, 38), Image(":/Icons/i_KeypadTest.mif")},
    });
    layouts.push_back({{diag, QSize(240, 320), t}, {"btnTouchTest", "iconKeypad", "bottomBar"}});

    const std::string conn = "SettingsConnectivityScreen";
    const std::string cp = Proxy(conn);
    std::vector<Object> c = {
        TitleArea(conn, "icon_2", 21),
        Title("lblOffCourse_2", "icon_2", QRect(42, 2, 187, 40), Tint::Any),
        {"icon", kIcon, "icon_2", QRect(4, 4, 38, 38), Image(":/Icons/i_Connectivity.mif")},
    };
    for (const Object& o : BottomBar(conn, "statusBar", 270))
        c.push_back(o);
    c.insert(c.end(), {
        DropDown("comboConnectMode", cp, QRect(0, 100, 230, 44)),
        Bold("lblMode", cp.c_str(), QRect(10, 80, 220, 16), 14),
        Bold("lblNmeaOption", cp.c_str(), QRect(10, 160, 220, 16), 14),
        DropDown("comboNmeaOption", cp, QRect(0, 180, 230, 44)),
        Bold("lblBaudRate", cp.c_str(), QRect(10, 240, 220, 16), 14),
        DropDown("comboBaudRate", cp, QRect(0, 260, 230, 44)),
        {"backing", "CvnBacking", cp, QRect(5, 72, 230, 246)},
    });
    layouts.push_back({{conn, QSize(240, 320), c}, {"scrollArea", "bottomBar"}});

    const std::string bright = "SettingsBrightnessVolumeScreen";
    std::vector<Object> b = {
        TitleArea(bright, "iconTitleBar", 20),
        Title("lblProfileName_3", "iconTitleBar", QRect(40, 1, 193, 43)),
        {"iconBrightnessVolume", kIcon, "iconTitleBar", QRect(4, 4, 38, 38), Image(":/Icons/i_BrightnessVolume.mif")},
    };
    for (const Object& o : BottomBar(bright, "statusBar", 270))
        b.push_back(o);
    const QRect checkRow(2, 198, 230, 44);
    const QRect checkCaption(58, 12, 150, 20);
    b.insert(b.end(), {
        {"backing", "CvnBacking", Proxy(bright), QRect(0, 66, 240, 254)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 1, 240, 251)},
        {kPage, "QWidget", "qt_scrollarea_viewport"},
        {"cbVibrate", "CvnPushCheckBox", kPage, checkRow, Check()},
        Bold("lblVibrate_3", "cbVibrate", checkCaption, 14, kLeft),
        Bold("lblBackLight", kPage, QRect(11, 65, 191, 21), 14),
        Bold("lblBrightness", kPage, QRect(42, 11, 191, 16), 14),
        {"iconVolume", kIcon, kPage, QRect(0, 130, 38, 38), Image(":/Icons/i_Volume.mif")},
        {"sliderVolume", "CvnHorizontalSlider", kPage, QRect(0, 163, 240, 32), Slider()},
        {"iconBrightness", kIcon, kPage, QRect(0, 0, 38, 38), Image(":/Icons/i_Brightness.mif")},
        {"cbMute", "CvnPushCheckBox", kPage, checkRow, Check()},
        Bold("lblMute_2", "cbMute", checkCaption, 14, kLeft),
        Bold("lblVolume", kPage, QRect(42, 142, 181, 16), 14),
        {"cbButtonSounds", "CvnPushCheckBox", kPage, checkRow, Check()},
        Bold("lblVibrate_4", "cbButtonSounds", checkCaption, 14, kLeft),
        DropDown("comboBacklight", kPage, QRect(2, 85, 230, 44)),
        {"sliderBrightness", "CvnHorizontalSlider", kPage, QRect(0, 31, 240, 32), Slider()},
    });
    layouts.push_back({{bright, QSize(240, 320), b}, {"bottomBar", "lblButtonSounds"}});

    const std::string back = "SettingsBackgroundScreen";
    std::vector<Object> k = BottomBar(back, "bottomBar", 150);
    k.insert(k.end(), {
        {"btnPrev", kButton, "bottomBar", QRect(80, 20, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveLeft.mif"}, {"pressed", ":/Buttons/b_KB_MoveLeft_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveLeft_f.mif"}}},
        {"btnNext", kButton, "bottomBar", QRect(190, 20, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveRight.mif"}, {"pressed", ":/Buttons/b_KB_MoveRight_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveRight_f.mif"}}},
        TitleArea(back, "icon", 21),
        Title("labelName", "icon", QRect(31, 1, 177, 42)),
        {"ActiveIcon", kIcon, "icon", QRect(0, 6, 32, 32), Image(":/Icons/i_MenuIcon_Checkmark.mif")},
        {"labelNumber", kText, "icon", QRect(208, 21, 30, 17), {}, Face::Bold, 12, Tint::White, kRight},
        {"labelPage", kText, "icon", QRect(208, 7, 30, 17), {}, Face::Bold, 12, Tint::White, kRight},
        {"btnOK", "cvnKeyButton", Proxy(back), QRect(100, 282, 45, 28),
            {{"normalBmp", ":/Buttons/b_KB_OK.mif"}, {"focusedBmp", ":/Buttons/b_KB_OK_f.mif"},
                {"pressedBmp", ":/Buttons/b_KB_OK_h.mif"}}},
        {"iconPrev", kIcon, Proxy(back), QRect(0, 275, 30, 43), Image(":/Buttons/b_Prev.mif")},
        {"iconNext", kIcon, Proxy(back), QRect(210, 275, 30, 43), Image(":/Buttons/b_Next.mif")},
    });
    layouts.push_back({{back, QSize(240, 320), k}, {"iconCompass", "statusBar"}});
    return layouts;
}

std::string NameOf(const QObject* object) { return object ? object->objectName().toStdString() : "(none)"; }

std::vector<std::string> ChildWidgets(const QWidget* parent)
{
    std::vector<std::string> names;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(NameOf(child));
    return names;
}

// The topmost widget at the point, or its nearest ancestor of the wanted name.
std::string HitAt(QWidget* target, QPoint at, const char* wanted)
{
    QWidget* hit = target->childAt(at);
    QWidget* first = hit;
    while (hit && hit->objectName() != QString::fromLatin1(wanted) && hit != target)
        hit = hit->parentWidget();
    if (hit && hit != target)
        return NameOf(hit);
    return NameOf(first);
}

TEST_F(SettingsDeviceLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Layout& layout : Layouts()) {
        const Tree& tree = layout.tree;
        SCOPED_TRACE(tree.base);
        WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(log.All(), "");
        ExpectTree(target, tree);
        for (const std::string& name : layout.absent) {
            EXPECT_EQ(target->findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
        }

        QWidget* named = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->objectName(), QStringLiteral("Screen"));
        EXPECT_NE(ProxyOf(named, tree.base), nullptr);
    }
}

// Siblings stack in creation order unless the raises reorder them; what lies on top where rows
// overlap, and what the raises hide.
TEST_F(SettingsDeviceLayoutsTest, SiblingsStackByCreationOrderOrByTheRaises)
{
    struct Order {
        const char* layout;
        std::vector<std::string> proxyChildren;  // bottom to top
    };
    const Order orders[] = {
        {"SettingsGpsScreen", {"backing", "bottomBar", "icon", "lblGps", "comboGpsOnOff", "btnFromMap", "lblSetGpsPos",
                                  "btnCoordinates", "PrimaryDatum", "PrimaryCoordLabel", "PrimaryDatumLabel",
                                  "PrimaryCoord", "coordParent"}},
        {"SettingsConnectivityScreen", {"backing", "icon_2", "statusBar", "comboConnectMode", "lblMode",
                                           "lblNmeaOption", "comboNmeaOption", "lblBaudRate", "comboBaudRate"}},
        {"SettingsDiagnosticScreen", {"icon_2", "statusBar", "btnAudioTest", "btnVideoTest", "btnKeypadTest"}},
        {"SettingsBackgroundScreen", {"bottomBar", "icon", "btnOK", "iconPrev", "iconNext"}},
    };
    std::map<std::string, QWidget*> built;
    auto target = [&](const char* layout) {
        QWidget*& t = built[layout];
        if (!t)
            t = Build(layout);
        return t;
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.layout);
        QWidget* t = target(o.layout);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ChildWidgets(ProxyOf(t, o.layout)), o.proxyChildren);
    }

    struct Hit {
        const char* layout;
        QPoint at;
        const char* shown;
    };
    const Hit hits[] = {
        // The raised caption lies over the button's top rows.
        {"SettingsGpsScreen", QPoint(60, 135), "lblSetGpsPos"},
        {"SettingsGpsScreen", QPoint(60, 140), "btnFromMap"},
        // The backing under every row; the entry over it at the foot.
        {"SettingsGpsScreen", QPoint(120, 100), "comboGpsOnOff"},
        {"SettingsGpsScreen", QPoint(30, 238), "PrimaryCoordLabel"},
        {"SettingsGpsScreen", QPoint(100, 300), "PrimaryCoordEW"},
        {"SettingsGpsScreen", QPoint(232, 120), "backing"},
        // The baud rate over the bar; the bar's back button beside it.
        {"SettingsConnectivityScreen", QPoint(100, 290), "comboBaudRate"},
        {"SettingsConnectivityScreen", QPoint(100, 310), "statusBar"},
        {"SettingsConnectivityScreen", QPoint(120, 150), "backing"},
        // The backings made after the bar lie over it.
        {"SettingsDateTimeScreen", QPoint(30, 300), "backing"},
        {"SettingsDateTimeScreen", QPoint(120, 305), "layoutWidget"},
        {"SettingsBrightnessVolumeScreen", QPoint(30, 300), "backing"},
        {"SettingsDiagnosticScreen", QPoint(30, 300), "btnBack"},
        // Nothing made after the joystick bar reaches it; the background bar stands mid-screen.
        {"SettingsJoystickScreen", QPoint(30, 300), "btnBack"},
        {"SettingsBackgroundScreen", QPoint(30, 180), "btnBack"},
        {"SettingsBackgroundScreen", QPoint(120, 295), "btnOK"},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(std::string(h.layout) + " " + h.shown);
        QWidget* t = target(h.layout);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(HitAt(t, h.at, h.shown), h.shown);
    }
    // The GPS bar lies wholly below the screen.
    QWidget* gps = target("SettingsGpsScreen");
    EXPECT_GE(Find<QWidget>(gps, "btnBack")->mapTo(gps, QPoint(0, 0)).y(), 320);
    EXPECT_EQ(Find<QWidget>(gps, "PrimaryCoordEW")->mapTo(gps, QPoint(0, 0)), QPoint(22, 270));
}

// The date and time page scrolls down to its last button and never sideways; the brightness page
// fills its viewport under a scroll bar that shows all the same.
TEST_F(SettingsDeviceLayoutsTest, ThePagesScrollVerticallyOnly)
{
    QWidget* date = Build("SettingsDateTimeScreen");
    ASSERT_NE(date, nullptr);
    auto* area = Find<CvnScrollArea>(date, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* page = Find<QWidget>(date, kPage);
    EXPECT_EQ(area->widget(), page);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->lineWidth(), 0);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->maximumSize(), QSize(16777215, 271));
    EXPECT_EQ(area->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(area->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(page->minimumSize(), QSize(230, 340));
    EXPECT_EQ(page->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->viewport()->height(), 220);
    EXPECT_EQ(page->height(), 340);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 120);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    auto* zone = Find<QWidget>(date, "btnTimeZone");
    // Scrolled to the end, the last button shows whole, the page still at the left edge.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_EQ(zone->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 290 - 120));
    EXPECT_LE(zone->mapTo(area->viewport(), QPoint(0, 0)).y() + zone->height(), area->viewport()->height());
    EXPECT_EQ(page->x(), 0);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    QWidget* bright = Build("SettingsBrightnessVolumeScreen");
    ASSERT_NE(bright, nullptr);
    auto* panel = Find<CvnScrollArea>(bright, "scrollArea");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->widget(), Find<QWidget>(bright, kPage));
    EXPECT_EQ(panel->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(panel->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(panel->widgetResizable());
    EXPECT_EQ(panel->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_TRUE(panel->verticalScrollBar()->isVisible());
    EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
    EXPECT_EQ(Find<QWidget>(bright, kPage)->minimumSize(), QSize(230, 251));
}

// The status row: three labels sharing their holder's width, 6 apart, no margin.
TEST_F(SettingsDeviceLayoutsTest, TheDateStatusRowSharesItsHolder)
{
    QWidget* date = Build("SettingsDateTimeScreen");
    ASSERT_NE(date, nullptr);
    auto* row = Find<QHBoxLayout>(date, "horizontalLayout");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->spacing(), 6);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    std::vector<std::string> items;
    for (int i = 0; i < row->count(); ++i)
        items.push_back(NameOf(row->itemAt(i)->widget()));
    EXPECT_EQ(items, (std::vector<std::string>{"lblDate", "lblTime", "lblTimeZoneShift"}));
    int width = 0;
    int right = 0;
    for (const char* name : {"lblDate", "lblTime", "lblTimeZoneShift"}) {
        auto* label = Find<QWidget>(date, name);
        EXPECT_EQ(label->height(), 22) << name;
        EXPECT_EQ(label->y(), 0) << name;
        if (right) {
            EXPECT_EQ(label->x(), right + 6) << name;
        }
        right = label->geometry().right() + 1;
        width += label->width();
    }
    EXPECT_EQ(width + 12, 221);
    EXPECT_EQ(right, 221);
    EXPECT_TRUE(Find<QWidget>(date, "lblTimeZoneShift")->testAttribute(Qt::WA_SetLayoutDirection));
    EXPECT_EQ(Find<QWidget>(date, "lblTimeZoneShift")->layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(Find<QWidget>(date, "lblTime")->testAttribute(Qt::WA_SetLayoutDirection));
}

// The joystick's two choices exclude each other, neither ticked by the layout; the brightness
// page's three check rows start checked in one rectangle, each caption going with its row.
TEST_F(SettingsDeviceLayoutsTest, TheButtonGroupsBehaveAsOne)
{
    QWidget* joy = Build("SettingsJoystickScreen");
    ASSERT_NE(joy, nullptr);
    auto* wpt = Find<CvnPushRadioButton>(joy, "button_Wpt");
    auto* dash = Find<CvnPushRadioButton>(joy, "button_Dashboard");
    ASSERT_NE(wpt, nullptr);
    ASSERT_NE(dash, nullptr);
    EXPECT_FALSE(wpt->isChecked());
    EXPECT_FALSE(dash->isChecked());
    for (auto* b : {wpt, dash}) {
        EXPECT_TRUE(b->autoExclusive()) << NameOf(b);
        EXPECT_EQ(b->getMarkPosition(), QPoint(11, 8)) << NameOf(b);
    }
    wpt->setChecked(true);
    dash->click();
    EXPECT_TRUE(dash->isChecked());
    EXPECT_FALSE(wpt->isChecked());
    wpt->click();
    EXPECT_TRUE(wpt->isChecked());
    EXPECT_FALSE(dash->isChecked());

    QWidget* bright = Build("SettingsBrightnessVolumeScreen");
    ASSERT_NE(bright, nullptr);
    const std::pair<const char*, const char*> rows[] = {
        {"cbVibrate", "lblVibrate_3"}, {"cbMute", "lblMute_2"}, {"cbButtonSounds", "lblVibrate_4"}};
    QWidget* page = Find<QWidget>(bright, kPage);
    std::vector<std::string> stack;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<CvnPushCheckBox*>(child))
            stack.push_back(NameOf(child));
    }
    EXPECT_EQ(stack, (std::vector<std::string>{"cbVibrate", "cbMute", "cbButtonSounds"}));
    EXPECT_EQ(HitAt(page, QPoint(30, 220), "cbButtonSounds"), "cbButtonSounds");
    EXPECT_EQ(HitAt(page, QPoint(100, 220), "cbButtonSounds"), "cbButtonSounds");
    for (const auto& [row, caption] : rows) {
        SCOPED_TRACE(row);
        auto* box = Find<CvnPushCheckBox>(bright, row);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(box->autoExclusive());
        EXPECT_EQ(box->getMarkPosition(), QPoint(20, 8));
        EXPECT_TRUE(box->eventPropagation());
        EXPECT_EQ(box->size(), QSize(230, 44));
        // Not one group: unticking one leaves the others.
        box->click();
        EXPECT_FALSE(box->isChecked());
        auto* label = Find<QWidget>(bright, caption);
        box->hide();
        EXPECT_FALSE(label->isVisible());
        box->show();
        EXPECT_TRUE(label->isVisible());
    }
    EXPECT_FALSE(Find<CvnPushCheckBox>(bright, "cbVibrate")->isChecked());
}

// The looks the tree rows do not show: target properties, dim titles, unkerned and scaled
// captions, the read-only entry, the key, sliders, drop-downs and button flags.
TEST_F(SettingsDeviceLayoutsTest, TheLooksFollowTheirSettings)
{
    std::map<std::string, QWidget*> built;
    auto target = [&](const char* layout) {
        QWidget*& t = built[layout];
        if (!t)
            t = Build(layout);
        return t;
    };

    // Targets: two clear a background fill, the others leave it; a tiny normal font on the
    // brightness page, none of whose text widgets takes it.
    const std::pair<const char*, bool> fills[] = {{"SettingsDiagnosticScreen", false},
        {"SettingsConnectivityScreen", false}, {"SettingsGpsScreen", true}, {"SettingsDateTimeScreen", true}};
    for (const auto& [layout, kept] : fills) {
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        QWidget* filled = m_targets.back().get();
        filled->setAutoFillBackground(true);
        Factory(layout)->Create(0, filled);
        EXPECT_EQ(filled->autoFillBackground(), kept) << layout;
    }
    QWidget* bright = target("SettingsBrightnessVolumeScreen");
    EXPECT_EQ(bright->font().pointSize(), 1);
    EXPECT_FALSE(bright->font().bold());
    EXPECT_EQ(bright->font().weight(), QFont::Normal);
    for (CvnTextBox* box : bright->findChildren<CvnTextBox*>()) {
        EXPECT_EQ(box->fontPixelSize(), box->objectName() == "lblProfileName_3" ? 16 : 14) << NameOf(box);
        EXPECT_NE(box->font().pointSize(), 1) << NameOf(box);
        EXPECT_TRUE(box->font().bold()) << NameOf(box);
    }

    // The darker disabled grey on the diagnostic and connectivity titles; word wrap only on the latter.
    const std::pair<const char*, bool> titles[] = {
        {"SettingsDiagnosticScreen", false}, {"SettingsConnectivityScreen", true}};
    for (const auto& [layout, wraps] : titles) {
        SCOPED_TRACE(layout);
        auto* title = Find<CvnTextBox>(target(layout), "lblOffCourse_2");
        ASSERT_NE(title, nullptr);
        const QPalette palette = title->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(106, 104, 100));
        EXPECT_EQ(title->wordWrap(), wraps);
    }

    // Scaled contents and word wrap by caption.
    struct Caption {
        const char* layout;
        const char* box;
        bool scaled;
        bool wraps;
    };
    const Caption captions[] = {
        {"SettingsDateTimeScreen", "lblTimeFormat", true, false},
        {"SettingsDateTimeScreen", "label", true, true},
        {"SettingsDateTimeScreen", "textBox", true, false},
        {"SettingsDateTimeScreen", "lblTimeZone", true, true},
        {"SettingsDateTimeScreen", "lblDate", false, false},
        {"SettingsDiagnosticScreen", "lblTouchTest", true, true},
        {"SettingsBrightnessVolumeScreen", "lblVibrate_4", true, false},
        {"SettingsBrightnessVolumeScreen", "lblBackLight", true, false},
        {"SettingsBrightnessVolumeScreen", "lblProfileName_3", false, true},
        {"SettingsGpsScreen", "lblGps", false, false},
        {"SettingsGpsScreen", "PrimaryCoord", false, true},
        {"SettingsJoystickScreen", "textBox_2", false, true},
        {"SettingsConnectivityScreen", "lblBaudRate", false, false},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        auto* box = Find<CvnTextBox>(target(c.layout), c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->hasScaledContents(), c.scaled);
        EXPECT_EQ(box->wordWrap(), c.wraps);
    }
    // Kerning off on the calendar caption alone, kept through its pixel size.
    QWidget* date = target("SettingsDateTimeScreen");
    EXPECT_FALSE(Find<CvnTextBox>(date, "textBox")->font().kerning());
    EXPECT_TRUE(Find<CvnTextBox>(date, "textBox")->font().styleStrategy() & QFont::PreferAntialias);
    EXPECT_TRUE(Find<CvnTextBox>(date, "lblTimeFormat")->font().kerning());

    // The GPS read-out: a read-only, unmodifiable entry in point size 13, no width limit.
    QWidget* gps = target("SettingsGpsScreen");
    auto* entry = Find<cvnCoordEntryWidget>(gps, "PrimaryCoordEW");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->readOnly());
    EXPECT_FALSE(entry->modifiable());
    EXPECT_EQ(entry->font().pointSize(), 13);
    EXPECT_EQ(entry->maximumSize(), QSize(16777215, 70));
    for (const char* icon : {"ItemIcon", "ItemIcon_1"}) {
        EXPECT_EQ(Find<QWidget>(gps, icon)->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << icon;
        EXPECT_EQ(Find<QWidget>(gps, icon)->sizePolicy().verticalPolicy(), QSizePolicy::Fixed) << icon;
    }
    EXPECT_FALSE(Find<CvnPushButton>(gps, "btnFromMap")->eventPropagation());

    // Button flags.
    EXPECT_TRUE(Find<CvnPushButton>(date, "btnTimeZone")->eventPropagation());
    for (const char* test : {"btnAudioTest", "btnVideoTest", "btnKeypadTest"}) {
        EXPECT_EQ(Find<CvnPushButton>(target("SettingsDiagnosticScreen"), test)->shiftOnPress(), QPoint(0, 0)) << test;
    }

    // The OK key: a control key that sends Enter.
    QWidget* back = target("SettingsBackgroundScreen");
    auto* ok = Find<cvnKeyButton>(back, "btnOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->buttonType(), cvnKeyButton::Control);
    EXPECT_EQ(ok->keyCode(), Qt::Key_Enter);
    EXPECT_EQ(Find<QWidget>(back, "ActiveIcon")->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    // The sliders keep the value they start with.
    const CvnHorizontalSlider fresh;
    for (const char* slider : {"sliderBrightness", "sliderVolume"}) {
        EXPECT_EQ(Find<CvnHorizontalSlider>(bright, slider)->value(), fresh.value()) << slider;
    }

    // Every drop-down alike, and empty.
    const std::pair<const char*, const char*> combos[] = {{"SettingsGpsScreen", "comboGpsOnOff"},
        {"SettingsDateTimeScreen", "comboTimeZone"}, {"SettingsDateTimeScreen", "comboCalendarStartDay"},
        {"SettingsConnectivityScreen", "comboBaudRate"}, {"SettingsBrightnessVolumeScreen", "comboBacklight"}};
    for (const auto& [layout, name] : combos) {
        SCOPED_TRACE(name);
        auto* combo = Find<CvnComboBox>(target(layout), name);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->size(), QSize(230, 44));
        EXPECT_TRUE(combo->font().bold());
        EXPECT_EQ(combo->font().weight(), QFont::Bold);
        EXPECT_EQ(combo->fontPixelSize(), 14);
        EXPECT_EQ(combo->arrowOrigin(), QPoint(180, 3));
        EXPECT_EQ(combo->textMargin(), 16);
        EXPECT_TRUE(combo->eventPropagation());
        EXPECT_EQ(combo->count(), 0);
    }
}

// The texts in the test language; again after a language change, and once more, alike; the
// boxes no row sets keep what the screen wrote.
TEST_F(SettingsDeviceLayoutsTest, RetranslationTwiceEqualsOnce)
{
    InstallTestLanguage();
    using Expected = TextSample;
    const Expected expected[] = {
        {"SettingsJoystickScreen", {{"textBox", "Wegpunkt hinzufuegen"}, {"labelName_4", "Joystick"},
                                       {"(target)", "SettingsJoystickScreen"}}},
        {"SettingsGpsScreen", {{"lblSetGpsPos", "GPS-Position setzen:"}, {"PrimaryCoordLabel", "Primary: "},
                                  {"PrimaryCoord", ""}, {"PrimaryDatum", ""}}},
        {"SettingsDateTimeScreen", {{"lblTimeZone", "Zeitzone & Sommerzeit"}, {"labelName_4", "Date & Time"}},
            {"lblDate", "lblTime", "lblTimeZoneShift"}},
        {"SettingsDiagnosticScreen", {{"lblTouchTest", "Tastentest"}, {"lblAudioTest", "Audio Test"}}},
        {"SettingsConnectivityScreen", {{"lblBaudRate", "Baudrate"}, {"lblNmeaOption", "Nmea option"}}},
        {"SettingsBrightnessVolumeScreen",
            {{"lblVibrate_4", "Tastentoene"}, {"lblProfileName_3", "Brightness & Volume"}}},
        {"SettingsBackgroundScreen", {{"labelName", "Standard"}, {"labelNumber", ""}, {"labelPage", ""}}},
    };
    for (const Expected& e : expected)
        ExpectTextsThroughRetranslation(e);
}

}  // namespace
