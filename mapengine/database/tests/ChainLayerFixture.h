// The set-up shared by the tests over a super-arc layer's chains: map 1 approximated with its
// chains on the layer, the three-entry chain of feature 500, feature 900 and its chain.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "JunctionFixture.h"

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

// Chain (2, 1) p0 - p1 - p2 of feature 900 on the chain layer, end codes 7 and 8, and feature 900
// of the approximated map whose chain reference points at the chain's entry 0.
inline void AddFeature900Chain(junction_fixture::JunctionFixture& fixture, uint32_t chainLayer, uint32_t featureLayer,
                               GeoMapPoint p0, GeoMapPoint p1, GeoMapPoint p2)
{
    cvnMapTesting::CFixtureRoadNetwork::Chain chain;
    chain.layer = chainLayer;
    chain.cell = 2;
    chain.record = 1;
    chain.points = {p0, p1, p2};
    chain.entries = {CChainEntry{900, 1, 1, 0, 1}, CChainEntry{900, 1, 1, 1, 2}};
    fixture.net.AddChain(chain);
    fixture.chainExtras[{2, 1}].endCodes = {7, 8};
    cvnMapTesting::CFixtureRoadNetwork::Feature f;
    f.layer = featureLayer;
    f.cell = 900;
    f.record = 1;
    f.points = {p0, p1, p2};
    const uint8_t ref[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        f.block.data[i] = ref[i];
    }
    f.block.data[CFeatureAttributeBlock::kLengthByte] = 8;
    f.block.presence = 1;
    fixture.net.AddFeature(f);
}

}   // namespace chain_layer_fixture
