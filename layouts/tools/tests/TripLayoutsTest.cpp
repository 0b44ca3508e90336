// The trip summary and its row, the image viewer, the geocache summary and its row and the
// area pop-up, built through the loaded layouts library over stand-in pictures: every tree by
// name, class, parent, place, pictures and fonts, the settings the screens rely on, the
// stacking where parts overlap, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QPalette>
#include <QPixmap>
#include <QResource>
#include <QStackedWidget>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::ExpectTree;
using cvnLayoutTesting::Face;
using cvnLayoutTesting::HitAt;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;
using cvnLayoutTesting::Tree;
using cvnLayoutTesting::Unchecked;

class TripLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kListButton = "CvnListButton";
constexpr const char* kList = "CvnList";
constexpr const char* kWidget = "QWidget";

std::vector<Object> BottomBar(const std::string& base)
{
    return {
        {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}},
    };
}

std::vector<std::pair<const char*, const char*>> RowPictures()
{
    return {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"},
        {"focused", ":/Buttons/b_list_f.mif"}};
}

std::vector<std::pair<const char*, const char*>> MenuButton()
{
    return {{"normal", ":/Buttons/b_Menu.mif"}, {"pressed", ":/Buttons/b_Menu_h.mif"}};
}

std::vector<Tree> Trees()
{
    const char* title = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
    std::vector<Tree> trees;

    std::vector<Object> trip = BottomBar("TripSummaryScreen");
    trip.insert(trip.end(), {
        {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
        {"icon_2", kIcon, Proxy("TripSummaryScreen"), QRect(0, 20, 240, 46), {{"image", title}}},
        {"txtName", kText, "icon_2", QRect(45, 0, 154, 45), {}, Face::Bold, 16},
        {"txtCurPage", kText, "icon_2", QRect(201, 3, 35, 20), {}, Face::Regular, 13},
        {"txtNumOfCaches", kText, "icon_2", QRect(201, 23, 35, 20), {}, Face::Regular, 13},
        {"icon", kIcon, "icon_2", QRect(5, 6, 38, 38), {{"image", ":/Icons/i_TripSummary.mif"}}},
        {"lstSummary", kList, Proxy("TripSummaryScreen"), QRect(0, 80, 240, 225)},
    });
    trees.push_back({"TripSummaryScreen", QSize(240, 320), trip});

    trees.push_back({"TripSummaryItem", QSize(226, 55), {
        {"cvnListButton", kListButton, Proxy("TripSummaryItem"), QRect(0, 0, 226, 55), RowPictures()},
        {"stackedWidget", "QStackedWidget", "cvnListButton", QRect(11, 4, 205, 43)},
        {"page", kWidget, "stackedWidget", QRect()},
        {"txtTitle", kText, "page", QRect(41, 0, 164, 20), {}, Face::Bold, 12},
        {"txtValue", kText, "page", QRect(41, 22, 164, 20), {}, Face::Bold, 11},
        {"icon1", kIcon, "page", QRect(-1, 2, 38, 38)},
        {"page_2", kWidget, "stackedWidget", QRect()},
        {"txtTitleCoord", kText, "page_2", QRect(34, 6, 36, 15), {}, Face::Bold, 12},
        {"txtCoords", kText, "page_2", QRect(68, 6, 131, 16), {}, Face::Regular, 10},
        {"txtDate", kText, "page_2", QRect(50, 21, 161, 20), {}, Face::Bold, 11},
        {"icon2", kIcon, "page_2", QRect(-1, 1, 38, 40)},
    }});

    std::vector<Object> images = BottomBar("ImagesScreen");
    images.insert(images.end(), {
        {"btnNext", kButton, Proxy("ImagesScreen"), QRect(200, 290, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveRight.mif"}, {"pressed", ":/Buttons/b_KB_MoveRight_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveRight_f.mif"}}},
        {"btnPrev", kButton, Proxy("ImagesScreen"), QRect(10, 290, 33, 28),
            {{"normal", ":/Buttons/b_KB_MoveLeft.mif"}, {"pressed", ":/Buttons/b_KB_MoveLeft_h.mif"},
                {"focused", ":/Buttons/b_KB_MoveLeft_f.mif"}}},
        {"btnDelete", kButton, Proxy("ImagesScreen"), QRect(105, 290, 30, 28),
            {{"normal", ":/Buttons/b_ContextualMenu_Close.mif"}, {"pressed", ":/Buttons/b_ContextualMenu_Close_h.mif"},
                {"focused", ":/Buttons/b_ContextualMenu_Close_h.mif"}}},
        {"backing", "CvnBacking", Proxy("ImagesScreen"), QRect(3, 100, 234, 62)},
        {"lblPress", kText, "backing", QRect(7, 5, 221, 51), {}, Face::Bold, 18},
    });
    trees.push_back({"ImagesScreen", QSize(240, 320), images});

    std::vector<Object> caches = BottomBar("GcSummaryScreen");
    caches.insert(caches.end(), {
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}},
        {"icon", kIcon, Proxy("GcSummaryScreen"), QRect(0, 21, 240, 46), {{"image", title}}},
        {"labelName", kText, "icon", QRect(32, 2, 174, 41), {}, Face::Bold, 16},
        {"labelPage", kText, "icon", QRect(206, 2, 30, 20), {}, Face::Bold, 12},
        {"labelNumber", kText, "icon", QRect(206, 24, 30, 20), {}, Face::Bold, 12},
        {"icon_2", kIcon, "icon", QRect(6, 12, 27, 22), {{"image", ":/Icons/i_GeocacheIcons.mif"}}},
        {"listSummaryItems", kList, Proxy("GcSummaryScreen"), QRect(1, 70, 234, 241)},
    });
    trees.push_back({"GcSummaryScreen", QSize(240, 320), caches});

    trees.push_back({"GcSummaryItem", QSize(226, 53), {
        {"cvnListButton", kListButton, Proxy("GcSummaryItem"), QRect(0, 0, 226, 53), RowPictures()},
        {"textTitle", kText, "cvnListButton", QRect(36, 6, 138, 41), {}, Face::Bold, 16},
        {"iconPicture", kIcon, "cvnListButton", QRect(10, 17, 26, 22)},
        {"textValue", kText, "cvnListButton", QRect(174, 12, 44, 30), {}, Face::Bold, 16},
    }});

    trees.push_back({"AreaCalcScreen", QSize(240, 320), {
        {"cvnPopup", "CvnPopup", Proxy("AreaCalcScreen"), QRect(0, 0, 240, 320),
            {{"imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"}, {"imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"},
                {"imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"},
                {"imageBkgndBrush", ":/Bkgd/shadow_brush.mif"}}},
        {"btnClose", kButton, "cvnPopup", QRect(190, 46, 27, 30),
            {{"normal", ":/Buttons/b_ContextualMenu_Close.mif"}, {"pressed", ":/Buttons/b_ContextualMenu_Close_h.mif"}}},
        {"iconTitle", kIcon, "cvnPopup", QRect(13, 45, 38, 38), {{"image", ":/Icons/i_AreaCalculation.mif"}}},
        {"txtTitle", kText, "cvnPopup", QRect(52, 46, 137, 25), {}, Face::Bold, 14},
        {"txtInfo", kText, "cvnPopup", QRect(23, 99, 196, 92), {}, Face::Own, 0},
        {"btnCancel", kButton, "cvnPopup", QRect(125, 216, 76, 43), MenuButton()},
        {"textCancel", kText, "btnCancel", QRect(3, 3, 73, 40), {}, Face::Bold, 16},
        {"btnStartTracking", kButton, "cvnPopup", QRect(31, 216, 76, 43), MenuButton()},
        {"textButton", kText, "btnStartTracking", QRect(3, 3, 73, 40), {}, Face::Bold, 16},
    }});
    return trees;
}

TEST_F(TripLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesAndFonts)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

        ExpectTree(target, tree, Unchecked::Alignment);
    }
}

TEST_F(TripLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxy)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("Screen"));
        EXPECT_NE(ProxyOf(target, tree.base), nullptr);
        EXPECT_EQ(target->size(), tree.size);
    }
}

// What a finger finds where parts overlap: the later sibling, or what the layout raised.
TEST_F(TripLayoutsTest, OverlappingPartsStackAsTheScreensNeed)
{
    struct Case {
        const char* layout;
        QPoint at;          // in the target
        const char* shown;  // the widget there, or the one holding what is there
    };
    const Case cases[] = {
        // The picture buttons lie above the bottom bar and its back button.
        {"ImagesScreen", QPoint(20, 300), "btnPrev"},
        {"ImagesScreen", QPoint(210, 300), "btnNext"},
        {"ImagesScreen", QPoint(110, 300), "btnDelete"},
        {"ImagesScreen", QPoint(50, 280), "btnBack"},
        // The summary lists lie above the bar's upper part, the bar below them.
        {"GcSummaryScreen", QPoint(30, 290), "listSummaryItems"},
        {"GcSummaryScreen", QPoint(200, 309), "listSummaryItems"},
        {"GcSummaryScreen", QPoint(30, 315), "btnBack"},
        {"GcSummaryScreen", QPoint(200, 315), "btnContextMenu"},
        {"TripSummaryScreen", QPoint(30, 290), "lstSummary"},
        {"TripSummaryScreen", QPoint(30, 310), "btnBack"},
        {"TripSummaryScreen", QPoint(100, 310), "ScrollButtonsWidget"},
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
    // Among the proxy's children the picture buttons come after the bar.
    QWidget* images = built.at("ImagesScreen");
    const auto order = ProxyOf(images, "ImagesScreen")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::vector<std::string> names;
    for (QWidget* child : order)
        names.push_back(child->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"statusBar", "btnNext", "btnPrev", "btnDelete", "backing"}));
}

TEST_F(TripLayoutsTest, TextBoxesAndButtonsGetTheSettingsTheScreensRelyOn)
{
    struct Case {
        const char* layout;
        const char* box;
        Qt::Alignment alignment;  // 0: the box's default
        bool wordWrap;
        bool ellipsis;
        bool editBox;
        bool clickable;
        bool whiteTitle;  // white window text, (118, 116, 108) when disabled
        QString content;
    };
    const CvnTextBox plain;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment top = Qt::AlignHCenter | Qt::AlignTop;
    const bool clicks = plain.isClickable();
    const bool edits = plain.editBox();
    const bool elides = plain.ellipsis();
    const Case cases[] = {
        {"TripSummaryScreen", "txtName", centred, true, false, edits, clicks, true, "Track Summary"},
        {"TripSummaryScreen", "txtCurPage", right, false, false, false, false, true, "0/0"},
        {"TripSummaryScreen", "txtNumOfCaches", right, false, true, false, false, true, "0"},
        {"TripSummaryItem", "txtTitle", {}, false, true, edits, clicks, false, "Name"},
        {"TripSummaryItem", "txtValue", {}, false, true, edits, clicks, false, "Distance"},
        {"TripSummaryItem", "txtTitleCoord", {}, false, elides, edits, clicks, false, "Start:"},
        {"TripSummaryItem", "txtCoords", {}, false, elides, edits, clicks, false, "34.52345 N"},
        {"TripSummaryItem", "txtDate", {}, false, elides, edits, clicks, false, "Feb, 10, 2009"},
        {"ImagesScreen", "lblPress", centred, true, elides, edits, clicks, false, "No Image"},
        {"GcSummaryScreen", "labelName", centred, true, elides, edits, clicks, true, "Geocache Summary"},
        {"GcSummaryScreen", "labelPage", right, false, elides, edits, clicks, true, ""},
        {"GcSummaryScreen", "labelNumber", right, false, elides, edits, clicks, true, ""},
        {"GcSummaryItem", "textTitle", {}, true, false, edits, clicks, false, ""},
        {"GcSummaryItem", "textValue", right, true, false, edits, clicks, false, ""},
        {"AreaCalcScreen", "txtTitle", centred, true, elides, edits, clicks, true, "Area Calculation"},
        {"AreaCalcScreen", "txtInfo", top, true, elides, edits, clicks, false, "Clear Active Track?"},
        {"AreaCalcScreen", "textCancel", centred, true, elides, edits, clicks, false, "No"},
        {"AreaCalcScreen", "textButton", centred, true, elides, edits, clicks, false, "Yes"},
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
        EXPECT_EQ(box->alignment(), c.alignment ? c.alignment : plain.alignment());
        EXPECT_EQ(box->wordWrap(), c.wordWrap);
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        EXPECT_EQ(box->editBox(), c.editBox);
        EXPECT_EQ(box->isClickable(), c.clickable);
        EXPECT_FALSE(box->hasScaledContents());
        EXPECT_EQ(box->content(), c.content);
        const QPalette palette = box->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
        EXPECT_EQ(text == QColor(255, 255, 255), c.whiteTitle) << text.name().toStdString();
        if (c.whiteTitle) {
            EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(255, 255, 255));
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
        }
    }

    // The trip title lights its Text role too; the counters only their window text.
    QWidget* trip = built.at("TripSummaryScreen");
    const QPalette name = Find<CvnTextBox>(trip, "txtName")->palette();
    EXPECT_EQ(name.color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(name.color(QPalette::Disabled, QPalette::Text), QColor(118, 116, 108));
    EXPECT_NE(Find<CvnTextBox>(trip, "txtCurPage")->palette().color(QPalette::Active, QPalette::Text),
        QColor(255, 255, 255));

    QWidget* item = built.at("TripSummaryItem");
    EXPECT_EQ(Find<CvnTextBox>(item, "txtTitle")->minimumSize(), QSize(79, 0));
    EXPECT_EQ(Find<CvnTextBox>(item, "txtTitleCoord")->maximumSize(), QSize(50, 16777215));
    const QFont coords = Find<CvnTextBox>(item, "txtCoords")->font();
    EXPECT_TRUE(coords.kerning());
    EXPECT_TRUE(coords.resolveMask() & QFont::KerningResolved);

    // The rows pass their presses on to the list.
    for (const char* layout : {"TripSummaryItem", "GcSummaryItem"}) {
        auto* button = Find<CvnListButton>(built.at(layout), "cvnListButton");
        ASSERT_NE(button, nullptr) << layout;
        EXPECT_TRUE(button->eventPropagation()) << layout;
    }
    QWidget* images = built.at("ImagesScreen");
    EXPECT_EQ(Find<CvnPushButton>(images, "btnDelete")->minimumSize(), QSize(30, 28));
    QWidget* area = built.at("AreaCalcScreen");
    EXPECT_EQ(Find<CvnPopup>(area, "cvnPopup")->clientAreaHeight(), 160);
    EXPECT_EQ(Find<CvnPushButton>(area, "btnCancel")->minimumSize(), QSize(76, 43));
    EXPECT_EQ(Find<CvnPushButton>(area, "btnStartTracking")->minimumSize(), QSize(76, 43));
    QWidget* caches = built.at("GcSummaryScreen");
    const QFont menu = Find<CvnPushButton>(caches, "btnContextMenu")->font();
    EXPECT_FALSE(menu.bold());
    EXPECT_EQ(menu.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
}

// A fresh trip row shows its coordinate-and-date page; the screen switches it by index.
TEST_F(TripLayoutsTest, TheTripRowHoldsBothPagesAndShowsTheSecond)
{
    QWidget* item = Build("TripSummaryItem");
    ASSERT_NE(item, nullptr);
    auto* stack = Find<QStackedWidget>(item, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("page"));
    EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("page_2"));
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(Find<CvnTextBox>(item, "txtDate")->isVisible());
    EXPECT_FALSE(Find<CvnTextBox>(item, "txtTitle")->isVisible());
    EXPECT_EQ(stack->widget(1)->geometry(), QRect(0, 0, 205, 43));
    stack->setCurrentIndex(0);
    Settle();
    EXPECT_TRUE(Find<CvnTextBox>(item, "txtTitle")->isVisible());
    EXPECT_FALSE(Find<CvnTextBox>(item, "txtDate")->isVisible());
}

// The rows' texts in the test language; the placeholders are set while building and stay.
TEST_F(TripLayoutsTest, RetranslationSetsOnlyTheRowsAndKeepsThePlaceholders)
{
    InstallTestLanguage();
    struct Expected {
        std::map<std::string, QString> rows;          // box contents the texts set
        std::map<std::string, QString> placeholders;  // as built, untranslated
        const char* titled = nullptr;                 // the object whose window title a row sets
        QString title;
        QString targetTitle;
    };
    const std::map<std::string, Expected> expected = {
        {"TripSummaryScreen", {{{"txtName", "Spurbilanz"}}, {{"txtCurPage", "0/0"}, {"txtNumOfCaches", "0"}}, nullptr, "", ""}},
        {"TripSummaryItem",
            {{{"txtTitleCoord", "Anfang:"}},
                {{"txtTitle", "Name"}, {"txtValue", "Distance"}, {"txtCoords", "34.52345 N"},
                    {"txtDate", "Feb, 10, 2009"}},
                "cvnListButton", "", ""}},
        {"ImagesScreen", {{{"lblPress", "Kein Bild"}}, {}, nullptr, {}, "Formular"}},
        {"GcSummaryScreen",
            {{{"labelName", "Geocache-Bilanz"}, {"labelPage", ""}, {"labelNumber", ""}}, {}, nullptr, "", ""}},
        {"GcSummaryItem", {{}, {{"textTitle", ""}, {"textValue", ""}}, "cvnListButton", "", ""}},
        {"AreaCalcScreen",
            {{{"txtTitle", "Flaechenrechnung"}, {"txtInfo", "Aktive Spur leeren?"}, {"textCancel", "Nein"},
                 {"textButton", "Ja"}},
                {}, "cvnPopup", "Flaechenfenster", ""}},
    };
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        const Expected& e = expected.at(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            if (e.rows.count(name)) {
                EXPECT_EQ(box->content(), e.rows.at(name)) << name;
            } else {
                ASSERT_TRUE(e.placeholders.count(name)) << name;
                EXPECT_EQ(box->content(), e.placeholders.at(name)) << name;
            }
        }
        if (!e.targetTitle.isEmpty()) {
            EXPECT_EQ(target->windowTitle(), e.targetTitle);
        }
        QWidget* titled = e.titled ? Find<QWidget>(target, e.titled) : nullptr;
        if (e.titled) {
            ASSERT_NE(titled, nullptr);
            EXPECT_EQ(titled->windowTitle(), e.title);
        }

        // The screen fills every box, then the language changes: once, and once more.
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        if (titled)
            titled->setWindowTitle(QStringLiteral("screen title"));
        target->setWindowTitle(QStringLiteral("screen title"));
        auto snapshot = [&] {
            std::map<std::string, QString> shown;
            for (CvnTextBox* box : boxes)
                shown[box->objectName().toStdString()] = box->content();
            shown["(title)"] = titled ? titled->windowTitle() : QString();
            shown["(target)"] = target->windowTitle();
            return shown;
        };
        Factory(tree.base)->Retranslate(0, target);
        const auto once = snapshot();
        Factory(tree.base)->Retranslate(0, target);
        EXPECT_EQ(snapshot(), once);
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(once.at(name), e.rows.count(name) ? e.rows.at(name) : QStringLiteral("screen value")) << name;
        }
        if (titled) {
            EXPECT_EQ(once.at("(title)"), e.title);
        }
        EXPECT_EQ(once.at("(target)"), e.targetTitle.isEmpty() ? QStringLiteral("screen title") : e.targetTitle);
    }
}

}  // namespace
