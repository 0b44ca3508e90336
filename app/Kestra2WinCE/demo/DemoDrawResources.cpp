#include "DemoDrawResources.h"

#include "DemoFiles.h"
#include "DemoRoot.h"

#include "TownMapSet.h"
#include "cvnDrawResourceWriter.h"

#include <cstdint>
#include <vector>

namespace cvnDemoRoot {

namespace {

struct Named {
    town::Stage stage;
    int32_t style;
    const char* name;
};

// Every class of the town, by its stage and style, with the name the screens show.
const Named kAreaTypes[] = {
    {town::kAreas, town::kSea, "Water"},
    {town::kAreas, town::kPatternArea, "Park"},
    {town::kAreas, town::kLayeredArea, "Building"},
};
const Named kLineTypes[] = {
    {town::kRoads, town::kCasedRoad, "Major road"},
    {town::kRoads, town::kWideRoad, "Secondary road"},
    {town::kRoads, town::kDashedRoad, "Minor road"},
    {town::kLines, town::kHairLine, "Footpath"},
    {town::kLines, town::kSmoothLine, "Stream"},
    {town::kLines, town::kPatternLine, "Boundary"},
    {town::kLines, town::kRailLine, "Railway"},
    {town::kLines, town::kZigzagLine, "Zigzag line"},
    {town::kLines, town::kDoubleLine, "Double line"},
    {town::kLines, town::kOffsetLine, "Offset line"},
    {town::kTrack, 0, "Track"},
    {town::kRoute, 0, "Route"},
};
const Named kPointTypes[] = {
    {town::kIcons, town::kCentredIcon, "Landmark"},
    {town::kIcons, town::kOffsetIcon, "Viewpoint"},
};

template <size_t N>
void Add(std::vector<cvnDrawResourceWriter::Entry>& table, const Named (&named)[N])
{
    for (const Named& n : named)
        table.push_back({n.name, "", "", town::ClassOf(n.stage, n.style)});
}

}  // namespace

bool WriteDemoDrawResources(const std::filesystem::path& root, std::string& error)
{
    std::vector<cvnDrawResourceWriter::Entry> tables[6];
    Add(tables[kPointTypeTable], kPointTypes);
    Add(tables[kLineTypeTable], kLineTypes);
    Add(tables[kAreaTypeTable], kAreaTypes);
    Add(tables[kMapAreaTable], kAreaTypes);
    return MakeFolder(root / kAppFolder, error) &&
           WriteFile(root / kAppFolder / "draw_res.bin",
                     cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::Lay(tables)), error);
}

}  // namespace cvnDemoRoot
