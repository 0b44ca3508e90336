#include "CAttributeTableContent.h"

#include "CNameGroupTable.h"

#include <algorithm>

namespace {
int16_t ClampCode(int32_t code)
{
    return static_cast<int16_t>(std::clamp<int32_t>(code, INT16_MIN, INT16_MAX));
}
}  // namespace

CAttributeTableContent& CAttributeTableContent::Of(CAttributeTable& table)
{
    if (auto* own = dynamic_cast<CAttributeTableContent*>(table.Content())) {
        return *own;
    }
    auto* made = new CAttributeTableContent;
    table.SetContent(made);
    return *made;
}

CAttributeLayers CAttributeTableContent::View() const
{
    CAttributeLayers view;
    view.layers = m_layers.data();
    view.layerCount = static_cast<uint16_t>(m_layers.size());
    view.groups = m_groupView.data();
    view.groupCount = static_cast<uint32_t>(m_groupView.size());
    view.decoders = m_decoders.data();
    view.decoderCount = static_cast<uint32_t>(m_decoders.size());
    return view;
}

bool CAttributeTableContent::GetLayerInfo(uint16_t layer, CAttributeLayerInfo& out) const
{
    if (layer >= m_layers.size()) {
        return false;
    }
    const CAttributeLayer& entry = m_layers[layer];
    out.dataRecord = static_cast<int16_t>(entry.dataRecord);
    out.nameGroup = static_cast<int16_t>(entry.nameGroup);
    out.column = static_cast<int16_t>(entry.column);
    out.index = entry.index;
    out.tableIndex = entry.tableIndex;
    out.kind = entry.kind;
    out.flag = entry.flag;
    return true;
}

INameGroupTable* CAttributeTableContent::GetGroup(uint32_t index) const
{
    return index < m_groups.size() ? m_groups[index] : nullptr;
}

CAttributeValue CAttributeTableContent::DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code,
                                                    uint32_t code2, bool raw) const
{
    const CDecodedValue decoded = View().DecodeValue(outType, outUnit, layer, code, code2, raw);
    return {decoded.ok, decoded.value};
}

const char* CAttributeTableContent::StateText(int32_t code) const
{
    return m_states != nullptr ? m_states->Lookup(code) : "";
}

void CAttributeTableContent::SetLayers(const CAttributeLayer* layers, uint32_t count)
{
    m_layers.assign(layers, layers + std::min<uint32_t>(layers != nullptr ? count : 0, 0xFFFF));
}

void CAttributeTableContent::SetGroups(CNameGroupTable* const* groups, uint32_t count)
{
    if (groups == nullptr) {
        count = 0;
    }
    m_groups.assign(groups, groups + count);
    m_groupView.assign(groups, groups + count);
}

void CAttributeTableContent::SetDecoders(IAttributeValueDecoder* const* decoders, uint32_t count)
{
    if (decoders == nullptr) {
        count = 0;
    }
    m_decoders.assign(decoders, decoders + count);
}

void CAttributeTableContent::SetStateList(const char* text, int32_t first, int32_t last)
{
    auto states = std::make_unique<CStateList>();
    states->Parse(text != nullptr ? text : "", ClampCode(first), ClampCode(last));
    m_states = std::move(states);
}
