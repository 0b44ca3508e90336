// The current table's day item: 12 rows, ebb blue, flood red, slack purple.
#pragma once

#include "TideTblItem.h"

class CurrTblItem : public TideTblDayItem {
public:
    static constexpr int kRows = 12;
    explicit CurrTblItem(QWidget* parent = nullptr);
    QColor KindColour(int kind) const override;
};
