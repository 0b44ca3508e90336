// The list over a model: Up or Down held steps eight rows, then jumps 20 rows a tick; a
// delegate that marks a press or release processed keeps the list from acting on it; without
// a row height a drag signals but moves nothing; Escape stays in the list; page info.
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "CvnVirtualList.h"
#include "cvnManualKineticTimebase.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

constexpr int kRowHeight = 40;
constexpr int kListHeight = 200;

// Rows of a fixed height, so the list scrolls as the lists of the screens do.
class TallRows : public QStringListModel {
public:
    explicit TallRows(int rows)
    {
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QStringLiteral("Row %1").arg(i);
        setStringList(texts);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::SizeHintRole)
            return QSize(100, kRowHeight);
        return QStringListModel::data(index, role);
    }
};

// A parent that records the keys reaching it.
class KeyParent : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<QEvent::Type> seen;

protected:
    void keyPressEvent(QKeyEvent* event) override { seen.push_back(event->type()); }
    void keyReleaseEvent(QKeyEvent* event) override { seen.push_back(event->type()); }
};

class VirtualListTest : public cvnWidgetTesting::ScreenTest {
protected:
    CvnVirtualList* MakeList(int rows, int rowHeight = kRowHeight, QWidget* parent = nullptr)
    {
        m_model = std::make_unique<TallRows>(rows);
        auto* list = new CvnVirtualList(parent ? parent : &Screen());
        list->setGeometry(0, 0, kScreenWidth, kListHeight);
        list->setModel(m_model.get());
        list->SetItemHeight(rowHeight);
        list->show();
        Settle();
        return list;
    }

    static void Key(QWidget* list, QEvent::Type type, Qt::Key key, bool autoRepeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(list, &event);
    }

    std::unique_ptr<TallRows> m_model;
    cvnWidgetTesting::ManualKineticTimebase m_time;
};

TEST_F(VirtualListTest, HoldingDownStepsEightRowsThenJumpsTwentyATickToTheLastRow)
{
    CvnVirtualList* list = MakeList(100);
    list->setFocus();
    list->setCurrentIndex(m_model->index(0));
    std::vector<int> rows;
    Key(list, QEvent::KeyPress, Qt::Key_Down, false);
    rows.push_back(list->currentIndex().row());
    for (int press = 2; press <= 10; ++press) {
        Key(list, QEvent::KeyPress, Qt::Key_Down, true);
        rows.push_back(list->currentIndex().row());
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8})) << "the 9th and later presses are swallowed";
    rows.clear();
    for (int tick = 0; tick < 7; ++tick) {
        list->OnRepeatKeyTimer();
        rows.push_back(list->currentIndex().row());
    }
    EXPECT_EQ(rows, (std::vector<int>{28, 48, 68, 88, 99, 99, 99}));
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum()) << "the last row is shown";
    Key(list, QEvent::KeyRelease, Qt::Key_Down, false);

    // A new hold starts counting again, upward.
    Key(list, QEvent::KeyPress, Qt::Key_Up, false);
    EXPECT_EQ(list->currentIndex().row(), 98);
    Key(list, QEvent::KeyRelease, Qt::Key_Up, false);
    list->OnRepeatKeyTimer();
    EXPECT_EQ(list->currentIndex().row(), 98) << "released: no more jumps";
}

TEST_F(VirtualListTest, EscapeStaysInTheListButItsReleaseGoesOn)
{
    KeyParent parent(&Screen());
    parent.resize(kScreenWidth, kScreenHeight);
    parent.show();
    CvnVirtualList* list = MakeList(5, kRowHeight, &parent);
    Key(list, QEvent::KeyPress, Qt::Key_Escape, false);
    Key(list, QEvent::KeyRelease, Qt::Key_Escape, false);
    EXPECT_EQ(parent.seen, std::vector<QEvent::Type>{QEvent::KeyRelease});
}

TEST_F(VirtualListTest, AProcessedFlagKeepsTheCurrentRowOrSuppressesTheClick)
{
    const struct {
        bool pressProcessed, releaseProcessed;
        int afterPress, afterRelease, clicks;
    } cases[] = {
        {false, false, 3, 3, 1},
        {true, false, 0, 3, 0},
        {false, true, 3, 3, 0},
        {true, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CvnVirtualList* list = MakeList(20);
        list->setCurrentIndex(m_model->index(0));
        QObject::connect(list, &CvnVirtualList::ListMouseButtonPress,
                         [&c](QMouseEvent*, bool& processed) { processed = c.pressProcessed; });
        QObject::connect(list, &CvnVirtualList::ListMouseButtonRelease,
                         [&c](QMouseEvent*, bool& processed) { processed = c.releaseProcessed; });
        QSignalSpy clicks(list, &QAbstractItemView::clicked);
        const QPoint onRow3(50, 3 * kRowHeight + 10);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, onRow3);
        EXPECT_EQ(list->currentIndex().row(), c.afterPress) << c.pressProcessed << c.releaseProcessed;
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, onRow3);
        EXPECT_EQ(list->currentIndex().row(), c.afterRelease) << c.pressProcessed << c.releaseProcessed;
        EXPECT_EQ(clicks.count(), c.clicks) << c.pressProcessed << c.releaseProcessed;
        delete list;
    }
}

TEST_F(VirtualListTest, WithoutARowHeightADragSignalsButNeverMoves)
{
    for (const int rowHeight : {0, kRowHeight}) {
        CvnVirtualList* list = MakeList(100, rowHeight);
        QSignalSpy starts(list, &CvnVirtualList::ListStartKineticScroll);
        QSignalSpy stops(list, &CvnVirtualList::ListStopKineticScroll);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(50, 180));
        QTest::mouseMove(list->viewport(), QPoint(50, 150));
        m_time.Advance(101);
        QTest::mouseMove(list->viewport(), QPoint(50, 70));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(50, 70));
        const int ticks = m_time.TickUntilIdle();
        EXPECT_EQ(ticks, 20) << "80 px sampled: 20 px a tick, slowing to nothing";
        EXPECT_EQ(starts.count(), 1);
        EXPECT_EQ(stops.count(), 1);
        EXPECT_EQ(list->verticalScrollBar()->value(), rowHeight ? 80 + 19 * 20 / 2 : 0) << "row height " << rowHeight;
        delete list;
    }
}

TEST_F(VirtualListTest, PageInfoOfAnEmptyModelAndOfAListWithItsBarHidden)
{
    CvnVirtualList* empty = MakeList(0);
    int page = -1, pages = -1;
    empty->GetListPageInfo(page, pages);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(pages, 1);
    delete empty;

    CvnVirtualList* hidden = MakeList(45);
    hidden->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Settle();
    hidden->GetListPageInfo(page, pages);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(pages, 9);

    hidden->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Settle();
    hidden->verticalScrollBar()->setValue(hidden->verticalScrollBar()->maximum());
    hidden->GetListPageInfo(page, pages);
    EXPECT_EQ(pages, 9) << "45 rows of 40 px in 200 px, the bar shown";
    EXPECT_EQ(page, 9);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("virtual_list_end")).isEmpty());
}

}  // namespace
