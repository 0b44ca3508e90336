// The geocache filters screen, a filter type's screen and its check row, built through the loaded
// layouts library over stand-in pictures: every tree, the bar's two pages, the scrolling column
// of filter rows, the row's check box and stretch, the picture templates inside the list, and
// the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QPixmap>
#include <QSpacerItem>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class GeocacheFilterLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kWidget = "QWidget";
constexpr const char* kIndicator = "CvnStatusIndicator";

constexpr Qt::Alignment kCentred = Qt::AlignCenter;

Pictures Image(const char* path) { return {{"image", path}}; }
Pictures Page()
{
    return {{"normal", ":/Buttons/b_Geocache_Details_PageClosed.mif"},
        {"pressed", ":/Buttons/b_Geocache_Details_PageClosed_h.mif"},
        {"focused", ":/Buttons/b_Geocache_Details_PageClosed_f.mif"}};
}
Pictures Back() { return {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}; }

std::vector<Object> TitleArea(const std::string& base)
{
    return {
        {"icon", kIcon, Proxy(base), QRect(0, 20, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"labelName", kText, "icon", QRect(0, 0, 240, 33), {}, Face::Bold, 16, Tint::White, kCentred},
    };
}

std::vector<Object> BottomBar(const std::string& base, int y)
{
    return {
        {"statusBar", kIcon, Proxy(base), QRect(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Back()},
    };
}

// A filter row: its button in the column, the box on it, the box's layout, label and summary.
std::vector<Object> FilterRow(const char* button, const char* host, QRect at, const char* layout, const char* label,
    const char* summary, int summaryPixels)
{
    return {
        {button, kButton, "verticalLayoutWidget", QRect(), Page()},
        {host, kWidget, button, at},
        {layout, "QHBoxLayout", host},
        {label, kText, host, QRect(), {}, Face::Bold, 14, Tint::Black},
        {summary, kText, host, QRect(), {}, Face::Regular, summaryPixels},
    };
}

const QStringList kRatingImages{":/Icons/i_Rating_HalfStarRating.mif", ":/Icons/i_Rating_1StarRating.mif",
    ":/Icons/i_Rating_HalfStarRating.mif", ":/Icons/i_Rating_1StarRating.mif", ":/Icons/i_Rating_1_5StarRating.mif",
    ":/Icons/i_Rating_2StarRating.mif", ":/Icons/i_Rating_2_5StarRating.mif", ":/Icons/i_Rating_3StarRating.mif",
    ":/Icons/i_Rating_3_5StarRating.mif", ":/Icons/i_Rating_4StarRating.mif", ":/Icons/i_Rating_4_5StarRating.mif",
    ":/Icons/i_Rating_5StarRating.mif"};

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    const std::string filters = "GeocacheFiltersScreen";
    std::vector<Object> list = TitleArea(filters);
    for (const Object& object : BottomBar(filters, 270))
        list.push_back(object);
    list.insert(list.end(), {
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(169, 7, 71, 43)},
        {"pageMenu", kWidget, "stackedWidget"},
        {"btnContextMenu", kButton, "pageMenu", QRect(10, 0, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}},
        {"pageNext", kWidget, "stackedWidget"},
        {"btnNext", kButton, "pageNext", QRect(-5, -1, 76, 43),
            {{"normal", ":/Buttons/b_Menu.mif"}, {"pressed", ":/Buttons/b_Menu_h.mif"}}, Face::Plain},
        {"label", kText, "btnNext", QRect(8, 6, 62, 31), {}, Face::Bold, 16, Tint::WhiteButton, kCentred},
        {"scrollArea", "CvnScrollArea", Proxy(filters), QRect(0, 54, 240, 260)},
        // The scroll area's viewport holds the column once it is the area's content.
        {"scrollAreaWidgetContents", kWidget, "qt_scrollarea_viewport"},
        {"verticalLayoutWidget", kWidget, "scrollAreaWidgetContents", QRect(0, 0, 241, 348)},
        {"verticalLayout", "QVBoxLayout", "verticalLayoutWidget"},
    });
    for (const auto& row : {
             FilterRow("btnStatus", "layoutWidget", QRect(9, 3, 208, 31), "horizontalLayout_7", "dateTimeLabel_3",
                 "txtStatuses", 14),
             FilterRow("btnType", "layoutWidget1", QRect(9, 2, 208, 32), "horizontalLayout_6", "dateTimeLabel_4",
                 "txtTypes", 12),
             FilterRow("btnSize", "layoutWidget2", QRect(9, 3, 208, 31), "horizontalLayout", "dateTimeLabel_5",
                 "txtSizes", 14),
             FilterRow("btnTerrain", "layoutWidget3", QRect(9, 3, 208, 31), "horizontalLayout_2", "dateTimeLabel_9",
                 "txtTerrains", 14),
             FilterRow("btnDiff", "layoutWidget4", QRect(9, 2, 208, 32), "horizontalLayout_3", "dateTimeLabel_10",
                 "txtDiffs", 14),
             FilterRow("btnSort", "layoutWidget5", QRect(9, 2, 208, 31), "horizontalLayout_4", "dateTimeLabel_8",
                 "txtSorts", 14),
         })
        list.insert(list.end(), row.begin(), row.end());
    list.insert(list.end(), {
        {"btnSearch", kButton, "verticalLayoutWidget", QRect(), Page()},
        {"dateTimeLabel_7", kText, "btnSearch", QRect(10, 2, 206, 31), {}, Face::Bold, 14, Tint::Black, kCentred},
    });
    trees.push_back({filters, QSize(240, 320), list});

    const std::string item = "GeocacheFilterTypeItem";
    trees.push_back({item, QSize(230, 44), {
        {"GeocacheFilterTypeItemCB", "CvnPushCheckBox", Proxy(item), QRect(0, 0, 230, 44),
            {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"},
                {"normal", ":/Buttons/b_ToggleButton.mif"}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
                {"focused", ":/Buttons/b_ToggleButtons_f.mif"}}},
        {"widget", kWidget, "GeocacheFilterTypeItemCB", QRect(39, 7, 183, 30)},
        {"horizontalLayout", "QHBoxLayout", "widget"},
        {"iconType", kIcon, "widget", QRect(), Image(":/Icons/i_GeocacheIcons.mif")},
        {"txtName", kText, "widget", QRect(), {}, Face::Bold, 14, Tint::Black},
    }});

    const std::string type = "GeocacheFilterType";
    std::vector<Object> kinds = TitleArea(type);
    kinds.insert(kinds.end(), {
        {"listTypes", "CvnList", Proxy(type), QRect(0, 140, 241, 177)},
        {"statCacheSize", kIndicator, "listTypes", QRect(10, 40, 47, 14), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_Size_Micro.mif", ":/Icons/i_Size_Small.mif", ":/Icons/i_Size_Regular.mif",
                ":/Icons/i_Size_Large.mif", ":/Icons/i_Size_Other.mif", ":/Icons/i_Size_Not_Chosen.mif"}},
        {"statDiffAndTerrain", kIndicator, "listTypes", QRect(70, 40, 71, 12), {}, Face::Any, 0, Tint::Any, {},
            kRatingImages},
        {"statGeocacheStatus", kIndicator, "listTypes", QRect(160, 30, 25, 22), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_PaneBtn_DidntFoundIt.mif", ":/Icons/i_PaneBtn_FoundIt.mif",
                ":/Icons/i_PaneBtn_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_NotAttempted.mif"}},
        {"btnListType", kButton, Proxy(type), QRect(6, 100, 226, 38), Page()},
        {"txtButtonLabel", kText, "btnListType", QRect(12, 3, 201, 30), {}, Face::Bold, 12, Tint::Black, kCentred},
    });
    for (const Object& object : BottomBar(type, 271))
        kinds.push_back(object);
    kinds.insert(kinds.end(), {
        {"btnHeader", kButton, Proxy(type), QRect(6, 60, 226, 38), Page()},
        {"horizontalLayoutWidget", kWidget, "btnHeader", QRect(12, 4, 208, 29)},
        {"horizontalLayout", "QHBoxLayout", "horizontalLayoutWidget"},
        {"txtHeader", kText, "horizontalLayoutWidget", QRect(), {}, Face::Bold, 14},
        {"txtTypes", kText, "horizontalLayoutWidget", QRect(), {}, Face::Any, 14},
    });
    trees.push_back({type, QSize(240, 320), kinds});
    return trees;
}

TEST_F(GeocacheFilterLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        EXPECT_EQ(target->objectName().toStdString(), tree.base + "240x320");
        ExpectTree(target, tree);

        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// The bar shows the context-menu page until the screen picks the "Next>" page.
TEST_F(GeocacheFilterLayoutsTest, TheFilterBarHoldsBothPagesAndShowsTheMenuFirst)
{
    QWidget* target = Build("GeocacheFiltersScreen");
    ASSERT_NE(target, nullptr);
    auto* stack = Find<QStackedWidget>(target, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("pageMenu"));
    EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("pageNext"));
    EXPECT_EQ(stack->currentIndex(), 0);

    // The page's parents up to the proxy: stack, bar, proxy.
    std::vector<std::string> chain;
    for (QWidget* w = stack->widget(0); w && w != target; w = w->parentWidget())
        chain.push_back(w->objectName().toStdString());
    EXPECT_EQ(chain, (std::vector<std::string>{"pageMenu", "stackedWidget", "statusBar", Proxy("GeocacheFiltersScreen")}));

    EXPECT_TRUE(Find<QWidget>(target, "btnContextMenu")->isVisible());
    EXPECT_FALSE(Find<QWidget>(target, "btnNext")->isVisible());
    // The scroll area, made after the bar, lies over the bar's upper part down to y 314.
    EXPECT_EQ(HitAt(target, QPoint(200, 300), "scrollArea"), "scrollArea");
    EXPECT_EQ(HitAt(target, QPoint(200, 317), "btnContextMenu"), "btnContextMenu");
    EXPECT_EQ(HitAt(target, QPoint(30, 317), "btnBack"), "btnBack");
    stack->setCurrentIndex(1);
    Settle();
    EXPECT_TRUE(Find<QWidget>(target, "label")->isVisible());
    EXPECT_FALSE(Find<QWidget>(target, "btnContextMenu")->isVisible());
}

// The seven rows stand in one column that the area scrolls as its content.
TEST_F(GeocacheFilterLayoutsTest, TheFilterRowsFormOneColumnThatTheAreaScrolls)
{
    QWidget* target = Build("GeocacheFiltersScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    EXPECT_EQ(area->widget(), contents);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(area->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(contents->minimumSize(), QSize(230, 348));
    EXPECT_EQ(contents->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(contents->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // Its last child was made before the area took it, and shows with it.
    EXPECT_TRUE(contents->isAncestorOf(Find<QWidget>(target, "dateTimeLabel_7")));
    EXPECT_TRUE(Find<QWidget>(target, "dateTimeLabel_7")->isVisible());

    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 4);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    std::vector<std::string> buttons;
    for (int i = 0; i < column->count(); ++i)
        buttons.push_back(column->itemAt(i)->widget() ? column->itemAt(i)->widget()->objectName().toStdString() : "");
    EXPECT_EQ(buttons, (std::vector<std::string>{"btnStatus", "btnType", "btnSize", "btnTerrain", "btnDiff",
                           "btnSort", "btnSearch"}));
    for (const std::string& name : buttons) {
        auto* button = Find<CvnPushButton>(target, name.c_str());
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->eventPropagation()) << name;
    }

    struct Row {
        const char* layout;
        const char* label;
        const char* summary;
    };
    const Row rows[] = {
        {"horizontalLayout_7", "dateTimeLabel_3", "txtStatuses"},
        {"horizontalLayout_6", "dateTimeLabel_4", "txtTypes"},
        {"horizontalLayout", "dateTimeLabel_5", "txtSizes"},
        {"horizontalLayout_2", "dateTimeLabel_9", "txtTerrains"},
        {"horizontalLayout_3", "dateTimeLabel_10", "txtDiffs"},
        {"horizontalLayout_4", "dateTimeLabel_8", "txtSorts"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        auto* box = Find<QHBoxLayout>(target, row.layout);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spacing(), 1);
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemAt(0)->widget()->objectName().toStdString(), row.label);
        EXPECT_EQ(box->itemAt(1)->widget()->objectName().toStdString(), row.summary);
        auto* summary = Find<CvnTextBox>(target, row.summary);
        EXPECT_TRUE(summary->ellipsis());
        EXPECT_EQ(summary->content(), QString());
        EXPECT_FALSE(Find<CvnTextBox>(target, row.label)->ellipsis());
    }
    EXPECT_TRUE(Find<CvnTextBox>(target, "dateTimeLabel_7")->wordWrap());
}

// The check box fills the row at the row's size; the icon keeps its width and lies above the name.
TEST_F(GeocacheFilterLayoutsTest, TheFilterRowIsOneCheckBoxOfTheRowsSize)
{
    QWidget* target = Build("GeocacheFilterTypeItem");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->size(), QSize(230, 44));
    auto* check = Find<CvnPushCheckBox>(target, "GeocacheFilterTypeItemCB");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->maximumSize(), QSize(230, 44));
    EXPECT_EQ(check->size(), QSize(230, 44));
    EXPECT_EQ(check->property("markPosition").toPoint(), QPoint(10, 8));
    EXPECT_TRUE(check->property("eventPropagation").toBool());

    auto* box = Find<QHBoxLayout>(target, "horizontalLayout");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 3);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemAt(0)->widget()->objectName(), QStringLiteral("iconType"));
    EXPECT_EQ(box->stretch(0), 0);
    EXPECT_EQ(box->stretch(1), 1);

    std::vector<std::string> stacking;
    for (QWidget* child : Find<QWidget>(target, "widget")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        stacking.push_back(child->objectName().toStdString());
    EXPECT_EQ(stacking, (std::vector<std::string>{"txtName", "iconType"}));

    auto* name = Find<CvnTextBox>(target, "txtName");
    EXPECT_TRUE(name->wordWrap());
    EXPECT_EQ(name->content(), QStringLiteral("txtName"));
}

// The screen hides the three indicators and reads their pictures by status; the bottom bar,
// made after the list, lies over the list's lower end.
TEST_F(GeocacheFilterLayoutsTest, TheTypeScreensTemplatesGivePicturesByStatusAndTheBarCoversTheList)
{
    QWidget* target = Build("GeocacheFilterType");
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* indicator;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {"statCacheSize", 1, ":/Icons/i_Size_Micro.mif"},
        {"statCacheSize", 6, ":/Icons/i_Size_Not_Chosen.mif"},
        {"statDiffAndTerrain", 1, ":/Icons/i_Rating_HalfStarRating.mif"},
        {"statDiffAndTerrain", 3, ":/Icons/i_Rating_HalfStarRating.mif"},
        {"statDiffAndTerrain", 4, ":/Icons/i_Rating_1StarRating.mif"},
        {"statDiffAndTerrain", 12, ":/Icons/i_Rating_5StarRating.mif"},
        {"statGeocacheStatus", 1, ":/Icons/i_PaneBtn_DidntFoundIt.mif"},
        {"statGeocacheStatus", 4, ":/Icons/i_PaneBtn_NotAttempted.mif"},
        {"statGeocacheStatus", 9, ":/Icons/i_PaneBtn_NotAttempted.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.indicator) + " " + std::to_string(c.status));
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        indicator->setStatus(c.status);
        EXPECT_TRUE(Shows(indicator->getImage(), c.shown));
    }

    EXPECT_EQ(HitAt(target, QPoint(120, 200), "listTypes"), "listTypes");
    EXPECT_EQ(HitAt(target, QPoint(120, 300), "statusBar"), "statusBar");
    EXPECT_EQ(HitAt(target, QPoint(30, 300), "btnBack"), "btnBack");
    std::vector<std::string> order;
    for (QWidget* child : ProxyOf(target, "GeocacheFilterType")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        order.push_back(child->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"icon", "listTypes", "btnListType", "statusBar", "btnHeader"}));

    // The header: the label keeps its width, the summary takes the rest up to the spacer.
    auto* header = Find<QHBoxLayout>(target, "horizontalLayout");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->spacing(), 1);
    ASSERT_EQ(header->count(), 3);
    QSpacerItem* spacer = header->itemAt(2)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(5, 20));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    auto* label = Find<CvnTextBox>(target, "txtHeader");
    auto* summary = Find<CvnTextBox>(target, "txtTypes");
    EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(label->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(summary->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(summary->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_TRUE(summary->ellipsis());
    EXPECT_TRUE(Find<CvnPushButton>(target, "btnHeader")->eventPropagation());
    EXPECT_FALSE(Find<CvnPushButton>(target, "btnListType")->eventPropagation());
}

// The texts in the test language; the samples are set while building and stay.
TEST_F(GeocacheFilterLayoutsTest, RetranslationSetsOnlyTheTextsAndKeepsTheSamples)
{
    InstallTestLanguage();
    struct Expected {
        std::map<std::string, QString> texts;    // box contents the retranslation sets
        std::map<std::string, QString> samples;  // as built, untranslated
    };
    const std::map<std::string, Expected> expected = {
        {"GeocacheFiltersScreen",
            {{{"labelName", "Filtern"}, {"label", "Weiter>"}, {"dateTimeLabel_3", "Zustand:"},
                 {"dateTimeLabel_4", "Art:"}, {"dateTimeLabel_5", "Groesse:"}, {"dateTimeLabel_9", "Gelaende:"},
                 {"dateTimeLabel_10", "Schwierigkeit:"}, {"dateTimeLabel_8", "Sortieren nach:"},
                 {"dateTimeLabel_7", "Nach Name oder ID suchen..."}},
                {{"txtStatuses", ""}, {"txtTypes", ""}, {"txtSizes", ""}, {"txtTerrains", ""}, {"txtDiffs", ""},
                    {"txtSorts", ""}}}},
        {"GeocacheFilterType",
            {{{"labelName", "Anzeigen"}, {"txtButtonLabel", "Alle"}, {"txtHeader", "Schwierigkeit:"}},
                {{"txtTypes", "long long long long long long long"}}}},
        {"GeocacheFilterTypeItem", {{}, {{"txtName", "txtName"}}}},
    };
    for (const auto& [base, e] : expected) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        ASSERT_EQ(boxes.size(), e.texts.size() + e.samples.size());
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            if (e.texts.count(name)) {
                EXPECT_EQ(box->content(), e.texts.at(name)) << name;
            } else {
                ASSERT_TRUE(e.samples.count(name)) << name;
                EXPECT_EQ(box->content(), e.samples.at(name)) << name;
            }
        }

        // The screen fills every box, then the language changes: once, and once more.
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        const auto once = RetranslateTwice(base, target, [&] { return ContentsOf(boxes); });
        for (const auto& [name, shown] : once)
            EXPECT_EQ(shown, e.texts.count(name) ? e.texts.at(name) : QStringLiteral("screen value")) << name;
    }
}

}  // namespace
