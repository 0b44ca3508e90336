// The stops of a route request: the description of one stop with its four texts, a route
// stop, and the owned array of route stops.
#pragma once

#include <cstdint>
#include <string>

// The description of one stop. Copies own their texts.
class cvnStopInfo_t {
public:
    static constexpr int kValues = 4;
    static constexpr int kTexts = 4;

    int32_t values[kValues] = {};
    int32_t kind = 1;
    int32_t value = 0;
    std::u16string texts[kTexts];
};

class cvnRouteStop_t {
public:
    uint8_t value = 0;
    uint8_t flag = 0;
    cvnStopInfo_t info;
};

class cvnRouteStopArray {
public:
    static constexpr uint32_t kMaxStops = 65535;

    cvnRouteStopArray() = default;
    cvnRouteStopArray(const cvnRouteStopArray& other) { *this = other; }
    ~cvnRouteStopArray() { Clear(); }
    // Copies the other array the way Assign does (nothing for itself).
    cvnRouteStopArray& operator=(const cvnRouteStopArray& other);

    // Destroys every stop and frees the array; count 0.
    void Clear();
    // Replaces the contents with copies of count stops (their texts copied). 0; -1 for a zero
    // count, more than kMaxStops, null stops, or when memory runs out; the array is empty then.
    int Assign(uint32_t count, const cvnRouteStop_t* stops);

    uint32_t GetCount() const { return m_count; }
    const cvnRouteStop_t* GetStops() const { return m_stops; }
    cvnRouteStop_t* GetStops() { return m_stops; }

private:
    uint32_t m_count = 0;
    cvnRouteStop_t* m_stops = nullptr;
};
