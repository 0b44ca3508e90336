// The row button of a list: a press in a list that can scroll only looks pressed until the
// long press is up, a scroll of the list in between cancels it, a release never clicks, and
// the list's report of a tap does.
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "CvnListButton.h"
#include "cvnManualDelayTimer.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kNormal(30, 60, 200);
const QColor kPressed(220, 40, 40);
const QColor kFocused(40, 200, 60);
constexpr int kRowHeight = 40;

class ListButton : public cvnWidgetTesting::ScreenTest {
protected:
    // A list of rows, the first one faced by a list button; it scrolls with enough rows.
    CvnListButton* MakeList(int rows)
    {
        m_list = new QListWidget(&Screen());
        m_list->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int row = 0; row < rows; ++row) {
            auto* item = new QListWidgetItem(QStringLiteral("Row %1").arg(row), m_list);
            item->setSizeHint(QSize(kScreenWidth, kRowHeight));
        }
        auto* button = new CvnListButton(m_list->viewport());
        Decorate(*button);
        m_list->setItemWidget(m_list->item(0), button);
        m_list->show();
        Settle();
        return button;
    }

    static void Decorate(CvnListButton& button)
    {
        button.setObjectName(QStringLiteral("RowButton"));
        button.setNormal(Solid(QSize(200, kRowHeight), kNormal));
        button.setPressed(Solid(QSize(200, kRowHeight), kPressed));
        button.setFocused(Solid(QSize(200, kRowHeight), kFocused));
    }

    static QColor Shown(CvnListButton& button) { return Render(button).pixelColor(100, kRowHeight / 2); }

    QListWidget* m_list = nullptr;
    cvnWidgetTesting::ManualDelayTimer m_timer;
};

TEST_F(ListButton, InAScrollableListAPressLooksPressedAndGoesDownAfterTheLongPress)
{
    CvnListButton* button = MakeList(30);
    ASSERT_LT(m_list->verticalScrollBar()->minimum(), m_list->verticalScrollBar()->maximum());
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(Shown(*button), kPressed) << "drawn pressed at once";
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("list_button_held")).isEmpty());
    EXPECT_EQ(m_timer.Pending(), std::vector<int>{1200});

    m_timer.RunAll();
    EXPECT_TRUE(button->isDown());

    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicks.count(), 0) << "a release never clicks a list button";
    EXPECT_EQ(Shown(*button), kFocused) << "the row touched last keeps the focused look";

    button->onListItemClicked();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ListButton, AScrollOrAReleaseBeforeTheLongPressLeavesTheButtonUp)
{
    const struct {
        int scrolled;
        bool releasedFirst;
        bool down;
    } cases[] = {
        {0, false, true},
        {14, false, true},
        {15, false, false},
        {0, true, false},
    };
    for (const auto& c : cases) {
        CvnListButton* button = MakeList(30);
        ASSERT_LT(m_list->verticalScrollBar()->minimum(), m_list->verticalScrollBar()->maximum());
        m_list->verticalScrollBar()->setValue(20);
        Settle();
        QTest::mousePress(button, Qt::LeftButton);
        m_list->verticalScrollBar()->setValue(20 + c.scrolled);
        if (c.releasedFirst)
            QTest::mouseRelease(button, Qt::LeftButton);
        m_timer.RunAll();
        EXPECT_EQ(button->isDown(), c.down) << "scrolled " << c.scrolled << ", released first " << c.releasedFirst;
        delete m_list;
    }
}

TEST_F(ListButton, OutsideAScrollableListAPressGoesDownAtOnce)
{
    for (const bool inList : {true, false}) {
        CvnListButton* button = nullptr;
        QWidget panel(&Screen());
        if (inList) {
            button = MakeList(2);  // two rows do not fill the list
            ASSERT_EQ(m_list->verticalScrollBar()->minimum(), m_list->verticalScrollBar()->maximum());
        } else {
            button = new CvnListButton(&panel);
            Decorate(*button);
            button->setGeometry(0, 0, 200, kRowHeight);
            panel.show();
            EXPECT_EQ(button->focusProxy(), &panel);
        }
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(button->isDown()) << "in a list " << inList;
        EXPECT_TRUE(m_timer.Pending().empty());
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(clicks.count(), 0);
        if (inList)
            delete m_list;
    }
}

}  // namespace
