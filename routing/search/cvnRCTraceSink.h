// Where the route search writes its decisions, when a request asks for them. Only texts and
// numbers go out; nothing reaches the user.
#pragma once

#include <cstdint>

class cvnRCTraceSink {
public:
    virtual ~cvnRCTraceSink() = default;
    virtual void Write(const char* text) = 0;
    virtual void WriteNumber(int64_t value) = 0;
};
