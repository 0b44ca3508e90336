// One of the two user-defined grids (primary or secondary coordinate system): the projection,
// its variant and eleven parameters. Every change is written to the settings file at once.
#pragma once

#include <QList>
#include <QStringList>
#include <QtPlugin>

class IUserGridSettings {
public:
    // The projections in choice order, and the value each stores.
    virtual QStringList GetUserGridNames() = 0;
    virtual QList<int> GetUserGridValues() = 0;
    virtual int GetUserGrid() = 0;
    virtual void SetUserGrid(int value) = 0;
    // The variants of the projection now cached: ask again after SetUserGrid.
    virtual QStringList GetUserGridSubNames() = 0;
    virtual QList<int> GetUserGridSubValues() = 0;
    virtual int GetUserGridSub() = 0;
    virtual void SetUserGridSub(int value) = 0;
    virtual double GetLatOrigin() = 0;
    virtual void SetLatOrigin(double value) = 0;
    virtual double GetLongOrigin() = 0;
    virtual void SetLongOrigin(double value) = 0;
    virtual double GetPhi1() = 0;
    virtual void SetPhi1(double value) = 0;
    virtual double GetLambda1() = 0;
    virtual void SetLambda1(double value) = 0;
    virtual double GetPhi2() = 0;
    virtual void SetPhi2(double value) = 0;
    virtual double GetLambda2() = 0;
    virtual void SetLambda2(double value) = 0;
    virtual double GetScaleFactor() = 0;
    virtual void SetScaleFactor(double value) = 0;
    virtual double GetConvUnit() = 0;
    virtual void SetConvUnit(double value) = 0;
    virtual double GetFalseEast() = 0;
    virtual void SetFalseEast(double value) = 0;
    virtual double GetFalseNorth() = 0;
    virtual void SetFalseNorth(double value) = 0;
    virtual double GetPointAzimuth() = 0;
    virtual void SetPointAzimuth(double value) = 0;

    virtual ~IUserGridSettings() = default;
};

Q_DECLARE_INTERFACE(IUserGridSettings, "Kestra2.IUserGridSettings")
