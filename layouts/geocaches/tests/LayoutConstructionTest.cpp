// The builder on small tables, for what the map-selection and geocache layouts need of it: raise
// marks against creation order, stack pages and scroll contents moved in once filled, the combo
// box's label with and without keypad navigation, the target's properties around its resize,
// properties by declared name only, and the text, check box, progress bar and layout settings.
#include "LayoutKestraRows.h"
#include "cvnCLayoutProxy.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include "CorvanaControls.h"
#include "CvnCheckBox.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnProgressBar.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPixmap>
#include <QStackedWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::ChildNames;

using namespace cvnLayoutKestra;
using namespace cvnLayoutKestra::rows;

// Over the stand-in pictures, for the combo box's arrow.
class LayoutConstructionTest : public cvnLayoutTesting::LayoutLibraryTest {
protected:
    QWidget* Target()
    {
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        return m_targets.back().get();
    }
    // The rows built into a new target, shown.
    cvnCLayoutProxy* BuildTable(const RowTable& table, QWidget* target = nullptr)
    {
        if (!target)
            target = Target();
        auto* proxy = new cvnCLayoutProxy(target);
        BuildRows(table, proxy);
        target->show();
        Settle();
        return proxy;
    }
};

template <typename T = QWidget>
T* FindIn(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

constexpr std::array kSiblingRows{
    Make(Kind::Icon, "early", InProxy(), Geometry(0, 0, 50, 50)),
    Make(Kind::Icon, "late", InProxy(), Geometry(0, 0, 50, 50)),
    Make(Kind::Icon, "unmarked", InProxy(), Geometry(0, 0, 50, 50)),
};
// "late" raised #1, "early" #2.
constexpr const char* kRaised[] = {"late", "early"};

TEST_F(LayoutConstructionTest, TheHigherRaiseMarkEndsOnTopEvenIfItsWidgetWasMadeFirst)
{
    cvnCLayoutProxy* proxy = BuildTable(RowTable{kSiblingRows, {}, kRaised});
    EXPECT_EQ(ChildNames(proxy), (std::vector<std::string>{"unmarked", "late", "early"}));
    EXPECT_EQ(proxy->childAt(10, 10)->objectName(), QStringLiteral("early"));
    // Unmarked, the later sibling lies above.
    cvnCLayoutProxy* plain = BuildTable(RowTable{kSiblingRows});
    EXPECT_EQ(ChildNames(plain), (std::vector<std::string>{"early", "late", "unmarked"}));
}

constexpr std::array kStackRows{
    Make(Kind::Icon, "bar", InProxy(), Geometry(0, 0, 240, 50)),
    Make(Kind::StackedWidget, "stack", In("bar"), Geometry(100, 5, 70, 40)),
    Make(Kind::Widget, "first", InProxy()),
    Make(Kind::PushButton, "firstButton", In("first"), Geometry(0, 0, 60, 40)),
    Make(Kind::Step, nullptr, On("stack"), AddPage("first")),
    Make(Kind::Widget, "second", InProxy()),
    Make(Kind::PushButton, "secondButton", In("second"), Geometry(0, 0, 60, 40)),
    Make(Kind::Step, nullptr, On("stack"), AddPage("second"), CurrentIndex(1)),
    // Not a stack; a page that holds the stack; indices past either end.
    Make(Kind::Step, nullptr, On("bar"), AddPage("first")),
    Make(Kind::Step, nullptr, On("stack"), AddPage("bar"), CurrentIndex(2), CurrentIndex(-1)),
};

TEST_F(LayoutConstructionTest, PagesMoveIntoTheirStackWithTheirChildrenAndAPageStepThatCannotBeIsReported)
{
    cvnLayoutTesting::WarningLog log(true);
    QWidget* target = Target();
    cvnCLayoutProxy* proxy = BuildTable(RowTable{kStackRows}, target);
    EXPECT_EQ(log.Warnings().size(), 4u) << log.All();
    auto* stack = FindIn<QStackedWidget>(target, "stack");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->currentIndex(), 1);
    QWidget* first = FindIn(target, "first");
    EXPECT_EQ(stack->widget(0), first);
    // page, stack, bar, proxy
    EXPECT_EQ(first->parentWidget(), stack);
    EXPECT_EQ(stack->parentWidget(), FindIn(target, "bar"));
    EXPECT_EQ(FindIn(target, "bar")->parentWidget(), proxy);
    EXPECT_EQ(FindIn(target, "firstButton")->parentWidget(), first);
    EXPECT_EQ(proxy->Objects().size(), 6u);
    EXPECT_TRUE(FindIn(target, "secondButton")->isVisible());
    EXPECT_FALSE(FindIn(target, "firstButton")->isVisible());
}

constexpr std::array kScrollRows{
    Make(Kind::CvnScroll, "area", InProxy(), Geometry(0, 0, 200, 100)),
    Make(Kind::Widget, "contents", InProxy()),
    Make(Kind::VBoxLayout, "column", In("contents"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Widget, "tall", BoxItemOf("contents"), MinimumSize(150, 300)),
    Make(Kind::Step, nullptr, On("area"), ScrollWidget("contents")),
};

// The area sizes a content widget by its hint when it takes it: taken after its last child, the
// content is as tall as that child.
TEST_F(LayoutConstructionTest, AScrollAreaTakesItsContentOnceTheContentsChildrenExist)
{
    QWidget* target = Target();
    BuildTable(RowTable{kScrollRows}, target);
    auto* area = FindIn<CvnScrollArea>(target, "area");
    ASSERT_NE(area, nullptr);
    QWidget* contents = FindIn(target, "contents");
    ASSERT_EQ(area->widget(), contents);
    EXPECT_EQ(contents->parentWidget(), area->viewport());
    EXPECT_EQ(contents->size(), QSize(150, 300));
}

constexpr std::array kComboRows{
    Make(Kind::ComboBox, "combo", InProxy(), Geometry(0, 0, 200, 40), Declared(IntProperty("textMargin", 6)),
        Declared(PixmapProperty("arrowNormal", ":/Buttons/b_Back.mif")),
        Declared(PixmapProperty("arrowPressed", ":/Buttons/b_Back_h.mif")),
        Declared(PointProperty("arrowOrigin", 150, 0))),
};

// Setting the arrow places the label beside it; setting the arrow's origin places it again only
// under keypad navigation, up to just past the origin.
TEST_F(LayoutConstructionTest, TheComboBoxLabelFollowsTheArrowAndUnderKeypadNavigationItsOrigin)
{
    const int arrowWidth = QPixmap(QStringLiteral(":/Buttons/b_Back.mif")).width();
    ASSERT_GT(arrowWidth, 0);
    for (bool keypad : {false, true}) {
        SCOPED_TRACE(keypad);
        CorvanaControls::SetKeypadNavigation(keypad);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Target();
        BuildTable(RowTable{kComboRows}, target);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        auto* combo = FindIn<CvnComboBox>(target, "combo");
        ASSERT_NE(combo, nullptr);
        auto* label = combo->findChild<CvnTextBox*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x(), 6);
        EXPECT_EQ(label->width(), keypad ? 150 - 6 + 10 : 200 - (arrowWidth + 6));
    }
    CorvanaControls::SetKeypadNavigation(false);
}

// Records the target's size when its enabled state and its title change.
class SizeAtChange : public QObject {
public:
    QSize enabledAt;
    QSize titledAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange)
            enabledAt = widget->size();
        if (event->type() == QEvent::WindowTitleChange)
            titledAt = widget->size();
        return false;
    }
};

constexpr TargetProperty kBeforeResize[] = {{"enabled", Value::Bool, 1}};
constexpr TargetProperty kAfterResize[] = {{"windowTitle", Value::String, 0, 0, ""}, {"Center", Value::Size, 50, 50}};
const RowTable kAroundResize{{}, kAfterResize, {}, kBeforeResize};

TEST_F(LayoutConstructionTest, EnabledIsSetBeforeTheResizeTheTitleAndCentreRightAfterIt)
{
    QWidget* target = Target();
    target->resize(10, 10);
    target->setEnabled(false);
    target->setWindowTitle(QStringLiteral("Earlier"));
    SizeAtChange sizes;
    target->installEventFilter(&sizes);
    ResizeTarget(&kAroundResize, target, 240, 320);
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(sizes.enabledAt, QSize(10, 10));
    EXPECT_EQ(target->size(), QSize(240, 320));
    BuildTable(kAroundResize, target);
    EXPECT_EQ(sizes.titledAt, QSize(240, 320));
    EXPECT_TRUE(target->windowTitle().isEmpty());
    EXPECT_EQ(target->property("Center"), QVariant(QSize(50, 50)));
    target->removeEventFilter(&sizes);

    // Without a table only the size changes.
    QWidget* bare = Target();
    bare->setEnabled(false);
    ResizeTarget(nullptr, bare, 226, 53);
    EXPECT_EQ(bare->size(), QSize(226, 53));
    EXPECT_FALSE(bare->isEnabled());
}

constexpr std::array kDeclaredRows{
    // A misspelt name neither sets anything nor becomes a dynamic property.
    Make(Kind::ProgressBar, "misspelt", InProxy(), Declared(IntProperty("valeu", 40)),
        Declared(BoolProperty("textVisibel", false)), Declared(SizeProperty("iconSise", 16, 16))),
    // Undeclared names stay dynamic where the row allows it.
    Make(Kind::ProgressBar, "dynamic", InProxy(), IntProperty("valeu", 40)),
};

TEST_F(LayoutConstructionTest, ADeclaredPropertyByAnUnknownNameIsReportedAndMakesNoDynamicOne)
{
    cvnLayoutTesting::WarningLog log(true);
    QWidget* target = Target();
    BuildTable(RowTable{kDeclaredRows}, target);
    EXPECT_EQ(log.Warnings().size(), 3u) << log.All();
    auto* misspelt = FindIn<CvnProgressBar>(target, "misspelt");
    ASSERT_NE(misspelt, nullptr);
    EXPECT_TRUE(misspelt->dynamicPropertyNames().isEmpty());
    EXPECT_EQ(misspelt->value(), CvnProgressBar().value());
    EXPECT_EQ(FindIn(target, "dynamic")->property("valeu"), QVariant(40));
}

constexpr const char* kSampleHtml = "<p>Map <b>version</b></p>";

constexpr std::array kSettingRows{
    Make(Kind::ProgressBar, "progress", InProxy(), Geometry(0, 0, 200, 20), Declared(IntProperty("value", 40)),
        Declared(BoolProperty("textVisible", false)), Align(Qt::AlignCenter)),
    Make(Kind::CheckBox, "check", InProxy(), Geometry(0, 20, 64, 34), Declared(SizeProperty("iconSize", 16, 16)),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PointProperty("markPosition", 16, 4))),
    Make(Kind::TextArea, "area", InProxy(), Geometry(0, 60, 200, 100), Html(kSampleHtml),
        Interaction(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse), AutoFill(false)),
    Make(Kind::TextBox, "label", InProxy(), Geometry(0, 160, 200, 30), With(Op::TextFormat, Qt::PlainText), WordWrap(),
        Declared(IntProperty("indent", 4)), Declared(IntProperty("maxFontStretch", 120)),
        Declared(PixmapProperty("pixmap", ":/Icons/i_Checkbox.mif"))),
    Make(Kind::Widget, "host", InProxy(), Geometry(0, 200, 200, 40), AutoFill(true)),
    Make(Kind::HBoxLayout, "row", In("host"), Spacing(0), Margin(11), ContentsMargins(0, 0, 0, 0),
        With(Op::SizeConstraint, QLayout::SetFixedSize)),
    Make(Kind::TextBox, "left", BoxItemOf("host")),
    Make(Kind::TextBox, "right", BoxItemOf("host")),
    // After the last member: before it there is no item 1 to stretch.
    Make(Kind::Step, nullptr, On("row"), Stretch(1, 2)),
};

TEST_F(LayoutConstructionTest, TextCheckProgressAndLayoutSettingsLandOnTheirWidgets)
{
    cvnLayoutTesting::WarningLog log(true);
    QWidget* target = Target();
    BuildTable(RowTable{kSettingRows}, target);
    EXPECT_TRUE(log.Warnings().empty()) << log.All();

    auto* progress = FindIn<CvnProgressBar>(target, "progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value(), 40);
    EXPECT_FALSE(progress->isTextVisible());
    EXPECT_EQ(progress->alignment(), Qt::AlignCenter);

    auto* check = FindIn<CvnCheckBox>(target, "check");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->iconSize(), QSize(16, 16));
    EXPECT_EQ(check->getMarkPosition(), QPoint(16, 4));
    EXPECT_FALSE(check->getCheckedImg().isNull());

    auto* area = FindIn<CvnTextArea>(target, "area");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Map version"));
    EXPECT_TRUE(area->toHtml().contains(QLatin1String("font-weight")));
    EXPECT_EQ(area->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    EXPECT_FALSE(area->autoFillBackground());

    auto* label = FindIn<CvnTextBox>(target, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->indent(), 4);
    EXPECT_EQ(label->maxFontStretch(), 120);
    EXPECT_FALSE(label->pixmap().isNull());

    QWidget* host = FindIn(target, "host");
    EXPECT_TRUE(host->autoFillBackground());
    auto* row = qobject_cast<QHBoxLayout*>(host->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(row->stretch(0), 0);
    EXPECT_EQ(row->stretch(1), 2);
}

}  // namespace
