// The day item of the tide and current tables: the day's date over its rows, each a type, a
// time and a comment in the colour of the row's kind. One item draws every day of a list; the
// tide table's colours high and low water, the current table's ebb, flood and slack, and every
// other row is black. Drags over the item go on to the list, which scrolls under them.
#pragma once

#include "AppScreen.h"
#include "ITideCurrTableData.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

class QMouseEvent;

class TideTblDayItem : public AppScreen {
public:
    static constexpr int kMaxRows = 12;

    // The day's date and its rows as they were last filled.
    const cvnHost::SystemTime& Date() const { return m_date; }
    int RowCount() const { return m_rowCount; }
    const TideCurrRowText& Row(int n) const { return m_rows[static_cast<size_t>(n)]; }

    // Shows the date text and the rows (at most the item's count; rows past the given ones keep
    // what they showed).
    void Fill(const cvnHost::SystemTime& date, const QString& dateText, const QList<TideCurrRowText>& rows);
    // The colour of a row of that kind in this item's table.
    virtual QColor KindColour(int kind) const = 0;

protected:
    TideTblDayItem(const QString& layoutName, int rowCount, QWidget* parent);
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const int m_rowCount;
    cvnHost::SystemTime m_date;
    std::array<TideCurrRowText, kMaxRows> m_rows{};
};

class TideTblItem : public TideTblDayItem {
public:
    static constexpr int kRows = 8;
    explicit TideTblItem(QWidget* parent = nullptr);
    QColor KindColour(int kind) const override;
};
