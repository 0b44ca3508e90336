// The 36 route attributes of the route bytes, their names in the "RTE*" sections, and the
// standard layout of maps whose "RTE1" has no "DEF_VAL".
#pragma once

#include "CRoutingConfig.h"

#include <cstdint>

// Name of attribute index (0-35), null beyond.
const char* RouteAttributeName(uint32_t index);
// "RTE<index + 1>", or "RTE_M" when flag is 0; out holds at least 8 characters.
void RouteAttributeSectionName(int flag, uint32_t index, char* out);
// "NAME bits": false when the name is not an attribute or the bit count exceeds 8.
bool ParseAttributeLine(const char* text, uint32_t& attribute, uint32_t& bits);
void ApplyStandardRouteLayout(CMapRoutingRecord& record);

// Tables of the layout operations: the label byte ("RTE_M") or the attribute bytes ("RTE%d").
constexpr int kRouteLayoutMainByte = 0;
constexpr int kRouteLayoutRouteBytes = 1;
// The default byte of route byte index (0-4) or, for the main table, of the label byte (index
// 0); false for an index beyond the table.
bool RouteLayoutSetDefaultByte(CMapRoutingRecord& record, int table, uint32_t byteIndex, uint8_t value);
// Places attribute at bits [shift, shift + bits) of byte index and takes its value from that
// byte's default; false, nothing changed, when the bits pass bit 7 or an index is out of range.
bool RouteLayoutSetField(CMapRoutingRecord& record, int table, uint32_t byteIndex, uint32_t attribute,
                         uint32_t bits, uint32_t shift);
