// The ini file the map manager's tests start from: the two map roots, the default and empty
// maps, the custom POI folder.
#pragma once

inline constexpr const char* kMapManagerTestIni =
    "[PATH]\r\n"
    "MapData=\\HDD\\Maps\\\r\n"
    "MediaRoot=\\HDD\\Media\\\r\n"
    "[ZANTRO_IMAGES]\r\n"
    "DefaultMap=\\HDD\\Maps\\Town.cvi\r\n"
    "EmptyMapName=\\HDD\\Maps\\empty.cvi\r\n"
    "[UGDS]\r\n"
    "CustomPOIsFolder=\\HDD\\Media\\POI\r\n";
