#include "cvnLDPFilters.h"

#include <algorithm>
#include <cmath>

int cvnLDPGateFilter::Accept(double x, double t, bool zeroInvalid)
{
    if (x == 0.0 && zeroInvalid) {
        return 1;
    }
    const double dt = t - m_lastTime;
    if (dt > m_maxGap) {
        m_restart = true;
    }
    m_outlier = false;
    if (m_maxRejects != 0 && !m_restart) {
        const double d = std::fabs(x - m_lastValue);
        m_outlier = d > m_jumpLimit;
        if (!m_outlier && m_rateLimit != 0.0 && dt > 0.0) {
            m_outlier = d / dt > m_rateLimit;
        }
        if (m_outlier) {
            // Up to maxRejects + 1 outliers in a row are refused; the next one starts afresh.
            if (m_rejects++ < m_maxRejects + 1) {
                return 1;
            }
            m_restart = true;
        }
        m_rejects = 0;
    }
    m_resetSignal = false;
    m_lastValue = x;
    if (m_restart) {
        m_outlier = false;
        m_restart = false;
        m_rejects = 0;
        m_resetSignal = true;
    }
    m_lastTime = t;
    return m_outlier ? 1 : 0;
}

void cvnLDPGateFilter::ConfigureGate(int maxRejects, double jumpLimit, double rateLimit, double maxGap)
{
    m_maxRejects = maxRejects;
    m_jumpLimit = jumpLimit;
    m_rateLimit = rateLimit;
    m_maxGap = maxGap;
    m_lastValue = 0.0;
    m_lastTime = 0.0;
    m_rejects = 0;
    m_outlier = false;
    m_restart = true;
    m_resetSignal = false;
}

bool cvnLDPGateFilter::TakeResetSignal()
{
    const bool signal = m_resetSignal;
    m_resetSignal = false;
    return signal;
}

void cvnLDPExpFilter::Configure(double weight, int maxRejects, double jumpLimit, double rateLimit, double maxGap)
{
    ConfigureGate(maxRejects, jumpLimit, rateLimit, maxGap);
    m_weight = weight;
    m_state = 0.0;
    m_accepted = true;
}

double cvnLDPExpFilter::Update(double x, double t, bool zeroInvalid)
{
    m_accepted = Accept(x, t, zeroInvalid) == 0;
    if (TakeResetSignal()) {
        m_state = x;
    } else if (m_accepted) {
        m_state = (1.0 - m_weight) * x + m_weight * m_state;
    }
    return m_state;
}

void cvnLDPAdaptiveExpFilter::Configure(double scale, double offset, double weight, int maxRejects, double jumpLimit,
                                        double rateLimit, double maxGap)
{
    cvnLDPExpFilter::Configure(weight, maxRejects, jumpLimit, rateLimit, maxGap);
    m_scale = scale;
    m_offset = offset;
}

double cvnLDPAdaptiveExpFilter::Update(double x, double t, bool zeroInvalid, bool plainWeighting)
{
    m_accepted = Accept(x, t, zeroInvalid) == 0;
    if (TakeResetSignal()) {
        m_state = x;
    } else if (m_accepted) {
        double a = m_weight;
        if (m_scale > 0.0) {
            const double z = (x - m_offset) / m_scale;
            const double q = z * z;
            if (!plainWeighting) {
                a *= q;
            }
            a /= q + 1.0;
        }
        a = std::min(a, 0.95);
        m_state = (1.0 - a) * x + a * m_state;
    }
    return m_state;
}

double cvnLDPAdaptiveExpFilter::UpdateWith(double x, double t, double weight, double scale, bool zeroInvalid,
                                           bool plainWeighting)
{
    const double keptWeight = m_weight;
    const double keptScale = m_scale;
    m_weight = weight;
    m_scale = scale;
    const double result = Update(x, t, zeroInvalid, plainWeighting);
    m_weight = keptWeight;
    m_scale = keptScale;
    return result;
}

void cvnLDPMeanFilter::Reset()
{
    cvnLDPGateFilter::Reset();
    m_mean = 0.0;
    m_count = 0;
}

void cvnLDPMeanFilter::Configure(int maxRejects, double jumpLimit, double rateLimit, double maxGap)
{
    ConfigureGate(maxRejects, jumpLimit, rateLimit, maxGap);
    m_mean = 0.0;
    m_count = 0;
    m_accepted = true;
}

double cvnLDPMeanFilter::Update(double x, double t, bool zeroInvalid)
{
    const int rejected = Accept(x, t, zeroInvalid);
    if (TakeResetSignal()) {
        m_count = 0;
        m_mean = x;
    }
    m_accepted = rejected == 0;
    if (!m_accepted) {
        return m_mean;
    }
    ++m_count;
    m_mean += (x - m_mean) / m_count;
    return m_mean;
}

void cvnLDPWindowFilter::Reset()
{
    cvnLDPGateFilter::Reset();
    m_mean = 0.0;
    m_count = 0;
}

void cvnLDPWindowFilter::Configure(int size, int maxRejects, double jumpLimit, double rateLimit, double maxGap)
{
    ConfigureGate(maxRejects, jumpLimit, rateLimit, maxGap);
    m_size = std::max(size, 1);
    m_buffer.assign(static_cast<size_t>(m_size), 0.0);
    m_mean = 0.0;
    m_count = 0;
    m_accepted = true;
}

double cvnLDPWindowFilter::Update(double x, double t, bool zeroInvalid)
{
    if (m_buffer.empty()) {
        m_buffer.assign(static_cast<size_t>(m_size), 0.0);
    }
    m_accepted = Accept(x, t, zeroInvalid) == 0;
    if (TakeResetSignal()) {
        m_count = 0;
    } else if (!m_accepted) {
        return m_mean;
    }
    m_count = std::min(m_count + 1, m_size);
    const size_t size = m_buffer.size();
    const size_t n = static_cast<size_t>(m_count);
    // The newest n - 1 values move one place to the front; x takes the last place.
    for (size_t i = size - n; i + 1 < size; ++i) {
        m_buffer[i] = m_buffer[i + 1];
    }
    m_buffer[size - 1] = x;
    double sum = 0.0;
    for (size_t i = size - n; i < size; ++i) {
        sum += m_buffer[i];
    }
    m_mean = sum / static_cast<double>(n);
    return m_mean;
}
