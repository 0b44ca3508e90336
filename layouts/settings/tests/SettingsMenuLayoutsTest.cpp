// The settings menu, route options, product information, power, night mode, navigation, memory
// and language layouts built through the loaded layouts library over stand-in pictures: every
// tree with its looks, what must not be there, the stacking over the bottom bar and the raise
// orders, the scrolled pages, the radio group, the memory size table and the storage card row,
// the drop-downs, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class SettingsMenuLayoutsTest : public LayoutLibraryTest {};

// ---- The trees, written from the layouts' descriptions, not from their tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kCombo = "CvnComboBox";
constexpr const char* kViewport = "qt_scrollarea_viewport";
constexpr const char* kPage = "scrollAreaWidgetContents";

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

const char* const kToggle = ":/Buttons/b_ToggleButton.mif";
const char* const kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
const char* const kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

Pictures Image(const char* path) { return {{"image", path}}; }

Object Bar(const std::string& base, const char* name)
{
    return {name, kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")};
}
Object Back(const char* bar)
{
    return {"btnBack", kButton, bar, QRect(0, 7, 60, 43),
        {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}};
}
Object Strip(const std::string& base, const char* name, int y, int height)
{
    return {name, kIcon, Proxy(base), QRect(0, y, 240, height),
        Image(height == 46 ? ":/Bkgd/bkgd_TitleAreaIndicator_big.mif" : ":/Bkgd/bkgd_TitleAreaIndicator.mif")};
}
// The dim titles' palette is checked apart: their disabled grey is darker.
Object Title(const char* name, const char* strip, QRect at, Tint tint = Tint::White, int pixelSize = 16)
{
    return {name, kText, strip, at, {}, Face::Bold, pixelSize, tint, kCentred};
}
Object Caption(const char* name, const std::string& parent, QRect at, Face face = Face::Bold,
    Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, face, 14, Tint::Any, alignment};
}
Object Combo(const char* name, const std::string& parent, QRect at = QRect())
{
    return {name, kCombo, parent, at,
        {{"normal", kToggle}, {"focused", kToggleFocused}, {"pressed", kTogglePressed},
            {"arrowNormal", ":/Icons/i_DropDown_Arrow.mif"}, {"arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"},
            {"itemNormal", ":/Buttons/b_DropDown_Item.mif"}, {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"},
            {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}},
        Face::Any, 14};
}
Object Radio(const char* name, const std::string& base, int y)
{
    return {name, "CvnPushRadioButton", Proxy(base), QRect(5, y, 230, 44),
        {{"checkedImg", ":/Icons/i_RadioButton_sel.mif"}, {"uncheckedImg", ":/Icons/i_RadioButton.mif"},
            {"normal", kToggle}, {"pressed", kTogglePressed}}};
}
Object MemoryButton(const char* name, const std::string& parent, QRect at = QRect())
{
    return {name, kButton, parent, at, {{"normal", kToggle}, {"pressed", kToggleFocused}}};
}

struct Layout {
    Tree tree;
    std::vector<std::string> absent;  // names no object of the layout has
};

const char* const kNavigationRows[] = {"PrimCoordSys", "PrimCoordZone", "PrimCoordAccuracy", "PrimMapDatum",
    "SecCoordSys", "SecCoordZone", "SecCoordAccuracy", "SecMapDatum", "NorthRef", "AltimeterSrc"};

// The memory size table: caption and value of each row.
const char* const kSizeRows[][2] = {{"textBox_3", "textTotalSize"}, {"textBox", "textMapSize"},
    {"textBox_2", "textApplicationSize"}, {"textBox_5", "textUserSize"}, {"textBox_6", "textAvailableSize"}};

std::vector<Layout> Layouts()
{
    std::vector<Layout> layouts;
    const QSize screen(240, 320);

    const std::string menu = "SettingsScreen";
    layouts.push_back({{menu, screen, {
        Bar(menu, "bottomBar"),
        Back("bottomBar"),
        {"ScrollButtonsWidget", "QWidget", "bottomBar", QRect(60, 7, 120, 43)},
        {"listSettings", "CvnList", Proxy(menu), QRect(0, 54, 240, 264)},
        Strip(menu, "icon", 21, 33),
        Title("labelName", "icon", QRect(44, 0, 156, 33)),
        {"labelPage", kText, "icon", QRect(201, 2, 36, 26), {}, Face::Bold, 12, Tint::White, kRight},
        {"icon_2", kIcon, "icon", QRect(4, 0, 38, 33), Image(":/Icons/i_settings.mif")},
    }}, {"statusBar", "scrollArea"}});

    const std::string route = "SettingsRouteOptionsScreen";
    layouts.push_back({{route, screen, {
        Bar(route, "statusBar"),
        Back("statusBar"),
        Caption("lblRoutingMethod", Proxy(route), QRect(10, 80, 221, 16)),
        Caption("lblVihicleRouting", Proxy(route), QRect(10, 150, 191, 16)),
        Combo("comboVehicleRouting", Proxy(route), QRect(5, 170, 230, 44)),
        Combo("comboRoutingMethod", Proxy(route), QRect(5, 100, 230, 44)),
        Strip(route, "icon", 21, 46),
        Title("labelName_4", "icon", QRect(46, 2, 181, 41)),
        {"icon_2", kIcon, "icon", QRect(4, 4, 38, 38), Image(":/Icons/i_Route Options.mif")},
        {"backing", "CvnBacking", Proxy(route), QRect(5, 72, 230, 149)},
    }}, {"lblVehicleRouting", "bottomBar", "labelName"}});

    const std::string info = "SettingsProductInfoScreen";
    layouts.push_back({{info, screen, {
        Bar(info, "statusBar"),
        Back("statusBar"),
        Strip(info, "icon", 20, 33),
        Title("labelName", "icon", QRect(42, 0, 169, 33)),
        {"labelPage", kText, "icon", QRect(208, 3, 28, 26), {}, Face::Bold, 12, Tint::White, kRight},
        {"icon_2", kIcon, "icon", QRect(4, 1, 38, 32), Image(":/Icons/i_ProductInfo.mif")},
        {"listSettings", "CvnList", Proxy(info), QRect(0, 115, 240, 190)},
        Caption("textBoxSN", Proxy(info), QRect(20, 75, 65, 20)),
        Caption("textBoxSNValue", Proxy(info), QRect(85, 75, 150, 20), Face::Bold, kLeft),
        {"backing", "CvnBacking", Proxy(info), QRect(5, 67, 230, 36)},
    }}, {"bottomBar", "scrollArea"}});

    const std::string power = "SettingsPowerScreen";
    layouts.push_back({{power, screen, {
        Strip(power, "icon_2", 21, 46),
        Title("lblOffCourse_2", "icon_2", QRect(42, 2, 183, 41), Tint::Any),
        {"icon", kIcon, "icon_2", QRect(4, 4, 38, 38), Image(":/Icons/i_Power.mif")},
        Bar(power, "statusBar"),
        Back("statusBar"),
        {"backing", "CvnBacking", Proxy(power), QRect(5, 68, 230, 251)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 230, 251)},
        // Taken over by the scroll area once the page is complete.
        {kPage, "QWidget", kViewport, QRect(0, 0, 240, 251)},
        Caption("lblActiveSuspendTimer", kPage, QRect(5, 2, 221, 16)),
        Combo("comboSuspendTimer", kPage, QRect(0, 17, 230, 44)),
        Caption("lblActiveSuspendTimerInfo", kPage, QRect(5, 60, 222, 61), Face::Regular),
        Combo("comboBatteryType", kPage, QRect(0, 206, 230, 44)),
        Caption("lblPowerOffTimer", kPage, QRect(5, 120, 221, 24)),
        Combo("comboPowerOffTimer", kPage, QRect(0, 140, 230, 44)),
        Caption("lblBatteryType", kPage, QRect(5, 183, 221, 24)),
    }}, {"bottomBar", "labelName", "verticalLayout"}});

    const std::string night = "SettingsNightModeScreen";
    layouts.push_back({{night, screen, {
        Bar(night, "bottomBar"),
        Back("bottomBar"),
        Strip(night, "icon", 21, 46),
        Title("labelName_4", "icon", QRect(44, 2, 181, 41)),
        {"icon_2", kIcon, "icon", QRect(4, 4, 38, 38), Image(":/Icons/i_Night Mode.mif")},
        Radio("button_Auto", night, 72),
        {"textBox", kText, "button_Auto", QRect(47, 5, 173, 35), {}, Face::Bold, 16},
        Radio("button_ON", night, 121),
        {"textBox_2", kText, "button_ON", QRect(47, 5, 173, 35), {}, Face::Bold, 16},
        Radio("button_OFF", night, 170),
        {"textBox_3", kText, "button_OFF", QRect(47, 5, 173, 35), {}, Face::Bold, 16},
    }}, {"statusBar", "backing"}});

    const std::string nav = "SettingsNavigationScreen";
    std::vector<Object> navigation = {
        Bar(nav, "statusBar"),
        Back("statusBar"),
        Strip(nav, "icon", 21, 46),
        Title("labelName_5", "icon", QRect(42, 2, 182, 42)),
        {"icon_2", kIcon, "icon", QRect(4, 4, 38, 38), Image(":/Icons/i_Navigation.mif")},
        {"backing", "CvnBacking", Proxy(nav), QRect(0, 67, 240, 248)},
        {"scrollArea", "CvnScrollArea", "backing", QRect(0, 0, 240, 248)},
        {kPage, "QWidget", kViewport, QRect()},
        {"verticalLayout", "QVBoxLayout", kPage},
    };
    for (const char* choice : kNavigationRows) {
        navigation.push_back(Caption((std::string("lbl") + choice).c_str(), kPage, QRect()));
        navigation.push_back(Combo((std::string("combo") + choice).c_str(), kPage));
    }
    layouts.push_back({{nav, screen, navigation}, {"bottomBar", "labelName"}});

    const std::string memory = "SettingsMemoryScreen";
    std::vector<Object> mem = {
        Strip(memory, "icon_2", 21, 46),
        Title("lblOffCourse_2", "icon_2", QRect(41, 0, 182, 45), Tint::Any, 18),
        {"icon", kIcon, "icon_2", QRect(4, 4, 38, 38), Image(":/Icons/i_Memory.mif")},
        Bar(memory, "statusBar"),
        Back("statusBar"),
        {"layoutWidget", "QWidget", Proxy(memory), QRect(5, 187, 232, 96)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"},
        MemoryButton("btnClearMemoryDevice", "layoutWidget"),
        {"lblClearMemoryDevice", kText, "btnClearMemoryDevice", QRect(8, 1, 211, 41), {}, Face::Bold, 14, Tint::Any,
            kCentred},
        MemoryButton("btnRestoreFactory", "layoutWidget"),
        {"lblRestoreFactory", kText, "btnRestoreFactory", QRect(8, 2, 211, 41), {}, Face::Bold, 14, Tint::Any,
            kCentred},
        {"backing", "CvnBacking", Proxy(memory), QRect(5, 68, 230, 115)},
        {"layoutWidget_2", "QWidget", "backing", QRect(0, 0, 221, 111)},
        {"gridLayout", "QGridLayout", "layoutWidget_2"},
    };
    for (const auto& row : kSizeRows) {
        mem.push_back(Caption(row[0], "layoutWidget_2", QRect(), Face::Antialiased));
        mem.push_back(Caption(row[1], "layoutWidget_2", QRect(), Face::Antialiased));
    }
    mem.push_back({"cbUseSDCard", "CvnPushCheckBox", Proxy(memory), QRect(240, 20, 230, 44),
        {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"}, {"normal", kToggle},
            {"pressed", kToggleFocused}}});
    mem.push_back(Caption("lbluseSDCard", "cbUseSDCard", QRect(50, 4, 171, 20)));
    mem.push_back(Caption("lblExternalStorage", "cbUseSDCard", QRect(50, 19, 171, 20), Face::Regular));
    mem.push_back(MemoryButton("btnClearMemorySD", Proxy(memory), QRect(240, 0, 230, 44)));
    mem.push_back({"lblClearMemorySD", kText, "btnClearMemorySD", QRect(8, 1, 211, 41), {}, Face::Bold, 14, Tint::Any,
        kCentred});
    // The screen asks for both; this layout has neither.
    layouts.push_back({{memory, screen, mem}, {"scrollArea", "btnFormatSDCard", "lblUseSDCard", kPage}});

    const std::string language = "SettingsLanguageScreen";
    layouts.push_back({{language, screen, {
        Bar(language, "statusBar"),
        Back("statusBar"),
        {"btnNext", kButton, "statusBar", QRect(186, 7, 60, 43),
            {{"normal", ":/Buttons/b_Next.mif"}, {"pressed", ":/Buttons/b_Next_h.mif"}}},
        Strip(language, "icon", 21, 33),
        Title("lblTitle", "icon", QRect(43, -1, 157, 33)),
        {"labelPage", kText, "icon", QRect(198, 2, 40, 29), {}, Face::Bold, 12, Tint::White},
        {"icon_2", kIcon, "icon", QRect(4, 0, 41, 33), Image(":/Icons/i_Language.mif")},
        {"listLanguages", "CvnList", Proxy(language), QRect(0, 54, 240, 264)},
        {"iconTitleBar", kIcon, Proxy(language), QRect(0, 0, 240, 28), Image(":/Bkgd/bkgd_TitleBar.mif")},
    }}, {"listSettings", "labelName"}});
    return layouts;
}

std::string NameOf(const QObject* object)
{
    return object ? object->objectName().toStdString() : std::string("(none)");
}

std::vector<std::string> ChildWidgets(const QWidget* parent)
{
    std::vector<std::string> names;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(NameOf(child));
    return names;
}

// The names of the widgets of the layout's items, in order.
std::vector<std::string> ItemsOf(const QLayout* layout)
{
    std::vector<std::string> names;
    for (int i = 0; layout && i < layout->count(); ++i)
        names.push_back(NameOf(layout->itemAt(i)->widget()));
    return names;
}

TEST_F(SettingsMenuLayoutsTest, EachLayoutBuildsItsTreeWithItsLooks)
{
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.tree.base);
        WarningLog log(true);
        QWidget* target = Build(layout.tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(log.All(), "");
        ExpectTree(target, layout.tree);
        for (const std::string& name : layout.absent)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
    }
}

// Sibling order is stacking order: creation order, or the raise list where there is one.
TEST_F(SettingsMenuLayoutsTest, TheProxysChildrenStackInCreationOrderOrAsRaised)
{
    struct Case {
        const char* layout;
        std::vector<std::string> bottomToTop;
    };
    const Case cases[] = {
        {"SettingsScreen", {"bottomBar", "listSettings", "icon"}},
        {"SettingsRouteOptionsScreen",
            {"backing", "statusBar", "lblRoutingMethod", "lblVihicleRouting", "comboVehicleRouting",
                "comboRoutingMethod", "icon"}},
        {"SettingsProductInfoScreen", {"backing", "statusBar", "icon", "listSettings", "textBoxSN", "textBoxSNValue"}},
        {"SettingsPowerScreen", {"icon_2", "statusBar", "backing"}},
        {"SettingsNightModeScreen", {"bottomBar", "icon", "button_Auto", "button_ON", "button_OFF"}},
        {"SettingsNavigationScreen", {"statusBar", "icon", "backing"}},
        {"SettingsMemoryScreen", {"icon_2", "statusBar", "layoutWidget", "backing", "cbUseSDCard", "btnClearMemorySD"}},
        {"SettingsLanguageScreen", {"statusBar", "icon", "listLanguages", "iconTitleBar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ChildWidgets(ProxyOf(target, c.layout)), c.bottomToTop);
    }
}

// What a finger finds where parts overlap.
TEST_F(SettingsMenuLayoutsTest, WhatLiesOnTopWhereTheyOverlap)
{
    struct Case {
        const char* layout;
        QPoint at;
        const char* shown;  // the widget there, or the one holding what is there
    };
    const Case cases[] = {
        // The menu list covers the back button and the scroll-button holder down to y 317.
        {"SettingsScreen", QPoint(30, 300), "listSettings"},
        {"SettingsScreen", QPoint(100, 317), "listSettings"},
        {"SettingsScreen", QPoint(30, 318), "btnBack"},
        {"SettingsScreen", QPoint(100, 318), "ScrollButtonsWidget"},
        // The drop-downs lie over the backing, raised below them.
        {"SettingsRouteOptionsScreen", QPoint(100, 120), "comboRoutingMethod"},
        {"SettingsRouteOptionsScreen", QPoint(100, 190), "comboVehicleRouting"},
        {"SettingsRouteOptionsScreen", QPoint(100, 218), "backing"},
        {"SettingsRouteOptionsScreen", QPoint(30, 300), "btnBack"},
        // The list, raised after the bar, covers its top.
        {"SettingsProductInfoScreen", QPoint(30, 290), "listSettings"},
        {"SettingsProductInfoScreen", QPoint(30, 310), "btnBack"},
        {"SettingsProductInfoScreen", QPoint(100, 85), "textBoxSNValue"},
        {"SettingsProductInfoScreen", QPoint(10, 85), "backing"},
        // The backing and its page cover the bar where they overlap.
        {"SettingsPowerScreen", QPoint(30, 300), "backing"},
        {"SettingsPowerScreen", QPoint(2, 300), "btnBack"},
        {"SettingsNightModeScreen", QPoint(100, 90), "button_Auto"},
        {"SettingsNightModeScreen", QPoint(100, 190), "button_OFF"},
        {"SettingsNavigationScreen", QPoint(30, 300), "backing"},
        {"SettingsNavigationScreen", QPoint(30, 317), "btnBack"},
        {"SettingsMemoryScreen", QPoint(100, 275), "layoutWidget"},
        {"SettingsMemoryScreen", QPoint(100, 100), "layoutWidget_2"},
        // The list covers most of both bar buttons; the title bar the strip's top rows.
        {"SettingsLanguageScreen", QPoint(30, 300), "listLanguages"},
        {"SettingsLanguageScreen", QPoint(30, 318), "btnBack"},
        {"SettingsLanguageScreen", QPoint(200, 318), "btnNext"},
        {"SettingsLanguageScreen", QPoint(100, 25), "iconTitleBar"},
        {"SettingsLanguageScreen", QPoint(100, 29), "lblTitle"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.shown);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* hit = target->childAt(c.at);
        while (hit && hit->objectName() != QString::fromLatin1(c.shown) && hit != target)
            hit = hit->parentWidget();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(NameOf(hit), c.shown);
    }
    // Past the screen's right edge: there, and out of sight.
    QWidget* memory = Build("SettingsMemoryScreen");
    for (const char* name : {"cbUseSDCard", "btnClearMemorySD"}) {
        auto* widget = Find<QWidget>(memory, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(memory->rect().intersects(widget->geometry())) << name;
    }
}

TEST_F(SettingsMenuLayoutsTest, TheNavigationPageScrollsDownToItsLastChoiceNeverSideways)
{
    QWidget* target = Build("SettingsNavigationScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    auto* page = Find<QWidget>(target, kPage);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(area->widget(), page);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    std::vector<std::string> rows;
    for (const char* choice : kNavigationRows) {
        rows.push_back(std::string("lbl") + choice);
        rows.push_back(std::string("combo") + choice);
    }
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(ItemsOf(box), rows);
    EXPECT_EQ(box->spacing(), 1);
    EXPECT_EQ(box->contentsMargins(), QMargins(1, 1, 2, 1));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->stretch(i), 0);
        EXPECT_EQ(box->itemAt(i)->alignment(), Qt::Alignment());
    }
    // Ten captions of 30 and ten drop-downs of 44 with their gaps and margins, each caption
    // directly over its drop-down, all with empty texts.
    EXPECT_EQ(page->size(), QSize(233, 761));
    int y = 1;
    for (const std::string& name : rows) {
        SCOPED_TRACE(name);
        auto* widget = Find<QWidget>(target, name.c_str());
        ASSERT_NE(widget, nullptr);
        const QSize size = name.starts_with("lbl") ? QSize(230, 30) : QSize(230, 44);
        EXPECT_EQ(widget->geometry(), QRect(QPoint(1, y), size));
        if (auto* caption = qobject_cast<CvnTextBox*>(widget)) {
            EXPECT_EQ(caption->minimumSize(), QSize(230, 30));
            EXPECT_TRUE(caption->wordWrap());
        }
        y += size.height() + 1;
    }

    // Less than a third shows; scrolled to the end the altimeter choice is in view.
    EXPECT_LT(area->viewport()->height() * 3, page->height());
    QScrollBar* bar = area->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), page->height() - area->viewport()->height());
    bar->setValue(bar->maximum());
    Settle();
    auto* last = Find<QWidget>(target, "comboAltimeterSrc");
    const QRect shown(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), area->viewport()->height() - 1);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
}

TEST_F(SettingsMenuLayoutsTest, ThePowerPageFillsItsViewportExactlyAndNeverScrollsSideways)
{
    QWidget* target = Build("SettingsPowerScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    auto* page = Find<QWidget>(target, kPage);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(area->widget(), page);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->frameShadow(), QFrame::Plain);
    EXPECT_EQ(area->lineWidth(), 0);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(page->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(page->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(page->minimumSize(), QSize(240, 251));
    EXPECT_EQ(page->layout(), nullptr);
    // 10 wider than the viewport, exactly as high: neither bar shows.
    EXPECT_EQ(area->viewport()->size(), QSize(230, 251));
    EXPECT_EQ(page->size(), QSize(240, 251));
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    // Top to bottom as the page reads.
    const char* const order[] = {"lblActiveSuspendTimer", "comboSuspendTimer", "lblActiveSuspendTimerInfo",
        "lblPowerOffTimer", "comboPowerOffTimer", "lblBatteryType", "comboBatteryType"};
    int previous = -1;
    for (const char* name : order) {
        auto* widget = Find<QWidget>(target, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_GT(widget->y(), previous) << name;
        EXPECT_LE(widget->geometry().bottom(), 250) << name;
        previous = widget->y();
    }
    for (const char* name : {"lblActiveSuspendTimer", "lblPowerOffTimer", "lblBatteryType"})
        EXPECT_TRUE(Find<CvnTextBox>(target, name)->hasScaledContents()) << name;
    EXPECT_FALSE(Find<CvnTextBox>(target, "lblActiveSuspendTimerInfo")->hasScaledContents());
    EXPECT_TRUE(Find<CvnTextBox>(target, "lblActiveSuspendTimerInfo")->wordWrap());
}

TEST_F(SettingsMenuLayoutsTest, TheNightModeButtonsFormOneExclusiveGroupWithNoneChecked)
{
    QWidget* target = Build("SettingsNightModeScreen");
    ASSERT_NE(target, nullptr);
    const char* const names[] = {"button_Auto", "button_ON", "button_OFF"};
    const char* const captions[] = {"textBox", "textBox_2", "textBox_3"};
    std::vector<CvnPushRadioButton*> buttons;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        auto* button = Find<CvnPushRadioButton>(target, names[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isChecked());
        EXPECT_TRUE(button->autoExclusive());
        EXPECT_EQ(button->getMarkPosition(), QPoint(11, 8));
        EXPECT_TRUE(Find<CvnTextBox>(target, captions[i])->wordWrap());
        buttons.push_back(button);
    }
    for (std::size_t pick : {2u, 0u, 1u}) {
        SCOPED_TRACE(names[pick]);
        buttons[pick]->click();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->isChecked(), i == pick) << names[i];
    }
}

TEST_F(SettingsMenuLayoutsTest, TheMemorySizeTableSharesItsHolderInFiveRowsOfTwo)
{
    QWidget* target = Build("SettingsMemoryScreen");
    ASSERT_NE(target, nullptr);
    auto* holder = Find<QWidget>(target, "layoutWidget_2");
    ASSERT_NE(holder, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(holder->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), QStringLiteral("gridLayout"));
    EXPECT_EQ(grid->spacing(), 6);
    EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->count(), 10);
    QRect covered;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(kSizeRows[row][column]);
            QLayoutItem* item = grid->itemAtPosition(row, column);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(NameOf(item->widget()), kSizeRows[row][column]);
            int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(item->widget()), &r, &c, &rowSpan, &columnSpan);
            EXPECT_EQ(rowSpan, 1);
            EXPECT_EQ(columnSpan, 1);
            EXPECT_EQ(item->alignment(), Qt::Alignment());
            const QRect at = item->widget()->geometry();
            covered |= at;
            // Captions left, values right, 6 apart; each row 6 below the one above.
            if (column == 1) {
                const QRect caption = grid->itemAtPosition(row, 0)->widget()->geometry();
                EXPECT_EQ(at.y(), caption.y());
                EXPECT_EQ(at.x(), caption.right() + 1 + 6);
            }
            if (row > 0) {
                EXPECT_EQ(at.y(), grid->itemAtPosition(row - 1, column)->widget()->geometry().bottom() + 1 + 6);
            }
        }
    }
    EXPECT_EQ(covered, QRect(0, 0, 221, 111));

    // The device's two buttons, one under the other, with nothing between.
    auto* buttons = Find<QWidget>(target, "layoutWidget");
    ASSERT_NE(buttons, nullptr);
    auto* box = qobject_cast<QBoxLayout*>(buttons->layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ItemsOf(box), (std::vector<std::string>{"btnClearMemoryDevice", "btnRestoreFactory"}));
    EXPECT_EQ(box->spacing(), 0);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    const std::pair<const char*, const char*> faced[] = {{"btnClearMemoryDevice", "lblClearMemoryDevice"},
        {"btnRestoreFactory", "lblRestoreFactory"}, {"btnClearMemorySD", "lblClearMemorySD"}};
    for (const auto& [name, caption] : faced) {
        SCOPED_TRACE(name);
        auto* button = Find<CvnPushButton>(target, name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->focused().isNull());
        EXPECT_EQ(button->shiftOnPress(), QPoint(1, 1));
        EXPECT_TRUE(Find<CvnTextBox>(target, caption)->wordWrap());
    }
    const QRect clear = Find<CvnPushButton>(target, "btnClearMemoryDevice")->geometry();
    const QRect restore = Find<CvnPushButton>(target, "btnRestoreFactory")->geometry();
    EXPECT_GT(restore.y(), clear.bottom());
    EXPECT_TRUE(buttons->rect().contains(clear | restore));

    // The storage card box: ticked, its mark further left than the toggle group's, keeping its
    // presses to itself, shifted when pressed.
    auto* card = Find<CvnPushCheckBox>(target, "cbUseSDCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isChecked());
    EXPECT_EQ(card->getMarkPosition(), QPoint(16, 8));
    EXPECT_FALSE(card->eventPropagation());
    EXPECT_EQ(card->getShiftOnPress(), QPoint(1, 1));
    EXPECT_EQ(card->size(), QSize(230, 44));
}

TEST_F(SettingsMenuLayoutsTest, TheMemoryLayoutClearsTheTargetsBackgroundFill)
{
    struct Case {
        const char* layout;
        bool fills;
    };
    // Only the memory layout clears it; the others leave it.
    for (const Case c : {Case{"SettingsMemoryScreen", false}, Case{"SettingsPowerScreen", true}}) {
        SCOPED_TRACE(c.layout);
        QWidget target(&Screen());
        target.setAutoFillBackground(true);
        Factory(c.layout)->Create(0, &target);
        EXPECT_EQ(target.autoFillBackground(), c.fills);
        EXPECT_NE(ProxyOf(&target, c.layout), nullptr);
    }
}

TEST_F(SettingsMenuLayoutsTest, TheDropDownsAreEmptyAndAlike)
{
    struct Case {
        const char* layout;
        std::vector<std::string> combos;
    };
    std::vector<std::string> navigation;
    for (const char* choice : kNavigationRows)
        navigation.push_back(std::string("combo") + choice);
    const Case cases[] = {
        {"SettingsRouteOptionsScreen", {"comboRoutingMethod", "comboVehicleRouting"}},
        {"SettingsPowerScreen", {"comboSuspendTimer", "comboPowerOffTimer", "comboBatteryType"}},
        {"SettingsNavigationScreen", navigation},
    };
    for (const Case& c : cases) {
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        for (const std::string& name : c.combos) {
            SCOPED_TRACE(name);
            auto* combo = Find<CvnComboBox>(target, name.c_str());
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->size(), QSize(230, 44));
            EXPECT_TRUE(combo->font().bold());
            EXPECT_EQ(combo->font().weight(), QFont::Bold);
            EXPECT_EQ(combo->fontPixelSize(), 14);
            EXPECT_EQ(combo->arrowOrigin(), QPoint(180, 3));
            EXPECT_EQ(combo->textMargin(), 16);
            EXPECT_TRUE(combo->eventPropagation());
            EXPECT_EQ(combo->count(), 0);
            EXPECT_EQ(combo->label()->x(), 16);
        }
    }
}

TEST_F(SettingsMenuLayoutsTest, TheTitlesAndCaptionsKeepTheirOwnFontsAndPalettes)
{
    // The power and memory titles grey out darker than the others.
    struct Dim {
        const char* layout;
        const char* box;
        QColor disabled;
    };
    const Dim dims[] = {
        {"SettingsPowerScreen", "lblOffCourse_2", QColor(106, 104, 100)},
        {"SettingsMemoryScreen", "lblOffCourse_2", QColor(106, 104, 100)},
        {"SettingsNightModeScreen", "labelName_4", QColor(118, 116, 108)},
        {"SettingsRouteOptionsScreen", "labelName_4", QColor(118, 116, 108)},
    };
    std::map<std::string, QWidget*> built;
    auto target = [&](const char* layout) {
        QWidget*& t = built[layout];
        if (!t)
            t = Build(layout);
        return t;
    };
    for (const Dim& d : dims) {
        SCOPED_TRACE(std::string(d.layout) + " " + d.box);
        auto* box = Find<CvnTextBox>(target(d.layout), d.box);
        ASSERT_NE(box, nullptr);
        const QPalette palette = box->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), d.disabled);
        EXPECT_TRUE(box->wordWrap());
    }
    // The serial number's Arial gives way to the application's family.
    for (const char* name : {"textBoxSN", "textBoxSNValue"}) {
        auto* box = Find<CvnTextBox>(target("SettingsProductInfoScreen"), name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->font().family(), QApplication::font().family()) << name;
    }
    // Word wrap where the page labels have it.
    struct Wrap {
        const char* layout;
        const char* box;
        bool wraps;
    };
    const Wrap wraps[] = {
        {"SettingsScreen", "labelPage", true},
        {"SettingsScreen", "labelName", true},
        {"SettingsProductInfoScreen", "labelPage", false},
        {"SettingsLanguageScreen", "labelPage", false},
        {"SettingsLanguageScreen", "lblTitle", true},
        {"SettingsRouteOptionsScreen", "lblVihicleRouting", false},
    };
    for (const Wrap& w : wraps) {
        SCOPED_TRACE(std::string(w.layout) + " " + w.box);
        auto* box = Find<CvnTextBox>(target(w.layout), w.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->wordWrap(), w.wraps);
    }
}

// The texts in the test language; again after a language change, and once more, alike; the page
// labels and the serial number empty whatever a screen wrote, or left to the screen.
TEST_F(SettingsMenuLayoutsTest, RetranslationTwiceEqualsOnce)
{
    InstallTestLanguage();
    using Expected = TextSample;
    const Expected expected[] = {
        {"SettingsScreen", {{"labelName", QStringLiteral("Einstellungen")}, {"labelPage", QString()}}},
        // Only the texts reach the misspelt caption.
        {"SettingsRouteOptionsScreen",
            {{"lblVihicleRouting", QStringLiteral("Fahrzeugrouting")},
                {"lblRoutingMethod", QStringLiteral("Routing Method")},
                {"labelName_4", QStringLiteral("Route Options")}}},
        {"SettingsProductInfoScreen",
            {{"labelName", QStringLiteral("Product Info")}, {"labelPage", QString()},
                {"textBoxSN", QStringLiteral("Serial #:")}},
            {"textBoxSNValue"}},
        {"SettingsPowerScreen",
            {{"lblOffCourse_2", QStringLiteral("Power")},
                {"lblActiveSuspendTimerInfo",
                    QStringLiteral(
                        "Active Suspend puts the unit in power save mode and continues logging your track.")}}},
        {"SettingsNightModeScreen",
            {{"labelName_4", QStringLiteral("Night Mode")}, {"textBox", QStringLiteral("Auto")},
                {"textBox_2", QStringLiteral("ON")}, {"textBox_3", QStringLiteral("OFF")}}},
        {"SettingsNavigationScreen",
            {{"labelName_5", QStringLiteral("Navigation")},
                {"lblPrimCoordZone", QStringLiteral("Primary Coordinate Zone")},
                {"lblAltimeterSrc", QStringLiteral("Altimeter Source")}}},
        {"SettingsMemoryScreen",
            {{"lblOffCourse_2", QStringLiteral("Speicher")}, {"textTotalSize", QStringLiteral("0.00")},
                {"textBox_6", QStringLiteral("Available:")}, {"lbluseSDCard", QStringLiteral("Use SD Card")},
                {"lblClearMemorySD", QStringLiteral("Clear Memory from SD Card")}}},
        {"SettingsLanguageScreen", {{"lblTitle", QStringLiteral("Language")}, {"labelPage", QString()}}},
    };
    for (const Expected& e : expected)
        ExpectTextsThroughRetranslation(e);
}

}  // namespace
