// Builds a whole small map set for tests: one container image per map holding its layer files
// (header and cells, record index), its configuration file and any further files, written below
// a device root, and optionally the map set's layer start-up cache "fast_lay.dta" beside the
// containers.
#pragma once

#include "CContainerImageWriter.h"
#include "CLayerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct MapSetLayer {
    LayerHeader header;
    std::string cells = std::string(400, 'c');
    std::string index = CLayerFileWriter::BuildIndexV0(10, false);
    uint32_t cacheRecordCount = 10;   // the record count of the layer's start-up cache record
};

// A media file inside the map's container, listed under "MULTIMEDIA_DATA".
struct MapSetImage {
    std::string name;
    std::string bytes;   // as CMediaFileWriter builds them
};

// A container written beside the map's, listed under "MULTIMEDIA_DATA" / "EXTERNAL_IMAGE".
struct MapSetExternal {
    std::string container;
    ContainerImage image;
};

struct MapSetMap {
    std::string container = "map.img";   // file name of the map's container image
    std::string configName = "map.ini";
    std::string configuration;             // no configuration file when empty
    std::vector<MapSetLayer> layers;
    std::vector<ContainerFile> files;      // further files, such as the map-set lists
    std::vector<MapSetImage> images;       // keys "0", "1", ... in the loader's character order
    std::vector<MapSetExternal> externalImages;
};

struct MapSet {
    std::string folder = "SDMMC/maps";   // below the device root, "/"-separated
    std::vector<MapSetMap> maps;
    bool layerCache = false;              // writes "fast_lay.dta" with every layer's record
};

// Where the written files are, as the engine names them.
struct WrittenMapSet {
    std::vector<std::string> containers;   // device paths, one per map
    std::vector<std::string> layerFiles;   // virtual paths, one per layer, maps in order
    std::vector<std::string> indexFiles;
    std::vector<uint16_t> firstLayers;     // each map's first layer in the layer table
    std::string layerCache;                // device path of "fast_lay.dta", empty when none
    std::vector<std::string> externalContainers;   // device paths, maps in order
};

class CMapSetWriter {
public:
    static constexpr const char* kLayerCacheName = "fast_lay.dta";

    // File names of a map's layer n inside its container.
    static std::string LayerFileName(size_t layer);
    static std::string IndexFileName(size_t layer);
    // The map's configuration with its "MULTIMEDIA_DATA" section when it has images or
    // external containers: a key per image ("0" to "9", then ":" onwards) and "EXTERNAL_IMAGE"
    // naming the containers two blanks apart.
    static std::string BuildConfiguration(const MapSetMap& map);
    static ContainerImage BuildMapImage(const MapSetMap& map);
    // Every layer's start-up cache record, maps in order.
    static std::string BuildLayerCache(const MapSet& set);
    static std::string VirtualPath(const std::string& container, const std::string& file);
    // Writes below hostRoot (the folder the device root maps to). False when a file cannot be
    // written; throws std::invalid_argument for names that do not fit a container.
    static bool Write(const MapSet& set, const std::string& hostRoot, WrittenMapSet* written);
};

}  // namespace cvnMapTesting
