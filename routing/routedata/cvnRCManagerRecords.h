// Small records of the route calculation manager: the base of its route status, the route
// command's payload, the calculation notice, the maneuver generator's array triple, and the
// default distance table of the routing configuration. The first three do not serialise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cvnDestinationElement.h"
#include "cvnRouteRequestParts.h"
#include "cvnSerialObject.h"

class cvnRCRouteStatusBase : public cvnSerialObject {
public:
    int32_t word = 0;
};

// Payload of item 0x03000003. A copy owns a clone of the element list and a copy of the
// options of its own (none where the source has none).
class cvnRCRouteCommand : public cvnSerialObject {
public:
    cvnRCRouteCommand() = default;
    cvnRCRouteCommand(const cvnRCRouteCommand& other) : cvnSerialObject(other) { CopyFrom(other); }
    cvnRCRouteCommand& operator=(const cvnRCRouteCommand& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~cvnRCRouteCommand() override = default;

    int32_t command = 1;
    int32_t secondWord = 1;
    std::unique_ptr<cvnDestinationElementList> elements;
    std::unique_ptr<cvnRouteOptions_t> options;
    uint8_t flag = 0;
    int32_t furtherWord = 0;

private:
    void CopyFrom(const cvnRCRouteCommand& other);
};

// Payload of item 0x03000017.
class cvnRCCalculationNotice : public cvnSerialObject {
public:
    int32_t GetWord1() const { return words[1]; }
    int32_t GetWord2() const { return words[2]; }
    int32_t GetWord4() const { return words[4]; }
    int32_t GetWord5() const { return words[5]; }

    int32_t words[6] = {0, 0, 0, 0, 0, 2};
};

struct cvnRCArrayTriple {
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    std::vector<int32_t> third;
};

constexpr int kRCDefaultDistances = 20;
// The second (metric) set when metric is non-zero, else the first (miles-based) one.
void cvnRC_SetDefaultDistances(int32_t (&table)[kRCDefaultDistances], int metric);
