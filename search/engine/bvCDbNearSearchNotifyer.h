// What a near search tells its caller while it runs, and how the caller stops it: a progress
// report at each radius step or settled distance, a question after each step, and a tick every
// period features. Any false answer ends the search with the hits found so far.
#pragma once

class bvCDbNearSearchNotifyer {
public:
    virtual ~bvCDbNearSearchNotifyer() = default;

    // False asks the search to stop.
    virtual bool Continue() = 0;
    // count hits at radius (degrees after a box step, kilometres reached by the nearest-first
    // search); false stops the search.
    virtual bool Progress(int count, double radius) = 0;
    // Called with 1 every tickPeriod features; false stops the search.
    virtual bool Tick(int count) = 0;

    int tickPeriod = 0;        // features between ticks, 0 none
    float ringStepKm = 0.0f;   // between progress reports, 0 the engine's own
    int tickCountdown = 0;     // reloaded with the period when a search starts
};
