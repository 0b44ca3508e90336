// A raster map list registered with the engine; told when the maps go away or come back.
#pragma once

class IRasterMapList {
public:
    // Reasons of Detach.
    static constexpr int kDetachDestroy = 0;
    static constexpr int kDetachClose = 2;
    static constexpr int kDetachReattach = 3;

    virtual ~IRasterMapList() = default;
    virtual void Detach(int reason) = 0;
    // The maps are about to be opened again.
    virtual void MapsReopening() = 0;
};
