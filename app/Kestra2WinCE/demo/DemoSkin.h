// The demo device's day map skin: a plain day map of the town's feature classes. Every style
// draws in its own colour, so the map does not depend on the colours a map set brings.
#pragma once

#include <string>

namespace cvnDemoRoot {

// The bytes of the skin file, as the resource manager loads it.
std::string DaySkin();
// The skin of the lines the user's data and the routes draw on the map.
std::string UserDataSkin();

}  // namespace cvnDemoRoot
