// The coordinate system object the map configuration gives a map context; every context
// keeps a private copy.
#pragma once

class CCoordinateSystem {
public:
    virtual ~CCoordinateSystem() = default;
    // A new copy; null when memory runs out.
    virtual CCoordinateSystem* Clone() const = 0;
};
