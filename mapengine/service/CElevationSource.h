// The elevation source over a map set's elevation data, and the profiles it makes. Both
// borrow the data, which must outlive them; without data every query gives its empty answer.
#pragma once

#include "CElevationProfileBuilder.h"
#include "IElevationSource.h"

#include <memory>

class CElevationData;

class CElevationSource final : public IElevationSource {
public:
    explicit CElevationSource(CElevationData* data) : m_data(data) {}

    uint16_t GetLevelCount() override;
    int GetLevelInfo(int32_t level, CElevationLevelInfo* info) override;
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override;
    double GetElevationValue(const double* point) override;
    IElevationProfile* CreateProfile() override;

private:
    CElevationData* m_data;
};

class CProfileHandle final : public IElevationProfile {
public:
    explicit CProfileHandle(CElevationData* data);

    int SetPath(const double* points, int32_t count) override;
    double GetLength() override;
    int Compute(double from, double to) override;
    void Clear() override;
    double GetPartLength() override;
    double GetMinElevation() override;
    double GetMaxElevation() override;
    double GetSampleElevation(int32_t index) override;
    void GetSamplePoint(double* out, int32_t index) override;
    void SetSampleCount(int32_t count) override;
    int32_t GetSampleCount() override;
    int GetProfileLevel(CElevationProfileLevel* out) override;
    void SetTimeBudget(double seconds) override;
    void SetLevelLimit(int32_t tiles) override;

private:
    std::unique_ptr<CElevationProfileBuilder> m_builder;   // null when memory ran out
};

// Null when memory runs out; the caller deletes it.
IElevationSource* CreateElevationSource(CElevationData* data);
