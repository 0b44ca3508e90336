// A write session of its own unless the caller runs one: started here, ended when the scope
// closes; Ok() tells whether a session is running.
#pragma once

#include "UGDS.h"

class UgdsSessionScope {
public:
    explicit UgdsSessionScope(UGDS& engine)
        : engine_(engine), opened_((engine.Flags() & UGDS::kFlagSession) == 0 && engine.StartSession() == 1)
    {
    }
    ~UgdsSessionScope()
    {
        if (opened_)
            engine_.EndSession();
    }
    UgdsSessionScope(const UgdsSessionScope&) = delete;
    UgdsSessionScope& operator=(const UgdsSessionScope&) = delete;
    bool Ok() const { return (engine_.Flags() & UGDS::kFlagSession) != 0; }

private:
    UGDS& engine_;
    bool opened_;
};
