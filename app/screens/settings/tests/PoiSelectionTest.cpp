// The POI checklist as a person uses it: what each row shows, taps that toggle a category and
// its sub-categories, the menu's "Select All" / "Unselect All" as the rows change, Right into a
// category and back out to the row it came from, and a flow that hands out no list.
#include "PoiBkgndScreensFixture.h"

#include "ContextMenuItem.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnPushCheckBox.h"
#include "CvnVirtualList.h"
#include "OpenPopups.h"
#include "POISelection.h"
#include "POISelectionItem.h"
#include "TescaContextMenu.h"

#include <QPointer>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace cvnPoiBkgndTesting {
namespace {

struct RowView {
    std::string name;
    bool checked;
    bool arrow;
    bool operator==(const RowView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowView& row)
{
    return out << "{" << row.name << (row.checked ? " checked" : "") << (row.arrow ? " >" : "") << "}";
}

class PoiSelectionTest : public PoiBkgndScreensTest {
public:
    // Public: the steps of a table act through them.
    void TearDown() override
    {
        // The screen goes before the list it shows.
        delete screen_.data();
        tree_.reset();
        PoiBkgndScreensTest::TearDown();
    }

    // The screen over a list of these lines, or over none.
    TreeVisibility& Open(const std::vector<TreeVisibility::Line>& lines)
    {
        tree_ = std::make_unique<TreeVisibility>(lines);
        Open(tree_.get());
        return *tree_;
    }
    POISelection* Open(IPOIVisibility* visibility)
    {
        owner_->visibility = visibility;
        screen_ = Show(new POISelection(owner_, host_));
        EXPECT_TRUE(screen_->IsLayoutLoaded());
        return screen_;
    }
    CvnVirtualList* List() const { return screen_->findChild<CvnVirtualList*>(QStringLiteral("list")); }

    // What the list paints for each row, read from the row widget it paints them with.
    std::vector<RowView> Rows() const
    {
        std::vector<RowView> rows;
        CvnVirtualList* list = List();
        POISelectionItem* row = screen_->TemplateRow();
        if (list == nullptr || row == nullptr)
            return rows;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            QStyleOptionViewItem option;
            screen_->FillItemCtrl(list->model()->index(i, 0), row, option, cvnCItemCtrlProvider::kFillForPaint);
            rows.push_back({ContentOf(row, "ItemText").toStdString(),
                            row->findChild<CvnPushCheckBox*>(QStringLiteral("POICategoryListItemPB"))->isChecked(),
                            !row->findChild<QWidget*>(QStringLiteral("iconRight"))->isHidden()});
        }
        return rows;
    }
    void TapRow(int row)
    {
        CvnVirtualList* list = List();
        TapAt(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
        RunEvents();
    }
    // The menu key, then the text of the menu's only entry; the menu stays open.
    QString OpenMenu()
    {
        Click(screen_, Qt::Key_F1);
        RunEvents();
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        if (menu == nullptr || menu->List() == nullptr || menu->List()->count() != 1)
            return QStringLiteral("<no menu>");
        QStringList texts;
        for (const ContextMenuItem* entry : menu->findChildren<ContextMenuItem*>())
            for (const CvnTextBox* box : entry->findChildren<CvnTextBox*>())
                if (!box->content().isEmpty())
                    texts << box->content();
        return texts.join(QLatin1Char('|'));
    }
    void ChooseMenuEntry()
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        CvnList* entries = menu->List();
        TapAt(entries->viewport(), entries->visualItemRect(entries->item(0)).center());
        RunEvents();
    }
    void CloseMenu()
    {
        if (auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu()))
            menu->OnCloseClicked();
        RunEvents();
    }
    void KeyOnList(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(List(), &event);
        RunEvents();
    }
    void PressRight()
    {
        KeyOnList(QEvent::KeyPress, Qt::Key_Right);
        KeyOnList(QEvent::KeyRelease, Qt::Key_Right);
    }

    QPointer<POISelection> screen_;
    std::unique_ptr<TreeVisibility> tree_;
};

TEST_F(PoiSelectionTest, RowsShowTheirMarkAndArrowAndATapTogglesTheCategoryWithItsSubCategories)
{
    TreeVisibility& tree = Open({{"Food", 1, {{"Cafe", 2}, {"Pub", 0}}}, {"Fuel", 2, {}}, {"Parks", 0, {{"Lawn", 0}}}});
    EXPECT_EQ(ContentOf(screen_, "txtLabel"), QStringLiteral("POI Visibility"));
    EXPECT_EQ(ContentOf(screen_, "txtCurPage"), QStringLiteral("1/1"));
    // A partly visible category counts as checked.
    EXPECT_EQ(Rows(), (std::vector<RowView>{{"Food", true, true}, {"Fuel", true, false}, {"Parks", false, true}}));
    SaveScreen(*screen_, QStringLiteral("POISelection"));

    const struct {
        int row;
        std::vector<int> top;
        std::vector<int> food;
        std::vector<int> parks;
    } taps[] = {
        {0, {0, 2, 0}, {0, 0}, {0}},  // partly visible: hidden with all below it
        {2, {0, 2, 2}, {0, 0}, {2}},
        {0, {2, 2, 2}, {2, 2}, {2}},
        {1, {2, 0, 2}, {2, 2}, {2}},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.row);
        TapRow(tap.row);
        EXPECT_EQ(tree.States(), tap.top);
        EXPECT_EQ(tree.SubStates(0), tap.food);
        EXPECT_EQ(tree.SubStates(2), tap.parks);
    }
    EXPECT_EQ(Rows(), (std::vector<RowView>{{"Food", true, true}, {"Fuel", false, false}, {"Parks", true, true}}));
}

TEST_F(PoiSelectionTest, TheMenuOffersUnselectAllOnlyWhileEveryRowIsWhollyVisible)
{
    // The count of wholly visible rows follows each tap: hiding a partly visible row does not
    // change it.
    TreeVisibility& tree = Open({{"Food", 1, {{"Cafe", 2}, {"Pub", 0}}}, {"Fuel", 2, {}}});
    const struct {
        const char* step;
        std::function<void(PoiSelectionTest&)> act;
        const char* menu;
        std::vector<int> states;
        std::vector<int> food;  // the sub-categories follow the commands
    } steps[] = {
        {"as loaded", [](PoiSelectionTest&) {}, "Select All", {1, 2}, {2, 0}},
        {"partly visible row hidden", [](PoiSelectionTest& t) { t.TapRow(0); }, "Select All", {0, 2}, {0, 0}},
        {"shown again", [](PoiSelectionTest& t) { t.TapRow(0); }, "Unselect All", {2, 2}, {2, 2}},
        {"unselect all", [](PoiSelectionTest& t) { t.OpenMenu(); t.ChooseMenuEntry(); }, "Select All", {0, 0}, {0, 0}},
        {"select all", [](PoiSelectionTest& t) { t.OpenMenu(); t.ChooseMenuEntry(); }, "Unselect All", {2, 2}, {2, 2}},
        {"one hidden", [](PoiSelectionTest& t) { t.TapRow(1); }, "Select All", {2, 0}, {2, 2}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act(*this);
        EXPECT_EQ(tree.States(), step.states);
        EXPECT_EQ(tree.SubStates(0), step.food);
        EXPECT_EQ(OpenMenu(), QString::fromLatin1(step.menu));
        CloseMenu();
    }
}

TEST_F(PoiSelectionTest, RightOpensACategoryAndBackReturnsToItsRowThenEndsTheScreen)
{
    UseModelKind(1);
    ASSERT_TRUE(CorvanaControls::IsKeypadNavigation());
    TreeVisibility& tree = Open({{"Fuel", 2, {}}, {"Food", 1, {{"Cafe", 2}, {"Pub", 0}, {"Grill", 0}}}});
    List()->setFocus();
    List()->setCurrentIndex(List()->model()->index(0, 0));

    PressRight();
    EXPECT_EQ(tree.current, -1) << "a row without sub-categories";
    EXPECT_TRUE(List()->hasFocus()) << "the release does not move the focus either";

    List()->setCurrentIndex(List()->model()->index(1, 0));
    PressRight();
    ASSERT_EQ(tree.current, 1);
    EXPECT_EQ(Rows(), (std::vector<RowView>{{"Cafe", true, false}, {"Pub", false, false}, {"Grill", false, false}}));
    EXPECT_EQ(List()->currentIndex().row(), 0);

    PressRight();
    EXPECT_EQ(tree.current, 1) << "taken inside a category";

    // A sub-category checked inside: its parent follows.
    TapRow(1);
    EXPECT_EQ(tree.SubStates(1), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(tree.States(), (std::vector<int>{2, 1}));

    KeyOnList(QEvent::KeyPress, Qt::Key_Escape);
    KeyOnList(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(tree.current, -1);
    EXPECT_EQ(Rows().size(), 2U);
    EXPECT_EQ(List()->currentIndex().row(), 1) << "the category that was open";
    EXPECT_TRUE(owner_->log.empty());

    KeyOnList(QEvent::KeyPress, Qt::Key_Escape);
    KeyOnList(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(owner_->log, (Log {"poi back"}));
}

TEST_F(PoiSelectionTest, WithoutAListFromTheFlowNothingIsShownOrChangedButBackStillLeaves)
{
    Open(nullptr);
    EXPECT_EQ(List()->model()->rowCount(), 0);
    EXPECT_EQ(ContentOf(screen_, "txtCurPage"), QStringLiteral("0/1"));
    TapAt(List()->viewport(), QPoint(100, 20));
    RunEvents();
    EXPECT_EQ(OpenMenu(), QStringLiteral("<no menu>"));
    InvokeBySignature(screen_, "1OnSelectUnselectClicked()");
    TapAt(screen_->findChild<QWidget*>(QStringLiteral("btnBack")), QPoint(10, 10));
    RunEvents();
    EXPECT_EQ(owner_->log, (Log {"poi back"}));
}

TEST_F(PoiSelectionTest, TheRowsAreTheProvidersAgainWhenTheLayoutIsBuiltAnew)
{
    // The flows keep the screen; a new language or size builds the layout again over the same
    // list, and the menu counts the rows that are visible then.
    TreeVisibility& tree = Open({{"Food", 2, {}}, {"Fuel", 2, {}}});
    TapRow(0);
    screen_->UnloadLayout();
    EXPECT_EQ(screen_->TemplateRow(), nullptr);
    tree.SetChecked(0, true);
    screen_->EnsureLayout();
    RunEvents();
    EXPECT_EQ(Rows(), (std::vector<RowView>{{"Food", true, false}, {"Fuel", true, false}}));
    EXPECT_EQ(OpenMenu(), QStringLiteral("Unselect All"));
    CloseMenu();
}

TEST(PoiCategoryEntryTest, AnEntrySharesTheLinesCodesAndLeavesItsSubCategoriesWithTheProvider)
{
    POICategoryItem line;
    line.state = 1;
    line.name = QStringLiteral("Food");
    line.identifier = 40001;
    line.codes = PoiCodeList::create(QList<PoiCategoryCode> {{nullptr, 1, -1}, {nullptr, 1, 2}});
    line.subCategories.resize(2);
    const POICategoryEntry entry = POICategoryEntry::Of(line);
    const POICategoryEntry copy = entry;
    EXPECT_EQ(copy.state, 1);
    EXPECT_EQ(copy.name, QStringLiteral("Food"));
    EXPECT_EQ(copy.number, 40001);
    EXPECT_EQ(copy.codes.data(), line.codes.data());
    EXPECT_EQ(copy.children, &line.subCategories);
    EXPECT_TRUE(copy.HasChildren());
    EXPECT_FALSE(POICategoryEntry::Of(line.subCategories[0]).HasChildren()) << "a leaf";
}

}  // namespace
}  // namespace cvnPoiBkgndTesting
