// The month calendar stepped with its month buttons as a finger does: which date the buttons
// select, what the title shows, when a sound is asked for, how the disabled title and the
// font look.
#include <QSignalSpy>
#include <QTest>

#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnCalendarWidget.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

class Calendar : public cvnWidgetTesting::ScreenTest {
protected:
    cvnCalendarWidget* Make()
    {
        auto* calendar = new cvnCalendarWidget(&Screen());
        calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // As a layout skins them: the buttons take their pictures' size.
        calendar->setPrevMonthNormal(cvnWidgetTesting::Solid({30, 30}, Qt::darkGray));
        calendar->setNextMonthNormal(cvnWidgetTesting::Solid({30, 30}, Qt::darkGray));
        calendar->setGeometry(0, 0, 240, 200);
        calendar->show();
        Settle();
        return calendar;
    }

    template <class T>
    static T* Child(cvnCalendarWidget& calendar, const char* name)
    {
        return calendar.findChild<T*>(QString::fromLatin1(name));
    }

    static QString Title(cvnCalendarWidget& calendar) { return Child<CvnTextBox>(calendar, "MonthDisplay")->content(); }
};

TEST_F(Calendar, MonthButtonsMoveTheSelectedDateByOneMonthAndTheTitleFollows)
{
    const struct {
        QDate from;
        bool next;
        const char* title;
    } cases[] = {
        {QDate(2010, 1, 31), true, "February, 2010"},
        {QDate(2012, 1, 31), true, "February, 2012"},
        {QDate(2010, 3, 31), false, "February, 2010"},
        {QDate(2010, 12, 15), true, "January, 2011"},
        {QDate(2011, 1, 1), false, "December, 2010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        cvnCalendarWidget* calendar = Make();
        calendar->setSelectedDate(c.from);
        QSignalSpy pages(calendar, &cvnCalendarWidget::currentPageChanged);
        QTest::mouseClick(Child<CvnPushButton>(*calendar, c.next ? "btnNextMonth" : "btnPrevMonth"), Qt::LeftButton);
        EXPECT_EQ(calendar->selectedDate(), c.from.addMonths(c.next ? 1 : -1));
        EXPECT_EQ(Title(*calendar), QString::fromLatin1(c.title));
        ASSERT_EQ(pages.count(), 1);
        EXPECT_EQ(pages.at(0).at(1).toInt(), calendar->selectedDate().month());
        delete calendar;
    }
}

TEST_F(Calendar, TitleShowsTheMonthTheGridShows)
{
    cvnCalendarWidget* calendar = Make();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Title(*calendar), QStringLiteral("%1, %2")
                                    .arg(QLocale(QLocale::English).standaloneMonthName(today.month()))
                                    .arg(today.year()));
    calendar->setSelectedDate(QDate(2010, 3, 12));
    EXPECT_EQ(Title(*calendar), QStringLiteral("March, 2010"));
    // The grid paging by itself.
    Child<QCalendarWidget>(*calendar, "calendarWidget")->showNextMonth();
    EXPECT_EQ(Title(*calendar), QStringLiteral("April, 2010"));
    cvnWidgetTesting::SaveScreenshot(*calendar, QStringLiteral("calendar_april_2010"));
}

TEST_F(Calendar, ASoundOnlyWithAManagerSetAndTheSelectionReportedAlways)
{
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager);
        std::unique_ptr<cvnWidgetTesting::SoundManagerProbe> sounds;
        if (withManager)
            sounds = std::make_unique<cvnWidgetTesting::SoundManagerProbe>();
        cvnCalendarWidget* calendar = Make();
        calendar->setObjectName(QStringLiteral("tripDate"));
        QSignalSpy clicks(calendar, &cvnCalendarWidget::clicked);
        QSignalSpy selections(calendar, &cvnCalendarWidget::selectionChanged);
        calendar->setSelectedDate(QDate(2010, 5, 5));
        QTest::mouseClick(Child<CvnPushButton>(*calendar, "btnNextMonth"), Qt::LeftButton);
        EXPECT_EQ(selections.count(), 2);
        EXPECT_EQ(clicks.count(), withManager ? 2 : 0);
        if (withManager) {
            EXPECT_EQ(sounds->played.count(QStringLiteral("tripDate")), 2);
        }
        delete calendar;
    }
}

TEST_F(Calendar, DisabledTitleIsNotShownAndTheFontHasNoAntialiasing)
{
    cvnCalendarWidget* calendar = Make();
    calendar->setSelectedDate(QDate(2010, 3, 12));
    auto* title = Child<CvnTextBox>(*calendar, "MonthDisplay");
    const auto darkPixels = [&] {
        const QImage shown = Render(*title);
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                dark += shown.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
        return dark;
    };
    EXPECT_GT(darkPixels(), 0);
    calendar->setEnabled(false);
    EXPECT_EQ(darkPixels(), 0);

    calendar->setFontPixelSize(15);
    EXPECT_EQ(calendar->fontPixelSize(), 15);
    EXPECT_EQ(calendar->font().styleStrategy(), QFont::NoAntialias);
    auto* grid = Child<QCalendarWidget>(*calendar, "calendarWidget");
    EXPECT_EQ(grid->font().pixelSize(), 15);
    EXPECT_EQ(grid->font().styleStrategy(), QFont::NoAntialias);
}

TEST_F(Calendar, BuiltAsTheLayoutsNameIt)
{
    cvnCalendarWidget calendar;
    EXPECT_EQ(calendar.objectName(), QStringLiteral("cvnCalendarUI"));
    EXPECT_EQ(calendar.size(), QSize(231, 191));
    auto* grid = Child<QCalendarWidget>(calendar, "calendarWidget");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isNavigationBarVisible());
    EXPECT_EQ(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    EXPECT_EQ(Child<CvnTextBox>(calendar, "MonthDisplay")->fontPixelSize(), 18);
    const char* names[] = {"selectedDate",     "minimumDate",      "maximumDate",     "firstDayOfWeek",
                           "horizontalHeaderFormat", "verticalHeaderFormat", "dateEditEnabled",
                           "prevMonthNormal",  "prevMonthPressed", "prevMonthFocused", "prevMonthDisabled",
                           "nextMonthNormal",  "nextMonthPressed", "nextMonthFocused", "nextMonthDisabled",
                           "fontPixelSize"};
    for (const char* name : names)
        EXPECT_GE(calendar.metaObject()->indexOfProperty(name), 0) << name;
    EXPECT_TRUE(calendar.setProperty("firstDayOfWeek", QVariant::fromValue(Qt::Monday)));
    EXPECT_EQ(grid->firstDayOfWeek(), Qt::Monday);
    EXPECT_TRUE(calendar.setProperty("minimumDate", QDate(2000, 1, 1)));
    EXPECT_EQ(grid->minimumDate(), QDate(2000, 1, 1));
    const QPixmap image = cvnWidgetTesting::Solid({20, 20}, Qt::red);
    EXPECT_TRUE(calendar.setProperty("nextMonthFocused", image));
    EXPECT_EQ(Child<CvnPushButton>(calendar, "btnNextMonth")->focused().cacheKey(), image.cacheKey());
}

}  // namespace
