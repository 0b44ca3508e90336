// The demo device's map drawing resources: the file the map-database start-up, the place
// search's category names, the map icons' set names and the geofencing areas read. Each of the
// town's feature classes is named in the table of its record kind: point types in table 0, line
// types in 1, area types in 2, and the area types again in 3 as the areas a geofence can watch.
// Tables 4 and 5 (the point kinds of the place database and their categories) stay empty: the
// town has no place database.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Where the device keeps it, as the ini file's [ZANTRO] DrawResPath names it.
constexpr const char* kDrawResourcesPath = "\\HDD\\App\\draw_res.bin";

// The tables, in the order of the record kinds above.
constexpr int kPointTypeTable = 0;
constexpr int kLineTypeTable = 1;
constexpr int kAreaTypeTable = 2;
constexpr int kMapAreaTable = 3;

bool WriteDemoDrawResources(const std::filesystem::path& root, std::string& error);

}  // namespace cvnDemoRoot
