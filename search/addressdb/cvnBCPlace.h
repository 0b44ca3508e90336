// Places: each is one result of a destination search (a city, a road, an address, a category
// of the name list, a point of interest...). Every kind has its own fixed-size class with fixed
// text blocks; all derive from cvnBCPlace, which carries the place kind. A place is built on the
// heap, filled by its builder, handed to a result list (cvnCGenericOutput.h) and deleted through
// its virtual destructor.
//
// Text blocks are UTF-16 arrays ending in a zero unit: a name block holds 48 units, a short
// block 20, a long block 256. A setter keeps at most capacity - 1 units, so a block is always
// terminated; a null text sets the block empty.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kPlaceNameUnits = 48;
constexpr size_t kPlaceShortUnits = 20;
constexpr size_t kPlaceLongUnits = 256;

// In the classes that start their position with it, this coordinate means "no position".
constexpr double kPlaceNoPosition = 99999.99;

struct cvnPlacePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const cvnPlacePoint&) const = default;
};

constexpr cvnPlacePoint kPlaceNoPoint{kPlaceNoPosition, kPlaceNoPosition};

// Copies text into a block of capacity units: cut to capacity - 1 units and terminated.
void CopyPlaceText(char16_t* block, size_t capacity, const char16_t* text);

template <size_t N>
void CopyPlaceText(char16_t (&block)[N], const char16_t* text)
{
    CopyPlaceText(block, N, text);
}

class cvnBCPlace {
public:
    cvnBCPlace() = default;
    explicit cvnBCPlace(int32_t kind) : m_kind(kind) {}
    // Takes the kind of the other place only.
    cvnBCPlace(const cvnBCPlace& other) : m_kind(other.m_kind) {}
    virtual ~cvnBCPlace() = default;

    virtual cvnBCPlace* GetPlace() { return this; }
    // Back to the empty state; the base holds nothing to clear.
    virtual void Reset() {}
    // Whether the place may be used; every place is unless its class says otherwise.
    virtual bool IsValid() const { return true; }
    // True when the place holds no result.
    virtual bool IsEmpty() const { return true; }
    // Takes the kind of the other place; onto itself nothing happens.
    virtual void Assign(const cvnBCPlace& other)
    {
        if (&other != this)
            m_kind = other.m_kind;
    }

    int32_t GetKind() const { return m_kind; }
    // Only the road builders change a kind after construction (4 to 5).
    void SetKind(int32_t kind) { m_kind = kind; }

protected:
    cvnBCPlace& operator=(const cvnBCPlace&) = default;

private:
    int32_t m_kind = 0;
};

// Built and filled by the destination search, which owns everything past the base part. It
// never counts as a result and its Reset has nothing to do.
class cvnCFreewayExit : public cvnBCPlace {
public:
    cvnCFreewayExit() = default;
};
