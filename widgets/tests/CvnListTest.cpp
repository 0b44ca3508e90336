// The list of row widgets, driven by the finger: a tap reaches the row, a drag moves the
// content with the finger, a list that cannot scroll turns a drag on one row into a tap, and
// the keys '+', '-' and Tab; the page indicator's page and pages.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "CvnList.h"
#include "CvnListButton.h"
#include "cvnManualKineticTimebase.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

constexpr int kRowHeight = 40;
constexpr int kListHeight = 200;
constexpr int kRowWidth = 240;

// A row that counts the list's reports of a tap on it.
class Row : public QWidget {
    Q_OBJECT

public:
    explicit Row(QColor color)
    {
        setAutoFillBackground(true);
        QPalette filled = palette();
        filled.setColor(QPalette::Window, color);
        setPalette(filled);
        resize(kRowWidth, kRowHeight);
    }
    int taps = 0;

public slots:
    void onListItemClicked() { ++taps; }
};

class ListTest : public cvnWidgetTesting::ScreenTest {
protected:
    CvnList* MakeList(int rows, int height = kListHeight)
    {
        m_rows.clear();
        auto* list = new CvnList(&Screen());
        list->setGeometry(0, 0, kScreenWidth, height);
        for (int i = 0; i < rows; ++i) {
            auto* row = new Row(i % 2 ? QColor(30, 60, 200) : QColor(220, 200, 40));
            list->AddWidgetItem(row);
            m_rows.push_back(row);
        }
        list->show();
        Settle();
        return list;
    }

    static QPoint RowPoint(int row, int dy = kRowHeight / 2) { return QPoint(100, row * kRowHeight + dy); }

    static void Press(CvnList* list, QPoint at) { QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at); }
    static void Move(CvnList* list, QPoint at) { QTest::mouseMove(list->viewport(), at); }
    static void Release(CvnList* list, QPoint at) { QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at); }

    std::vector<Row*> m_rows;
    cvnWidgetTesting::ManualKineticTimebase m_time;
};

TEST_F(ListTest, ATapReachesTheRowOrItsFirstListButton)
{
    CvnList* list = MakeList(3);
    auto* faced = new QWidget;
    faced->resize(kScreenWidth, kRowHeight);
    auto* button = new CvnListButton(faced);
    button->setGeometry(0, 0, 100, kRowHeight);
    list->AddWidgetItem(faced);
    Settle();
    QSignalSpy buttonClicks(button, &QAbstractButton::clicked);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("list_rows")).isEmpty());

    Press(list, RowPoint(1));
    Release(list, RowPoint(1, kRowHeight / 2 + 15));
    EXPECT_EQ(m_rows[1]->taps, 1);
    EXPECT_EQ(m_rows[0]->taps + m_rows[2]->taps, 0);

    Press(list, RowPoint(3, 5));
    Release(list, RowPoint(3, 5));
    EXPECT_EQ(buttonClicks.count(), 1) << "a row without the slot passes the tap to its list button";
}

TEST_F(ListTest, ADragMovesTheContentWithTheFingerAndAFlingGoesOn)
{
    CvnList* list = MakeList(30);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_EQ(bar->maximum(), 30 * kRowHeight - kListHeight);
    Press(list, QPoint(100, 150));
    Move(list, QPoint(100, 120));  // past the threshold: the drag starts here
    EXPECT_EQ(bar->value(), 0) << "no jump by the threshold";
    Move(list, QPoint(100, 80));
    EXPECT_EQ(bar->value(), 40);
    m_time.Advance(101);
    Move(list, QPoint(100, 0));
    EXPECT_EQ(bar->value(), 120);
    Release(list, QPoint(100, 0));
    m_time.TickUntilIdle();
    // A sample of 120 px flings at 30 px a tick: 29 + 28 + ... + 1.
    EXPECT_EQ(bar->value(), 120 + 29 * 30 / 2);
    for (Row* row : m_rows)
        EXPECT_EQ(row->taps, 0);
}

TEST_F(ListTest, WithoutRowsAFlingEndsOnItsFirstTick)
{
    CvnList* list = MakeList(0);
    Press(list, QPoint(100, 150));
    Move(list, QPoint(100, 120));
    m_time.Advance(101);
    Move(list, QPoint(100, 20));
    Release(list, QPoint(100, 20));
    ASSERT_TRUE(m_time.AnyRunning());
    EXPECT_EQ(m_time.TickUntilIdle(), 1);
}

TEST_F(ListTest, InAListTooShortToScrollADragOnOneRowActivatesIt)
{
    const struct {
        QPoint from, to;
        bool fling;
        int tapped;  // row, -1 none
    } cases[] = {
        {RowPoint(0, 5), RowPoint(0, 5) + QPoint(-60, 30), false, 0},
        {RowPoint(1, 5), RowPoint(1, 5) + QPoint(60, 30), true, 1},
        {RowPoint(0, 5), RowPoint(1, 5), false, -1},
    };
    for (const auto& c : cases) {
        CvnList* list = MakeList(2);
        ASSERT_EQ(list->verticalScrollBar()->maximum(), 0);
        Press(list, c.from);
        Move(list, (c.from + c.to) / 2);
        if (c.fling)
            m_time.Advance(101);
        Move(list, c.to);
        Release(list, c.to);
        EXPECT_EQ(m_time.AnyRunning(), c.fling);
        m_time.TickUntilIdle();
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(m_rows[row]->taps, row == c.tapped ? 1 : 0) << "row " << row << " tapped " << c.tapped;
        delete list;
    }
}

// A finger on a fling that the list cannot follow stops it and taps nothing, not even the row
// the earlier drag began and ended on.
TEST_F(ListTest, ATapThatStopsAFlingInAShortListIsNoTap)
{
    CvnList* list = MakeList(2);
    const QPoint from = RowPoint(1, 5);
    const QPoint to = from + QPoint(60, 30);
    Press(list, from);
    Move(list, (from + to) / 2);
    m_time.Advance(101);
    Move(list, to);
    Release(list, to);
    ASSERT_TRUE(m_time.AnyRunning());
    Press(list, to);
    Release(list, to);
    m_time.TickUntilIdle();
    EXPECT_EQ(m_rows[0]->taps + m_rows[1]->taps, 0);
}

TEST_F(ListTest, PlusAndMinusJumpToTheEndsOfALongerListAndTabStaysInIt)
{
    const struct {
        int rows;
        Qt::Key key;
        int before, after;
        bool atBottom;
    } cases[] = {
        {1, Qt::Key_Minus, -1, -1, false},
        {1, Qt::Key_Plus, -1, -1, false},
        {2, Qt::Key_Minus, 0, 1, false},
        {2, Qt::Key_Plus, 1, 0, false},
        {30, Qt::Key_Minus, 3, 29, true},
        {30, Qt::Key_Plus, 29, 0, false},
    };
    for (const auto& c : cases) {
        CvnList* list = MakeList(c.rows);
        list->setCurrentRow(c.before);
        list->verticalScrollBar()->setValue(c.key == Qt::Key_Plus ? list->verticalScrollBar()->maximum() : 0);
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->currentRow(), c.after) << c.rows << " rows, key " << c.key;
        const QScrollBar* bar = list->verticalScrollBar();
        EXPECT_EQ(bar->value(), c.atBottom ? bar->maximum() : 0);
        delete list;
    }

    CvnList* list = MakeList(3);
    auto* other = new QWidget(&Screen());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Tab);
    QTest::keyClick(list, Qt::Key_Backtab);
    EXPECT_TRUE(list->hasFocus());
}

// Rows faced by list buttons, as the menus' rows are: the row touched last looks focused, and
// only until the current row moves on; never two rows at once.
TEST_F(ListTest, OneRowLooksSelectedTheOneTouchedLastWhileItIsCurrent)
{
    const QColor normal(30, 60, 200);
    const QColor focused(40, 200, 60);
    auto* list = new CvnList(&Screen());
    list->setGeometry(0, 0, kScreenWidth, kListHeight);
    std::vector<CvnListButton*> faces;
    for (int i = 0; i < 8; ++i) {
        auto* row = new QWidget;
        row->resize(kRowWidth, kRowHeight);
        auto* face = new CvnListButton(row);
        face->setGeometry(0, 0, kRowWidth, kRowHeight);
        face->setNormal(cvnWidgetTesting::Solid(QSize(kRowWidth, kRowHeight), normal));
        face->setPressed(cvnWidgetTesting::Solid(QSize(kRowWidth, kRowHeight), QColor(220, 40, 40)));
        face->setFocused(cvnWidgetTesting::Solid(QSize(kRowWidth, kRowHeight), focused));
        face->setEventPropagation(true);  // the list scrolls under its rows
        list->AddWidgetItem(row);
        faces.push_back(face);
    }
    list->show();
    Settle();
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    const auto looksFocused = [&] {
        std::vector<int> rows;
        for (int i = 0; i < int(faces.size()); ++i) {
            if (cvnWidgetTesting::Render(*faces[i]).pixelColor(100, kRowHeight / 2) == focused)
                rows.push_back(i);
        }
        return rows;
    };
    const auto tap = [&](int row) {
        QTest::mousePress(faces[row], Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseRelease(faces[row], Qt::LeftButton, {}, QPoint(100, 20));
        Settle();
    };
    tap(1);
    EXPECT_EQ(looksFocused(), std::vector<int>{1});
    tap(3);
    EXPECT_EQ(looksFocused(), std::vector<int>{3}) << "the row touched before gives up its look";
    tap(3);
    EXPECT_EQ(looksFocused(), std::vector<int>{3});
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("list_one_row_focused")).isEmpty());
    // The keys or the focus given back to a row make another row current.
    list->setCurrentRow(0);
    EXPECT_EQ(looksFocused(), std::vector<int>{});
}

TEST_F(ListTest, PageInfoCountsPagesOfTheListHeight)
{
    CvnList* list = MakeList(30);
    const struct {
        int value, page;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {1000, 6}};
    for (const auto& c : cases) {
        list->verticalScrollBar()->setValue(c.value);
        int page = 0, pages = 0;
        list->GetListPageInfo(page, pages);
        EXPECT_EQ(pages, 6);
        EXPECT_EQ(page, c.page) << "value " << c.value;
    }

    const struct {
        int rows, height, page, pages;
    } shapes[] = {
        {4, kListHeight, 1, 1},  // nothing to scroll: 5 rows a page
        {0, kListHeight, 1, 1},  // never had a row
        {30, 0, 1, 1},           // no height to divide by
    };
    for (const auto& s : shapes) {
        CvnList* shaped = MakeList(s.rows, s.height);
        int page = 0, pages = 0;
        shaped->GetListPageInfo(page, pages);
        EXPECT_EQ(page, s.page) << s.rows << " rows in " << s.height;
        EXPECT_EQ(pages, s.pages) << s.rows << " rows in " << s.height;
        delete shaped;
    }
}

// A screen fills its list and shows the page count at once, before the view has laid the rows
// out: the count is the one the list gives once shown and scrolled (40 rows of 53 px in 259 px,
// as the data field types: 9 pages, never 8 first).
TEST_F(ListTest, ThePageCountIsTheSameBeforeTheRowsAreLaidOutAndAfter)
{
    auto* list = new CvnList(&Screen());
    list->setGeometry(0, 0, kScreenWidth, 259);
    const auto pageInfo = [list] {
        int page = 0, pages = 0;
        list->GetListPageInfo(page, pages);
        return std::pair{page, pages};
    };
    for (int i = 0; i < 40; ++i) {
        auto* row = new Row(i % 2 ? QColor(30, 60, 200) : QColor(220, 200, 40));
        row->resize(kRowWidth, 53);
        list->AddWidgetItem(row);
    }
    ASSERT_EQ(list->verticalScrollBar()->maximum(), 0) << "not laid out yet";
    EXPECT_EQ(pageInfo(), (std::pair{1, 9}));
    list->show();
    Settle();
    ASSERT_EQ(list->verticalScrollBar()->maximum(), 40 * 53 - 259);
    EXPECT_EQ(pageInfo(), (std::pair{1, 9}));
    list->verticalScrollBar()->setValue(259);
    EXPECT_EQ(pageInfo(), (std::pair{2, 9}));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_EQ(pageInfo(), (std::pair{9, 9}));
}

}  // namespace

#include "CvnListTest.moc"
