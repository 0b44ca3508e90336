// A configuration file of the engine's configuration store, as the routing configuration
// reads it.
#pragma once

#include "CIniFile.h"
#include "RoutingMapConfigServices.h"

class CIniConfigFile : public IRoutingConfigFile {
public:
    int Open(const char* path) override;
    size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     size_t size) override;

    CIniFile& File() { return m_file; }

private:
    CIniFile m_file;
};
