// The place-search configuration read from each map's "gplaces.ini".
#pragma once

class CPlaceSearchConfig {
public:
    virtual ~CPlaceSearchConfig() = default;
    // A copy for another thread with its own database handle; null on failure.
    virtual CPlaceSearchConfig* Clone(void* dbHandle) = 0;
};
