// Scalar filters for successive fixes. Each one puts an outlier gate in front of its
// smoothing: the gate rejects values that jump too far or change too fast, restarts after a
// time gap or after too many rejections in a row, and can treat an exact 0 as no value.
#pragma once

#include <vector>

class cvnLDPGateFilter {
public:
    virtual ~cvnLDPGateFilter() = default;
    // The next accepted value restarts the filter.
    virtual void Reset() { m_restart = true; }
    // 0 accepted, 1 rejected. t in seconds.
    int Accept(double x, double t, bool zeroInvalid);

    double LastValue() const { return m_lastValue; }
    bool Outlier() const { return m_outlier; }
    void SetRateLimit(double rateLimit) { m_rateLimit = rateLimit; }
    double RateLimit() const { return m_rateLimit; }

protected:
    void ConfigureGate(int maxRejects, double jumpLimit, double rateLimit, double maxGap);
    // True once after the gate restarted.
    bool TakeResetSignal();

    double m_rateLimit = 10.0;  // largest change per second; 0: no rate test
    double m_jumpLimit = 1.0e10;
    int m_maxRejects = 1;  // 0: neither jump nor rate test
    double m_maxGap = 10.0;
    double m_lastValue = 0.0;
    double m_lastTime = 0.0;
    int m_rejects = 0;
    bool m_outlier = false;
    bool m_restart = true;
    bool m_resetSignal = false;
};

class cvnLDPExpFilter : public cvnLDPGateFilter {
public:
    void Configure(double weight, int maxRejects, double jumpLimit, double rateLimit, double maxGap);
    double Update(double x, double t, bool zeroInvalid);
    double Weight() const { return m_weight; }
    void SetWeight(double weight) { m_weight = weight; }
    double Value() const { return m_state; }
    bool Accepted() const { return m_accepted; }

protected:
    double m_weight = 0.7;
    double m_state = 0.0;
    bool m_accepted = true;
};

// The weight depends on the value: with scale s > 0 and q = ((x - offset) / s)^2 the step
// weight is w / (q + 1), or w·q / (q + 1) without plain weighting, at most 0.95.
class cvnLDPAdaptiveExpFilter : public cvnLDPExpFilter {
public:
    void Configure(double scale, double offset, double weight, int maxRejects, double jumpLimit, double rateLimit,
                   double maxGap);
    double Update(double x, double t, bool zeroInvalid, bool plainWeighting);
    // As Update with weight and scale replaced for this call only.
    double UpdateWith(double x, double t, double weight, double scale, bool zeroInvalid, bool plainWeighting);

private:
    double m_scale = -1.0;
    double m_offset = 0.0;
};

class cvnLDPMeanFilter : public cvnLDPGateFilter {
public:
    void Reset() override;
    void Configure(int maxRejects, double jumpLimit, double rateLimit, double maxGap);
    double Update(double x, double t, bool zeroInvalid);
    double Mean() const { return m_mean; }
    int Count() const { return m_count; }

private:
    double m_mean = 0.0;
    int m_count = 0;
    bool m_accepted = true;
};

// Mean of the last N accepted values.
class cvnLDPWindowFilter : public cvnLDPGateFilter {
public:
    void Reset() override;
    void Configure(int size, int maxRejects, double jumpLimit, double rateLimit, double maxGap);
    double Update(double x, double t, bool zeroInvalid);
    double Mean() const { return m_mean; }
    bool Full() const { return m_size > 0 && m_count >= m_size; }

private:
    double m_mean = 0.0;
    int m_count = 0;
    int m_size = 10;
    std::vector<double> m_buffer;
    bool m_accepted = true;
};
