#include "CMapSetListWriter.h"

#include "CIniTextWriter.h"

namespace cvnMapTesting {

ContainerFile CMapSetListWriter::LanguageList(const std::string& name, const std::vector<IniKey>& pairs)
{
    return {name, CIniTextWriter::Build({{{"LANGUAGE2MAPINI", pairs}}})};
}

ContainerFile CMapSetListWriter::AddMapsText(const std::string& firstLine, const std::string& rest)
{
    return {kAddMapsText, firstLine + "\r\n" + rest};
}

ContainerFile CMapSetListWriter::TrafficImages(const std::string& images)
{
    return {kTrafficImages, CIniTextWriter::Build({{{"MAP2TRAFFIC", {{"IMAGES", images}}}}})};
}

std::string CMapSetListWriter::ListText(const std::vector<std::string>& names)
{
    std::string text = std::to_string(names.size());
    for (const std::string& name : names) {
        text += " " + name;
    }
    return text;
}

}  // namespace cvnMapTesting
