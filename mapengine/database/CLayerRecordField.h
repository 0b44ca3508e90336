// Single route attributes (speed category, ferry, toll way, ...) read out of a feature's packed
// route bytes, with the bit layout the routing configuration keeps per map
// (RouteAttributeEntry); and the feature's main route byte, its packed class codes and nibbles.
#pragma once

#include "CRoutingConfig.h"
#include "RoutingDatabaseServices.h"

#include <cstdint>

// The route bytes 1-5 of one feature and the levels of its flag byte. Unbound (no data), every
// attribute gives its default.
class CLayerRecordField final : public ISegmentAttributes {
public:
    static constexpr uint32_t kSpeedCategory = 1;
    static constexpr uint8_t kNoOffset = RouteAttributeEntry::kNotInLayout;

    // Unbound, nothing present; record (the feature's map) may be null: every value then 0.
    void Init(const CMapRoutingRecord* record);
    // The route bytes with their presence words; the flag byte counts only when flagPresence
    // is non-zero, and its same-cell bits only when the map has them.
    void Bind(const CMapRoutingRecord* record, const uint8_t (&routeBytes)[kRouteByteCount],
              const uint32_t (&presence)[kRouteByteCount], uint32_t flagPresence, uint8_t flagByte);

    uint32_t GetValue(uint32_t attribute) const override;
    // With the attribute's bit offset (kNoOffset when the layout has none).
    uint32_t GetValue(uint32_t attribute, uint8_t* offset) const;
    // Writes the attribute's bits, making the route bytes up to its byte present from the
    // map's defaults; 0 when the layout has no such attribute or the value does not fit.
    int SetValue(uint32_t attribute, uint32_t value);
    int SetSpeedCategory(uint32_t category) override { return SetValue(kSpeedCategory, category); }

    bool IsBound() const { return m_unbound == 0; }
    uint8_t Level() const { return m_level; }
    uint8_t SecondLevel() const { return m_secondLevel; }
    uint8_t SameCellA() const { return m_sameCellA; }
    uint8_t SameCellB() const { return m_sameCellB; }
    const uint8_t* RouteBytes() const { return m_bytes; }

private:
    uint32_t m_presence[kRouteByteCount] = {};
    uint8_t m_bytes[kRouteByteCount] = {};
    uint8_t m_level = 0;
    uint8_t m_secondLevel = 0;
    uint8_t m_sameCellA = 0;
    uint8_t m_sameCellB = 0;
    uint32_t m_unbound = 1;
    const CMapRoutingRecord* m_record = nullptr;
};

// The main route byte of one feature.
class CLayerNameField {
public:
    // mainByte null: absent, every attribute gives its default.
    void Init(const CMapRoutingRecord* record, const uint8_t* mainByte);
    uint32_t GetValue(uint32_t attribute) const;

private:
    uint8_t m_byte = 0;
    bool m_absent = true;
    const CMapRoutingRecord* m_record = nullptr;
};

// A byte of two 4-bit values.
struct CPackedNibble {
    uint8_t byte = 0;
    bool valid = false;

    // The high or low 4 bits to out (0 when not valid); valid.
    bool Get(uint8_t* out, bool high) const;
};

// The value of an attribute entry in byte b: the rule both route-byte fields share.
uint32_t RouteAttributeBits(const RouteAttributeEntry& entry, uint8_t b);
// Code i of an array of 3-bit codes, code i at bit 3i from the low bit of byte 0; codes 2 and 5
// of every 8 straddle two bytes.
uint32_t ClassCodeAt(const uint8_t* data, uint32_t i);
