// The tools menu and its row, help, owner information and screen capture, built through the
// loaded layouts library over stand-in pictures: every tree by name, class, parent, place,
// pictures and fonts, the stacking where parts overlap, the row's growing name box, and the
// texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::ExpectTree;
using cvnLayoutTesting::Face;
using cvnLayoutTesting::HitAt;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;
using cvnLayoutTesting::Tree;
using cvnLayoutTesting::Unchecked;

class ToolsMenuLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kList = "CvnList";
constexpr const char* kWidget = "QWidget";
constexpr const char* kBacking = "CvnBacking";

std::vector<Object> BottomBar(const std::string& base, bool scrollButtons)
{
    std::vector<Object> bar = {
        {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}},
    };
    if (scrollButtons)
        bar.push_back({"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)});
    return bar;
}

Pictures Set(const char* normal, const char* pressed, const char* focused)
{
    return {{"normal", normal}, {"pressed", pressed}, {"focused", focused}};
}

std::vector<Tree> Trees()
{
    const char* strip = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
    const char* tall = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
    const Pictures panel = Set(":/Buttons/b_Panel_02.mif", ":/Buttons/b_Panel_02_h.mif", ":/Buttons/b_Panel_02_f.mif");
    const Pictures toggle =
        Set(":/Buttons/b_ToggleButton.mif", ":/Buttons/b_ToggleButton_h.mif", ":/Buttons/b_ToggleButtons_f.mif");
    std::vector<Tree> trees;

    std::vector<Object> tools = {
        {"icon", kIcon, Proxy("ToolsScreen"), QRect(0, 21, 240, 33), {{"image", strip}}},
        {"labelName", kText, "icon", QRect(60, 0, 143, 32), {}, Face::Bold, 16},
        {"labelPage", kText, "icon", QRect(208, 1, 27, 30), {}, Face::Bold, 12},
        {"iconTitle", kIcon, "icon", QRect(0, 0, 60, 31), {{"image", ":/Icons/i_ToolBar_Settings.mif"}}},
        {"listTools", kList, Proxy("ToolsScreen"), QRect(0, 54, 240, 264)},
    };
    for (Object& o : BottomBar("ToolsScreen", true))
        tools.push_back(o);
    trees.push_back({"ToolsScreen", QSize(240, 320), tools});

    trees.push_back({"ToolsListItem", QSize(231, 53), {
        {"cvnListButton", "CvnListButton", Proxy("ToolsListItem"), QRect(0, 0, 226, 50),
            Set(":/Buttons/b_list.mif", ":/Buttons/b_list_h.mif", ":/Buttons/b_list_f.mif")},
        {"icon", kIcon, "cvnListButton", QRect(14, 7, 38, 38)},
        {"horizontalLayoutWidget", kWidget, "cvnListButton", QRect(53, 4, 167, 41)},
        {"horizontalLayout", "QHBoxLayout", "horizontalLayoutWidget"},
        {"txtName", kText, "horizontalLayoutWidget", QRect(), {}, Face::Bold, 16},
        {"txtValue", kText, "horizontalLayoutWidget", QRect(), {}, Face::Regular, 16},
    }});

    std::vector<Object> help = BottomBar("ToolsHelpScreen", true);
    help.insert(help.end(), {
        {"icon", kIcon, Proxy("ToolsHelpScreen"), QRect(0, 21, 240, 33), {{"image", strip}}},
        {"labelName", kText, "icon", QRect(40, 0, 157, 31), {}, Face::Bold, 16},
        {"labelPage", kText, "icon", QRect(200, -1, 35, 31), {}, Face::Bold, 12},
        {"iconTitle", kIcon, "icon", QRect(4, 0, 38, 33), {{"image", ":/Icons/i_Tutorial.mif"}}},
        {"list", kList, Proxy("ToolsHelpScreen"), QRect(0, 54, 240, 264)},
    });
    trees.push_back({"ToolsHelpScreen", QSize(240, 320), help});

    std::vector<Object> owner = BottomBar("ToolsOwnerInfoScreen", false);
    owner.insert(owner.end(), {
        {"icon", kIcon, Proxy("ToolsOwnerInfoScreen"), QRect(0, 21, 240, 46), {{"image", tall}}},
        {"labelName", kText, "icon", QRect(40, 3, 191, 40), {}, Face::Bold, 16},
        {"labelPage", kText, "icon", QRect(191, 6, 47, 21), {}, Face::Bold, 12},
        {"icon_2", kIcon, "icon", QRect(4, 4, 38, 38), {{"image", ":/Icons/i_OwnerInformation.mif"}}},
        {"backing", kBacking, Proxy("ToolsOwnerInfoScreen"), QRect(0, 69, 240, 248)},
        {"btnPhone", kButton, "backing", QRect(5, 151, 230, 31), panel},
        {"txtPhone", kText, "btnPhone", QRect(10, 4, 210, 20), {}, Face::Bold, 12},
        {"btnAddress", kButton, "backing", QRect(5, 91, 231, 31), panel},
        {"txtAddress", kText, "btnAddress", QRect(10, 4, 211, 20), {}, Face::Bold, 12},
        {"lblEmail", kText, "backing", QRect(10, 191, 220, 20), {}, Face::Bold, 12},
        {"lblPhone", kText, "backing", QRect(10, 131, 220, 20), {}, Face::Bold, 12},
        {"btnFullName", kButton, "backing", QRect(5, 31, 230, 31), panel},
        {"txtFullName", kText, "btnFullName", QRect(9, 4, 211, 20), {}, Face::Bold, 12},
        {"lblFullName", kText, "backing", QRect(10, 1, 220, 27), {}, Face::Bold, 12},
        {"btnEmail", kButton, "backing", QRect(5, 211, 230, 31), panel},
        {"txtEmail", kText, "btnEmail", QRect(10, 4, 211, 20), {}, Face::Bold, 12},
        {"lblAdress", kText, "backing", QRect(10, 67, 220, 20), {}, Face::Bold, 12},
    });
    trees.push_back({"ToolsOwnerInfoScreen", QSize(240, 320), owner});

    std::vector<Object> capture = {
        {"iconTitleBar", kIcon, Proxy("ScreenCapture"), QRect(0, 21, 240, 46), {{"image", tall}}},
        {"lblTitle", kText, "iconTitleBar", QRect(42, 2, 185, 41), {}, Face::Bold, 16},
        {"icon", kIcon, "iconTitleBar", QRect(4, 4, 38, 38), {{"image", ":/Icons/i_ScreenCapture.mif"}}},
    };
    for (Object& o : BottomBar("ScreenCapture", false))
        capture.push_back(o);
    capture.insert(capture.end(), {
        {"backing", kBacking, Proxy("ScreenCapture"), QRect(3, 72, 234, 167)},
        {"btnOnOff", kButton, "backing", QRect(2, 7, 230, 44), toggle},
        {"lblOnOff", kText, "btnOnOff", QRect(130, 0, 58, 41), {}, Face::Bold, 14},
        {"lblScreenCapture", kText, "btnOnOff", QRect(10, 0, 121, 41), {}, Face::Bold, 14},
        {"iconOnOff", kIcon, "btnOnOff", QRect(190, 6, 32, 32), {{"image", ":/Icons/i_MenuIcon_EnableSBAS.mif"}}},
        {"btnView", kButton, "backing", QRect(2, 59, 230, 44), toggle},
        {"lblView", kText, "btnView", QRect(10, 1, 210, 41), {}, Face::Bold, 14},
        {"lblPress", kText, "backing", QRect(7, 112, 221, 51), {}, Face::Bold, 14},
    });
    trees.push_back({"ScreenCapture", QSize(240, 320), capture});
    return trees;
}

TEST_F(ToolsMenuLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesAndFonts)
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

TEST_F(ToolsMenuLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxy)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base, QStringLiteral("Screen"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->objectName(), QStringLiteral("Screen"));
        cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->geometry(), target->rect());
        EXPECT_EQ(target->size(), tree.size);
    }
}

// What a finger finds where parts overlap: the later sibling lies on top.
TEST_F(ToolsMenuLayoutsTest, OverlappingPartsStackInCreationOrder)
{
    struct Case {
        const char* layout;
        QPoint at;          // in the target
        const char* shown;  // the widget there, or the one holding what is there
    };
    const Case cases[] = {
        // The bottom bar, made after the tools list, lies above the list's lowest part.
        {"ToolsScreen", QPoint(100, 272), "statusBar"},
        {"ToolsScreen", QPoint(30, 290), "btnBack"},
        {"ToolsScreen", QPoint(100, 290), "ScrollButtonsWidget"},
        {"ToolsScreen", QPoint(100, 260), "listTools"},
        // The help list, made after the bar, lies above it down to y 317.
        {"ToolsHelpScreen", QPoint(30, 290), "list"},
        {"ToolsHelpScreen", QPoint(100, 317), "list"},
        {"ToolsHelpScreen", QPoint(30, 318), "btnBack"},
        // The owner panel lies above the bar's upper part; its buttons carry their texts.
        {"ToolsOwnerInfoScreen", QPoint(30, 300), "backing"},
        {"ToolsOwnerInfoScreen", QPoint(30, 318), "btnBack"},
        {"ToolsOwnerInfoScreen", QPoint(100, 70 + 31 + 10), "btnFullName"},
        {"ToolsOwnerInfoScreen", QPoint(100, 70 + 211 + 10), "btnEmail"},
        {"ToolsOwnerInfoScreen", QPoint(100, 30), "labelName"},
        // The switch's texts and state icon lie on it.
        {"ScreenCapture", QPoint(60, 72 + 7 + 20), "btnOnOff"},
        {"ScreenCapture", QPoint(3 + 2 + 200, 72 + 7 + 20), "btnOnOff"},
        {"ScreenCapture", QPoint(120, 72 + 59 + 20), "btnView"},
        {"ScreenCapture", QPoint(30, 300), "btnBack"},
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
}

TEST_F(ToolsMenuLayoutsTest, TextBoxesAndButtonsGetTheSettingsTheScreensRelyOn)
{
    struct Case {
        const char* layout;
        const char* box;
        Qt::Alignment alignment;  // 0: the box's default
        bool wordWrap;
        bool whiteTitle;  // white window text, (118, 116, 108) when disabled
    };
    const CvnTextBox plain;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Case cases[] = {
        {"ToolsScreen", "labelName", centred, true, true},
        {"ToolsScreen", "labelPage", right, false, true},
        {"ToolsListItem", "txtName", left, true, false},
        {"ToolsListItem", "txtValue", left, false, false},
        {"ToolsHelpScreen", "labelName", centred, true, true},
        {"ToolsHelpScreen", "labelPage", right, false, true},
        {"ToolsOwnerInfoScreen", "labelName", centred, true, true},
        {"ToolsOwnerInfoScreen", "labelPage", {}, false, true},
        {"ToolsOwnerInfoScreen", "txtFullName", {}, false, false},
        {"ToolsOwnerInfoScreen", "lblAdress", {}, false, false},
        {"ScreenCapture", "lblTitle", centred, true, true},
        {"ScreenCapture", "lblOnOff", right, true, false},
        {"ScreenCapture", "lblScreenCapture", {}, true, false},
        {"ScreenCapture", "lblView", centred, true, false},
        {"ScreenCapture", "lblPress", {}, true, false},
    };
    std::map<std::string, QWidget*> built;
    auto get = [&](const char* layout) {
        QWidget*& target = built[layout];
        if (!target)
            target = Build(layout);
        return target;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        QWidget* target = get(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->alignment(), c.alignment ? c.alignment : plain.alignment());
        EXPECT_EQ(box->wordWrap(), c.wordWrap);
        const QPalette palette = box->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
        EXPECT_EQ(text == QColor(255, 255, 255), c.whiteTitle) << text.name().toStdString();
        if (c.whiteTitle) {
            EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(255, 255, 255));
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
        }
    }

    // Presses on the rows and the owner's value buttons reach their parents too; the capture
    // buttons keep their content still while pressed.
    struct Button {
        const char* layout;
        const char* name;
        bool passesOn;
        QPoint shift;
    };
    const CvnPushButton plainButton;
    const Button buttons[] = {
        {"ToolsScreen", "btnBack", false, plainButton.shiftOnPress()},
        {"ToolsListItem", "cvnListButton", true, plainButton.shiftOnPress()},
        {"ToolsOwnerInfoScreen", "btnFullName", true, plainButton.shiftOnPress()},
        {"ToolsOwnerInfoScreen", "btnAddress", true, plainButton.shiftOnPress()},
        {"ToolsOwnerInfoScreen", "btnPhone", true, plainButton.shiftOnPress()},
        {"ToolsOwnerInfoScreen", "btnEmail", true, plainButton.shiftOnPress()},
        {"ScreenCapture", "btnOnOff", false, QPoint(0, 0)},
        {"ScreenCapture", "btnView", false, QPoint(0, 0)},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(std::string(b.layout) + " " + b.name);
        auto* button = Find<CvnPushButton>(get(b.layout), b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->eventPropagation(), b.passesOn);
        EXPECT_EQ(button->shiftOnPress(), b.shift);
    }
}

// The row: the name box grows and never falls under 134 pixels; the value box takes its text's
// width, and none once the screen hides it.
TEST_F(ToolsMenuLayoutsTest, TheListRowsNameBoxGrowsAndFillsTheRowWithoutAValue)
{
    QWidget* row = Build("ToolsListItem");
    ASSERT_NE(row, nullptr);
    auto* holder = Find<QWidget>(row, "horizontalLayoutWidget");
    auto* layout = Find<QHBoxLayout>(row, "horizontalLayout");
    auto* name = Find<CvnTextBox>(row, "txtName");
    auto* value = Find<CvnTextBox>(row, "txtValue");
    ASSERT_TRUE(holder && layout && name && value);
    EXPECT_EQ(holder->layout(), layout);
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(0)->widget(), name);
    EXPECT_EQ(layout->itemAt(1)->widget(), value);
    EXPECT_EQ(layout->stretch(0), 0);
    EXPECT_EQ(layout->stretch(1), 0);
    EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::Alignment());
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::Alignment());
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));

    EXPECT_EQ(name->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(name->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(name->minimumSize(), QSize(134, 0));
    EXPECT_EQ(name->maximumSize(), QSize(16777215, 16777215));
    EXPECT_EQ(name->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(name->ellipsis());
    EXPECT_EQ(value->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(value->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(value->minimumSize(), QSize(0, 0));
    EXPECT_EQ(value->sizeIncrement(), QSize(0, 0));
    EXPECT_TRUE(value->hasScaledContents());
    EXPECT_EQ(value->indent(), 0);
    EXPECT_EQ(value->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(value->ellipsis());

    const QString values[] = {QString(), QStringLiteral("On"), QStringLiteral("A value far too long for its row")};
    for (const QString& text : values) {
        SCOPED_TRACE(text.toStdString());
        value->setContent(text);
        layout->invalidate();
        layout->activate();
        EXPECT_GE(name->width(), 134);
        EXPECT_EQ(name->geometry().left(), 0);
        EXPECT_EQ(value->geometry().left(), name->geometry().right() + 1);
        EXPECT_EQ(value->geometry().right(), 166);
        EXPECT_EQ(name->height(), 41);
    }
    // A short value keeps its text's width: the name is the one that grows.
    value->setContent(QStringLiteral("On"));
    layout->activate();
    ASSERT_LT(value->sizeHint().width(), 167 - 134);
    EXPECT_EQ(value->width(), value->sizeHint().width());
    EXPECT_EQ(name->width(), 167 - value->width());
    value->hide();
    layout->activate();
    EXPECT_EQ(name->geometry(), QRect(0, 0, 167, 41));
}

// One row of a list is the whole 231 x 53 target, not just its button.
TEST_F(ToolsMenuLayoutsTest, AListRowBuiltFromTheLayoutIsTheTargetsSize)
{
    CvnList list;
    list.resize(240, 264);
    auto* row = new QWidget;  // the list's once added
    Factory("ToolsListItem")->Create(0, row);
    EXPECT_EQ(row->size(), QSize(231, 53));
    list.AddWidgetItem(row);
    EXPECT_EQ(list.itemHeight(), 53);
    EXPECT_EQ(row->size(), QSize(231, 53));
    EXPECT_EQ(Find<CvnListButton>(row, "cvnListButton")->geometry(), QRect(0, 0, 226, 50));
}

// The texts in the test language: every row lands, and again after the screen changed them;
// a second language change shows the same, and no place or picture moves.
TEST_F(ToolsMenuLayoutsTest, RetranslationSetsEveryRowTwiceAsOnceAndKeepsPlacesAndPictures)
{
    InstallTestLanguage();
    const std::map<std::string, std::map<std::string, QString>> rows = {
        {"ToolsScreen", {{"labelName", "Werkzeuge"}, {"labelPage", "1 von 1"}}},
        {"ToolsListItem", {{"txtValue", ""}}},
        {"ToolsHelpScreen", {{"labelName", "Hilfe"}, {"labelPage", "S. 1/1"}}},
        {"ToolsOwnerInfoScreen",
            {{"labelName", "Besitzerangaben"}, {"labelPage", ""}, {"txtPhone", ""}, {"txtAddress", ""},
                {"lblEmail", "E-Mail-Adresse"}, {"lblPhone", "Telefon"}, {"lblFullName", "Voller Name"},
                {"txtEmail", ""}, {"lblAdress", "Anschrift"}}},
        {"ScreenCapture",
            {{"lblTitle", "Bildschirmfoto"}, {"lblOnOff", "EIN"}, {"lblScreenCapture", "Bildschirmfoto"},
                {"lblView", "Gespeicherte Bildschirmfotos"},
                {"lblPress", "Ein-Taste druecken fuer ein Bildschirmfoto"}}},
    };
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        const auto& expected = rows.at(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(box->content(), expected.count(name) ? expected.at(name) : QString()) << name;
        }
        // Only the owner information clears the target's title.
        const bool clearsTitle = tree.base == "ToolsOwnerInfoScreen";
        target->setWindowTitle(QStringLiteral("screen title"));
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));

        // What a language change may touch: texts and the target's title, never places or pictures.
        struct Look {
            QRect geometry;
            std::vector<QImage> pictures;
            QString content;
            bool operator==(const Look&) const = default;
        };
        auto snapshot = [&] {
            std::map<std::string, Look> shown;
            for (QWidget* widget : target->findChildren<QWidget*>()) {
                if (widget->objectName().isEmpty())
                    continue;  // the list's own parts
                Look look{widget->geometry(), {}, {}};
                for (const char* property : {"image", "normal", "pressed", "focused"}) {
                    const QVariant picture = widget->property(property);
                    if (picture.isValid())
                        look.pictures.push_back(picture.value<QPixmap>().toImage());
                }
                if (auto* box = qobject_cast<CvnTextBox*>(widget))
                    look.content = box->content();
                shown[widget->objectName().toStdString()] = look;
            }
            shown["(target)"] = Look{QRect(), {}, target->windowTitle()};
            return shown;
        };
        const auto before = snapshot();
        Retranslate(tree.base, target);
        const auto once = snapshot();
        Retranslate(tree.base, target);
        EXPECT_TRUE(snapshot() == once);
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(box->content(), expected.count(name) ? expected.at(name) : QStringLiteral("screen value"))
                << name;
        }
        EXPECT_EQ(target->windowTitle(), clearsTitle ? QString() : QStringLiteral("screen title"));
        ASSERT_EQ(once.size(), before.size());
        for (const auto& [name, look] : before) {
            EXPECT_EQ(once.at(name).geometry, look.geometry) << name;
            EXPECT_TRUE(once.at(name).pictures == look.pictures) << name;
        }
    }
}

}  // namespace
