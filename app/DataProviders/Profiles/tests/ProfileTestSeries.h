// A profile series from plain vectors, for the model's tests; and a model over it.
#pragma once

#include "CVerticalProfile.h"
#include "IGraphViewData.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class VectorSeries : public CProfileSeries {
public:
    VectorSeries(std::vector<float> x, std::vector<double> y, std::set<int> segmentEnds = {})
        : m_y(std::move(y)), m_ends(std::move(segmentEnds))
    {
        m_x = std::move(x);
        if (!m_y.empty()) {
            m_minimum = m_maximum = static_cast<float>(m_y[0]);
            for (double v : m_y) {
                m_minimum = std::min(m_minimum, static_cast<float>(v));
                m_maximum = std::max(m_maximum, static_cast<float>(v));
            }
            m_segmentStarts.push_back(0);
            for (int e : m_ends)
                if (e + 1 < static_cast<int>(m_y.size()))
                    m_segmentStarts.push_back(e + 1);
        }
    }
    int GetCount() const override { return static_cast<int>(m_y.size()); }
    bool IsSegmentEnd(int index) const override { return m_ends.count(index) != 0; }
    double GetY(int index) const override
    {
        return index >= 0 && index < GetCount() ? m_y[static_cast<size_t>(index)] : 0.0;
    }

private:
    std::vector<double> m_y;
    std::set<int> m_ends;
};

class TestProfile : public CVerticalProfile {
public:
    explicit TestProfile(std::unique_ptr<CProfileSeries> series = nullptr)
    {
        if (series)
            SetSeries(std::move(series));
    }
    void Replace(std::unique_ptr<CProfileSeries> series) { SetSeries(std::move(series)); }
    IGraphViewData* CreateGraphTexts() override { return nullptr; }
    void OnViewRebuilt(int reason) override { reasons.push_back(reason); }
    std::vector<int> reasons;
};

// x = 0, step, 2 step ...; y from a function of the index.
template <typename F>
std::unique_ptr<VectorSeries> MakeSeries(int count, float step, F y, std::set<int> ends = {})
{
    std::vector<float> xs;
    std::vector<double> ys;
    for (int i = 0; i < count; ++i) {
        xs.push_back(static_cast<float>(i) * step);
        ys.push_back(y(i));
    }
    return std::make_unique<VectorSeries>(std::move(xs), std::move(ys), std::move(ends));
}
