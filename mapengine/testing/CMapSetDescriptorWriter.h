// Builds the descriptor of a map set, the text file "cvg_map.msf", from its lines as written
// (so that malformed lines can be written too), and the container that carries it.
#pragma once

#include "CContainerImageWriter.h"

#include <string>
#include <vector>

namespace cvnMapTesting {

struct MapSetDescriptorText {
    std::vector<std::string> lines;   // "KEY=VALUE" or anything else, written as given
    std::string lineEnd = "\r\n";
    bool endsWithLineEnd = true;      // false: the last line has no line end
};

class CMapSetDescriptorWriter {
public:
    static constexpr const char* kFileName = "cvg_map.msf";

    static std::string Build(const MapSetDescriptorText& text);
    // The container entry of the descriptor.
    static ContainerFile File(const MapSetDescriptorText& text);
    // Writes a container holding the descriptor and the other files (in that order) to a
    // host path; false when that fails.
    static bool WriteContainer(const MapSetDescriptorText& text, const std::string& hostPath,
                               std::vector<ContainerFile> others = {});
};

}  // namespace cvnMapTesting
