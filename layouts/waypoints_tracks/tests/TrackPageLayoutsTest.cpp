// The pages of one track, built through the loaded layouts library over stand-in pictures: the
// five trees with the shared bottom bar, the names the pages must not find, the raise orders,
// the data page's fixed scroll content, the independent options, the description's own font,
// and the texts over language changes, which empty the description.
#include "TrackTreeParts.h"
#include "CvnCheckBox.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tracktree;

constexpr const char* kDestination = ":/Icons/i_PaneBtn_DestinationIcon.mif";
constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";

Tree DetailsScreen()
{
    const std::string base = "TrackDetailsScreen";
    const std::string column = "verticalLayoutWidget";
    return {base, QSize(240, 320), Join({{
        {column, "QWidget", Proxy(base), QRect(6, 73, 229, 190)},
        {"verticalLayout", "QVBoxLayout", column},
        {"btnDDE", kButton, column, QRect(), Panel01()},
        {"layoutWidget_2", "QWidget", "btnDDE", QRect(8, 4, 211, 35)},
        {"horizontalLayout_3", "QHBoxLayout", "layoutWidget_2"},
        {"iconFlag", kIcon, "layoutWidget_2", QRect(), Image(kDestination)},
        {"txtDistance", kText, "layoutWidget_2", QRect(), {}, Face::Bold, 11},
        {"icon3DAbstract", kIcon, "layoutWidget_2", QRect(), Image(kElevation)},
        {"txtElevation", kText, "layoutWidget_2", QRect(), {}, Face::Bold, 11},
        {"txtDuration", kText, "layoutWidget_2", QRect(), {}, Face::Bold, 11},
        {"btnDescription", kButton, column, QRect(), Panel01()},
        {"layoutWidget_1", "QWidget", "btnDescription", QRect(10, 6, 205, 30)},
        {"horizontalLayout_4", "QHBoxLayout", "layoutWidget_1"},
        {"iconPaneLocation_3", kIcon, "layoutWidget_1", QRect(), Image(":/Icons/i_PaneBtn_Desciption.mif")},
        {"label_3", kText, "layoutWidget_1", QRect(), {}, Face::Bold, 12},
        {"txtDescription", kText, "layoutWidget_1", QRect(), {}, Face::Inherited, 12},
        {"btnVerticalProfile", kButton, column, QRect(), Panel01()},
        {"layoutWidget_3", "QWidget", "btnVerticalProfile", QRect(10, 5, 206, 32)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget_3"},
        {"icon3DAbstract_2", kIcon, "layoutWidget_3", QRect(), Image(kElevation)},
        {"label_4", kText, "layoutWidget_3", QRect(), {}, Face::Bold, 12},
        {"txtVPElevChange", kText, "layoutWidget_3", QRect(), {}, Face::Bold, 12, Tint::Any, Qt::AlignCenter},
        {"btnAreaCalculation", kButton, column, QRect(), Panel01()},
        {"layoutWidget_4", "QWidget", "btnAreaCalculation", QRect(9, 6, 207, 30)},
        {"horizontalLayout_2", "QHBoxLayout", "layoutWidget_4"},
        {"icon", kIcon, "layoutWidget_4", QRect(), Image(":/Icons/i_PanelBtn_AreaCalculation.mif")},
        {"label_5", kText, "layoutWidget_4", QRect(), {}, Face::Bold, 12},
        {"txtArea", kText, "layoutWidget_4", QRect(), {}, Face::Bold, 12, Tint::Any, Qt::AlignCenter},
        Bar(base),
        MenuKey("statusBar", QRect(180, 7, 60, 43)),
        BackKey(),
        {"layoutWidget", "QWidget", "statusBar", QRect(60, 7, 122, 45)},
        {"horizontalLayout_7", "QHBoxLayout", "layoutWidget"},
        MapKey("layoutWidget"),
        GoKey("layoutWidget"),
        Header(base)},
        GoPreview(base)})};
}

Tree DescriptionScreen()
{
    const std::string base = "TrackDescriptionScreen";
    return {base, QSize(240, 320), Join({BottomBar(base), {
        {"btnDescription", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel01()},
        {"label_3", kText, "btnDescription", QRect(38, 10, 149, 22), {}, Face::Bold, 12},
        {"iconPaneLocation_3", kIcon, "btnDescription", QRect(10, 10, 25, 22), Image(":/Icons/i_PaneBtn_Desciption.mif")},
        {"backing_2", "CvnBacking", Proxy(base), QRect(5, 114, 230, 178)},
        {"txtDescription", "CvnTextArea", "backing_2", QRect(0, 0, 230, 177)}},
        GoPreview(base)})};
}

Tree OptionsScreen()
{
    const std::string base = "TrackOptionsScreen";
    const Pictures marks{{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"}};
    return {base, QSize(240, 320), Join({{
        {"btnDelete", kButton, Proxy(base), QRect(7, 220, 226, 53),
            {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"}, {"focused", ":/Buttons/b_list.mif"}}},
        // No pixel size of its own.
        {"textBox_2", kText, "btnDelete", QRect(31, 16, 161, 20), {}, Face::Bold, 0, Tint::Any, Qt::AlignCenter}},
        BottomBar(base), {
        {"backing_2", "CvnBacking", Proxy(base), QRect(5, 120, 230, 93)},
        {"btnReverse", "CvnCheckBox", "backing_2", QRect(9, 54, 211, 31), marks},
        {"textBox_3", kText, "btnReverse", QRect(36, 4, 161, 20), {}, Face::Bold, 14},
        {"btnShowOnMap", "CvnCheckBox", "backing_2", QRect(9, 13, 211, 31), marks},
        {"textBox", kText, "btnShowOnMap", QRect(36, 4, 171, 20), {}, Face::Bold, 14},
        {"btnOptions", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel01()},
        {"layoutWidget", "QWidget", "btnOptions", QRect(10, 6, 205, 31)},
        {"horizontalLayout_6", "QHBoxLayout", "layoutWidget"},
        {"iconPaneLocation_2", kIcon, "layoutWidget", QRect(), Image(":/Icons/i_PaneBtn_Options.mif")},
        {"label_7", kText, "layoutWidget", QRect(), {}, Face::Bold, 12}}})};
}

Tree DataScreen()
{
    const std::string base = "TrackDDEScreen";
    return {base, QSize(240, 320), Join({{
        {"btnDDE", kButton, Proxy(base), QRect(5, 72, 226, 44),
            Pressable(":/Buttons/b_Panel_01.mif", ":/Buttons/b_Panel_01_h.mif")},
        {"iconFlag", kIcon, "btnDDE", QRect(10, 10, 25, 22), Image(kDestination)},
        {"txtElevation", kText, "btnDDE", QRect(117, 9, 48, 26), {}, Face::Bold, 11},
        {"txtDistance", kText, "btnDDE", QRect(34, 9, 58, 26), {}, Face::Bold, 11},
        {"txtDuration", kText, "btnDDE", QRect(163, 9, 55, 26), {}, Face::Bold, 11},
        {"icon3DAbstract", kIcon, "btnDDE", QRect(92, 10, 25, 22), Image(kElevation)}},
        BottomBar(base), {
        {"backing_2", "CvnBacking", Proxy(base), QRect(2, 114, 236, 178)},
        {"scrollArea", "CvnScrollArea", "backing_2", QRect(0, 0, 236, 178)},
        // Given (0, -17) before the area takes it; the area then places it at its scroll origin.
        {"scrollAreaWidgetContents", "QWidget", "qt_scrollarea_viewport", QRect(0, 0, 232, 175)}},
        GoPreview(base)})};
}

Tree MediaScreen()
{
    const std::string base = "TrackMediaScreen";
    return {base, QSize(240, 320), BottomBar(base)};
}

class TrackPageLayoutsTest : public TrackLayoutsTest {};

// ButtonText black in every group.
void ExpectBlackButtonText(const QWidget* widget)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(widget->palette().color(group, QPalette::ButtonText), QColor(0, 0, 0)) << widget->objectName().toStdString();
}

TEST_F(TrackPageLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    const struct {
        Tree tree;
        std::size_t members;
    } cases[] = {{DetailsScreen(), 38}, {DescriptionScreen(), 15}, {OptionsScreen(), 20}, {DataScreen(), 19},
        {MediaScreen(), 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree.base);
        WarningLog log(true);
        QWidget* target = Build(c.tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, c.tree);
        EXPECT_EQ(ProxyOf(target, c.tree.base)->Objects().size(), c.members);
        ExpectNamedTarget(Build(c.tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), c.tree.base,
            c.tree.size);
    }
    // The pages rely on these lookups failing.
    ExpectAbsent("TrackDetailsScreen",
        {"btnOptions", "btnPictures", "labelPicturesCounter", "labelVideoCounter", "labelMemoCounter"});
    ExpectAbsent("TrackMediaScreen", {"btnMediaAttachment"});
}

TEST_F(TrackPageLayoutsTest, TheBottomBarBoxesHoldTheMapAndGoKeysAtTheirFixedSize)
{
    const struct {
        const char* layout;
        const char* box;
        QLayout::SizeConstraint constraint;
    } cases[] = {
        {"TrackDetailsScreen", "horizontalLayout_7", QLayout::SetDefaultConstraint},
        {"TrackDescriptionScreen", "horizontalLayout_4", QLayout::SetNoConstraint},
        {"TrackOptionsScreen", "horizontalLayout_4", QLayout::SetNoConstraint},
        {"TrackDDEScreen", "horizontalLayout_4", QLayout::SetNoConstraint},
        {"TrackMediaScreen", "horizontalLayout_4", QLayout::SetNoConstraint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<QHBoxLayout>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->spacing(), 0);
        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(box->sizeConstraint(), c.constraint);
        EXPECT_EQ(Items(box), (std::vector<std::string>{"btnMap", "btnGo"}));
        for (const char* key : {"btnMap", "btnGo"}) {
            auto* button = Find<QWidget>(target, key);
            EXPECT_EQ(button->minimumSize(), QSize(60, 43)) << key;
            EXPECT_EQ(button->maximumSize(), QSize(60, 43)) << key;
            EXPECT_EQ(button->size(), QSize(60, 43)) << key;
        }
    }
}

TEST_F(TrackPageLayoutsTest, TheDetailPanelsStackWithoutGapsAndKeepTheirFigures)
{
    QWidget* target = Build("TrackDetailsScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(Items(column),
        (std::vector<std::string>{"btnDDE", "btnDescription", "btnVerticalProfile", "btnAreaCalculation"}));
    EXPECT_EQ(Items(Find<QLayout>(target, "horizontalLayout_3")),
        (std::vector<std::string>{"iconFlag", "txtDistance", "icon3DAbstract", "txtElevation", "txtDuration"}));
    EXPECT_EQ(Find<QLayout>(target, "horizontalLayout_3")->spacing(), 0);
    for (const char* box : {"horizontalLayout_4", "horizontalLayout", "horizontalLayout_2"})
        EXPECT_EQ(Find<QLayout>(target, box)->spacing(), 6) << box;
    for (const char* name : {"txtDistance", "txtElevation", "txtDuration"})
        EXPECT_EQ(Find<CvnTextBox>(target, name)->minFontPixelSize(), 11) << name;
    auto* description = Find<CvnTextBox>(target, "txtDescription");
    EXPECT_EQ(description->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(description->ellipsis());
    EXPECT_TRUE(Find<CvnTextBox>(target, "txtArea")->ellipsis());
    EXPECT_EQ(Find<QWidget>(target, "label_4")->maximumSize(), QSize(wpttree::kUnbounded, wpttree::kUnbounded));
    ExpectBlackButtonText(Find<QWidget>(target, "btnDescription"));
    // The key hints lie over the bar.
    EXPECT_EQ(ChildNames(ProxyOf(target, "TrackDetailsScreen")),
        (std::vector<std::string>{"verticalLayoutWidget", "statusBar", "headerControl", "goIcon", "previewIcon"}));
}

TEST_F(TrackPageLayoutsTest, TheRaiseOrdersPutTheKeyHintsAndTheBarOnTop)
{
    const struct {
        const char* layout;
        std::vector<std::string> stack;  // the proxy's children, lowest first
    } cases[] = {
        {"TrackDDEScreen", {"backing_2", "headerControl", "btnDDE", "statusBar", "goIcon", "previewIcon"}},
        {"TrackMediaScreen", {"headerControl", "statusBar"}},
    };
    for (const auto& c : cases) {
        QWidget* target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ChildNames(ProxyOf(target, c.layout)), c.stack) << c.layout;
    }
    QWidget* media = Build("TrackMediaScreen");
    ExpectBlackButtonText(Find<QWidget>(media, "statusBar"));
    EXPECT_EQ(Find<QWidget>(Build("TrackDDEScreen"), "statusBar")->palette().color(QPalette::ButtonText),
        QPalette().color(QPalette::ButtonText));
}

TEST_F(TrackPageLayoutsTest, TheDataContentStartsAboveTheAreaAndKeepsItsSize)
{
    QWidget* target = Build("TrackDDEScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    auto* contents = Find<QWidget>(target, "scrollAreaWidgetContents");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(area->widget(), contents);
    EXPECT_FALSE(area->widgetResizable());
    // Not resized with the area: a smaller area scrolls over the whole content.
    area->resize(200, 100);
    Settle();
    EXPECT_EQ(contents->size(), QSize(232, 175));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    EXPECT_EQ(contents->geometry().bottom(), area->viewport()->height() - 1);
    for (const char* name : {"txtElevation", "txtDistance", "txtDuration"}) {
        auto* box = Find<CvnTextBox>(target, name);
        EXPECT_TRUE(box->ellipsis()) << name;
        EXPECT_EQ(box->minFontPixelSize(), 11) << name;
    }
}

TEST_F(TrackPageLayoutsTest, BothOptionsCanBeOnAndTheDescriptionHasItsOwnFont)
{
    QWidget* options = Build("TrackOptionsScreen");
    ASSERT_NE(options, nullptr);
    auto* show = Find<CvnCheckBox>(options, "btnShowOnMap");
    auto* reverse = Find<CvnCheckBox>(options, "btnReverse");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(reverse, nullptr);
    show->click();
    reverse->click();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(reverse->isChecked());
    reverse->click();
    EXPECT_TRUE(show->isChecked());
    EXPECT_FALSE(reverse->isChecked());
    // Show on map is made after reverse but sits higher on the panel.
    EXPECT_LT(show->y(), reverse->y());

    QWidget* page = Build("TrackDescriptionScreen");
    ASSERT_NE(page, nullptr);
    auto* area = Find<CvnTextArea>(page, "txtDescription");
    ASSERT_NE(area, nullptr);
    const QFont font = area->font();
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_FALSE(font.resolveMask() & QFont::StyleStrategyResolved);
    EXPECT_FALSE(area->autoFillBackground());
}

TEST_F(TrackPageLayoutsTest, RetranslationSetsTheTextsKeepsTheFiguresAndEmptiesTheDescription)
{
    ExpectTexts("TrackDetailsScreen",
        {{"label_3", "Description"}, {"label_4", "Vertical Profile"}, {"label_5", "Area Calculation"}},
        {{"txtDistance", "10 Km"}, {"txtElevation", "10 Km"}, {"txtDuration", "10 Km"}, {"txtVPElevChange", "10 Km"},
            {"txtDescription", "Blah-blah-blah"}, {"txtArea", "qqqqq"}});
    ExpectTexts("TrackOptionsScreen",
        {{"textBox_2", "Delete"}, {"textBox_3", "Reverse"}, {"textBox", "Show on Map"}, {"label_7", "Options"}}, {});
    ExpectTexts("TrackDDEScreen", {}, {{"txtDistance", "10 Km"}, {"txtElevation", "10 Km"}, {"txtDuration", "10 Km"}});
    ExpectTexts("TrackDescriptionScreen", {{"label_3", "Description"}}, {});

    QWidget* page = Build("TrackDescriptionScreen");
    ASSERT_NE(page, nullptr);
    auto* area = Find<CvnTextArea>(page, "txtDescription");
    EXPECT_TRUE(area->toPlainText().isEmpty());
    area->setPlainText(QStringLiteral("Along the river"));
    const QString once = RetranslateTwice("TrackDescriptionScreen", page, [&] { return area->toPlainText(); });
    EXPECT_TRUE(once.isEmpty());
}

}  // namespace
