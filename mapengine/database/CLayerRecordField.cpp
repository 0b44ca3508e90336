#include "CLayerRecordField.h"

uint32_t RouteAttributeBits(const RouteAttributeEntry& e, uint8_t b)
{
    const uint32_t w = e.bitCount;
    const uint32_t o = e.bitOffset;
    if (w == 1) {
        return o < 8 && (b >> o & 1) != 0 ? 1 : 0;
    }
    if (w < 2 || w > 8) {
        return 0;
    }
    if (o + w < 8) {
        return ((static_cast<uint32_t>(b) << (8 - o - w)) & 0xFF) >> (8 - w);
    }
    return static_cast<uint32_t>(b) >> (8 - w);
}

uint32_t ClassCodeAt(const uint8_t* data, uint32_t i)
{
    const uint32_t bit = 3 * i;
    uint32_t value = data[bit / 8];
    if (i % 8 == 2 || i % 8 == 5) {
        value |= static_cast<uint32_t>(data[bit / 8 + 1]) << 8;
    }
    return (value >> (bit % 8)) & 7;
}

void CLayerRecordField::Init(const CMapRoutingRecord* record)
{
    *this = CLayerRecordField{};
    m_record = record;
}

void CLayerRecordField::Bind(const CMapRoutingRecord* record, const uint8_t (&routeBytes)[kRouteByteCount],
                             const uint32_t (&presence)[kRouteByteCount], uint32_t flagPresence, uint8_t flagByte)
{
    Init(record);
    for (uint32_t i = 0; i < kRouteByteCount; ++i) {
        m_bytes[i] = routeBytes[i];
        m_presence[i] = presence[i];
    }
    if (flagPresence == 0) {
        return;
    }
    m_level = flagByte & 7;
    m_secondLevel = (flagByte >> 3) & 7;
    if (record != nullptr && record->sameCellBitsPresent) {
        m_sameCellA = (flagByte >> 6) & 1;
        m_sameCellB = (flagByte >> 7) & 1;
    }
    m_unbound = 0;
}

uint32_t CLayerRecordField::GetValue(uint32_t attribute) const
{
    uint8_t offset = 0;
    return GetValue(attribute, &offset);
}

uint32_t CLayerRecordField::GetValue(uint32_t attribute, uint8_t* offset) const
{
    *offset = kNoOffset;
    if (m_record == nullptr || attribute >= kRouteAttributeCount) {
        return 0;
    }
    const RouteAttributeEntry& e = m_record->routeByteTable[attribute];
    *offset = e.bitOffset;
    if (m_unbound || e.bitOffset == kNoOffset || e.routeByte >= kRouteByteCount || m_presence[e.routeByte] == 0) {
        return e.value;
    }
    return RouteAttributeBits(e, m_bytes[e.routeByte]);
}

int CLayerRecordField::SetValue(uint32_t attribute, uint32_t value)
{
    if (m_record == nullptr || attribute >= kRouteAttributeCount) {
        return 0;
    }
    const RouteAttributeEntry& e = m_record->routeByteTable[attribute];
    const uint32_t w = e.bitCount;
    const uint32_t o = e.bitOffset;
    if (o == kNoOffset || e.routeByte >= kRouteByteCount) {
        return 0;
    }
    for (uint32_t i = 0; i <= e.routeByte; ++i) {
        if (m_presence[i] == 0) {
            m_bytes[i] = m_record->routeByteDefaults[i];
            m_presence[i] = 1;
        }
    }
    // A field that ends at bit 7 fits its byte (o + w == 8): the top bit can be written.
    if (w == 0 || o + w > 8 || value >= (1u << w)) {
        return 0;
    }
    const uint32_t mask = ((1u << w) - 1) << o;
    m_bytes[e.routeByte] = static_cast<uint8_t>((m_bytes[e.routeByte] & ~mask) | value << o);
    return 1;
}

void CLayerNameField::Init(const CMapRoutingRecord* record, const uint8_t* mainByte)
{
    m_record = record;
    m_absent = mainByte == nullptr;
    m_byte = mainByte != nullptr ? *mainByte : 0;
}

uint32_t CLayerNameField::GetValue(uint32_t attribute) const
{
    if (m_record == nullptr || attribute >= kRouteAttributeCount) {
        return 0;
    }
    const RouteAttributeEntry& e = m_record->mainByteTable[attribute];
    if (m_absent || e.bitOffset == RouteAttributeEntry::kNotInLayout) {
        return e.value;
    }
    return RouteAttributeBits(e, m_byte);
}

bool CPackedNibble::Get(uint8_t* out, bool high) const
{
    *out = valid ? static_cast<uint8_t>(high ? byte >> 4 : byte & 0x0F) : 0;
    return valid;
}
