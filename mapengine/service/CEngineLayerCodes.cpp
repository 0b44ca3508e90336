#include "CEngineLayerCodes.h"

#include "CMapData.h"
#include "CTypeSetHolder.h"

const uint16_t* CEngineLayerCodes::GetLayerCodes(uint16_t layer, uint16_t* count) const
{
    if (count != nullptr)
        *count = 0;
    const CAttributeTable* data = m_data != nullptr ? m_data : CAttributeTable::Current();
    if (data == nullptr || data->typeSets == nullptr || layer >= data->layerCount)
        return nullptr;
    const CTypeSetHolder* holder = data->typeSets[layer];
    if (holder == nullptr || holder->Set().Length() == 0 || holder->Set().Data() == nullptr)
        return nullptr;
    // A set is never longer than the 16-bit codes it holds are many.
    const uint32_t length = holder->Set().Length();
    if (count != nullptr)
        *count = static_cast<uint16_t>(length < 0xFFFF ? length : 0xFFFF);
    return holder->Set().Data();
}
