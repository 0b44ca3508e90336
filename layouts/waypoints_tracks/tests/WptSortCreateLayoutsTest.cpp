// The waypoint sort and creation screens, built through the loaded layouts library over stand-in
// pictures: both trees with the spacer below the choices, the exclusive sort choices, which
// buttons pass their presses on, the creation list over the bar, and the texts over a language
// change.
#include "WptTreeParts.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnPushButton.h"
#include "CvnPushRadioButton.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QSpacerItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wpttree;

class WptSortCreateLayoutsTest : public LayoutLibraryTest {};

const char* const kChoices[] = {"btnNearestSort", "btnDateCreatedSort", "btnTypeSort", "btnNameSort"};

Pictures Toggle()
{
    return {{"normal", ":/Buttons/b_ToggleButton.mif"}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
        {"focused", ":/Buttons/b_ToggleButtons_f.mif"}};
}

Tree SortScreen()
{
    const std::string base = "WptSortByScreen";
    Pictures radio = Toggle();
    radio.insert(radio.begin(), {{"checkedImg", ":/Icons/i_RadioButton_sel.mif"}, {"uncheckedImg", ":/Icons/i_RadioButton.mif"}});
    std::vector<Object> objects{
        {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        {"btnNext", kButton, "statusBar", QRect(164, 7, 76, 43), Pressable(":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif"),
            Face::Plain},
        {"label", kText, "btnNext", QRect(8, 6, 62, 31), {}, Face::Bold, 16, Tint::WhiteButton, Qt::AlignCenter},
        {"icon", kIcon, Proxy(base), QRect(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"labelName", kText, "icon", QRect(0, 0, 240, 33), {}, Face::Bold, 16, Tint::White, Qt::AlignCenter},
        {"btnSearch", kButton, Proxy(base), QRect(5, 275, 230, 44), Toggle()},
        {"dateTimeLabel_3", kText, "btnSearch", QRect(9, 5, 212, 33), {}, Face::Bold, 14, Tint::Black, Qt::AlignCenter},
        {"layoutWidget", "QWidget", Proxy(base), QRect(5, 60, 232, 211)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"},
        {"btnFilter", kButton, "layoutWidget", QRect(), Panel()},
        {"lblWptFilterTitle", kText, "btnFilter", QRect(12, 5, 86, 21), {}, Face::Regular, 14, Tint::Black},
        {"lblWptFilter", kText, "btnFilter", QRect(100, 5, 120, 20), {}, Face::Bold, 14, Tint::Black},
    };
    const char* labels[] = {"dateTimeLabel_4", "dateTimeLabel_5", "dateTimeLabel_6", "dateTimeLabel_7"};
    for (int i = 0; i < 4; ++i) {
        objects.push_back({kChoices[i], "CvnPushRadioButton", "layoutWidget", QRect(), radio});
        objects.push_back({labels[i], kText, kChoices[i], QRect(45, 2, 175, 40), {}, Face::Bold, 14, Tint::Black});
    }
    return {base, QSize(240, 320), objects};
}

Tree CreateScreen()
{
    const std::string base = "WptCreateScreen";
    return {base, QSize(240, 320), {
        {"icon", kIcon, Proxy(base), QRect(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"labelName", kText, "icon", QRect(0, 0, 240, 32), {}, Face::Bold, 14, Tint::White, Qt::AlignCenter},
        {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        // One pixel wider than the screen.
        {"listCreateWaypoint", "CvnList", Proxy(base), QRect(0, 54, 241, 264)},
    }};
}

// Members of the proxy: the objects it holds, and the column's spacer item.
TEST_F(WptSortCreateLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    const struct {
        Tree tree;
        const char* column;  // holding the layout's spacer items
        std::size_t members;
    } cases[] = {{SortScreen(), "verticalLayout", 22}, {CreateScreen(), nullptr, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree.base);
        WarningLog log(true);
        QWidget* target = Build(c.tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, c.tree);
        std::size_t spacers = 0;
        if (c.column) {
            for (const std::string& item : Items(Find<QLayout>(target, c.column)))
                spacers += item == "(spacer)";
        }
        EXPECT_EQ(ProxyOf(target, c.tree.base)->Objects().size() + spacers, c.members);
        ExpectNamedTarget(Build(c.tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), c.tree.base,
            c.tree.size);
    }
}

TEST_F(WptSortCreateLayoutsTest, TheColumnStacksTheFilterAndTheChoicesFromTheTop)
{
    QWidget* target = Build("WptSortByScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(column), (std::vector<std::string>{"btnFilter", "btnNearestSort", "btnDateCreatedSort",
                                 "btnTypeSort", "btnNameSort", "(spacer)"}));
    QSpacerItem* rest = column->itemAt(5)->spacerItem();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->sizeHint(), QSize(20, 0));
    EXPECT_EQ(rest->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(rest->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(Find<QWidget>(target, "btnFilter")->minimumSize(), QSize(230, 31));

    // No gaps: each choice right below the one before, at its picture's size.
    int bottom = Find<QWidget>(target, "btnFilter")->geometry().bottom();
    for (const char* name : kChoices) {
        SCOPED_TRACE(name);
        auto* choice = Find<CvnPushRadioButton>(target, name);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->y(), bottom + 1);
        EXPECT_EQ(choice->size(), choice->property("normal").value<QPixmap>().size());
        EXPECT_EQ(choice->property("markPosition").toPoint(), QPoint(10, 8));
        bottom = choice->geometry().bottom();
    }
}

TEST_F(WptSortCreateLayoutsTest, OneSortChoiceAtATimeAndOnlySearchPassesItsPressesOn)
{
    QWidget* target = Build("WptSortByScreen");
    ASSERT_NE(target, nullptr);
    for (const char* on : kChoices) {
        Find<CvnPushRadioButton>(target, on)->click();
        for (const char* name : kChoices)
            EXPECT_EQ(Find<CvnPushRadioButton>(target, name)->isChecked(), std::string(name) == on) << on << " " << name;
    }
    const struct {
        const char* button;
        bool propagates;
    } buttons[] = {{"btnSearch", true}, {"btnFilter", false}, {"btnNext", false}, {"btnBack", false}};
    for (const auto& b : buttons)
        EXPECT_EQ(Find<CvnPushButton>(target, b.button)->eventPropagation(), b.propagates) << b.button;
    EXPECT_TRUE(Find<CvnTextBox>(target, "labelName")->wordWrap());
    EXPECT_TRUE(Find<CvnTextBox>(target, "dateTimeLabel_3")->wordWrap());
    EXPECT_FALSE(Find<CvnTextBox>(target, "lblWptFilter")->wordWrap());
}

TEST_F(WptSortCreateLayoutsTest, TheCreationListLiesOverTheBarAndCarriesTheRowOffset)
{
    QWidget* target = Build("WptCreateScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, "WptCreateScreen")),
        (std::vector<std::string>{"icon", "statusBar", "listCreateWaypoint"}));
    EXPECT_EQ(HitAt(target, QPoint(30, 300), "listCreateWaypoint"), "listCreateWaypoint");
    QWidget* list = Find<QWidget>(target, "listCreateWaypoint");
    const QVariant offset = list->property("itemContentXOffset");
    EXPECT_EQ(offset.typeId(), QMetaType::Int);
    EXPECT_EQ(offset.toInt(), 5);
    EXPECT_LT(list->metaObject()->indexOfProperty("itemContentXOffset"), 0);
}

// The texts keep their punctuation; "All" is set by the build and stays in every language.
TEST_F(WptSortCreateLayoutsTest, RetranslationSetsTheTextsAndKeepsTheFilterSample)
{
    InstallTestLanguage();
    ExpectTextsThroughRetranslation({"WptSortByScreen",
        {{"label", "Weiter>"}, {"labelName", "Sortieren nach"}, {"dateTimeLabel_3", "Nach Namen suchen..."},
            {"lblWptFilterTitle", "Zeigen:"}, {"dateTimeLabel_4", "Naechste"}, {"dateTimeLabel_5", "Erstellt am"},
            {"dateTimeLabel_6", "Art"}, {"dateTimeLabel_7", "Bezeichnung"}}});
    ExpectTextsThroughRetranslation({"WptCreateScreen", {{"labelName", "Neuen Wegpunkt erstellen aus"}}});
    QWidget* sort = Build("WptSortByScreen");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(sort, "lblWptFilter")->content(), QStringLiteral("All"));
    Retranslate("WptSortByScreen", sort);
    EXPECT_EQ(Find<CvnTextBox>(sort, "lblWptFilter")->content(), QStringLiteral("All"));

    // In the source language, the exact texts.
    QCoreApplication::removeTranslator(m_translator.get());
    Retranslate("WptSortByScreen", sort);
    EXPECT_EQ(Find<CvnTextBox>(sort, "label")->content(), QStringLiteral("Next>"));
    EXPECT_EQ(Find<CvnTextBox>(sort, "dateTimeLabel_3")->content(), QStringLiteral("Search by name..."));
    EXPECT_EQ(Find<CvnTextBox>(sort, "lblWptFilterTitle")->content(), QStringLiteral("Show:"));
    EXPECT_EQ(Find<CvnTextBox>(sort, "dateTimeLabel_5")->content(), QStringLiteral("Date Created"));
}

}  // namespace
