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
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::BuiltProxy;
using cvnLayoutTesting::ExpectHolds;
using cvnLayoutTesting::Proxy;

using cvnLayoutHostTesting::ChildNames;
using cvnLayoutHostTesting::Find;
using cvnLayoutHostTesting::Shows;

class AlarmListLayoutsTest : public cvnLayoutHostTesting::LayoutHostTest {};

QPixmap PictureOf(const QObject* object, const char* property) { return object->property(property).value<QPixmap>(); }

// ---- The trees, independent of the layouts' own tables.

// B bold; A bold Arial; A12 bold Arial 12 point; N antialiasing only (a button's own font).
enum class Face { None, B, A, A12, N };

constexpr QRect kInBox{};  // placed by the parent's box layout

struct Object {
    const char* name;
    const char* className;
    const char* parent;  // null: the proxy
    QRect geometry;
    std::vector<const char*> pictures{};  // an icon's picture; a button's normal, pressed[, focused]
    Face face = Face::None;
    int pixelSize = -1;        // of a text box
    const char* content = nullptr;  // of a text box, right after the build; null: a text row's
};

constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kSpin = "CvnStringVerticalSpinBox";

constexpr const char* kBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBigTitle = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kTitle = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
const std::vector<const char*> kList{":/Buttons/b_list.mif", ":/Buttons/b_list_h.mif", ":/Buttons/b_list_f.mif"};
const std::vector<const char*> kBack{":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"};
const std::vector<const char*> kMenu{":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"};
const std::vector<const char*> kPlate{":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif"};
const std::vector<const char*> kToggle{
    ":/Buttons/b_ToggleButton.mif", ":/Buttons/b_ToggleButton_h.mif", ":/Buttons/b_ToggleButtons_f.mif"};

Object Box(const char* name, const char* parent, QRect geometry, Face face, int pixelSize, const char* content = nullptr)
{
    return {name, kText, parent, geometry, {}, face, pixelSize, content};
}

struct Tree {
    const char* base;
    QSize size;
    std::vector<Object> objects;  // in creation order, as the proxy holds them
};

std::vector<Tree> Trees()
{
    return {
        {"AreaCaclulateScreen", {240, 320},
            {
                {"icon", kIcon, nullptr, {0, 21, 240, 46}, {kBigTitle}},
                Box("labelName", "icon", {47, 6, 188, 34}, Face::B, 16),
                {"iconTitle", kIcon, "icon", {4, 3, 38, 38}, {":/Icons/i_AreaCalculation.mif"}},
                {"btnWalkAround", kButton, nullptr, {5, 75, 226, 53}, kList},
                {"iconWA", kIcon, "btnWalkAround", {9, 10, 32, 32}, {":/Icons/i_MenuIcon_Start_Trip2.mif"}},
                Box("textBoxWA", "btnWalkAround", {45, 4, 172, 43}, Face::B, -1),
                {"btnSelectPoints", kButton, nullptr, {5, 132, 226, 53}, kList},
                {"iconSP", kIcon, "btnSelectPoints", {9, 10, 32, 32}, {":/Icons/i_MenuIcon_Maps.mif"}},
                Box("textBoxSP", "btnSelectPoints", {45, 4, 172, 43}, Face::B, -1),
                {"statusBar", kIcon, nullptr, {0, 270, 240, 50}, {kBar}},
                {"btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack},
                {"ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}},
                {"btnSelectValueUnit", kButton, nullptr, {5, 189, 226, 53}, kList},
                {"iconSVU", kIcon, "btnSelectValueUnit", {6, 6, 38, 38}, {":/Icons/i_Units.mif"}},
                Box("textBoxSVU", "btnSelectValueUnit", {45, 4, 172, 43}, Face::B, -1),
            }},
        {"AlarmClockListScreen", {240, 320},
            {
                {"statusBar", kIcon, nullptr, {0, 270, 240, 50}, {kBar}},
                {"btnContextMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu, Face::N},
                {"btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack},
                {"ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}},
                {"listAlarmClocks", "CvnList", nullptr, {0, 80, 240, 225}},
                {"icon", kIcon, nullptr, {0, 20, 240, 46}, {kBigTitle}},
                Box("labelTitle", "icon", {60, 13, 120, 20}, Face::B, 16),
                Box("labelPage", "icon", {191, 13, 47, 20}, Face::B, 12),
                {"iconTitle", kIcon, "icon", {4, 4, 38, 38}, {":/Icons/i_Alarms.mif"}},
            }},
        {"AlarmClockListItem", {226, 53},
            {
                {"cvnListButton", "CvnListButton", nullptr, {0, 0, 226, 53}, kList},
                {"horizontalLayoutWidget", "QWidget", "cvnListButton", {13, 9, 203, 35}},
                {"horizontalLayout", "QHBoxLayout", "horizontalLayoutWidget", kInBox},
                {"iconState", kIcon, "horizontalLayoutWidget", kInBox, {":/Icons/i_MenuIcon_AddAlarm.mif"}},
                Box("textBoxState", "horizontalLayoutWidget", kInBox, Face::A, 15, "OFF"),
                Box("textBoxName", "horizontalLayoutWidget", kInBox, Face::A, 15, "Alarm long long"),
                Box("textBoxTypeTime", "horizontalLayoutWidget", kInBox, Face::A, 15, "sunrise"),
            }},
        {"AlarmClockDetailScreen", {240, 320},
            {
                {"statusBar", kIcon, nullptr, {0, 270, 240, 50}, {kBar}},
                {"btnContextMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu, Face::N},
                {"btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack},
                {"btnSave", kButton, "statusBar", {80, 7, 76, 43}, kPlate, Face::N},
                Box("lblSave", "btnSave", {8, 6, 62, 31}, Face::A12, -1),
                {"iconTitle", kIcon, nullptr, {0, 20, 240, 33}, {kTitle}},
                Box("labelName", "iconTitle", {0, 6, 240, 21}, Face::B, 16),
                {"comboBoxChime", "CvnComboBox", nullptr, {5, 100, 230, 44}},
                {"btnState", kButton, nullptr, {0, 145, 76, 43}, kPlate, Face::N},
                Box("textBoxState", "btnState", {34, 6, 36, 31}, Face::A12, -1),
                {"iconState", kIcon, "btnState", {12, 12, 20, 20}, {}},
                {"btnBoxName", kButton, nullptr, {5, 55, 230, 44}, kToggle},
                Box("textBoxName", "btnBoxName", {10, 7, 210, 30}, Face::A12, -1),
                {"spinBox1", kSpin, nullptr, {10, 190, 55, 115}},
                Box("textBoxPrior", nullptr, {74, 228, 161, 41}, Face::A12, -1),
                {"spinBox2", kSpin, nullptr, {70, 190, 55, 115}},
                {"spinBox3", kSpin, nullptr, {130, 190, 55, 115}},
            }},
        {"NavFieldsListItem", {226, 53},
            {
                {"NavFieldsListItem", "CvnListButton", nullptr, {0, 0, 226, 53}, kList},
                {"icon", kIcon, "NavFieldsListItem", {12, 7, 38, 38}, {}},
                Box("txtName", "NavFieldsListItem", {52, 5, 156, 21}, Face::B, 14, "long long long value"),
                Box("txtValue", "NavFieldsListItem", {52, 26, 156, 21}, Face::B, 14, ""),
                {"iconSelected", kIcon, "NavFieldsListItem", {198, 16, 26, 23}, {":/Icons/i_Checkmark.mif"}},
            }},
        {"DashboardFieldsListScr", {240, 320},
            {
                {"statusBar", kIcon, nullptr, {0, 270, 240, 50}, {kBar}},
                {"btnBack", kButton, "statusBar", {0, 7, 60, 43}, kBack},
                {"ScrollButtonsWidget", "QWidget", "statusBar", {60, 7, 120, 43}},
                {"btnMenu", kButton, "statusBar", {180, 7, 60, 43}, kMenu},
                {"icon", kIcon, nullptr, {0, 22, 240, 33}, {kTitle}},
                Box("labelName", "icon", {38, 1, 163, 30}, Face::B, 16),
                {"iconTitle", kIcon, "icon", {-3, -3, 38, 38}, {":/Icons/i_assigntype_Function.mif"}},
                Box("txtCurPage", "icon", {200, 0, 38, 17}, Face::B, 13, "1/1"),
                Box("txtNumOfFlds", "icon", {200, 15, 38, 17}, Face::B, 13, "0"),
                {"listDataFields", "CvnList", nullptr, {0, 56, 240, 259}},
            }},
    };
}

void ExpectPictures(QWidget* widget, const std::vector<const char*>& pictures)
{
    if (auto* icon = qobject_cast<CvnIcon*>(widget)) {
        ASSERT_LE(pictures.size(), 1u);
        if (pictures.empty())
            EXPECT_TRUE(icon->image().isNull());
        else
            EXPECT_TRUE(Shows(icon->image(), pictures[0]));
    } else if (auto* button = qobject_cast<CvnPushButton*>(widget)) {
        ASSERT_GE(pictures.size(), 2u);
        EXPECT_TRUE(Shows(button->normal(), pictures[0]));
        EXPECT_TRUE(Shows(button->pressed(), pictures[1]));
        if (pictures.size() > 2)
            EXPECT_TRUE(Shows(button->focused(), pictures[2]));
        else
            EXPECT_TRUE(button->focused().isNull());
    } else {
        EXPECT_TRUE(pictures.empty());
    }
}

void ExpectFace(QWidget* widget, const Object& expect)
{
    const QFont font = widget->font();
    auto* box = qobject_cast<CvnTextBox*>(widget);
    if (box) {
        EXPECT_EQ(box->fontPixelSize(), expect.pixelSize);
        if (expect.content) {
            EXPECT_EQ(box->content(), QString::fromLatin1(expect.content));
        }
    }
    switch (expect.face) {
    case Face::None: break;
    case Face::N:
        EXPECT_FALSE(font.bold());
        EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias);
        break;
    case Face::B:
    case Face::A:
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias);
        // Without a size of its own the box keeps the widget library's.
        if (expect.pixelSize > 0) {
            EXPECT_EQ(font.pixelSize(), expect.pixelSize);
        }
        break;
    case Face::A12:
        // No pixel size of its own: the 12 points stand.
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias);
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.pixelSize(), -1);
        break;
    }
}

TEST_F(AlarmListLayoutsTest, EachLayoutBuildsItsTreeOnAnUnnamedTarget)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        cvnCLayoutProxy* proxy = BuiltProxy(target, tree.base, tree.size);
        ASSERT_NE(proxy, nullptr);

        ExpectHolds(proxy, tree.objects);

        for (const Object& expect : tree.objects) {
            SCOPED_TRACE(expect.name);
            const std::string parentName = expect.parent ? std::string(expect.parent) : Proxy(tree.base);
            if (std::string(expect.className) == "QHBoxLayout") {
                auto* layout = target->findChild<QHBoxLayout*>(QString::fromLatin1(expect.name));
                ASSERT_NE(layout, nullptr);
                ASSERT_NE(layout->parentWidget(), nullptr);
                EXPECT_EQ(layout->parentWidget()->objectName().toStdString(), parentName);
                continue;
            }
            const auto found = target->findChildren<QWidget*>(QString::fromLatin1(expect.name));
            ASSERT_EQ(found.size(), 1);
            QWidget* widget = found[0];
            EXPECT_STREQ(widget->metaObject()->className(), expect.className);
            ASSERT_NE(widget->parentWidget(), nullptr);
            EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), parentName);
            // A spin box sizes itself to its arrows and page, whose stand-ins are not the real
            // pictures' sizes: only its place and width hold.
            if (std::string(expect.className) == kSpin) {
                EXPECT_EQ(widget->pos(), expect.geometry.topLeft());
                EXPECT_EQ(widget->width(), expect.geometry.width());
            } else if (expect.geometry.isValid())
                EXPECT_EQ(widget->geometry(), expect.geometry);
            else
                EXPECT_GE(widget->parentWidget()->layout()->indexOf(widget), 0);
            ExpectPictures(widget, expect.pictures);
            ExpectFace(widget, expect);
        }
    }
}

TEST_F(AlarmListLayoutsTest, ANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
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
