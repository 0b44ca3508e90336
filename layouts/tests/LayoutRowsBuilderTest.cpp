// The row builder's placements and steps on small tables: nested layouts, items by layout name,
// stretches, a scroll area's widget, buddies, typed target properties and rows that cannot be
// built.
#include "LayoutKestraRows.h"
#include "cvnCLayoutProxy.h"

#include "CvnPopup.h"
#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLocale>
#include <QSpacerItem>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cvnLayoutKestra;
using namespace cvnLayoutKestra::rows;

template <typename T>
T* Find(QWidget& target, const char* name)
{
    return target.findChild<T*>(QString::fromLatin1(name));
}

constexpr std::array kNestedRows{
    Make(Kind::Widget, "holder", InProxy(), Geometry(0, 0, 200, 60)),
    Make(Kind::VBoxLayout, "outer", In("holder"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::HBoxLayout, "inner", NestedIn("outer"), Spacing(0)),
    Make(Kind::TextBox, "left", BoxItemIn("holder", "inner")),
    Make(Kind::TextBox, "right", BoxItemIn("holder", "inner")),
    Make(Kind::Step, nullptr, On("inner"), Stretch(0, 1), Stretch(1, 3)),
    Make(Kind::ScrollArea, "scroll", InProxy(), Geometry(0, 60, 100, 50), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "contents", InProxy(), Geometry(0, 0, 100, 50)),
    Make(Kind::Step, nullptr, On("scroll"), ScrollWidget("contents")),
    Make(Kind::Step, nullptr, On("left"), Buddy("right")),
    Make(Kind::Popup, "popup", InProxy(), Geometry(0, 0, 240, 320), IntProperty("clientAreaHeight", 96),
        IntProperty("m_nFooterShift", 24), BoolProperty("m_bHaveFooter", false), IntProperty("wordIndent", 3)),
};

TEST(LayoutRowsBuilder, NestedLayoutsStepsAndPropertiesLandWhereTheRowsSay)
{
    QWidget target;
    auto* proxy = new cvnCLayoutProxy(&target);
    BuildRows(RowTable{kNestedRows}, proxy);

    // The proxy holds the created objects, not the steps.
    ASSERT_EQ(proxy->Objects().size(), 8u);
    auto* outer = Find<QVBoxLayout>(target, "outer");
    auto* inner = Find<QHBoxLayout>(target, "inner");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent(), outer);
    auto* left = Find<CvnTextBox>(target, "left");
    auto* right = Find<CvnTextBox>(target, "right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->parentWidget(), Find<QWidget>(target, "holder"));
    EXPECT_EQ(inner->indexOf(left), 0);
    EXPECT_EQ(inner->indexOf(right), 1);
    EXPECT_EQ(inner->stretch(0), 1);
    EXPECT_EQ(inner->stretch(1), 3);
    EXPECT_EQ(left->buddy(), right);

    auto* scroll = Find<QScrollArea>(target, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), Find<QWidget>(target, "contents"));

    auto* popup = Find<CvnPopup>(target, "popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->clientAreaHeight(), 96);
    EXPECT_EQ(popup->GetFooterShift(), 24);
    // Names the class does not declare become dynamic properties of their type.
    EXPECT_EQ(popup->property("m_bHaveFooter").typeId(), QMetaType::Bool);
    EXPECT_EQ(popup->property("wordIndent"), QVariant(3));

    // Laid out, the stretches share the row 1 : 3.
    target.resize(200, 120);
    Find<QWidget>(target, "holder")->layout()->activate();
    EXPECT_NEAR(right->width(), 3 * left->width(), 3);
}

constexpr TargetProperty kTargetProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"minimumSize", Value::Size, 240, 320},
    {"maximumSize", Value::Size, 240, 320},
    {"palette", Value::Palette, int(PaletteId::FrameText)},
    {"font", Value::Font, int(FontId::Arial)},
    {"zoomInStd", Value::Point, 182, 110},
    {"wordIndent", Value::Int, 3},
    {"fontSizeData", Value::String, 0, 0, "16"},
    {"navFieldsCfg", Value::ByteArray, 0, 0, "\x01\x02"},
};

TEST(LayoutRowsBuilder, TargetPropertiesAreSetThroughTheMetaObjectWithTheirTypes)
{
    QWidget target;
    QSizePolicy before = target.sizePolicy();
    before.setHeightForWidth(true);
    target.setSizePolicy(before);
    BuildRows(RowTable{{}, kTargetProperties}, new cvnCLayoutProxy(&target));

    EXPECT_EQ(target.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(target.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(target.sizePolicy().hasHeightForWidth());
    EXPECT_EQ(target.minimumSize(), QSize(240, 320));
    EXPECT_EQ(target.maximumSize(), QSize(240, 320));
    EXPECT_EQ(target.palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 0));
    EXPECT_EQ(target.palette().color(QPalette::Disabled, QPalette::Text), QColor(191, 191, 191));
    EXPECT_EQ(target.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(target.property("zoomInStd"), QVariant(QPoint(182, 110)));
    EXPECT_EQ(target.property("wordIndent"), QVariant(3));
    EXPECT_EQ(target.property("fontSizeData"), QVariant(QStringLiteral("16")));
    EXPECT_EQ(target.property("navFieldsCfg"), QVariant(QByteArray("\x01\x02")));
}

constexpr std::array kBrokenRows{
    Make(Kind::TextBox, "orphan", In("missing")),
    Make(Kind::HBoxLayout, "lost", NestedIn("missing")),
    Make(Kind::Step, nullptr, On("missing"), Raise()),
    Make(Kind::Widget, "kept", InProxy(), Geometry(1, 2, 3, 4)),
    Make(Kind::Step, nullptr, On("kept"), Stretch(0, 1), Buddy("kept")),
};

TEST(LayoutRowsBuilder, RowsWithoutTheirParentOrObjectAreSkippedAndTheRestIsBuilt)
{
    QWidget target;
    auto* proxy = new cvnCLayoutProxy(&target);
    BuildRows(RowTable{kBrokenRows}, proxy);
    ASSERT_EQ(proxy->Objects().size(), 1u);
    auto* kept = Find<QWidget>(target, "kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(Find<QWidget>(target, "orphan"), nullptr);
}

void MarkApplied(QWidget* widget) { widget->setProperty("applied", true); }

constexpr std::array kTargetLayoutRows{
    Make(Kind::VBoxLayout, "onTarget", OnTheTarget(), Spacing(0)),
    Make(Kind::Icon, "title", BoxItemIn(nullptr, "onTarget")),
    Make(Kind::Spacer, nullptr, SpacerIn("onTarget"), SpacerSize(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding)),
    Make(Kind::Widget, "gridHolder", BoxItemIn(nullptr, "onTarget")),
    Make(Kind::GridLayout, "grid", In("gridHolder")),
    Make(Kind::Icon, "cell", GridCellOf("gridHolder", 1, 2), Locale(31, 225), Apply(&MarkApplied)),
};

TEST(LayoutRowsBuilder, ALayoutOnTheTargetTakesItsWidgetsThereAndGridsAndSpacersTakeTheirItems)
{
    QWidget target;
    auto* proxy = new cvnCLayoutProxy(&target);
    BuildRows(RowTable{kTargetLayoutRows}, proxy);

    // The spacer is no object the proxy could hold.
    EXPECT_EQ(proxy->Objects().size(), 5u);
    auto* layout = qobject_cast<QVBoxLayout*>(target.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("onTarget"));
    ASSERT_EQ(layout->count(), 3);
    ASSERT_NE(layout->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(layout->itemAt(1)->spacerItem()->sizeHint(), QSize(20, 30));
    // The layout moved what it took from the proxy to the target: deleting the proxy keeps them.
    auto* title = Find<QWidget>(target, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parentWidget(), &target);
    auto* cell = Find<QWidget>(target, "cell");
    ASSERT_NE(cell, nullptr);
    auto* grid = Find<QGridLayout>(target, "grid");
    ASSERT_NE(grid, nullptr);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(cell->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(cell->property("applied").toBool());
    delete proxy;
    EXPECT_NE(Find<QWidget>(target, "title"), nullptr);

    // A target that has a layout already gets no second one.
    auto* again = new cvnCLayoutProxy(&target);
    BuildRows(RowTable{std::span(kTargetLayoutRows).first(1)}, again);
    EXPECT_TRUE(again->Objects().empty());
    EXPECT_EQ(target.layout(), layout);
}

// Grids inside grid cells, spacers in cells, and cells a row cannot have.
constexpr std::array kNestedGridRows{
    Make(Kind::Widget, "holder", InProxy()),
    Make(Kind::GridLayout, "outer", In("holder"), Spacing(6), With(Op::HorizontalSpacing, 1), With(Op::VerticalSpacing, 0)),
    Make(Kind::GridLayout, "inner", NestedInCell("outer", 2, 1), Spacing(1)),
    Make(Kind::Icon, "innerCell", GridCellOf("holder", 0, 1, "inner")),
    Make(Kind::Spacer, nullptr, SpacerInCell("outer", 1, 1), SpacerSize(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed)),
    Make(Kind::Spacer, nullptr, SpacerInCell("outer", -1, 0), SpacerSize(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed)),
    Make(Kind::Spacer, nullptr, SpacerInCell("missing", 0, 0), SpacerSize(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed)),
    Make(Kind::GridLayout, "lostGrid", NestedInCell("outer", 0, -3)),
    Make(Kind::PushButton, "repeating", In("holder"), With(Op::AutoRepeat, 1), With(Op::AutoRepeatDelay, 100),
        With(Op::LayoutDirection, Qt::RightToLeft)),
};

TEST(LayoutRowsBuilder, GridsTakeNestedGridsAndSpacersAtTheirCellsAndRefuseCellsOutsideThem)
{
    QWidget target;
    auto* proxy = new cvnCLayoutProxy(&target);
    BuildRows(RowTable{kNestedGridRows}, proxy);
    // holder, outer, inner, innerCell, repeating: the refused rows make nothing.
    EXPECT_EQ(proxy->Objects().size(), 5u);
    auto* outer = Find<QGridLayout>(target, "outer");
    auto* inner = Find<QGridLayout>(target, "inner");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->spacing(), -1);  // the two directions differ
    EXPECT_EQ(outer->horizontalSpacing(), 1);
    EXPECT_EQ(outer->verticalSpacing(), 0);
    ASSERT_NE(outer->itemAtPosition(2, 1), nullptr);
    EXPECT_EQ(outer->itemAtPosition(2, 1)->layout(), inner);
    ASSERT_NE(outer->itemAtPosition(1, 1), nullptr);
    ASSERT_NE(outer->itemAtPosition(1, 1)->spacerItem(), nullptr);
    EXPECT_EQ(outer->itemAtPosition(1, 1)->spacerItem()->sizeHint(), QSize(20, 8));
    EXPECT_EQ(outer->count(), 2);
    ASSERT_NE(inner->itemAtPosition(0, 1), nullptr);
    EXPECT_EQ(inner->itemAtPosition(0, 1)->widget(), Find<QWidget>(target, "innerCell"));
    EXPECT_EQ(Find<QGridLayout>(target, "lostGrid"), nullptr);
    auto* repeating = Find<QAbstractButton>(target, "repeating");
    ASSERT_NE(repeating, nullptr);
    EXPECT_TRUE(repeating->autoRepeat());
    EXPECT_EQ(repeating->autoRepeatDelay(), 100);
    EXPECT_EQ(repeating->layoutDirection(), Qt::RightToLeft);
}

}  // namespace
