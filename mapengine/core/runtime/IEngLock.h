// A lock object of the engine: re-entrant, so a thread may enter a lock it already holds.
#pragma once

class IEngLock {
public:
    virtual ~IEngLock() = default;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
};
