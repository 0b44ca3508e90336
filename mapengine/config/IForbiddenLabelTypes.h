// The map service's table of semantic types that never get dynamic labels: per map three rows of
// 128 flags, for record kinds 11, 12 and 13. The map configuration marks entries; the table
// itself ignores other kinds and codes of 128 or more.
#pragma once

#include <cstdint>

class IForbiddenLabelTypes {
public:
    virtual ~IForbiddenLabelTypes() = default;
    virtual void SetForbidden(uint16_t map, uint8_t recordKind, uint16_t code) = 0;
};
