#include "TideTblItem.h"

#include "CvnTextBox.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

void ShowInColour(QWidget* item, const QString& name, const QString& text, const QColor& colour)
{
    auto* box = item->findChild<CvnTextBox*>(name);
    if (box == nullptr)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
    box->setContent(text);
}

}  // namespace

TideTblDayItem::TideTblDayItem(const QString& layoutName, int rowCount, QWidget* parent)
    : AppScreen(parent), m_rowCount(std::clamp(rowCount, 0, kMaxRows))
{
    SetLayoutName(layoutName);
    LoadLayout();
}

void TideTblDayItem::Fill(const cvnHost::SystemTime& date, const QString& dateText, const QList<TideCurrRowText>& rows)
{
    m_date = date;
    const int count = std::min(m_rowCount, static_cast<int>(rows.size()));
    for (int i = 0; i < count; ++i) {
        const TideCurrRowText& row = rows[i];
        m_rows[static_cast<size_t>(i)] = row;
        const QColor colour = KindColour(row.type);
        const int n = i + 1;
        ShowInColour(this, QString::asprintf("txtType_%d", n), row.event, colour);
        ShowInColour(this, QString::asprintf("txtTime_%d", n), row.time, colour);
        ShowInColour(this, QString::asprintf("txtCom_%d", n), row.value, colour);
    }
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("lblDate")))
        box->setContent(dateText);
}

void TideTblDayItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

TideTblItem::TideTblItem(QWidget* parent) : TideTblDayItem(QStringLiteral("TideTblItem"), kRows, parent) {}

QColor TideTblItem::KindColour(int kind) const
{
    switch (kind) {
    case TideCurrRow::kHigh: return kBlue;
    case TideCurrRow::kLow: return kRed;
    default: return kBlack;
    }
}
