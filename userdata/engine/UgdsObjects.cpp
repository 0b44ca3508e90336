#include "UgdsObjects.h"

#include <bit>

namespace UgdsIds {

int BitIndex(UGDS_Object_e kind)
{
    const uint32_t value = static_cast<uint32_t>(kind);
    if (value == 0 || !std::has_single_bit(value) || value > static_cast<uint32_t>(UGDS_Object_e::Polygon))
        return -1;
    return std::countr_zero(value);
}

UGDS_Object_e KindOf(UgdsManager::UgdsID_t id)
{
    if (id < 16)
        return UGDS_Object_e::None;
    const uint32_t bit = id & 0xF;
    return bit > 13 ? UGDS_Object_e::None : static_cast<UGDS_Object_e>(1u << bit);
}

uint32_t NumberOf(UgdsManager::UgdsID_t id)
{
    return id >> kKindBits;
}

UgdsManager::UgdsID_t Make(UGDS_Object_e kind, uint32_t number)
{
    const int bit = BitIndex(kind);
    if (bit < 0 || number == 0 || number >= (1u << 28))
        return kNone;
    return (number << kKindBits) | static_cast<uint32_t>(bit);
}

}  // namespace UgdsIds
