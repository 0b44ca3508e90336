#include "CStationSeries.h"

#include <cmath>

CStationSeries::CStationSeries(std::vector<StationPrediction> records, double t0, double step, bool current)
    : m_records(std::move(records)), m_t0(t0)
{
    for (StationPrediction& r : m_records) {
        if (std::isnan(r.value) || (current && std::isnan(r.direction))) {
            m_records.clear();
            break;
        }
        if (current)
            r.value *= kMetresPerSecondPerKnot;
    }
    m_x.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        m_x.push_back(static_cast<float>(static_cast<double>(i) * step));
    if (!m_records.empty()) {
        m_minimum = m_maximum = static_cast<float>(m_records[0].value);
        for (const StationPrediction& r : m_records) {
            const float v = static_cast<float>(r.value);
            if (v < m_minimum)
                m_minimum = v;
            if (v > m_maximum)
                m_maximum = v;
        }
    }
}

double CStationSeries::GetY(int index) const
{
    return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].value : 0.0;
}

double CStationSeries::GetDirection(int index) const
{
    return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].direction : 0.0;
}
