// Preparation steps the map configuration runs per map to derive its road-network tables
// from the current routing configuration.
#pragma once

class CMapStepContext;

class CRoadNetworkSetup {
public:
    // One routable layer entry per road-network layer entry; 1.
    static int FillLayerTable(CMapStepContext& context);
    // The entry's distance from its stored length; 1.
    static int ConvertLength(CMapStepContext& context);
    // Flags and texts of the map's coded time restrictions; 1.
    static int FormatRestrictions(CMapStepContext& context);
    // The level records of the primary layer set; 1.
    static int ReadLevelRecords(CMapStepContext& context);
    // A copy of the road network's extra table in key order; 1.
    static int CopyNetworkTable(CMapStepContext& context);
};
