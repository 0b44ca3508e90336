// The main menu, progress, lock and agreement layouts through the loaded layouts library, over
// the stand-in pictures: each tree by name, class, parent and place, what the targets receive,
// the first menu row's fixed size, the overlap of the last row with the bottom bar, the widget
// settings the screens rely on, the pictures, and the texts that retranslation sets.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnPopup.h"
#include "CvnProgressBar.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QBoxLayout>
#include <QPointer>
#include <QResource>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class MenuLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, written out from the layouts' descriptions, not from their tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kWidget = "QWidget";
constexpr const char* kHBox = "QHBoxLayout";
constexpr const char* kBacking = "CvnBacking";
constexpr const char* kPopup = "CvnPopup";

// Every widget shown: the layouts show everything; the screens hide what they do not offer.
// Placed by hand, in no layout.
Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h), .slot = -1,
        .shown = true};
}
// Placed by its parent's box layout, at the slot.
Object Laid(const char* name, const char* className, const std::string& parent, int slot)
{
    return {.name = name, .className = className, .parent = parent, .slot = slot, .shown = true};
}
// A layout on its widget, or a widget placed by what it holds.
Object On(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent, .slot = -1, .shown = true};
}

struct Tree {
    std::string base;
    std::vector<Object> objects;
};

// A row of menu buttons, each with its icon, in the row widget's box layout.
struct Entry {
    const char* button;
    const char* icon;
    int iconHeight;
};
void ButtonRow(std::vector<Object>& objects, const char* row, std::initializer_list<Entry> entries)
{
    int slot = 0;
    for (const Entry& entry : entries) {
        objects.push_back(Laid(entry.button, kButton, row, slot++));
        objects.push_back(At(entry.icon, kIcon, entry.button, 0, 0, 74, entry.iconHeight));
    }
}
void LabelRow(std::vector<Object>& objects, const char* strip, std::initializer_list<const char*> labels)
{
    int slot = 0;
    for (const char* label : labels)
        objects.push_back(Laid(label, kText, strip, slot++));
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    Tree menu{"MainMenuScreen", {}};
    const std::string proxy = Proxy(menu.base);
    auto& o = menu.objects;
    o.push_back(At("statusBar", kIcon, proxy, 0, 270, 240, 50));
    o.push_back(At("btnBack", kButton, "statusBar", 0, 7, 60, 43));
    o.push_back(At("btnTools", kButton, "statusBar", 90, 7, 60, 43));
    o.push_back(At("btnContextMenu", kButton, "statusBar", 180, 7, 60, 43));
    // The first row's geometry is its contents' size: checked on its own.
    o.push_back(On("horizontalLayoutWidget", kWidget, proxy));
    o.push_back(On("horizontalLayout_4", kHBox, "horizontalLayoutWidget"));
    ButtonRow(o, "horizontalLayoutWidget",
        {{"btnMaps", "iconMaps", 71}, {"btnStart", "iconStart", 74}, {"btnStop", "iconStart_2", 74},
            {"btnTracks", "iconTracks", 71}});
    o.push_back(At("backing", kBacking, proxy, 1, 100, 238, 22));
    o.push_back(At("layoutWidget", kWidget, "backing", 0, 0, 235, 21));
    o.push_back(On("horizontalLayout", kHBox, "layoutWidget"));
    LabelRow(o, "layoutWidget", {"label_4", "label", "label_8", "label_3"});
    o.push_back(At("backing_2", kBacking, proxy, 1, 198, 238, 22));
    o.push_back(At("layoutWidget1", kWidget, "backing_2", 0, 0, 238, 21));
    o.push_back(On("horizontalLayout_2", kHBox, "layoutWidget1"));
    LabelRow(o, "layoutWidget1", {"label_2", "label_5", "label_6"});
    o.push_back(At("backing_3", kBacking, proxy, 1, 294, 238, 22));
    o.push_back(At("layoutWidget2", kWidget, "backing_3", 0, 0, 238, 21));
    o.push_back(On("horizontalLayout_3", kHBox, "layoutWidget2"));
    LabelRow(o, "layoutWidget2", {"labelDashBoard", "labelAddress", "labelMedia", "labelPoi", "labelTools"});
    o.push_back(At("horizontalLayoutWidget_2", kWidget, proxy, 5, 223, 233, 76));
    o.push_back(On("horizontalLayout_6", kHBox, "horizontalLayoutWidget_2"));
    ButtonRow(o, "horizontalLayoutWidget_2",
        {{"btnDashboard", "iconDashboard", 74}, {"btnAddress", "iconAddress", 74}, {"btnCamera", "iconCamera", 74},
            {"btnPOI", "iconPOI", 74}, {"btnSettings", "iconSettings", 74}});
    o.push_back(At("horizontalLayoutWidget_3", kWidget, proxy, 5, 120, 236, 80));
    o.push_back(On("horizontalLayout_5", kHBox, "horizontalLayoutWidget_3"));
    ButtonRow(o, "horizontalLayoutWidget_3",
        {{"btnWaypoints", "iconWpt", 74}, {"btnGC", "iconGC", 74}, {"btnRoutes", "iconRoutes", 74}});
    trees.push_back(menu);

    const std::string progress = Proxy("ProgressScreen");
    trees.push_back({"ProgressScreen",
        {At("ProgressScreenClass", kPopup, progress, 0, 0, 240, 320),
            At("progressBar", "CvnProgressBar", "ProgressScreenClass", 41, 190, 161, 20),
            At("txtPleaseWait", kText, "ProgressScreenClass", 20, 87, 201, 26),
            At("txtProgressText", kText, "ProgressScreenClass", 30, 150, 181, 31)}});

    const std::string lock = Proxy("LockScreen");
    trees.push_back({"LockScreen",
        {At("cvnPopup", kPopup, lock, 0, 0, 240, 320), At("txtTitle", kText, "cvnPopup", 70, 50, 146, 22),
            At("txtTitle_2", kText, "cvnPopup", 13, 117, 211, 22), At("txtTitle_3", kText, "cvnPopup", 13, 142, 211, 22),
            At("iconUnlock", kIcon, "cvnPopup", 27, 200, 189, 53), At("btnUnlock", kButton, "iconUnlock", 0, 0, 53, 53),
            At("txtTitle_4", kText, "cvnPopup", 13, 167, 211, 22), At("icon", kIcon, "cvnPopup", 10, 39, 53, 52)}});

    const std::string eula = Proxy("EULAScreen");
    trees.push_back({"EULAScreen",
        {At("icon", kIcon, eula, 0, 20, 240, 33), At("labelName", kText, "icon", 0, 5, 241, 23),
            At("buttonBar", kIcon, eula, 0, 270, 240, 50), At("btnAccept", kButton, "buttonBar", 5, 6, 108, 43),
            At("label", kText, "btnAccept", 10, 6, 91, 31), At("btnDecline", kButton, "buttonBar", 127, 6, 108, 43),
            At("label_2", kText, "btnDecline", 10, 6, 91, 31), At("backing", kBacking, eula, 5, 58, 230, 210),
            At("txt", "CvnTextArea", "backing", 0, 0, 230, 208)}});
    return trees;
}

TEST_F(MenuLayoutsTest, EachLayoutBuildsItsObjectsInOrderByNameClassParentAndPlace)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        // Every row fitted its class and parent, every setting applied.
        EXPECT_EQ(log.All(), "");
        using cvnLayoutTesting::Unchecked;
        // Each name is one object of the whole target, as the screens look them up.
        cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});
    }
    EXPECT_EQ(Trees().front().objects.size(), 55u);
}

TEST_F(MenuLayoutsTest, DeletingTheProxyRemovesTheWholeLayout)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
        ASSERT_NE(proxy, nullptr);
        std::vector<QPointer<QObject>> objects(proxy->Objects().begin(), proxy->Objects().end());
        ASSERT_EQ(objects.size(), tree.objects.size());
        delete proxy;
        for (const QPointer<QObject>& object : objects)
            EXPECT_TRUE(object.isNull());
        EXPECT_TRUE(target->children().isEmpty());
    }
}

// ---- What the targets receive.

TEST_F(MenuLayoutsTest, TargetsGetTheirPaletteFontThresholdAndPolicy)
{
    QWidget* menu = Build("MainMenuScreen");
    QWidget* progress = Build("ProgressScreen");
    QWidget* lock = Build("LockScreen");
    QWidget* eula = Build("EULAScreen");
    ASSERT_TRUE(menu && progress && lock && eula);

    // The menu: dark text, white button text, each greyed when disabled; bold at 10 points.
    struct Role {
        QPalette::ColorRole role;
        QColor active;
        QColor disabled;
    };
    const Role roles[] = {
        {QPalette::WindowText, QColor(0, 0, 0), QColor(191, 191, 191)},
        {QPalette::Text, QColor(0, 0, 0), QColor(191, 191, 191)},
        {QPalette::ButtonText, QColor(255, 255, 255), QColor(118, 116, 108)},
    };
    const QPalette palette = menu->palette();
    for (const Role& r : roles) {
        SCOPED_TRACE(int(r.role));
        EXPECT_EQ(palette.color(QPalette::Active, r.role), r.active);
        EXPECT_EQ(palette.color(QPalette::Inactive, r.role), r.active);
        EXPECT_EQ(palette.color(QPalette::Disabled, r.role), r.disabled);
        EXPECT_TRUE(palette.isBrushSet(QPalette::Active, r.role));
    }
    // Only those roles: the window keeps the inherited colour.
    EXPECT_FALSE(palette.isBrushSet(QPalette::Active, QPalette::Window));
    EXPECT_EQ(menu->font().pointSize(), 10);
    EXPECT_TRUE(menu->font().bold());
    EXPECT_EQ(menu->font().weight(), QFont::Bold);
    EXPECT_FALSE(menu->font().resolveMask() & QFont::FamilyResolved);

    // The lock screen's tolerance, read from its own widget.
    const QVariant threshold = lock->property("trustThreshold");
    ASSERT_TRUE(threshold.isValid());
    EXPECT_EQ(threshold.typeId(), QMetaType::UInt);
    EXPECT_EQ(threshold.toUInt(), 5u);

    // The agreement is fixed in both directions.
    EXPECT_EQ(eula->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(eula->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // No dynamic properties beyond the threshold.
    EXPECT_TRUE(menu->dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(progress->dynamicPropertyNames().isEmpty());
    EXPECT_EQ(lock->dynamicPropertyNames(), QList<QByteArray>{"trustThreshold"});
    EXPECT_TRUE(eula->dynamicPropertyNames().isEmpty());
    EXPECT_FALSE(progress->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(lock->testAttribute(Qt::WA_SetFont));
}

// ---- The main menu.

// The twelve entries by rows as the screen shows them: each row's buttons left to right, the
// caption under each.
struct MenuEntry {
    const char* row;
    const char* button;
    const char* strip;
    const char* label;
    const char* caption;
};
const MenuEntry kEntries[] = {
    {"horizontalLayoutWidget", "btnMaps", "layoutWidget", "label_4", "Map"},
    {"horizontalLayoutWidget", "btnStart", "layoutWidget", "label", "Start"},
    {"horizontalLayoutWidget", "btnStop", "layoutWidget", "label_8", "Save"},
    {"horizontalLayoutWidget", "btnTracks", "layoutWidget", "label_3", "Tracks"},
    {"horizontalLayoutWidget_3", "btnWaypoints", "layoutWidget1", "label_2", "Waypoints"},
    {"horizontalLayoutWidget_3", "btnGC", "layoutWidget1", "label_5", "Geocaches"},
    {"horizontalLayoutWidget_3", "btnRoutes", "layoutWidget1", "label_6", "Routes"},
    {"horizontalLayoutWidget_2", "btnDashboard", "layoutWidget2", "labelDashBoard", "Dashboard"},
    {"horizontalLayoutWidget_2", "btnAddress", "layoutWidget2", "labelAddress", "Address"},
    {"horizontalLayoutWidget_2", "btnCamera", "layoutWidget2", "labelMedia", "Media"},
    {"horizontalLayoutWidget_2", "btnPOI", "layoutWidget2", "labelPoi", "POI"},
    {"horizontalLayoutWidget_2", "btnSettings", "layoutWidget2", "labelTools", "Tools"},
};

// The children of a kind, left to right.
template <typename T>
std::vector<std::string> LeftToRight(QWidget* holder)
{
    const QList<T*> children = holder->findChildren<T*>(Qt::FindDirectChildrenOnly);
    std::vector<T*> widgets(children.begin(), children.end());
    std::stable_sort(widgets.begin(), widgets.end(), [](T* a, T* b) { return a->x() < b->x(); });
    std::vector<std::string> names;
    for (T* widget : widgets)
        names.push_back(widget->objectName().toStdString());
    return names;
}

TEST_F(MenuLayoutsTest, EachStripNamesItsRowsButtonsInTheirOrderAndRetranslationKeepsIt)
{
    QWidget* target = Build("MainMenuScreen");
    ASSERT_NE(target, nullptr);
    cvnILayoutFactory* factory = Factory("MainMenuScreen");
    const auto snapshot = [&] {
        std::map<std::string, std::string> seen;
        for (auto* box : target->findChildren<CvnTextBox*>())
            seen[box->objectName().toStdString()] = box->content().toStdString();
        for (auto* button : target->findChildren<CvnPushButton*>())
            seen[button->objectName().toStdString()] = button->text().toStdString();
        seen["(target title)"] = target->windowTitle().toStdString();
        seen["(objects)"] = std::to_string(target->findChildren<QObject*>().size());
        return seen;
    };
    const auto check = [&] {
        std::map<std::string, std::vector<std::string>> buttons;
        std::map<std::string, std::vector<std::string>> labels;
        for (const MenuEntry& e : kEntries) {
            SCOPED_TRACE(e.label);
            buttons[e.row].push_back(e.button);
            labels[e.strip].push_back(e.label);
            auto* label = Find<CvnTextBox>(target, e.label);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->content().toStdString(), e.caption);
            // Not the button's child: only the common order ties them.
            EXPECT_EQ(label->parentWidget()->objectName().toStdString(), e.strip);
        }
        for (const auto& [row, names] : buttons)
            EXPECT_EQ(LeftToRight<CvnPushButton>(Find<QWidget>(target, row.c_str())), names) << row;
        for (const auto& [strip, names] : labels)
            EXPECT_EQ(LeftToRight<CvnTextBox>(Find<QWidget>(target, strip.c_str())), names) << strip;
    };
    check();
    // What a screen put there goes; nothing else gets a text.
    for (auto* box : target->findChildren<CvnTextBox*>())
        box->setContent(QStringLiteral("screen value"));
    target->setWindowTitle(QStringLiteral("screen title"));
    factory->Retranslate(0, target);
    check();
    const auto once = snapshot();
    EXPECT_EQ(once.at("(target title)"), "screen title");
    for (const char* button : {"btnBack", "btnStart", "btnStop", "btnSettings"})
        EXPECT_EQ(once.at(button), "") << button;
    factory->Retranslate(0, target);
    EXPECT_EQ(snapshot(), once);
}

TEST_F(MenuLayoutsTest, TheFirstRowHoldsStartAndStopSideBySideAtItsContentsSize)
{
    QWidget* target = Build("MainMenuScreen");
    ASSERT_NE(target, nullptr);
    auto* row = Find<QWidget>(target, "horizontalLayoutWidget");
    auto* start = Find<CvnPushButton>(target, "btnStart");
    auto* stop = Find<CvnPushButton>(target, "btnStop");
    ASSERT_TRUE(row && start && stop);
    // A menu button is the size of its round picture.
    const QSize round = QPixmap(QStringLiteral(":/Buttons/b_RoundButton.mif")).size();
    ASSERT_FALSE(round.isEmpty());
    EXPECT_EQ(start->size(), round);
    EXPECT_EQ(stop->geometry().topLeft(), start->geometry().topRight() + QPoint(1 + 6, 0));
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(stop->isVisible());

    // Four buttons and three gaps of 6, at its place: not the 233 x 80 it was made with.
    const QRect contents(5, 24, 4 * round.width() + 3 * 6, round.height());
    ASSERT_NE(contents.size(), QSize(233, 80)) << "the stand-in picture hides the fixed size";
    EXPECT_EQ(row->geometry(), contents);
    // Given another size, it takes its contents' size back when laid out.
    row->resize(233, 80);
    row->layout()->activate();
    EXPECT_EQ(row->geometry(), contents);
    // The other rows keep theirs, whatever their buttons.
    EXPECT_EQ(Find<QWidget>(target, "horizontalLayoutWidget_2")->geometry(), QRect(5, 223, 233, 76));
    EXPECT_EQ(Find<QWidget>(target, "horizontalLayoutWidget_3")->geometry(), QRect(5, 120, 236, 80));
}

TEST_F(MenuLayoutsTest, TheLastRowAndItsStripLieOverTheBottomBar)
{
    QWidget* target = Build("MainMenuScreen");
    ASSERT_NE(target, nullptr);
    QWidget* proxy = ProxyOf(target, "MainMenuScreen");
    ASSERT_NE(proxy, nullptr);
    const QObjectList& siblings = proxy->children();
    const auto stacking = [&](const char* name) { return siblings.indexOf(Find<QWidget>(target, name)); };
    EXPECT_GT(stacking("horizontalLayoutWidget_2"), stacking("statusBar"));
    EXPECT_GT(stacking("backing_3"), stacking("statusBar"));
    // Where they overlap the bar's tools button, a tap reaches the strip's label, and above the
    // strip the row's button.
    auto* tools = Find<QWidget>(target, "btnTools");
    ASSERT_NE(tools, nullptr);
    // Below the row's last line (298), inside the strip (294 to 315).
    const QPoint inTools = tools->mapTo(proxy, QPoint(30, 28));
    ASSERT_EQ(inTools, QPoint(120, 305));
    QWidget* hit = proxy->childAt(inTools);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, tools);
    EXPECT_TRUE(Find<QWidget>(target, "backing_3")->isAncestorOf(hit)) << hit->objectName().toStdString();
    QWidget* above = proxy->childAt(inTools.x(), 285);
    ASSERT_NE(above, nullptr);
    EXPECT_TRUE(Find<QWidget>(target, "horizontalLayoutWidget_2")->isAncestorOf(above))
        << above->objectName().toStdString();
}

TEST_F(MenuLayoutsTest, MenuButtonsAndLabelsGetTheirSettings)
{
    QWidget* target = Build("MainMenuScreen");
    ASSERT_NE(target, nullptr);
    for (const MenuEntry& e : kEntries) {
        SCOPED_TRACE(e.button);
        auto* button = Find<CvnPushButton>(target, e.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->shiftOnPress(), QPoint(1, 1));
        auto* label = Find<CvnTextBox>(target, e.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(label->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        EXPECT_EQ(label->minimumSize(), QSize(70, 0));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(int(label->alignment()), 0x84);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->font().pixelSize(), 14);
        // No font of its own: the target's bold one.
        EXPECT_TRUE(label->font().bold());
        // Dark text from the target.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }
    auto* row = Find<QWidget>(target, "horizontalLayoutWidget");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->layout()->sizeConstraint(), QLayout::SetFixedSize);
    struct Box {
        const char* name;
        int spacing;
    };
    for (const Box& b : {Box{"horizontalLayout_4", 6}, Box{"horizontalLayout", 4}, Box{"horizontalLayout_2", 4},
             Box{"horizontalLayout_3", 4}, Box{"horizontalLayout_6", 6}, Box{"horizontalLayout_5", 6}}) {
        auto* box = target->findChild<QHBoxLayout*>(QString::fromLatin1(b.name));
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->spacing(), b.spacing) << b.name;
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0)) << b.name;
        if (std::string(b.name) != "horizontalLayout_4") {
            EXPECT_EQ(box->sizeConstraint(), QLayout::SetDefaultConstraint) << b.name;
        }
    }
}

// ---- Progress, lock and agreement.

TEST_F(MenuLayoutsTest, ProgressStandsAtThirtyWithoutText)
{
    QWidget* target = Build("ProgressScreen");
    ASSERT_NE(target, nullptr);
    auto* bar = Find<CvnProgressBar>(target, "progressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 30);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(int(bar->alignment()), 0x84);
    auto* popup = Find<CvnPopup>(target, "ProgressScreenClass");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->clientAreaHeight(), 80);
}

TEST_F(MenuLayoutsTest, TheLockKnobMovesWithItsTrack)
{
    QWidget* target = Build("LockScreen");
    ASSERT_NE(target, nullptr);
    auto* track = Find<CvnIcon>(target, "iconUnlock");
    auto* knob = Find<CvnPushButton>(target, "btnUnlock");
    ASSERT_TRUE(track && knob);
    ASSERT_EQ(knob->parentWidget(), track);
    // At the track's left end.
    EXPECT_EQ(knob->mapTo(target, QPoint(0, 0)), track->mapTo(target, QPoint(0, 0)));
    track->move(track->pos() + QPoint(-20, 30));
    EXPECT_EQ(knob->mapTo(target, QPoint(0, 0)), QPoint(7, 230));
    EXPECT_EQ(knob->pos(), QPoint(0, 0));
    // No pressed picture: the knob shows its face while dragged.
    EXPECT_TRUE(knob->pressed().isNull());
    auto* popup = Find<CvnPopup>(target, "cvnPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->clientAreaHeight(), 150);
    EXPECT_EQ(popup->font().family(), QStringLiteral("Arial"));
    EXPECT_FALSE(popup->font().bold());
}

TEST_F(MenuLayoutsTest, TheAgreementTitleIsClippedByItsBarAndTheTextAreaIsClear)
{
    QWidget* target = Build("EULAScreen");
    ASSERT_NE(target, nullptr);
    auto* bar = Find<CvnIcon>(target, "icon");
    auto* title = Find<CvnTextBox>(target, "labelName");
    ASSERT_TRUE(bar && title);
    EXPECT_EQ(title->width(), 241);
    EXPECT_EQ(bar->width(), 240);
    // The pixel column past the bar is not shown.
    EXPECT_EQ(title->visibleRegion().boundingRect(), QRect(0, 0, 240, 23));

    auto* area = Find<CvnTextArea>(target, "txt");
    ASSERT_NE(area, nullptr);
    const QPalette palette = area->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(255, 255, 255, 0));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Base), QColor(255, 255, 255, 0));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), QColor(0, 0, 0, 255));
    EXPECT_EQ(area->font().pointSize(), 10);
    EXPECT_TRUE(area->font().bold());
}

// The fonts, palettes and alignments of the pop-ups' and the agreement's texts.
TEST_F(MenuLayoutsTest, TextBoxesGetTheirFontsPalettesAndAlignments)
{
    enum class Colour { Inherited, White, Dark, WhiteButton };
    struct Case {
        const char* layout;
        const char* box;
        Colour colour;
        QFont::Weight weight;
        int alignment;
        int pixelSize;
    };
    const Case cases[] = {
        {"ProgressScreen", "txtPleaseWait", Colour::White, QFont::Normal, 0x81, 20},
        {"ProgressScreen", "txtProgressText", Colour::Inherited, QFont::Normal, 0x84, 18},
        {"LockScreen", "txtTitle", Colour::White, QFont::Bold, 0x84, 16},
        {"LockScreen", "txtTitle_2", Colour::Dark, QFont::Bold, 0x84, 16},
        {"LockScreen", "txtTitle_3", Colour::Dark, QFont::Bold, 0x84, 16},
        {"LockScreen", "txtTitle_4", Colour::Dark, QFont::Bold, 0x84, 16},
        {"EULAScreen", "labelName", Colour::White, QFont::Normal, 0x84, 14},
        {"EULAScreen", "label", Colour::WhiteButton, QFont::Bold, 0x84, 16},
        {"EULAScreen", "label_2", Colour::WhiteButton, QFont::Bold, 0x84, 16},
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
        EXPECT_EQ(box->font().weight(), c.weight);
        EXPECT_EQ(box->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(int(box->alignment()), c.alignment);
        const QPalette palette = box->palette();
        const QPalette inherited = box->parentWidget()->palette();
        const QColor white(255, 255, 255);
        switch (c.colour) {
        case Colour::Inherited:
            EXPECT_EQ(palette.color(QPalette::WindowText), inherited.color(QPalette::WindowText));
            break;
        case Colour::White:
            EXPECT_EQ(palette.color(QPalette::WindowText), white);
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
            break;
        case Colour::Dark:
            EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0, 0, 0));
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
            break;
        case Colour::WhiteButton:
            EXPECT_EQ(palette.color(QPalette::ButtonText), white);
            EXPECT_EQ(palette.color(QPalette::WindowText), inherited.color(QPalette::WindowText));
            break;
        }
    }
}

// What retranslation leaves on the pop-ups and the agreement after a screen wrote there.
TEST_F(MenuLayoutsTest, RetranslationSetsTheCaptionsAndEmptiesTheAgreement)
{
    struct Case {
        const char* layout;
        const char* box;
        const char* text;
    };
    const Case cases[] = {
        {"ProgressScreen", "txtPleaseWait", "Please Wait..."},
        {"ProgressScreen", "txtProgressText", "Loading..."},
        {"LockScreen", "txtTitle", "Locked"},
        {"LockScreen", "txtTitle_2", "Hold Menu button"},
        {"LockScreen", "txtTitle_3", "down to disable"},
        {"LockScreen", "txtTitle_4", "Keylock"},
        {"EULAScreen", "labelName", "End User License Agreement"},
        {"EULAScreen", "label", "Accept"},
        {"EULAScreen", "label_2", "Decline"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
    }
    for (const auto& [layout, target] : built) {
        for (auto* box : target->findChildren<CvnTextBox*>())
            box->setContent(QStringLiteral("screen value"));
    }
    auto* area = Find<CvnTextArea>(built.at("EULAScreen"), "txt");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    area->setHtml(QStringLiteral("<p>The agreement</p>"));
    auto* bar = Find<CvnProgressBar>(built.at("ProgressScreen"), "progressBar");
    ASSERT_NE(bar, nullptr);
    bar->setValue(70);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [layout, target] : built)
            Factory(layout)->Retranslate(0, target);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.layout) + " " + c.box + " pass " + std::to_string(pass));
            auto* box = Find<CvnTextBox>(built.at(c.layout), c.box);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->content().toStdString(), c.text);
        }
        // The screen fills the agreement again after each; the bar's value is the screen's.
        EXPECT_TRUE(area->toPlainText().isEmpty());
        EXPECT_EQ(bar->value(), 70);
    }
}

// ---- Pictures.

TEST_F(MenuLayoutsTest, WidgetsShowThePicturesOfTheirPaths)
{
    enum class Face { Image, Normal, Pressed, FrameTop, FrameFill, FrameBottom, FrameBrush };
    struct Case {
        const char* layout;
        const char* widget;
        Face face;
        const char* path;
    };
    const Case cases[] = {
        {"MainMenuScreen", "statusBar", Face::Image, ":/Bkgd/bkgd_BottomBar.mif"},
        {"MainMenuScreen", "btnBack", Face::Pressed, ":/Buttons/b_Back_h.mif"},
        {"MainMenuScreen", "btnTools", Face::Normal, ":/Icons/i_ToolBar_Settings.mif"},
        {"MainMenuScreen", "btnContextMenu", Face::Pressed, ":/Icons/i_ToolBar_Menu_h.mif"},
        {"MainMenuScreen", "btnStop", Face::Normal, ":/Buttons/b_RoundButton.mif"},
        {"MainMenuScreen", "btnSettings", Face::Pressed, ":/Buttons/b_RoundButton_h.mif"},
        {"MainMenuScreen", "iconMaps", Face::Image, ":/Icons/i_MainMenu_Maps.mif"},
        {"MainMenuScreen", "iconStart_2", Face::Image, ":/Icons/i_MainMenu_Stop.mif"},
        {"MainMenuScreen", "iconCamera", Face::Image, ":/Icons/i_MainMenu_Media.mif"},
        {"MainMenuScreen", "iconGC", Face::Image, ":/Icons/i_MainMenu_Geacaches.mif"},
        {"MainMenuScreen", "iconWpt", Face::Image, ":/Icons/i_MainMenu_Waypoints.mif"},
        {"ProgressScreen", "ProgressScreenClass", Face::FrameTop, ":/Bkgd/bkgd_ContextualMenu_Top.mif"},
        {"ProgressScreen", "ProgressScreenClass", Face::FrameBrush, ":/Bkgd/shadow_brush.mif"},
        {"LockScreen", "cvnPopup", Face::FrameFill, ":/Bkgd/bkgd_ContextualMenu_Middle.mif"},
        {"LockScreen", "cvnPopup", Face::FrameBottom, ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"},
        {"LockScreen", "iconUnlock", Face::Image, ":/Bkgd/bkgd_screenlock.mif"},
        {"LockScreen", "btnUnlock", Face::Normal, ":/Buttons/b_screenlock_btn.mif"},
        {"LockScreen", "icon", Face::Image, ":/Buttons/b_screenlock_btn.mif"},
        {"EULAScreen", "icon", Face::Image, ":/Bkgd/bkgd_TitleAreaIndicator.mif"},
        {"EULAScreen", "buttonBar", Face::Image, ":/Bkgd/bkgd_BottomBar.mif"},
        {"EULAScreen", "btnDecline", Face::Normal, ":/Buttons/b_btnWide.mif"},
        {"EULAScreen", "btnAccept", Face::Pressed, ":/Buttons/b_btnWide_h.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.widget + " " + c.path);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        QPixmap shown;
        switch (c.face) {
        case Face::Image: shown = qobject_cast<CvnIcon*>(widget)->image(); break;
        case Face::Normal: shown = qobject_cast<CvnPushButton*>(widget)->normal(); break;
        case Face::Pressed: shown = qobject_cast<CvnPushButton*>(widget)->pressed(); break;
        case Face::FrameTop: shown = qobject_cast<CvnPopup*>(widget)->imageTop(); break;
        case Face::FrameFill: shown = qobject_cast<CvnPopup*>(widget)->imageFill(); break;
        case Face::FrameBottom: shown = qobject_cast<CvnPopup*>(widget)->imageBottom(); break;
        case Face::FrameBrush: shown = qobject_cast<CvnPopup*>(widget)->imageBkgndBrush(); break;
        }
        EXPECT_TRUE(Shows(shown, c.path));
    }
}

}  // namespace
