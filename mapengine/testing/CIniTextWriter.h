// Builds the text form of a configuration file: "[name]" and "key=value" lines, each ended
// by CR LF, sections and keys in the description's order.
#pragma once

#include "IniContent.h"

#include <string>

namespace cvnMapTesting {

class CIniTextWriter {
public:
    static std::string Build(const IniContent& content);
    static bool Write(const IniContent& content, const std::string& hostPath);
};

}  // namespace cvnMapTesting
