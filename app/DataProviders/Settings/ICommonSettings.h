// The settings that do not change with the profile, the list of profiles, the active profile
// and its activation, and the profile the settings screens selected for editing.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtPlugin>

class QObject;

class ICommonSettings {
public:
    virtual QStringList GetProfileNames() = 0;
    virtual QStringList GetProfileIcons() = 0;
    virtual int GetActiveProfile() = 0;
    virtual void SetActiveProfile(int value) = 0;
    virtual QString GetActiveProfileName() = 0;
    virtual void SetSelectedProfile(int value) = 0;
    virtual int GetSelectedProfile() = 0;
    virtual void ConnectCommonSettingsChanged(const QObject* receiver, const char* member) = 0;
    virtual QStringList GetRoutingMethodNames() = 0;
    virtual int GetRoutingMethod() = 0;
    virtual void SetRoutingMethod(int value) = 0;
    virtual QStringList GetVehicleRoutingNames() = 0;
    virtual int GetVehicleRouting() = 0;
    virtual void SetVehicleRouting(int value) = 0;
    virtual QStringList GetPrimaryCoordinateSystemLabels() = 0;
    virtual QVector<int> GetPrimaryCoordinateSystemNames() = 0;
    virtual int GetPrimaryCoordinateSystem() = 0;
    virtual void SetPrimaryCoordinateSystem(int value) = 0;
    virtual QStringList GetPrimaryZoneNames(const QString& gridName) = 0;
    virtual QString GetPrimaryZone() = 0;
    virtual void SetPrimaryZone(const QString& text) = 0;
    virtual QStringList GetPrimaryAccuracyLabels() = 0;
    virtual QVector<int> GetPrimaryAccuracyNames() = 0;
    virtual int GetPrimaryAccuracy() = 0;
    virtual void SetPrimaryAccuracy(int value) = 0;
    virtual QStringList GetSecondaryCoordinateSystemLabels() = 0;
    virtual QVector<int> GetSecondaryCoordinateSystemNames() = 0;
    virtual int GetSecondaryCoordinateSystem() = 0;
    virtual void SetSecondaryCoordinateSystem(int value) = 0;
    virtual QStringList GetSecondaryZoneNames(const QString& gridName) = 0;
    virtual QString GetSecondaryZone() = 0;
    virtual void SetSecondaryZone(const QString& text) = 0;
    virtual QStringList GetSecondaryAccuracyLabels() = 0;
    virtual QVector<int> GetSecondaryAccuracyNames() = 0;
    virtual int GetSecondaryAccuracy() = 0;
    virtual void SetSecondaryAccuracy(int value) = 0;
    virtual QStringList GetPrimaryMapDatumLabels() = 0;
    virtual QVector<int> GetPrimaryMapDatumNames() = 0;
    virtual int GetPrimaryMapDatum() = 0;
    virtual void SetPrimaryMapDatum(int value) = 0;
    virtual QStringList GetSecondaryMapDatumLabels() = 0;
    virtual QVector<int> GetSecondaryMapDatumNames() = 0;
    virtual int GetSecondaryMapDatum() = 0;
    virtual void SetSecondaryMapDatum(int value) = 0;
    virtual QStringList GetNorthReferenceNames() = 0;
    virtual int GetNorthReference() = 0;
    virtual void SetNorthReference(int value) = 0;
    virtual QStringList GetAltimeterSourceNames() = 0;
    virtual int GetAltimeterSource() = 0;
    virtual void SetAltimeterSource(int value) = 0;
    virtual QStringList GetLanguageNames() = 0;
    virtual QString GetLanguage() = 0;
    virtual void SetLanguage(const QString& text) = 0;
    virtual int GetBarCalibration() = 0;
    virtual void SetBarCalibration(int value) = 0;
    virtual double GetBarRefPressure() = 0;
    virtual void SetBarRefPressure(double value) = 0;
    virtual int GetBarRefElevation() = 0;
    virtual void SetBarRefElevation(double value) = 0;
    virtual QString GetUserFullName() = 0;
    virtual void SetUserFullName(const QString& text) = 0;
    virtual QString GetUserAddress() = 0;
    virtual void SetUserAddress(const QString& text) = 0;
    virtual QString GetUserPhone() = 0;
    virtual void SetUserPhone(const QString& text) = 0;
    virtual QString GetUserEmail() = 0;
    virtual void SetUserEmail(const QString& text) = 0;
    virtual QString GetUserWwwLogin() = 0;
    virtual void SetUserWwwLogin(const QString& text) = 0;
    virtual QString GetUserWwwPassword() = 0;
    virtual void SetUserWwwPassword(const QString& text) = 0;
    virtual int GetMedia() = 0;
    virtual void SetMedia(int value) = 0;
    virtual int GetDashIconPos() = 0;
    virtual void SetDashIconPos(int value) = 0;
    virtual ~ICommonSettings() = default;
};

Q_DECLARE_INTERFACE(ICommonSettings, "Kestra2.ICommonSettings")
