// Tests set the options and descriptor flags of a destination selection that no operation of
// the product changes (the name order, name length and name check options, the KOVA flag).
#pragma once

#include "cvnCDestinationSelection.h"

class cvnDestinationSelectionTestAccess {
public:
    static void SetNameOrder(cvnCDestinationSelection& s, uint8_t on) { s.m_nameOrder = on; }
    static void SetNameLength(cvnCDestinationSelection& s, int32_t bytes) { s.m_nameLength = bytes; }
    static void SetNameCheck(cvnCDestinationSelection& s, uint8_t on) { s.m_nameCheck = on; }
    static void SetKovaMap(cvnCDestinationSelection& s, uint8_t on) { s.m_kovaMap = on; }
    static void SetHasMapSetIndex(cvnCDestinationSelection& s, uint8_t on) { s.m_hasMapSetIndex = on; }
};
