// Reads a GPX document with a plain XML parser, apart from the store's readers, so that a test
// can say whether a data file the store wrote still parses and which points it holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace UgdsTesting {

struct GpxPoint {
    std::string lat, lon, name;
};

// The live points (wpt elements) of a well-formed GPX document, in file order; nullopt when the
// bytes do not parse (comments are skipped, as every reader does).
std::optional<std::vector<GpxPoint>> ParseGpxPoints(const std::string& bytes);

}  // namespace UgdsTesting
