#include "cvnRouteStop.h"

#include <new>

cvnRouteStopArray& cvnRouteStopArray::operator=(const cvnRouteStopArray& other)
{
    if (&other != this) {
        if (other.m_count == 0) {
            Clear();
        } else {
            Assign(other.m_count, other.m_stops);
        }
    }
    return *this;
}

void cvnRouteStopArray::Clear()
{
    delete[] m_stops;
    m_stops = nullptr;
    m_count = 0;
}

int cvnRouteStopArray::Assign(uint32_t count, const cvnRouteStop_t* stops)
{
    if (count == 0 || count > kMaxStops || stops == nullptr) {
        Clear();
        return -1;
    }
    // Built before the old stops go: stops may be this array's own.
    auto* copy = new (std::nothrow) cvnRouteStop_t[count];
    if (copy == nullptr) {
        Clear();
        return -1;
    }
    try {
        for (uint32_t i = 0; i < count; ++i) {
            copy[i] = stops[i];
        }
    } catch (const std::bad_alloc&) {
        // A text that could not be copied.
        delete[] copy;
        Clear();
        return -1;
    }
    Clear();
    m_stops = copy;
    m_count = count;
    return 0;
}
