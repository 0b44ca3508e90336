#include "CurrTblItem.h"

CurrTblItem::CurrTblItem(QWidget* parent) : TideTblDayItem(QStringLiteral("CurrTblItem"), kRows, parent) {}

QColor CurrTblItem::KindColour(int kind) const
{
    switch (kind) {
    case TideCurrRow::kEbb: return QColor(0, 0, 255);
    case TideCurrRow::kFlood: return QColor(255, 0, 0);
    case TideCurrRow::kSlack: return QColor(196, 0, 196);
    default: return QColor(0, 0, 0);
    }
}
