// One of the two user-defined datums: the change from the base ellipsoid and datum (axis and
// flattening differences, three shifts, three rotations, a scale). Every change is written to
// the settings file at once.
#pragma once

#include <QtPlugin>

class IUserDatumSettings {
public:
    virtual double GetSemiMajorAxis() = 0;
    virtual void SetSemiMajorAxis(double value) = 0;
    // The flattening difference times 10^4.
    virtual double GetFlat() = 0;
    virtual void SetFlat(double value) = 0;
    virtual double GetDeltaX() = 0;
    virtual void SetDeltaX(double value) = 0;
    virtual double GetDeltaY() = 0;
    virtual void SetDeltaY(double value) = 0;
    virtual double GetDeltaZ() = 0;
    virtual void SetDeltaZ(double value) = 0;
    virtual double GetRotationX() = 0;
    virtual void SetRotationX(double value) = 0;
    virtual double GetRotationY() = 0;
    virtual void SetRotationY(double value) = 0;
    virtual double GetRotationZ() = 0;
    virtual void SetRotationZ(double value) = 0;
    virtual double GetScale() = 0;
    virtual void SetScale(double value) = 0;

    virtual ~IUserDatumSettings() = default;
};

Q_DECLARE_INTERFACE(IUserDatumSettings, "Kestra2.IUserDatumSettings")
