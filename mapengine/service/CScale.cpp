#include "CScale.h"

#include "CScaleTable.h"

namespace {

double Store(CScale* out, double value)
{
    const double kept = value < 0.0 ? 0.0 : value;
    if (out != nullptr) {
        out->value = kept;
    }
    return kept;
}

}  // namespace

double CScale::Set(CScale* out, double value)
{
    return Store(out, value);
}

double CScale::Multiply(CScale* out, double factor, double value)
{
    return Store(out, factor * value);
}

double CScale::Add(CScale* out, double a, double b)
{
    return Store(out, a + b);
}

double CScale::RowMaximum(CScale* out, uint16_t row)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    return Store(out, table != nullptr ? table->GetMaxScale(row) : 0.0);
}

void ScaleTableGetLevelScale(CScale* out, uint16_t row, uint32_t level)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    if (table == nullptr || out == nullptr) {
        return;
    }
    const uint32_t last = static_cast<uint32_t>(table->GetLastLevel(row));
    CScale::Set(out, table->GetScale(row, static_cast<int>(level > last ? last : level)));
}

uint8_t ScaleTableLevelOfScale(double scale, uint16_t row)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    return static_cast<uint8_t>(table != nullptr ? table->FindLevel(row, scale) : -1);
}

void ScaleTableSnapToLowerLevel(double* scale, double* copy, uint16_t row)
{
    if (scale == nullptr) {
        return;
    }
    if (copy != nullptr) {
        *copy = *scale;
    }
    // The level as 8 bits: a scale beyond the top of the row (255) comes down to the row's
    // last level, like any other level above 0.
    const uint8_t level = ScaleTableLevelOfScale(*scale, row);
    if (level > 0) {
        CScale lower;
        ScaleTableGetLevelScale(&lower, row, level - 1u);
        if (CScaleTable::GetInstance() != nullptr) {
            *scale = lower.value;
        }
    }
}
