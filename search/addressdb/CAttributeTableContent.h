// The address database's part of the map engine's attribute table: the layer descriptors, the
// name groups over them (not owned: the group set keeps them), the layers' data-record decoders
// (the map database's) and the state list. Filled on the configuration thread; read-only
// afterwards.
#pragma once

#include "CMapData.h"
#include "DbMapUtilities.h"
#include "DbStreetNames.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAttributeTableContent final : public IAttributeTableContent {
public:
    // The table's content, made and handed to the table when it has none (or another kind).
    static CAttributeTableContent& Of(CAttributeTable& table);

    bool GetLayerInfo(uint16_t layer, CAttributeLayerInfo& out) const override;
    INameGroupTable* GetGroup(uint32_t index) const override;
    CAttributeValue DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code, uint32_t code2,
                                bool raw) const override;
    const char* StateText(int32_t code) const override;

    // At most 0xFFFF layers are kept.
    void SetLayers(const CAttributeLayer* layers, uint32_t count);
    void SetGroups(CNameGroupTable* const* groups, uint32_t count);
    void SetDecoders(IAttributeValueDecoder* const* decoders, uint32_t count);
    // The codes are those of the configuration; a range beyond 16 bits is clamped to them.
    void SetStateList(const char* text, int32_t first, int32_t last);
    const CStateList* StateList() const { return m_states.get(); }

private:
    CAttributeLayers View() const;

    std::vector<CAttributeLayer> m_layers;
    std::vector<CNameGroupTable*> m_groups;
    std::vector<const CNameGroupTable*> m_groupView;
    std::vector<IAttributeValueDecoder*> m_decoders;
    std::unique_ptr<CStateList> m_states;
};
