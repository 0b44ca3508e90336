// What the tide and current profiles use of a tide or current station of the place search:
// its detailed information with the predictors and the position of its map feature. The place
// search implements these; tests hand in their own.
#pragma once

#include "cvnHostDevice.h"

#include <memory>
#include <vector>

// One predicted sample: a tide record uses value (the height); a current record value (speed in
// knots) and direction (degrees). The last field is not read.
struct StationPrediction {
    double value = 0.0;
    double direction = 0.0;
    double reserved = 0.0;
};

class IStationPredictor {
public:
    virtual ~IStationPredictor() = default;
    // Samples at equal steps covering start to end (UTC).
    virtual void Predict(const cvnHost::SystemTime& start, const cvnHost::SystemTime& end, int sampling,
                         std::vector<StationPrediction>& out) = 0;
};

class INavMapFeature {
public:
    virtual ~INavMapFeature() = default;
    virtual double GetLongitude() = 0;
    virtual double GetLatitude() = 0;
};

class INavFeatureDetailedInfo {
public:
    virtual ~INavFeatureDetailedInfo() = default;
    // Null when the station has none.
    virtual std::shared_ptr<IStationPredictor> GetCurrentPredictor() = 0;
    virtual std::shared_ptr<IStationPredictor> GetTidePredictor() = 0;
    virtual void GetMapFeature(std::shared_ptr<INavMapFeature>* out) = 0;
};

using INavFeatureDetailedInfo_Ptr = std::shared_ptr<INavFeatureDetailedInfo>;
