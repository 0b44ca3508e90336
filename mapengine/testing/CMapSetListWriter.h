// Builds the list files of map-set containers for tests, as files to put into a container:
// the language lists "base_map.ini" / "add_maps.ini", the add-on list text "add_maps.cfg" and
// the traffic image list "tr_img.ini". A base map's own "lay_info.ini" is its configuration.
#pragma once

#include "CContainerImageWriter.h"
#include "IniContent.h"

#include <string>
#include <vector>

namespace cvnMapTesting {

class CMapSetListWriter {
public:
    static constexpr const char* kBaseMapInfo = "lay_info.ini";
    static constexpr const char* kBaseMapList = "base_map.ini";
    static constexpr const char* kAddMapsList = "add_maps.ini";
    static constexpr const char* kAddMapsText = "add_maps.cfg";
    static constexpr const char* kTrafficImages = "tr_img.ini";

    // The named language list: section LANGUAGE2MAPINI with the pairs (language number, file
    // name or list text) in order.
    static ContainerFile LanguageList(const std::string& name, const std::vector<IniKey>& pairs);
    // "add_maps.cfg": the list text as its first line, ended by CR LF, then the rest as it is.
    static ContainerFile AddMapsText(const std::string& firstLine, const std::string& rest = "");
    // "tr_img.ini" naming the image groups in [MAP2TRAFFIC] IMAGES.
    static ContainerFile TrafficImages(const std::string& images);
    // A list text: the number of names, then the names, blank-separated.
    static std::string ListText(const std::vector<std::string>& names);
};

}  // namespace cvnMapTesting
