// List paging: page buttons that speed up while held and start again on release, shown only
// while the list can scroll; the page indicator's "page/pages" and row-count texts.
#include "CScrollInfoDisp.h"
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnPushButton.h"
#include "ScrollButtonsWidget.h"
#include "cvnPopupFixture.h"
#include "cvnSoundManagerProbe.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace cvnUICoreTesting {
namespace {

class ListPagingTest : public PopupTest {
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        screen_ = new QWidget(frame_);
        screen_->resize(240, 320);
        placeholder_ = new QWidget(screen_);
        placeholder_->setObjectName(QStringLiteral("ScrollButtonsWidget"));
        placeholder_->setGeometry(10, 270, 220, 40);
        list_ = new CvnList(screen_);
        list_->setObjectName(QStringLiteral("list"));
        list_->setGeometry(10, 10, 220, 160);
        page_ = new CvnTextBox(screen_);
        page_->setObjectName(QStringLiteral("txtPage"));
        count_ = new CvnTextBox(screen_);
        count_->setObjectName(QStringLiteral("txtCount"));
        screen_->show();
    }
    void TearDown() override
    {
        delete screen_;
        CorvanaControls::SetKeypadNavigation(false);
        PopupTest::TearDown();
    }
    void AddRows(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            auto* row = new QWidget;
            row->resize(200, 40);
            list_->AddWidgetItem(row);
        }
        QCoreApplication::processEvents();
    }
    ScrollButtonsWidget* Buttons() const { return placeholder_->findChild<ScrollButtonsWidget*>(); }
    QString PageText() const { return page_->content(); }

    QWidget* screen_ = nullptr;
    QWidget* placeholder_ = nullptr;
    CvnList* list_ = nullptr;
    CvnTextBox* page_ = nullptr;
    CvnTextBox* count_ = nullptr;
};

TEST_F(ListPagingTest, AHeldButtonPagesFasterAndAReleaseStartsAgain)
{
    ASSERT_TRUE(SetupScrollButtons(screen_, list_));
    ScrollButtonsWidget* buttons = Buttons();
    ASSERT_NE(buttons, nullptr);
    auto* down = buttons->findChild<CvnPushButton*>(QStringLiteral("btnPageDown"));
    ASSERT_NE(down, nullptr);
    const int firstInterval = down->autoRepeatInterval();
    QSignalSpy steps(buttons, &ScrollButtonsWidget::scrollPage);

    // The press, then eleven auto-repeats, each as the held button reports it.
    for (int i = 0; i < 12; ++i)
        InvokeBySignature(buttons, "1onPageDown()");
    QList<int> pages;
    for (const QList<QVariant>& step : steps)
        pages << step[0].toInt();
    EXPECT_EQ(pages, (QList<int> {1, 1, 1, 1, 1, 10, 10, 10, 10, 10, 20, 20}));
    EXPECT_EQ(down->autoRepeatInterval(), (firstInterval / 2 + 1) / 2 + 1);

    // The finger lets go: one page at a time again, at the first repeat interval; a press
    // now pages one down.
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_EQ(buttons->PagesPerStep(), 1);
    EXPECT_EQ(down->autoRepeatInterval(), firstInterval);
    steps.clear();
    QTest::mousePress(down, Qt::LeftButton);
    QTest::mouseRelease(down, Qt::LeftButton);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0][0].toInt(), 1);

    // Up pages upward, and the sequence goes on doubling to 1000 pages a step.
    steps.clear();
    for (int i = 0; i < 45; ++i)
        InvokeBySignature(buttons, "1onPageUp()");
    EXPECT_EQ(steps[0][0].toInt(), -1);
    EXPECT_EQ(steps[15][0].toInt(), -40);
    EXPECT_EQ(steps[39][0].toInt(), -640);
    EXPECT_EQ(steps[40][0].toInt(), -1000);
    EXPECT_EQ(steps[44][0].toInt(), -1000);
}

TEST_F(ListPagingTest, ButtonsShowWhileTheListCanScrollAndPageIt)
{
    cvnWidgetTesting::SoundManagerProbe sounds;
    ASSERT_TRUE(SetupScrollButtons(screen_, list_));
    ScrollButtonsWidget* buttons = Buttons();
    EXPECT_FALSE(buttons->isVisible());
    AddRows(25);  // 1000 pixels in 160
    EXPECT_TRUE(buttons->isVisible());
    QScrollBar* bar = list_->verticalScrollBar();
    InvokeBySignature(buttons, "1DoPageDown()");
    EXPECT_EQ(bar->value(), bar->pageStep());
    // One sound a press, from the widget alone.
    sounds.played.clear();
    auto* up = buttons->findChild<CvnPushButton*>(QStringLiteral("btnPageUp"));
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(sounds.played.size(), 1);
    list_->clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(buttons->isVisible());
}

TEST_F(ListPagingTest, KeypadNavigationOrAMissingPartMakesNoButtons)
{
    EXPECT_FALSE(SetupScrollButtons(screen_, nullptr));
    EXPECT_FALSE(SetupScrollButtons(frame_->findChild<QWidget*>(QStringLiteral("frameTitle")), list_));
    CorvanaControls::SetKeypadNavigation(true);
    EXPECT_FALSE(SetupScrollButtons(screen_, list_));
    EXPECT_EQ(Buttons(), nullptr);
}

TEST_F(ListPagingTest, IndicatorShowsPageOfPagesAndTheRowCount)
{
    AddRows(25);
    CScrollInfoDisp indicator;
    EXPECT_FALSE(indicator.Attach(screen_, "txtPage", "txtCount", "noSuchList"));
    EXPECT_FALSE(indicator.Attach(nullptr, "txtPage", "txtCount", "list"));
    ASSERT_TRUE(indicator.Attach(screen_, "txtPage", "txtCount", "list"));
    EXPECT_EQ(count_->content(), QStringLiteral("25"));

    struct Case {
        const char* name;
        Qt::ScrollBarPolicy bar;
        int height;
        int value;  // -1: the maximum
        const char* text;
    };
    const Case cases[] = {
        // Without a scroll bar, by rows: 25 rows of 40 pixels, four to a 160-pixel page.
        {"rows, no bar", Qt::ScrollBarAlwaysOff, 160, 0, "1/7"},
        {"rows, 2.5 rows a page round up", Qt::ScrollBarAlwaysOff, 100, 0, "1/9"},
        {"rows, a list lower than a row", Qt::ScrollBarAlwaysOff, 10, 0, "1/25"},
        // With a scroll bar, by pixels: 1000 pixels, 160 a page.
        {"top", Qt::ScrollBarAlwaysOn, 160, 0, "1/7"},
        {"middle", Qt::ScrollBarAlwaysOn, 160, 400, "3/7"},
        {"maximum", Qt::ScrollBarAlwaysOn, 160, -1, "7/7"},
        // A list of no height is on page 1 of 1, whatever its bar says.
        {"no height", Qt::ScrollBarAlwaysOn, 0, 0, "1/1"},
        {"no height, no bar", Qt::ScrollBarAlwaysOff, 0, 0, "1/1"},
    };
    for (const Case& c : cases) {
        list_->setVerticalScrollBarPolicy(c.bar);
        list_->resize(220, c.height);
        QCoreApplication::processEvents();
        QScrollBar* bar = list_->verticalScrollBar();
        bar->setValue(c.value < 0 ? bar->maximum() : c.value);
        indicator.OnListScrolled(bar->value());
        EXPECT_EQ(PageText(), QString::fromLatin1(c.text)) << c.name << ", range " << bar->maximum();
    }
}

}  // namespace
}  // namespace cvnUICoreTesting
