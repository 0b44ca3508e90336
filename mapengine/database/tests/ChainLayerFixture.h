// The set-up shared by the tests over a super-arc layer's chains: map 1 approximated with its
// chains on the layer, and the three-entry chain of feature 500 they start from.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"

#include <cstdint>

namespace chain_layer_fixture {

inline void UseApproximatedChains(CRoutingConfig& config, uint32_t layer)
{
    config.records.resize(2);
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    config.approximated.set = 1;
    config.approximated.mapIndex = 1;
    config.approximated.superArcLayer = layer;
    CRoutingConfig::SetCurrent(&config);
}

// Record 1 of cell 3, one-way: (0,0) - (10,0) - (20,0) - (30,0), entries of feature 500 over
// nodes 0-2, 2-5, 5-7.
inline cvnMapTesting::CFixtureRoadNetwork::Chain Feature500Chain(uint32_t layer, uint16_t word)
{
    cvnMapTesting::CFixtureRoadNetwork::Chain c;
    c.layer = layer;
    c.cell = 3;
    c.record = 1;
    c.points = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    c.entries = {CChainEntry{500, 1, word, 0, 2}, CChainEntry{500, 1, word, 2, 5}, CChainEntry{500, 1, word, 5, 7}};
    c.oneWay = 2;
    return c;
}

}   // namespace chain_layer_fixture
