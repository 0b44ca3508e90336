#include "cvnRCManagerRecords.h"

#include <new>

namespace {

constexpr int32_t kMilesDistances[kRCDefaultDistances] = {1000,  3218,  5,    4,  4827, 8045, 8045,
                                                          12872, 19308, 8045, 12872, 32180, 3218, 1609,
                                                          50,    35,    300,  1609, 0,    0};
constexpr int32_t kMetricDistances[kRCDefaultDistances] = {1000,  2000,  5,    4,    2500, 10000, 1000,
                                                           1500,  2000,  10000, 20000, 30000, 3000, 1609,
                                                           50,    35,    300,  1609, 0,    0};

}  // namespace

void cvnRCRouteCommand::CopyFrom(const cvnRCRouteCommand& other)
{
    if (&other == this)
        return;
    command = other.command;
    secondWord = other.secondWord;
    flag = other.flag;
    furtherWord = other.furtherWord;
    if (other.elements) {
        if (!elements)
            elements.reset(new (std::nothrow) cvnDestinationElementList);
        if (elements)
            elements->Assign(*other.elements);
    } else {
        elements.reset();
    }
    if (other.options) {
        if (!options)
            options.reset(new (std::nothrow) cvnRouteOptions_t);
        if (options)
            *options = *other.options;
    } else {
        options.reset();
    }
}

void cvnRC_SetDefaultDistances(int32_t (&table)[kRCDefaultDistances], int metric)
{
    const int32_t* source = metric != 0 ? kMetricDistances : kMilesDistances;
    for (int i = 0; i < kRCDefaultDistances; ++i)
        table[i] = source[i];
}
