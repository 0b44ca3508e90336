// The place search of the map sets (their place groups, each set's "gplaces.ini"), as the map
// context holds it: made by the engine start-up, copied for sessions with their own handles.
#pragma once

class IPlaceSearchConfig {
public:
    virtual ~IPlaceSearchConfig() = default;
    // A copy for another thread on its own database handle; null on failure.
    virtual IPlaceSearchConfig* CloneForSession(void* dbHandle) const = 0;
};
