// The routing configuration of the leg tests: metre lengths, a constant cosine, the default
// category speeds.
#pragma once

#include "CRoutingConfig.h"
#include "GridConfig.h"

#include <gtest/gtest.h>

class LegConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    CRoutingConfig& Config() { return m_config; }
    // What the time rule adds for a stored length on a segment of the category.
    double Time(uint32_t category, double length) const
    {
        return m_config.settings.speeds[category] * m_config.LengthToDistance(static_cast<uint32_t>(length)) *
               0.2777777777777778;
    }

private:
    CRoutingConfig m_config;
};
