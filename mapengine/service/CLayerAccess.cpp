#include "CLayerAccess.h"

#include "CAttrFilterTable.h"
#include "CLayerScaleRanges.h"
#include "CLayerState.h"
#include "CMapSession.h"
#include "EngSettings.h"

#include <cstring>

namespace {

CAttrFilterTable* FilterOf(CMapSession* session)
{
    CLayerState* state = session != nullptr ? session->GetLayerState() : nullptr;
    return state != nullptr ? state->filter : nullptr;
}

// The scale-list row the display ranges are read and written in.
uint16_t CurrentRow()
{
    uint8_t row = 0;
    EngGetSetting(kEngSettingDetailIndex, &row);
    return row;
}

}  // namespace

void CLayerRef::Bind(ILayerTypeProvider* object, void* context)
{
    if (object == nullptr) {
        return;
    }
    m_table = -1;
    LayerTypeList list;
    if (m_tables == nullptr || !object->GetLayerTypes(context, &list) || list.types == nullptr) {
        return;
    }
    const uint32_t tableCount = m_tables->TableCount();
    for (uint32_t i = 0; i < list.count; ++i) {
        const int32_t index = m_tables->TableOfType(static_cast<uint32_t>(list.types[i]) + list.offset);
        if (index < 0 || static_cast<uint32_t>(index) >= tableCount) {
            continue;
        }
        ILayerAttrTable* table = m_tables->Table(static_cast<uint32_t>(index));
        if (table == nullptr || !table->IsUsable()) {
            continue;
        }
        m_table = index;
        m_codec.SetCodePage(table->KeyCollation());
        return;
    }
}

ILayerAttrTable* CLayerRef::BoundTable() const
{
    return m_table != -1 && m_tables != nullptr ? m_tables->Table(static_cast<uint32_t>(m_table)) : nullptr;
}

uint32_t CLayerRef::GetItemCount() const
{
    ILayerAttrTable* table = BoundTable();
    return table != nullptr ? table->GetFieldCount() : 0;
}

uint32_t CLayerRef::GetItemCountAt(uint32_t field) const
{
    ILayerAttrTable* table = BoundTable();
    return table != nullptr ? table->GetSubFieldCount(field) : 0;
}

void CLayerRef::FillInfo(ILayerAttrTable& table, uint32_t field, int32_t subField, LayerFieldInfo* out) const
{
    char name[kFieldNameBuffer + 1] = {};
    table.GetFieldName(name, sizeof name, field, subField);
    name[kFieldNameBuffer] = '\0';
    const size_t length = std::strlen(name);
    const size_t kept = length < LayerFieldInfo::kNameChars ? length : LayerFieldInfo::kNameChars;
    std::memcpy(out->name, name, kept);
    out->name[kept] = '\0';
    out->type = subField < 0 ? table.GetFieldType(field)
                             : table.GetSubFieldType(field, static_cast<uint32_t>(subField));
    out->valueType = table.GetFieldValueType(field, subField);
}

int CLayerRef::GetItemName(uint32_t field, LayerFieldInfo* out) const
{
    ILayerAttrTable* table = BoundTable();
    if (table == nullptr || out == nullptr) {
        return 0;
    }
    FillInfo(*table, field, -1, out);
    return 1;
}

int CLayerRef::GetItemNameAt(uint32_t field, uint32_t subField, LayerFieldInfo* out) const
{
    ILayerAttrTable* table = BoundTable();
    if (table == nullptr || out == nullptr) {
        return 0;
    }
    FillInfo(*table, field, static_cast<int32_t>(subField), out);
    return 1;
}

bool CLayerRef::IsFieldEnabled(uint32_t field) const
{
    const CAttrFilterTable* filter = IsBound() ? FilterOf(m_session) : nullptr;
    return filter != nullptr && filter->GetFieldFlag(static_cast<uint32_t>(m_table), field) == 1;
}

void CLayerRef::SetFieldEnabled(uint32_t field, int flag)
{
    if (CAttrFilterTable* filter = IsBound() ? FilterOf(m_session) : nullptr; filter != nullptr) {
        filter->SetFieldFlag(static_cast<uint32_t>(m_table), field, flag);
    }
}

bool CLayerRef::IsValueEnabled(uint32_t field, uint32_t value) const
{
    const CAttrFilterTable* filter = IsBound() ? FilterOf(m_session) : nullptr;
    return filter != nullptr && filter->GetValueFlag(static_cast<uint32_t>(m_table), field, value) == 1;
}

void CLayerRef::SetValueEnabled(uint32_t field, uint32_t value, int flag)
{
    if (CAttrFilterTable* filter = IsBound() ? FilterOf(m_session) : nullptr; filter != nullptr) {
        filter->SetValueFlag(static_cast<uint32_t>(m_table), field, value, flag);
    }
}

int CLayerAccess::GetLayerInfo(uint16_t slot, double* from, double* to) const
{
    LayerScaleRangeSet ranges{};
    if (m_scales == nullptr || !m_scales->GetRanges(slot, ranges, CurrentRow())) {
        return 0;
    }
    if (from != nullptr) {
        *from = ranges.visible.from;
    }
    if (to != nullptr) {
        *to = ranges.visible.to;
    }
    return 1;
}

int CLayerAccess::GetScaleRanges(uint16_t slot, double* from1, double* to1, double* from2, double* to2) const
{
    LayerScaleRangeSet ranges{};
    if (m_scales == nullptr || !m_scales->GetRanges(slot, ranges, CurrentRow())) {
        return 0;
    }
    double* const outs[4] = {from1, to1, from2, to2};
    const double values[4] = {ranges.label1.from, ranges.label1.to, ranges.label2.from, ranges.label2.to};
    for (int i = 0; i < 4; ++i) {
        if (outs[i] != nullptr) {
            *outs[i] = values[i];
        }
    }
    return 1;
}

int CLayerAccess::SetDisplayRange(uint16_t slot, double from, double to)
{
    const uint16_t row = CurrentRow();
    LayerScaleRangeSet ranges{};
    if (m_scales == nullptr || !m_scales->GetRanges(slot, ranges, row)) {
        return 0;
    }
    ranges.visible.from = from;
    ranges.visible.to = to;
    return m_scales->SetRanges(slot, ranges, row);
}

int CLayerAccess::SetScaleRanges(uint16_t slot, double from1, double to1, double from2, double to2)
{
    const uint16_t row = CurrentRow();
    LayerScaleRangeSet ranges{};
    if (m_scales == nullptr || !m_scales->GetRanges(slot, ranges, row)) {
        return 0;
    }
    ranges.label1.from = from1;
    ranges.label1.to = to1;
    ranges.label2.from = from2;
    ranges.label2.to = to2;
    return m_scales->SetRanges(slot, ranges, row);
}
