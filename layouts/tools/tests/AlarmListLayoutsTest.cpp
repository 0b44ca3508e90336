// The area calculation menu, the alarm clock screens and item, and the data-field list and its
// item, built through the loaded layouts library: the trees by name, class, parent and place with
// their pictures and fonts, the stacking the screens rely on, the alarm editor's button and
// chooser pictures, then the texts in the test language.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutWarnings.h"
#include "AppScreen.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "testing/cvnHostTestRoot.h"

#include <QBoxLayout>
#include <QResource>
#include <QSpacerItem>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;

using cvnLayoutHostTesting::ChildNames;
using cvnLayoutHostTesting::Find;
using cvnLayoutHostTesting::Shows;

class AlarmListLayoutsTest : public cvnLayoutHostTesting::LayoutHostTest {};

QPixmap PictureOf(const QObject* object, const char* property) { return object->property(property).value<QPixmap>(); }

// ---- The trees, independent of the layouts' own tables.

using cvnLayoutTesting::Face;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;

constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kSpin = "CvnStringVerticalSpinBox";

constexpr const char* kBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBigTitle = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kTitle = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
// A button's normal, pressed and focused pictures; null: none.
const Pictures kList{{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"},
    {"focused", ":/Buttons/b_list_f.mif"}};
const Pictures kBack{{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}, {"focused", nullptr}};
const Pictures kMenu{
    {"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}, {"focused", nullptr}};
const Pictures kPlate{{"normal", ":/Buttons/b_Menu.mif"}, {"pressed", ":/Buttons/b_Menu_h.mif"}, {"focused", nullptr}};
const Pictures kToggle{{"normal", ":/Buttons/b_ToggleButton.mif"}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
    {"focused", ":/Buttons/b_ToggleButtons_f.mif"}};

Pictures Image(const char* path) { return {{"image", path}}; }

// A widget at its place; null: the proxy.
Object At(const std::string& proxy, const char* name, const char* className, const char* parent, QRect geometry,
    Pictures pictures = {}, Face face = Face::Any)
{
    return {.name = name, .className = className, .parent = parent ? std::string(parent) : proxy,
        .geometry = geometry, .pictures = std::move(pictures), .face = face};
}

// Placed by the parent's box layout at its slot, or the layout.
Object InBox(const char* name, const char* className, const char* parent, std::optional<int> slot,
    Pictures pictures = {})
{
    return {.name = name, .className = className, .parent = parent, .pictures = std::move(pictures), .slot = slot};
}

// Bold, of the pixel size; without one, the widget library's; of 12 points: no pixel size of its
// own, the 12 points stand. The content right after the build; null: a text row's.
enum class Size { Library, Points12 };
Object Text(Object box, int pixelSize, const char* content)
{
    box.className = kText;
    box.face = Face::Bold;
    box.pixelSize = pixelSize;
    box.fontPixels = pixelSize;
    if (content)
        box.values = {{"content", QString::fromLatin1(content)}};
    return box;
}
Object Box(const std::string& proxy, const char* name, const char* parent, QRect geometry, int pixelSize,
    const char* content = nullptr)
{
    return Text(At(proxy, name, kText, parent, geometry), pixelSize, content);
}
Object Box(const std::string& proxy, const char* name, const char* parent, QRect geometry, Size size)
{
    Object box = Text(At(proxy, name, kText, parent, geometry), 0, nullptr);
    if (size == Size::Points12) {
        box.pointSize = 12;
        box.fontPixels = -1;
    }
    return box;
}
Object InBoxText(const char* name, const char* parent, int slot, int pixelSize, const char* content)
{
    return Text(InBox(name, kText, parent, slot), pixelSize, content);
}

// A spin box sizes itself to its arrows and page, whose stand-ins are not the real pictures'
// sizes: only its place and width hold.
Object Spin(const std::string& proxy, const char* name, QRect geometry)
{
    Object spin = At(proxy, name, kSpin, nullptr, geometry);
    spin.ownHeight = true;
    return spin;
}

std::vector<cvnLayoutTesting::Tree> Trees()
{
    const std::string area = Proxy("AreaCaclulateScreen");
    const std::string alarms = Proxy("AlarmClockListScreen");
    const std::string row = Proxy("AlarmClockListItem");
    const std::string detail = Proxy("AlarmClockDetailScreen");
    const std::string field = Proxy("NavFieldsListItem");
    const std::string fields = Proxy("DashboardFieldsListScr");
    const Size library = Size::Library;
    return {
        {"AreaCaclulateScreen", {240, 320},
            {
                At(area, "icon", kIcon, nullptr, {0, 21, 240, 46}, Image(kBigTitle)),
                Box(area, "labelName", "icon", {47, 6, 188, 34}, 16),
                At(area, "iconTitle", kIcon, "icon", {4, 3, 38, 38}, Image(":/Icons/i_AreaCalculation.mif")),
                At(area, "btnWalkAround", kButton, nullptr, {5, 75, 226, 53}, kList),
                At(area, "iconWA", kIcon, "btnWalkAround", {9, 10, 32, 32}, Image(":/Icons/i_MenuIcon_Start_Trip2.mif")),
                Box(area, "textBoxWA", "btnWalkAround", {45, 4, 172, 43}, library),
                At(area, "btnSelectPoints", kButton, nullptr, {5, 132, 226, 53}, kList),
                At(area, "iconSP", kIcon, "btnSelectPoints", {9, 10, 32, 32}, Image(":/Icons/i_MenuIcon_Maps.mif")),
                Box(area, "textBoxSP", "btnSelectPoints", {45, 4, 172, 43}, library),
                At(area, "statusBar", kIcon, nullptr, {0, 270, 240, 50}, Image(kBar)),
                At(area, "btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack),
                At(area, "ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}),
                At(area, "btnSelectValueUnit", kButton, nullptr, {5, 189, 226, 53}, kList),
                At(area, "iconSVU", kIcon, "btnSelectValueUnit", {6, 6, 38, 38}, Image(":/Icons/i_Units.mif")),
                Box(area, "textBoxSVU", "btnSelectValueUnit", {45, 4, 172, 43}, library),
            }},
        {"AlarmClockListScreen", {240, 320},
            {
                At(alarms, "statusBar", kIcon, nullptr, {0, 270, 240, 50}, Image(kBar)),
                At(alarms, "btnContextMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu, Face::Antialiased),
                At(alarms, "btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack),
                At(alarms, "ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}),
                At(alarms, "listAlarmClocks", "CvnList", nullptr, {0, 80, 240, 225}),
                At(alarms, "icon", kIcon, nullptr, {0, 20, 240, 46}, Image(kBigTitle)),
                Box(alarms, "labelTitle", "icon", {60, 13, 120, 20}, 16),
                Box(alarms, "labelPage", "icon", {191, 13, 47, 20}, 12),
                At(alarms, "iconTitle", kIcon, "icon", {4, 4, 38, 38}, Image(":/Icons/i_Alarms.mif")),
            }},
        // The row's boxes in Arial, laid left to right, the spring before the type or time.
        {"AlarmClockListItem", {226, 53},
            {
                At(row, "cvnListButton", "CvnListButton", nullptr, {0, 0, 226, 53}, kList),
                At(row, "horizontalLayoutWidget", "QWidget", "cvnListButton", {13, 9, 203, 35}),
                InBox("horizontalLayout", "QHBoxLayout", "horizontalLayoutWidget", {}),
                InBox("iconState", kIcon, "horizontalLayoutWidget", 0, Image(":/Icons/i_MenuIcon_AddAlarm.mif")),
                InBoxText("textBoxState", "horizontalLayoutWidget", 1, 15, "OFF"),
                InBoxText("textBoxName", "horizontalLayoutWidget", 2, 15, "Alarm long long"),
                InBoxText("textBoxTypeTime", "horizontalLayoutWidget", 4, 15, "sunrise"),
            }},
        {"AlarmClockDetailScreen", {240, 320},
            {
                At(detail, "statusBar", kIcon, nullptr, {0, 270, 240, 50}, Image(kBar)),
                At(detail, "btnContextMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu, Face::Antialiased),
                At(detail, "btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack),
                At(detail, "btnSave", kButton, "statusBar", {80, 7, 76, 43}, kPlate, Face::Antialiased),
                Box(detail, "lblSave", "btnSave", {8, 6, 62, 31}, Size::Points12),
                At(detail, "iconTitle", kIcon, nullptr, {0, 20, 240, 33}, Image(kTitle)),
                Box(detail, "labelName", "iconTitle", {0, 6, 240, 21}, 16),
                At(detail, "comboBoxChime", "CvnComboBox", nullptr, {5, 100, 230, 44}),
                At(detail, "btnState", kButton, nullptr, {0, 145, 76, 43}, kPlate, Face::Antialiased),
                Box(detail, "textBoxState", "btnState", {34, 6, 36, 31}, Size::Points12),
                At(detail, "iconState", kIcon, "btnState", {12, 12, 20, 20}),
                At(detail, "btnBoxName", kButton, nullptr, {5, 55, 230, 44}, kToggle),
                Box(detail, "textBoxName", "btnBoxName", {10, 7, 210, 30}, Size::Points12),
                Spin(detail, "spinBox1", {10, 190, 55, 115}),
                Box(detail, "textBoxPrior", nullptr, {74, 228, 161, 41}, Size::Points12),
                Spin(detail, "spinBox2", {70, 190, 55, 115}),
                Spin(detail, "spinBox3", {130, 190, 55, 115}),
            }},
        {"NavFieldsListItem", {226, 53},
            {
                At(field, "NavFieldsListItem", "CvnListButton", nullptr, {0, 0, 226, 53}, kList),
                At(field, "icon", kIcon, "NavFieldsListItem", {12, 7, 38, 38}),
                Box(field, "txtName", "NavFieldsListItem", {52, 5, 156, 21}, 14, "long long long value"),
                Box(field, "txtValue", "NavFieldsListItem", {52, 26, 156, 21}, 14, ""),
                At(field, "iconSelected", kIcon, "NavFieldsListItem", {198, 16, 26, 23}, Image(":/Icons/i_Checkmark.mif")),
            }},
        {"DashboardFieldsListScr", {240, 320},
            {
                At(fields, "statusBar", kIcon, nullptr, {0, 270, 240, 50}, Image(kBar)),
                At(fields, "btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack),
                At(fields, "ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}),
                At(fields, "btnMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu),
                At(fields, "icon", kIcon, nullptr, {0, 22, 240, 33}, Image(kTitle)),
                Box(fields, "labelName", "icon", {38, 1, 163, 30}, 16),
                At(fields, "iconTitle", kIcon, "icon", {-3, -3, 38, 38}, Image(":/Icons/i_assigntype_Function.mif")),
                Box(fields, "txtCurPage", "icon", {200, 0, 38, 17}, 13, "1/1"),
                Box(fields, "txtNumOfFlds", "icon", {200, 15, 38, 17}, 13, "0"),
                At(fields, "listDataFields", "CvnList", nullptr, {0, 56, 240, 259}),
            }},
    };
}

TEST_F(AlarmListLayoutsTest, EachLayoutBuildsItsTreeOnAnUnnamedTarget)
{
    for (const cvnLayoutTesting::Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        // Pictures, faces, pixel sizes and contents; the boxes' alignment is the other tests'.
        cvnLayoutTesting::ExpectTree(target, tree, cvnLayoutTesting::Unchecked::Alignment);
    }
}

TEST_F(AlarmListLayoutsTest, ANamedTargetKeepsItsName)
{
    for (const cvnLayoutTesting::Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget target(host_);
        target.setObjectName(QStringLiteral("screen"));
        Factory(tree.base)->Create(0, &target);
        EXPECT_EQ(target.objectName(), QStringLiteral("screen"));
        EXPECT_EQ(target.size(), tree.size);
    }
}

// The alarm row, left to right: state picture, state, name, the spring, type or time.
TEST_F(AlarmListLayoutsTest, TheAlarmRowLaysItsBoxesOutLeftToRight)
{
    QWidget* target = Build("AlarmClockListItem");
    ASSERT_NE(target, nullptr);
    auto* layout = target->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 2);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(layout->count(), 5);
    const char* names[] = {"iconState", "textBoxState", "textBoxName", nullptr, "textBoxTypeTime"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QLayoutItem* item = layout->itemAt(i);
        EXPECT_EQ(layout->stretch(i), 0);
        if (!names[i]) {
            QSpacerItem* spacer = item->spacerItem();
            ASSERT_NE(spacer, nullptr);
            EXPECT_EQ(spacer->sizeHint(), QSize(0, 20));
            EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            continue;
        }
        ASSERT_NE(item->widget(), nullptr);
        EXPECT_EQ(item->widget()->objectName(), QString::fromLatin1(names[i]));
    }
    EXPECT_EQ(Find<QWidget>(target, "iconState")->minimumSize(), QSize(24, 0));
    struct Sizes {
        const char* name;
        QSize minimum;
        QSizePolicy::Policy horizontal;
    };
    for (const Sizes& s : {Sizes{"textBoxState", {30, 0}, QSizePolicy::Fixed}, Sizes{"textBoxName", {85, 0}, QSizePolicy::Fixed},
             Sizes{"textBoxTypeTime", {0, 0}, QSizePolicy::Fixed}}) {
        SCOPED_TRACE(s.name);
        auto* widget = Find<QWidget>(target, s.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->minimumSize(), s.minimum);
        EXPECT_EQ(widget->sizePolicy().horizontalPolicy(), s.horizontal);
        EXPECT_EQ(widget->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    }
    auto* name = Find<CvnTextBox>(target, "textBoxName");
    EXPECT_EQ(name->sizeIncrement(), QSize(3, 0));
    EXPECT_EQ(name->baseSize(), QSize(40, 0));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_TRUE(name->ellipsis());
    EXPECT_TRUE(Find<CvnPushButton>(target, "cvnListButton")->eventPropagation());
}

// Stacking among siblings, lowest first: the lists over the bottom bar's top, the editor's second
// and third spin box over the text box they overlap.
TEST_F(AlarmListLayoutsTest, ListsLieOverTheBarAndSpinBoxesOverTheTextBox)
{
    struct Case {
        const char* base;
        std::vector<std::string> order;  // the proxy's children
        QPoint at;                       // on the target
        const char* hit;
    };
    const Case cases[] = {
        {"AreaCaclulateScreen",
            {"icon", "btnWalkAround", "btnSelectPoints", "statusBar", "btnSelectValueUnit"}, {100, 200},
            "btnSelectValueUnit"},
        {"AlarmClockListScreen", {"statusBar", "listAlarmClocks", "icon"}, {120, 290}, "listAlarmClocks"},
        {"AlarmClockDetailScreen",
            {"statusBar", "iconTitle", "comboBoxChime", "btnState", "btnBoxName", "spinBox1", "textBoxPrior",
                "spinBox2", "spinBox3"},
            {100, 240}, "spinBox2"},
        {"DashboardFieldsListScr", {"statusBar", "icon", "listDataFields"}, {120, 300}, "listDataFields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        auto* proxy = Find<QWidget>(target, Proxy(c.base).c_str());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(ChildNames(proxy), c.order);
        QWidget* hit = target->childAt(c.at);
        auto* expected = Find<QWidget>(target, c.hit);
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(hit == expected || expected->isAncestorOf(hit)) << hit->objectName().toStdString();
    }
}

TEST_F(AlarmListLayoutsTest, TheAlarmEditorsPicturesByState)
{
    QWidget* target = Build("AlarmClockDetailScreen");
    ASSERT_NE(target, nullptr);
    auto* state = Find<CvnIcon>(target, "iconState");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->image().isNull());

    auto* name = Find<CvnPushButton>(target, "btnBoxName");
    auto* chime = Find<QWidget>(target, "comboBoxChime");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(chime, nullptr);
    // A name that cannot be edited looks the same.
    EXPECT_TRUE(Shows(name->disabled(), ":/Buttons/b_ToggleButton.mif"));
    for (QObject* object : {static_cast<QObject*>(name), static_cast<QObject*>(chime)}) {
        SCOPED_TRACE(object->objectName().toStdString());
        EXPECT_TRUE(Shows(PictureOf(object, "normal"), ":/Buttons/b_ToggleButton.mif"));
        EXPECT_TRUE(Shows(PictureOf(object, "focused"), ":/Buttons/b_ToggleButtons_f.mif"));
        EXPECT_TRUE(Shows(PictureOf(object, "pressed"), ":/Buttons/b_ToggleButton_h.mif"));
    }
    EXPECT_TRUE(PictureOf(chime, "disabled").isNull());
    EXPECT_TRUE(Shows(PictureOf(chime, "arrowNormal"), ":/Icons/i_DropDown_Arrow.mif"));
    EXPECT_TRUE(Shows(PictureOf(chime, "arrowPressed"), ":/Icons/i_DropDown_Arrow_h.mif"));
    EXPECT_TRUE(Shows(PictureOf(chime, "itemNormal"), ":/Buttons/b_DropDown_Item.mif"));
    EXPECT_TRUE(Shows(PictureOf(chime, "itemFocused"), ":/Buttons/b_DropDown_Item_f.mif"));
    EXPECT_TRUE(Shows(PictureOf(chime, "itemPressed"), ":/Buttons/b_DropDown_Item_h.mif"));
    EXPECT_EQ(chime->property("arrowOrigin").toPoint(), QPoint(180, 3));
    EXPECT_EQ(chime->property("textMargin").toInt(), 16);
    EXPECT_EQ(chime->property("fontPixelSize").toInt(), 14);
    EXPECT_TRUE(chime->property("eventPropagation").toBool());
    EXPECT_TRUE(chime->font().bold());

    for (const char* spinName : {"spinBox1", "spinBox2", "spinBox3"}) {
        SCOPED_TRACE(spinName);
        auto* spin = Find<QWidget>(target, spinName);
        ASSERT_NE(spin, nullptr);
        EXPECT_TRUE(Shows(PictureOf(spin, "upArrowNormal"), ":/Buttons/b_KB_AdjustUp_off_big.mif"));
        EXPECT_TRUE(Shows(PictureOf(spin, "upArrowPressed"), ":/Buttons/b_KB_AdjustUp_on_big.mif"));
        EXPECT_TRUE(Shows(PictureOf(spin, "downArrowNormal"), ":/Buttons/b_KB_AdjustDown_off_big.mif"));
        EXPECT_TRUE(Shows(PictureOf(spin, "downArrowPressed"), ":/Buttons/b_KB_AdjustDown_on_big.mif"));
        EXPECT_TRUE(Shows(PictureOf(spin, "background"), ":/Buttons/b_page.mif"));
        EXPECT_EQ(spin->property("fontSize").toInt(), 20);
        EXPECT_TRUE(spin->property("cyclic").toBool());
        EXPECT_EQ(spin->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(spin->font().pointSize(), 20);
        EXPECT_TRUE(spin->font().bold());
    }
    EXPECT_EQ(Find<QWidget>(target, "textBoxState")->styleSheet(), QStringLiteral("color: rgb(255, 255, 255);"));
}

std::vector<std::string> Snapshot(const QWidget* root)
{
    std::vector<std::string> lines;
    auto describe = [&lines](const QWidget* widget) {
        std::string line = widget->objectName().toStdString() + " title=" + widget->windowTitle().toStdString();
        if (auto* box = qobject_cast<const CvnTextBox*>(widget))
            line += " content=" + box->content().toStdString();
        lines.push_back(line);
    };
    describe(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        describe(widget);
    return lines;
}

TEST_F(AlarmListLayoutsTest, RetranslatingSetsTheRowsAndKeepsThePlaceholders)
{
    InstallTestLanguage();
    struct Case {
        const char* base;
        QString title;
        std::vector<std::pair<const char*, QString>> contents;
    };
    const Case cases[] = {
        {"AreaCaclulateScreen", QStringLiteral("Flaechenmenue"),
            {{"labelName", QStringLiteral("Flaechenrechnung")}, {"textBoxWA", QStringLiteral("Den Umfang abgehen")},
                {"textBoxSP", QStringLiteral("Punkte waehlen")},
                {"textBoxSVU", QStringLiteral("Wert / Einheit waehlen")}}},
        {"AlarmClockListScreen", QString(), {{"labelTitle", QStringLiteral("Wecker")}, {"labelPage", QString()}}},
        {"AlarmClockListItem", QString(),
            {{"textBoxState", QStringLiteral("OFF")}, {"textBoxName", QStringLiteral("Alarm long long")},
                {"textBoxTypeTime", QStringLiteral("sunrise")}}},
        {"AlarmClockDetailScreen", QString(),
            {{"lblSave", QStringLiteral("Sichern")}, {"textBoxState", QStringLiteral("AUS")},
                {"textBoxName", QString()}, {"textBoxPrior", QString()}}},
        {"NavFieldsListItem", QString(),
            {{"txtName", QStringLiteral("long long long value")}, {"txtValue", QString()}}},
        {"DashboardFieldsListScr", QString(),
            {{"labelName", QStringLiteral("Felder")}, {"txtCurPage", QStringLiteral("1/1")},
                {"txtNumOfFlds", QStringLiteral("0")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->windowTitle(), c.title);
        for (const auto& [name, content] : c.contents) {
            auto* box = Find<CvnTextBox>(target, name);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_EQ(box->content(), content) << name;
        }
        const std::vector<std::string> once = Snapshot(target);
        Factory(c.base)->Retranslate(0, target);
        EXPECT_EQ(Snapshot(target), once);
    }
}

}  // namespace
