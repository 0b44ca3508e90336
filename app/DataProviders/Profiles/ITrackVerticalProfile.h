// The texts of a track's or a route's elevation profile, as the profile screens read them.
#pragma once

#include "IVerticalProfile.h"

#include <QString>

#include <memory>

class ITrackVerticalProfile : public virtual IVerticalProfile {
public:
    virtual void GetTimeText(QString* out) = 0;
    virtual void GetSpeedText(QString* out) = 0;
    virtual void GetCurrentSpeedText(QString* out) = 0;
    virtual void GetTotalDescentText(QString* out) = 0;
    virtual void GetTotalAscentText(QString* out) = 0;
    virtual void GetElevationText(QString* out) = 0;
    virtual void GetElevationLabel(QString* out) = 0;
    virtual void GetNetChangeText(QString* out) = 0;
    virtual void GetDistanceText(QString* out) = 0;
};

class IRouteVerticalProfile : public virtual IVerticalProfile {
public:
    virtual void GetDistanceText(QString* out) = 0;
    virtual void GetElevationText(QString* out) = 0;
    virtual void GetElevationLabel(QString* out) = 0;
};

using ITrackVerticalProfile_Ptr = std::shared_ptr<ITrackVerticalProfile>;
using IRouteVerticalProfile_Ptr = std::shared_ptr<IRouteVerticalProfile>;

Q_DECLARE_METATYPE(ITrackVerticalProfile_Ptr)
Q_DECLARE_METATYPE(IRouteVerticalProfile_Ptr)
