// The description of a configuration file that the text and ".dat" writers build from:
// sections in order, each with its keys in order.
#pragma once

#include <string>
#include <vector>

namespace cvnMapTesting {

struct IniKey {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniKey> keys;
};

struct IniContent {
    std::vector<IniSection> sections;
};

}  // namespace cvnMapTesting
