#include "CMapSetDescriptorWriter.h"

namespace cvnMapTesting {

std::string CMapSetDescriptorWriter::Build(const MapSetDescriptorText& text)
{
    std::string out;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        out += text.lines[i];
        if (i + 1 < text.lines.size() || text.endsWithLineEnd) {
            out += text.lineEnd;
        }
    }
    return out;
}

ContainerFile CMapSetDescriptorWriter::File(const MapSetDescriptorText& text)
{
    return ContainerFile{.name = kFileName, .content = Build(text)};
}

bool CMapSetDescriptorWriter::WriteContainer(const MapSetDescriptorText& text, const std::string& hostPath,
                                             std::vector<ContainerFile> others)
{
    ContainerImage image;
    image.files.push_back(File(text));
    for (ContainerFile& other : others) {
        image.files.push_back(std::move(other));
    }
    return CContainerImageWriter::Write(image, hostPath);
}

}  // namespace cvnMapTesting
