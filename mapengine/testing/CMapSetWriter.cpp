#include "CMapSetWriter.h"

#include "CIniTextWriter.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace cvnMapTesting {

namespace {

std::string DevicePath(const std::string& relative)
{
    std::string path = "\\" + relative;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

bool WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::string CMapSetWriter::LayerFileName(size_t layer)
{
    return 'L' + std::to_string(layer) + ".lay";
}

std::string CMapSetWriter::IndexFileName(size_t layer)
{
    return 'L' + std::to_string(layer) + ".idx";
}

std::string CMapSetWriter::VirtualPath(const std::string& container, const std::string& file)
{
    return "\\\\.\\" + container + "|" + file;
}

std::string CMapSetWriter::BuildConfiguration(const MapSetMap& map)
{
    if (map.images.empty() && map.externalImages.empty()) {
        return map.configuration;
    }
    IniSection section{"MULTIMEDIA_DATA", {}};
    for (size_t i = 0; i < map.images.size(); ++i) {
        if (i > static_cast<size_t>(255 - '0')) {
            throw std::invalid_argument("more images than the loader has keys");
        }
        section.keys.push_back({std::string(1, static_cast<char>('0' + i)), map.images[i].name});
    }
    if (!map.externalImages.empty()) {
        std::string names;
        for (const MapSetExternal& external : map.externalImages) {
            names += (names.empty() ? "" : "  ") + external.container;
        }
        section.keys.push_back({"EXTERNAL_IMAGE", names});
    }
    std::string text = map.configuration;
    if (!text.empty() && text.back() != '\n') {
        text += "\r\n";
    }
    return text + CIniTextWriter::Build(IniContent{{section}});
}

ContainerImage CMapSetWriter::BuildMapImage(const MapSetMap& map)
{
    ContainerImage image;
    const std::string configuration = BuildConfiguration(map);
    if (!configuration.empty()) {
        image.files.push_back({map.configName, configuration});
    }
    for (const MapSetImage& file : map.images) {
        image.files.push_back({file.name, file.bytes});
    }
    for (size_t i = 0; i < map.layers.size(); ++i) {
        const MapSetLayer& layer = map.layers[i];
        image.files.push_back({LayerFileName(i), CLayerFileWriter::BuildLayerFile(layer.header, layer.cells)});
        image.files.push_back({IndexFileName(i), layer.index});
    }
    image.files.insert(image.files.end(), map.files.begin(), map.files.end());
    return image;
}

std::string CMapSetWriter::BuildLayerCache(const MapSet& set)
{
    std::string cache;
    for (const MapSetMap& map : set.maps) {
        for (const MapSetLayer& layer : map.layers) {
            cache += CLayerFileWriter::BuildCacheRecord(layer.header, layer.cacheRecordCount);
        }
    }
    return cache;
}

bool CMapSetWriter::Write(const MapSet& set, const std::string& hostRoot, WrittenMapSet* written)
{
    WrittenMapSet result;
    uint32_t next = 0;
    for (const MapSetMap& map : set.maps) {
        const std::string relative = set.folder + "/" + map.container;
        if (!WriteFile(std::filesystem::path(hostRoot) / relative, CContainerImageWriter::Build(BuildMapImage(map)))) {
            return false;
        }
        const std::string container = DevicePath(relative);
        result.containers.push_back(container);
        result.firstLayers.push_back(static_cast<uint16_t>(next));
        for (size_t i = 0; i < map.layers.size(); ++i) {
            result.layerFiles.push_back(VirtualPath(container, LayerFileName(i)));
            result.indexFiles.push_back(VirtualPath(container, IndexFileName(i)));
        }
        next += static_cast<uint32_t>(map.layers.size());
        for (const MapSetExternal& external : map.externalImages) {
            const std::string path = set.folder + "/" + external.container;
            if (!WriteFile(std::filesystem::path(hostRoot) / path, CContainerImageWriter::Build(external.image))) {
                return false;
            }
            result.externalContainers.push_back(DevicePath(path));
        }
    }
    if (set.layerCache) {
        const std::string relative = set.folder + "/" + kLayerCacheName;
        if (!WriteFile(std::filesystem::path(hostRoot) / relative, BuildLayerCache(set))) {
            return false;
        }
        result.layerCache = DevicePath(relative);
    }
    if (written != nullptr) {
        *written = std::move(result);
    }
    return true;
}

}  // namespace cvnMapTesting
