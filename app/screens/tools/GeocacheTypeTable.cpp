#include "GeocacheTypeTable.h"

const GeocacheTypeInfo* GeocacheTypeTable()
{
    // The keys are the awards file's vocabulary, misspellings included: files in the field use them.
    static const GeocacheTypeInfo table[kGeocacheTypeCount] = {
        {0x1, "Unknown Cache", QStringLiteral("Unknown Cache"), "i_Geo_UnknowCache_38.png"},
        {0x2, "Traditional Cache", QStringLiteral("Traditional Cache"), "i_Geo_TraditionalCache_38.png"},
        {0x4, "Virtual Cache", QStringLiteral("Virtual Cache"), "i_Geo_VirtualCache_38.png"},
        {0x8, "Event Cache", QStringLiteral("Event Cache"), "i_Geo_EventCache_38.png"},
        {0x10, "APE Cache", QStringLiteral("APE Cache"), "i_Geo_ProjectAPECache_38.png"},
        {0x20, "InTrashOutEvent Cache", QStringLiteral("InTrashOutEvent Cache"), "i_Geo_CacheInTrashOutEvent_38.png"},
        {0x40, "MegaEvent Cache", QStringLiteral("MegaEvent Cache"), "i_Geo_MegaEventCache_38.png"},
        {0x80, "WhereIGo Cache", QStringLiteral("WhereIGo Cache"), "i_Geo_WherigoCache_38.png"},
        {0x100, "Multi Cache", QStringLiteral("Multi Cache"), "i_Geo_MultiCache_38.png"},
        {0x200, "LetterbpxHybrid Cache", QStringLiteral("LetterbpxHybrid Cache"), "i_Geo_LetterbpxHybrid_38.png"},
        {0x400, "Webcam Cache", QStringLiteral("Webcam Cache"), "i_Geo_WebcamCache_38.png"},
        {0x800, "Earth Cache", QStringLiteral("Earth Cache"), "i_Geo_EarthCache_38.png"},
        {0x1000, "GPXAdventuresExhibit Cache", QStringLiteral("GPXAdventuresExhibit Cache"),
         "i_Geo_GPSadventuresExhibit_38.png"},
    };
    return table;
}
