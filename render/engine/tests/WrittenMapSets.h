// The written map-set configuration the map list tests mount: a base map set listing BASE and a
// topographic one whose list adds the maps a1.ini and a2.ini.
#pragma once

#include "CMapSetListWriter.h"

#include <string>

namespace mapsettest {

inline cvnMapTesting::ContainerFile File(const std::string& name)
{
    return {name, "[MAP_INFO]\r\n"};
}

inline cvnMapTesting::ContainerImage BaseMapSet()
{
    using cvnMapTesting::CMapSetListWriter;
    return cvnMapTesting::ContainerImage{
        {File("lay_info.ini"), CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList, {{"40", "lay_info.ini"}})}};
}

inline cvnMapTesting::ContainerImage TopoMapSet()
{
    using cvnMapTesting::CMapSetListWriter;
    return cvnMapTesting::ContainerImage{
        {File("a1.ini"), File("a2.ini"), CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"a1.ini", "a2.ini"}))}};
}

}  // namespace mapsettest
