// A party that is told about each new routing configuration (routing and guidance register
// two at program start-up).
#pragma once

#include <cstdint>

class CRoutingConnection {
public:
    virtual ~CRoutingConnection() = default;
    // Non-zero on success.
    virtual int Connect(const char* routingMapPath, const char* firstMapPath, uint32_t routingSets) = 0;
};
