// The scroll area moves its child with the finger and jumps to either end.
#include <QScrollBar>
#include <QTest>

#include "CvnScrollArea.h"
#include "cvnManualKineticTimebase.h"
#include "cvnScreenTest.h"

namespace {

class ScrollAreaTest : public cvnWidgetTesting::ScreenTest {
protected:
    cvnWidgetTesting::ManualKineticTimebase m_time;
};

TEST_F(ScrollAreaTest, ADragMovesTheChildWithTheFingerAndTheEndsAreAJumpAway)
{
    auto* area = new CvnScrollArea(&Screen());
    area->setGeometry(0, 0, kScreenWidth, 200);
    auto* content = new QWidget;
    content->resize(kScreenWidth - 20, 1000);
    area->setWidget(content);
    area->show();
    Settle();
    QScrollBar* bar = area->verticalScrollBar();
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseMove(area->viewport(), QPoint(100, 120));
    QTest::mouseMove(area->viewport(), QPoint(100, 70));
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(100, 70));
    EXPECT_EQ(bar->value(), 50);
    EXPECT_FALSE(m_time.AnyRunning()) << "no time passed: no fling";
    area->scrollToBottom();
    EXPECT_EQ(bar->value(), bar->maximum());
    area->scrollToTop();
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
