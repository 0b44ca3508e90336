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
