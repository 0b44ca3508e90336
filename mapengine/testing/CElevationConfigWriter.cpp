#include "CElevationConfigWriter.h"

#include "CIniTextWriter.h"

namespace cvnMapTesting {

IniContent CElevationConfigWriter::Content(const ElevationConfigDesc& desc)
{
    IniContent content;
    if (!desc.common.empty()) {
        content.sections.push_back({"BLX_COMMON", desc.common});
    }
    for (size_t n = 0; n < desc.levels.size(); ++n) {
        const ElevationLevelDesc& level = desc.levels[n];
        IniSection section{"BLX" + std::to_string(n), {}};
        section.keys.push_back({"total_blx_scale", level.total.empty() ? std::to_string(level.files.size()) + " " +
                                                                             std::to_string(level.scaleCount)
                                                                       : level.total});
        for (size_t i = 0; i < level.files.size(); ++i) {
            section.keys.push_back({std::string(1, static_cast<char>('0' + i)), level.files[i]});
        }
        section.keys.insert(section.keys.end(), level.keys.begin(), level.keys.end());
        content.sections.push_back(section);
    }
    return content;
}

std::string CElevationConfigWriter::Build(const ElevationConfigDesc& desc)
{
    return CIniTextWriter::Build(Content(desc));
}

}  // namespace cvnMapTesting
