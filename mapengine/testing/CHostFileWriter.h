// Writes the bytes a fixture writer built to a host path, creating its folders.
#pragma once

#include <string>
#include <string_view>

namespace cvnMapTesting {

class CHostFileWriter {
public:
    // false when the folders or the file cannot be written.
    static bool Write(std::string_view bytes, const std::string& hostPath);
};

}  // namespace cvnMapTesting
