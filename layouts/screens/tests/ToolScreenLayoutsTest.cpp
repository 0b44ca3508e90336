// The icon selector, HTML viewer, fishing-and-hunting, route simulation and start-up layouts,
// built through the loaded layouts library over the stand-in pictures: the trees by name, class,
// parent and place, the target settings, and what each screen relies on after setupUi and after
// every retranslateUi.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnAnimationCtrl.h"
#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutRegistry.h"
#include "cvnCalendarWidget.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QGridLayout>
#include <QResource>
#include <QTextBrowser>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

class ToolScreenLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

// The parent by its object name: of a layout, its widget or outer layout.
using cvnLayoutTesting::Object;

Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h)};
}
// Placed by a layout, or a layout.
Object On(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent};
}

struct Tree {
    std::string base;
    std::vector<Object> objects;  // in creation order
};

// A widget's own parts that share its name (the calendar's day grid).
bool UnderItsName(const QObject* object)
{
    for (const QObject* above = object->parent(); above; above = above->parent()) {
        if (above->objectName() == object->objectName())
            return true;
    }
    return false;
}

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kWidget = "QWidget";

std::vector<Tree> Trees()
{
    const std::string icons = Proxy("IconSelectorScreen");
    const std::string html = Proxy("HTMLViewerScreen");
    const std::string fish = Proxy("FishHuntScreen");
    const std::string route = Proxy("RouteSimulationMenuScreen");
    const std::string startup = Proxy("StartupScreen");
    return {
        {"IconSelectorScreen",
            {
                At("IconSelectorScreenPopup", "CvnPopup", icons, 0, 0, 240, 320),
                At("txtTitle", kText, "IconSelectorScreenPopup", 16, 20, 207, 28),
                At("btnClose", kButton, "IconSelectorScreenPopup", 186, 22, 27, 27),
                At("scrollArea", "CvnScrollArea", "IconSelectorScreenPopup", 17, 73, 205, 220),
                // Taken by the scroll area, which sizes it.
                On("scrollAreaWidgetContents", kWidget, "qt_scrollarea_viewport"),
                At("gridLayoutWidget", kWidget, "scrollAreaWidgetContents", 0, 0, 204, 218),
                On("gridLayout", "QGridLayout", "gridLayoutWidget"),
                On("iconButtonBack", kIcon, "gridLayoutWidget"),
                At("textBox", kText, "iconButtonBack", -6, 20, 70, 20),
            }},
        {"HTMLViewerScreen",
            {
                At("icon", kIcon, html, 0, 21, 240, 46),
                At("labelName", kText, "icon", 0, 0, 240, 46),
                At("bottomBar", kIcon, html, 0, 270, 240, 50),
                At("btnBack", kButton, "bottomBar", 0, 7, 60, 43),
                At("ScrollButtonsWidget", kWidget, "bottomBar", 60, 7, 120, 43),
                At("backing", "CvnBacking", html, 5, 71, 230, 241),
                At("txtHtmlArea", "CvnTextArea", "backing", 0, 0, 230, 241),
            }},
        {"FishHuntScreen",
            {
                At("statusBar", kIcon, fish, 0, 270, 240, 50),
                At("btnBack", kButton, "statusBar", 0, 7, 60, 43),
                At("icon", kIcon, fish, 0, 13, 240, 46),
                At("labelName", kText, "icon", 43, 8, 188, 34),
                At("labelPage", kText, "icon", 218, 17, 231, 21),
                At("icon_2", kIcon, "icon", 4, 7, 38, 38),
                At("backing", "CvnBacking", fish, 0, 60, 240, 260),
                At("layoutWidget", kWidget, "backing", 0, 167, 241, 93),
                On("verticalLayout_00", "QVBoxLayout", "layoutWidget"),
                On("horizontalLayout_01", "QHBoxLayout", "verticalLayout_00"),
                On("lblExellent", kText, "layoutWidget"),
                On("txtExellent", "QTextBrowser", "layoutWidget"),
                On("horizontalLayout_02", "QHBoxLayout", "verticalLayout_00"),
                On("lblGood", kText, "layoutWidget"),
                On("txtGood", "QTextBrowser", "layoutWidget"),
                At("calendarWidget", "cvnCalendarWidget", "backing", 0, 0, 240, 168),
            }},
        {"RouteSimulationMenuScreen",
            {
                At("icon", kIcon, route, 0, 0, 240, 33),
                At("labelName", kText, "icon", 0, 5, 241, 23),
                At("bottomBar", kIcon, route, 0, 270, 240, 50),
                At("btnBack", kButton, "bottomBar", 0, 7, 60, 43),
                At("btnStart", kButton, route, 10, 235, 55, 70),
                At("lblName_2", kText, "btnStart", -3, 12, 61, 20),
                At("ItemIcon", kIcon, "btnStart", 17, 39, 21, 22),
                At("btnStop", kButton, route, 174, 235, 55, 70),
                At("lblName", kText, "btnStop", -2, 12, 61, 20),
                At("ItemIcon_2", kIcon, "btnStop", 13, 32, 30, 28),
                At("chkSpeed_10", "CvnCheckBox", route, 36, 72, 28, 29),
                At("lblSpeed_10", kText, route, 33, 106, 34, 20),
                At("icon_CurrentStatus", kIcon, route, 0, 171, 240, 28),
                At("labelCurrentStatus", kText, "icon_CurrentStatus", 0, 0, 241, 21),
                At("lblCurrentStatus", kText, route, 4, 150, 191, 16),
                At("btnRestart", kButton, route, 84, 235, 73, 45),
                At("lblName_3", kText, "btnRestart", 5, 12, 61, 20),
                At("lblSpeedFactor", kText, route, 4, 42, 191, 16),
                At("lblSpeed_15", kText, route, 102, 106, 39, 20),
                At("chkSpeed_15", "CvnCheckBox", route, 107, 72, 28, 29),
                At("lblSpeed_20", kText, route, 176, 106, 30, 20),
                At("chkSpeed_20", "CvnCheckBox", route, 176, 72, 28, 29),
            }},
        {"StartupScreen",
            {
                At("iconLogo", kIcon, startup, 0, 0, 240, 320),
                At("txtCopyright", "CvnTextArea", "iconLogo", 0, 215, 240, 105),
                At("txtVersion", kText, "iconLogo", 0, 195, 240, 20),
                At("pAnimationCtrl", "CvnAnimationCtrl", "iconLogo", 80, 83, 85, 87),
                At("ownerInfoContainer", kWidget, "iconLogo", 0, 215, 240, 105),
                At("txtOwnerName", kText, "ownerInfoContainer", 0, 15, 240, 20),
                At("txtOwnerPhone", kText, "ownerInfoContainer", 0, 40, 240, 20),
                At("txtStatus", kText, "ownerInfoContainer", 0, 65, 240, 35),
                At("txtProductName", kText, "iconLogo", 0, 170, 240, 24),
            }},
    };
}

TEST_F(ToolScreenLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentAndPlace)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();

        // Each name once in the whole target, but for a widget's own parts; the looks are the
        // other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, QSize(240, 320), tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true,
                .passOver = UnderItsName});
    }
}

TEST_F(ToolScreenLayoutsTest, TargetSettingsAreThoseOfEachLayout)
{
    const QColor white(255, 255, 255, 255);
    const QColor black(0, 0, 0, 255);
    const QColor clear(0, 0, 0, 0);
    struct Colour {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor colour;
    };
    // The transparent screen palette of the HTML viewer and fishing and hunting.
    const std::vector<Colour> transparent = {
        {QPalette::Active, QPalette::WindowText, white},
        {QPalette::Disabled, QPalette::WindowText, clear},
        {QPalette::Inactive, QPalette::Base, black},
        {QPalette::Disabled, QPalette::Base, clear},
        {QPalette::Active, QPalette::Window, clear},
        {QPalette::Disabled, QPalette::BrightText, white},
        {QPalette::Active, QPalette::AlternateBase, QColor(0, 0, 0, 127)},
        {QPalette::Disabled, QPalette::ToolTipBase, QColor(255, 255, 220, 255)},
    };
    const std::vector<Colour> splash = {
        {QPalette::Active, QPalette::WindowText, white},
        {QPalette::Inactive, QPalette::Base, white},
        {QPalette::Active, QPalette::Window, black},
        {QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108, 255)},
        {QPalette::Disabled, QPalette::Base, black},
        {QPalette::Disabled, QPalette::Window, black},
    };
    struct Case {
        const char* layout;
        bool fixedPolicy;
        QSize minimum;
        QSize maximum;
        std::vector<Colour> palette;
    };
    const QSize none(0, 0);
    const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const Case cases[] = {
        {"IconSelectorScreen", false, none, unbounded, {}},
        {"HTMLViewerScreen", true, none, unbounded, transparent},
        {"FishHuntScreen", false, none, unbounded, transparent},
        {"RouteSimulationMenuScreen", false, none, unbounded, {}},
        {"StartupScreen", true, QSize(240, 320), QSize(240, 320), splash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->dynamicPropertyNames().isEmpty());
        const QSizePolicy::Policy policy = c.fixedPolicy ? QSizePolicy::Fixed : QSizePolicy::Preferred;
        EXPECT_EQ(target->sizePolicy().horizontalPolicy(), policy);
        EXPECT_EQ(target->sizePolicy().verticalPolicy(), policy);
        EXPECT_EQ(target->minimumSize(), c.minimum);
        EXPECT_EQ(target->maximumSize(), c.maximum);
        for (const Colour& colour : c.palette)
            EXPECT_EQ(target->palette().color(colour.group, colour.role), colour.colour) << colour.group << " " << colour.role;
    }
    // The start-up screen offers no context menu and has an empty title, and its background is
    // the splash picture's, not the palette's.
    QWidget* startup = Build("StartupScreen");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(startup->windowTitle().isEmpty());
    EXPECT_FALSE(startup->autoFillBackground());
}

TEST_F(ToolScreenLayoutsTest, TheIconSelectorsGridHoldsOnlyTheSampleIconInsideTheScrollArea)
{
    InstallTestLanguage();
    QWidget* target = Build("IconSelectorScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    QWidget* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    auto* grid = Find<QGridLayout>(target, "gridLayout");
    auto* sample = Find<CvnIcon>(target, "iconButtonBack");
    ASSERT_TRUE(area && contents && grid && sample);
    EXPECT_EQ(area->widget(), contents);
    EXPECT_NE(contents->parentWidget(), Find<QWidget>(target, "IconSelectorScreen240x320_proxy"));
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->widgetResizable());

    ASSERT_EQ(grid->count(), 1);
    EXPECT_EQ(grid->itemAt(0)->widget(), sample);
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(0, &row, &column, &rows, &columns);
    EXPECT_EQ(QRect(column, row, columns, rows), QRect(0, 0, 1, 1));
    EXPECT_EQ(grid->verticalSpacing(), 20);
    EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(grid->sizeConstraint(), QLayout::SetMinimumSize);
    EXPECT_TRUE(Shows(sample->image(), ":/Buttons/b_Color_f.mif"));

    // The sample's label: untranslated, elided where it does not fit; the title translated.
    auto* label = Find<CvnTextBox>(target, "textBox");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->content(), QStringLiteral("OneTouch"));
    EXPECT_TRUE(label->ellipsis());
    EXPECT_EQ(Find<CvnTextBox>(target, "txtTitle")->content(), QStringLiteral("Symbol waehlen"));
}

TEST_F(ToolScreenLayoutsTest, TheFishingPeriodRowsDifferAndTheirFieldsStayLow)
{
    InstallTestLanguage();
    QWidget* target = Build("FishHuntScreen");
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* name;
        QSizePolicy::Policy horizontal;
        QSizePolicy::Policy vertical;
    };
    // The excellent row's label keeps the text box's own policy.
    const QSizePolicy own = CvnTextBox().sizePolicy();
    const Case cases[] = {
        {"lblExellent", own.horizontalPolicy(), own.verticalPolicy()},
        {"lblGood", QSizePolicy::Expanding, QSizePolicy::Preferred},
        {"txtExellent", QSizePolicy::Expanding, QSizePolicy::Preferred},
        {"txtGood", QSizePolicy::Preferred, QSizePolicy::Expanding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* widget = Find<QWidget>(target, c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->sizePolicy().horizontalPolicy(), c.horizontal);
        EXPECT_EQ(widget->sizePolicy().verticalPolicy(), c.vertical);
    }
    for (const char* name : {"txtExellent", "txtGood"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QTextBrowser>(target, name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->maximumHeight(), 42);
        EXPECT_LE(field->height(), 42);
        EXPECT_GT(field->height(), 0);
        EXPECT_EQ(field->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(field->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(field->tabStopDistance(), 80);
    }
    // The period table lies above the calendar where they meet.
    QWidget* table = Find<QWidget>(target, "layoutWidget");
    auto* calendar = Find<cvnCalendarWidget>(target, "calendarWidget");
    ASSERT_TRUE(table && calendar);
    const QObjectList& siblings = table->parentWidget()->children();
    EXPECT_GT(siblings.indexOf(table), siblings.indexOf(calendar));
    QWidget* meeting = table->parentWidget()->childAt(120, 167);
    ASSERT_NE(meeting, nullptr);
    EXPECT_TRUE(meeting == table || table->isAncestorOf(meeting)) << meeting->objectName().toStdString();
    EXPECT_FALSE(calendar->dateEditEnabled());
    EXPECT_TRUE(Shows(calendar->prevMonthNormal(), ":/Buttons/b_KB_MoveLeft.mif"));
    EXPECT_TRUE(Shows(calendar->nextMonthFocused(), ":/Buttons/b_KB_MoveRight_f.mif"));

    // The page number is the screen's: every retranslateUi empties it.
    auto* page = Find<CvnTextBox>(target, "labelPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->content().isEmpty());
    page->setContent(QStringLiteral("2/3"));
    Retranslate("FishHuntScreen", target);
    EXPECT_TRUE(page->content().isEmpty());
    EXPECT_EQ(Find<CvnTextBox>(target, "labelName")->content(), QStringLiteral("Fischen und Jagen"));
}

TEST_F(ToolScreenLayoutsTest, RetranslationEmptiesTheHtmlPageAndItsTitle)
{
    QWidget* target = Build("HTMLViewerScreen");
    ASSERT_NE(target, nullptr);
    auto* page = Find<CvnTextArea>(target, "txtHtmlArea");
    auto* title = Find<CvnTextBox>(target, "labelName");
    ASSERT_TRUE(page && title);
    EXPECT_TRUE(page->toPlainText().isEmpty());
    EXPECT_TRUE(title->content().isEmpty());
    // No background of its own: the backing shows through.
    EXPECT_EQ(page->palette().brush(QPalette::Active, QPalette::Base).style(), Qt::NoBrush);
    EXPECT_FALSE(page->autoFillBackground());

    page->setHtml(QStringLiteral("<p>Help page</p>"));
    title->setContent(QStringLiteral("Help"));
    Retranslate("HTMLViewerScreen", target);
    EXPECT_TRUE(page->toPlainText().isEmpty());
    EXPECT_TRUE(title->content().isEmpty());
}

TEST_F(ToolScreenLayoutsTest, TheRouteSimulationMenuShowsEveryButtonChecksNoSpeedAndResetsItsStatus)
{
    QWidget* target = Build("RouteSimulationMenuScreen");
    ASSERT_NE(target, nullptr);
    for (const char* name : {"btnStart", "btnRestart", "btnStop"}) {
        auto* button = Find<CvnPushButton>(target, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(button->eventPropagation()) << name;
        EXPECT_EQ(button->focused().toImage(), button->normal().toImage()) << name;
    }
    for (const char* name : {"chkSpeed_10", "chkSpeed_15", "chkSpeed_20"}) {
        auto* box = Find<CvnCheckBox>(target, name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(box->isChecked()) << name;
        EXPECT_EQ(box->iconSize(), QSize(16, 16)) << name;
        EXPECT_TRUE(Shows(box->getCheckedImg(), ":/Icons/i_RadioButton_sel.mif")) << name;
    }
    // The stop key shows the pop-ups' close picture.
    EXPECT_TRUE(Shows(Find<CvnIcon>(target, "ItemIcon_2")->image(), ":/Buttons/b_ContextualMenu_Close.mif"));

    auto* status = Find<CvnTextBox>(target, "labelCurrentStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->content(), QStringLiteral("No Simulation"));
    for (int run = 0; run < 2; ++run) {
        status->setContent(QStringLiteral("Simulation"));
        Retranslate("RouteSimulationMenuScreen", target);
        EXPECT_EQ(status->content(), QStringLiteral("No Simulation")) << run;
    }
    InstallTestLanguage();
    status->setContent(QStringLiteral("Simulation"));
    Retranslate("RouteSimulationMenuScreen", target);
    EXPECT_EQ(status->content(), QStringLiteral("Keine Simulation"));
}

TEST_F(ToolScreenLayoutsTest, TheStartupScreenAnimatesSixteenFramesUnderTheOwnerInformation)
{
    InstallTestLanguage();
    QWidget* target = Build("StartupScreen");
    ASSERT_NE(target, nullptr);
    // Root paths, from the resource the start-up registers.
    EXPECT_TRUE(Shows(Find<CvnIcon>(target, "iconLogo")->image(), ":/bkgd_Splash.mif"));
    auto* animation = Find<CvnAnimationCtrl>(target, "pAnimationCtrl");
    ASSERT_NE(animation, nullptr);
    QStringList frames;
    for (int frame = 1; frame <= 16; ++frame)
        frames.append(QStringLiteral(":/i_SplashStopwatch%1.mif").arg(frame, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(animation->imageList(), frames);
    EXPECT_EQ(animation->framesNum(), 16);
    for (const QString& frame : frames)
        EXPECT_FALSE(QPixmap(frame).isNull()) << frame.toStdString();

    // The owner information, made later, lies over the copyright area: a tap there reaches it.
    QWidget* logo = Find<QWidget>(target, "iconLogo");
    QWidget* owner = Find<QWidget>(target, "ownerInfoContainer");
    auto* copyright = Find<CvnTextArea>(target, "txtCopyright");
    ASSERT_TRUE(logo && owner && copyright);
    EXPECT_EQ(owner->geometry(), copyright->geometry());
    EXPECT_GT(logo->children().indexOf(owner), logo->children().indexOf(copyright));
    QWidget* hit = logo->childAt(copyright->geometry().center());
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == owner || owner->isAncestorOf(hit)) << hit->objectName().toStdString();
    EXPECT_EQ(copyright->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The copyright is the screen's: every retranslateUi empties it.
    EXPECT_TRUE(copyright->toPlainText().isEmpty());
    copyright->setPlainText(QStringLiteral("Copyright 2026"));
    Retranslate("StartupScreen", target);
    EXPECT_TRUE(copyright->toPlainText().isEmpty());

    // Initial contents, never translated (the test language files them).
    struct Case {
        const char* name;
        QString content;
    };
    const Case cases[] = {
        {"txtVersion", QStringLiteral("v0.01")},
        {"txtProductName", QString::fromUtf16(u"Ventrix\u00AE A2")},
        {"txtOwnerName", QString()},
        {"txtOwnerPhone", QString()},
        {"txtStatus", QString()},
    };
    for (const Case& c : cases) {
        auto* box = Find<CvnTextBox>(target, c.name);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->content(), c.content) << c.name;
    }
    EXPECT_TRUE(Find<CvnTextBox>(target, "txtOwnerName")->ellipsis());
    EXPECT_FALSE(Find<CvnTextBox>(target, "txtStatus")->ellipsis());
    EXPECT_TRUE(Find<CvnTextBox>(target, "txtStatus")->wordWrap());
}

}  // namespace
