// The tide and current tables and their day items, built through the loaded layouts library:
// every child the screens look up, of the kind they cast it to, the calendar where the list is,
// the day item's rows inside the item and the buttons a finger reaches.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "cvnCalendarWidget.h"

#include <gtest/gtest.h>

#include <QRect>

namespace {

class TideTableLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

struct Table {
    const char* screen;
    const char* list;
    const char* count;
    const char* item;
    int rows;
};

constexpr Table kTables[] = {
    {"CurrTblScreen", "lvCurrs", "txtNumOfCurrs", "CurrTblItem", 12},
    {"TideTblScreen", "lvTides", "txtNumOfTides", "TideTblItem", 8},
};

TEST_F(TideTableLayoutsTest, EachScreenHasTheChildrenItsCodeLooksUp)
{
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.screen);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(table.screen);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        auto* list = target->findChild<CvnVirtualList*>(QLatin1String(table.list));
        ASSERT_NE(list, nullptr);
        for (const char* name : {"txtCurPage", table.count, "labelName", "labelName_2"})
            EXPECT_NE(target->findChild<CvnTextBox*>(QLatin1String(name)), nullptr) << name;
        EXPECT_NE(target->findChild<CvnIcon*>(QStringLiteral("icon_2")), nullptr);
        EXPECT_NE(target->findChild<QWidget*>(QStringLiteral("ScrollButtonsWidget")), nullptr);
        auto* calendar = target->findChild<cvnCalendarWidget*>(QStringLiteral("Calendar"));
        ASSERT_NE(calendar, nullptr);
        // The calendar takes the list's place: it lies within the list's area of the screen.
        const QRect listArea(list->mapTo(target, QPoint(0, 0)), list->size());
        const QRect calendarArea(calendar->mapTo(target, QPoint(0, 0)), calendar->size());
        EXPECT_TRUE(listArea.adjusted(-2, -2, 2, 2).contains(calendarArea)) << calendarArea.y();
        for (const char* name : {"btnBack", "btnContextMenu"}) {
            auto* button = target->findChild<CvnPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QPoint at = button->mapTo(target, button->rect().center());
            EXPECT_EQ(cvnLayoutTesting::HitAt(target, at, name), name);
        }
    }
}

TEST_F(TideTableLayoutsTest, TheDayItemHoldsItsDateAndEveryRowInsideIt)
{
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.item);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(table.item);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        EXPECT_NE(target->findChild<CvnTextBox*>(QStringLiteral("lblDate")), nullptr);
        int lastBottom = 0;
        for (int n = 1; n <= table.rows; ++n) {
            for (const char* prefix : {"txtType", "txtTime", "txtCom"}) {
                const QString name = QString::asprintf("%s_%d", prefix, n);
                auto* box = target->findChild<CvnTextBox*>(name);
                ASSERT_NE(box, nullptr) << name.toStdString();
                const QRect area(box->mapTo(target, QPoint(0, 0)), box->size());
                EXPECT_TRUE(target->rect().contains(area)) << name.toStdString();
                // Rows go down the item in their order.
                EXPECT_GE(area.top(), lastBottom) << name.toStdString();
                if (prefix[3] == 'C')
                    lastBottom = area.bottom();
            }
        }
        // No row past the day's count.
        EXPECT_EQ(target->findChild<CvnTextBox*>(QString::asprintf("txtType_%d", table.rows + 1)), nullptr);
    }
}

}  // namespace
