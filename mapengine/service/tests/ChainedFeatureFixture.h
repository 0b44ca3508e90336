// Road feature 500 (record 1, eight points four units apart) of an approximated map's level and
// the chain record (cell 3, record 1) that covers it in three entries; the feature's extra bytes
// carry the chain reference (cell 3, record 1, entry 1) in their last eight.
#pragma once

#include "CFixtureRoadNetwork.h"

#include <cstdint>

inline void AddChainedFeature500(cvnMapTesting::CFixtureRoadNetwork& network, uint32_t chainLayer,
                                 uint32_t featureLayer, uint16_t word)
{
    cvnMapTesting::CFixtureRoadNetwork::Chain chain;
    chain.layer = chainLayer;
    chain.cell = 3;
    chain.record = 1;
    chain.points = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    chain.entries = {CChainEntry{500, 1, word, 0, 2}, CChainEntry{500, 1, word, 2, 5}, CChainEntry{500, 1, word, 5, 7}};
    network.AddChain(chain);
    cvnMapTesting::CFixtureRoadNetwork::Feature f;
    f.layer = featureLayer;
    f.cell = 500;
    f.record = 1;
    for (int32_t i = 0; i < 8; ++i)
        f.points.push_back({i * 4, 0});
    f.block.presence = 1;
    const uint8_t extra[10] = {0xAA, 0xBB, 3, 0, 0, 0, 1, 0, 1, 0};
    for (uint32_t i = 0; i < 10; ++i)
        f.block.data[i] = extra[i];
    f.block.data[CFeatureAttributeBlock::kLengthByte] = 10;
    network.AddFeature(f);
}
