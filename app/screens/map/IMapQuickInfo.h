// What the map's bubbles and the pin ask of the object they point at: its direction from the
// current position. The map view provider implements it.
#pragma once

class IMapQuickInfo {
public:
    virtual ~IMapQuickInfo() = default;
    // (The bearing from the current position to the object + 180) modulo 360, whole degrees.
    virtual int GetReverseBearing() = 0;
    // The bearing to the object as one of eight sectors 0 ... 7: (bearing + 22) / 45, 360
    // wrapping to 0.
    virtual unsigned GetBearingSector() = 0;
};
