// The flow layout on a widget as the keyboard pop-up uses it: items wrap to the next row at
// the right edge, the owner learns the height for a width, and an empty or misaddressed
// layout stays sound.
#include <QWidget>
#include <memory>

#include "CvnFlowLayout.h"
#include "cvnScreenTest.h"

namespace {

class FlowLayout : public cvnWidgetTesting::ScreenTest {
protected:
    // A panel of the width holding three 30 x 20 boxes, spacing 5, no margins.
    QWidget* Panel(int width, std::vector<QWidget*>& boxes)
    {
        auto* panel = new QWidget(&Screen());
        auto* layout = new CvnFlowLayout(0, 5, 5);
        panel->setLayout(layout);
        for (int i = 0; i < 3; ++i) {
            auto* box = new QWidget;
            box->setFixedSize(30, 20);
            layout->addWidget(box);
            boxes.push_back(box);
        }
        panel->setGeometry(0, 0, width, layout->heightForWidth(width));
        panel->show();
        Settle();
        return panel;
    }
};

TEST_F(FlowLayout, ItemsWrapAtTheRightEdgeAndTheHeightFollowsTheWidth)
{
    const struct {
        int width;
        std::vector<QPoint> at;
        int height;
    } cases[] = {
        {100, {{0, 0}, {35, 0}, {0, 25}}, 45},
        // 30 + 5 + 30 ends at 65, past the right edge 63.
        {64, {{0, 0}, {0, 25}, {0, 50}}, 70},
        {66, {{0, 0}, {35, 0}, {0, 25}}, 45},
        // Too narrow for one: each alone on its row, crossing the edge.
        {10, {{0, 0}, {0, 25}, {0, 50}}, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<QWidget*> boxes;
        std::unique_ptr<QWidget> panel(Panel(c.width, boxes));
        EXPECT_EQ(panel->layout()->heightForWidth(c.width), c.height);
        EXPECT_EQ(panel->height(), c.height);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->pos(), c.at[i]) << "box " << i;
            EXPECT_EQ(boxes[i]->size(), QSize(30, 20));
        }
    }
}

TEST_F(FlowLayout, HeightForWidthMovesNothingAndMarginsFrameTheRows)
{
    std::vector<QWidget*> boxes;
    std::unique_ptr<QWidget> panel(Panel(100, boxes));
    EXPECT_EQ(panel->layout()->heightForWidth(64), 70);
    EXPECT_EQ(boxes[2]->pos(), QPoint(0, 25));
    EXPECT_TRUE(panel->layout()->hasHeightForWidth());
    EXPECT_EQ(panel->layout()->expandingDirections(), Qt::Orientations());

    // Margins of 4: the rows start inside them, the bottom one is added below.
    panel->layout()->setContentsMargins(4, 4, 4, 4);
    EXPECT_EQ(panel->layout()->heightForWidth(108), 53);
    panel->resize(108, 53);
    Settle();
    EXPECT_EQ(boxes[1]->pos(), QPoint(39, 4));
    EXPECT_EQ(boxes[2]->pos(), QPoint(4, 29));
    EXPECT_EQ(panel->layout()->minimumSize(), QSize(38, 28));
    EXPECT_EQ(panel->layout()->sizeHint(), QSize(38, 28));
}

TEST_F(FlowLayout, EmptyLayoutAndOutOfRangeIndexes)
{
    for (int margin : {0, 6}) {
        CvnFlowLayout layout(margin, 5, 5);
        EXPECT_EQ(layout.count(), 0);
        EXPECT_EQ(layout.heightForWidth(100), 2 * margin);
        EXPECT_EQ(layout.heightForWidth(0), 2 * margin);
        EXPECT_EQ(layout.minimumSize(), QSize(2 * margin - 1, 2 * margin - 1));
    }
    std::vector<QWidget*> boxes;
    std::unique_ptr<QWidget> panel(Panel(100, boxes));
    QLayout* layout = panel->layout();
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(layout->itemAt(index), nullptr) << index;
        EXPECT_EQ(layout->takeAt(index), nullptr) << index;
    }
    EXPECT_EQ(layout->count(), 3);
    // Taken from the middle: the item is the caller's, the rest close up.
    std::unique_ptr<QLayoutItem> taken(layout->takeAt(1));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), boxes[1]);
    EXPECT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(1)->widget(), boxes[2]);
}

}  // namespace
