// The legend handler of the map configuration (part kind 1), made for one map record. The map
// configuration installs its maker with SetFactory; without one no handler is made.
#pragma once

class CMapRecord;
class ILegendPart;

namespace CLegendHandler {
using Factory = ILegendPart* (*)(CMapRecord& record);

// Null clears.
void SetFactory(Factory factory);
// A new legend handler for the record, or null (no maker, or memory ran out). The record owns it.
ILegendPart* Create(CMapRecord& record);
}   // namespace CLegendHandler
