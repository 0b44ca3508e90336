// The common settings for the screens' tests: a stub whose every operation answers empty, and
// the coordinate screens' fake over it, whose systems, zone settings and accuracies of both
// sides the test sets.
#pragma once

#include "ICommonSettings.h"

namespace cvnCommonScreensTesting {

// Every operation answers empty: tests derive from it and override what they read or record.
class CommonSettingsStub : public ICommonSettings {
public:
    QStringList GetProfileNames() override { return {}; }
    QStringList GetProfileIcons() override { return {}; }
    int GetActiveProfile() override { return {}; }
    void SetActiveProfile(int) override {}
    QString GetActiveProfileName() override { return {}; }
    void SetSelectedProfile(int) override {}
    int GetSelectedProfile() override { return {}; }
    void ConnectCommonSettingsChanged(const QObject*, const char*) override {}
    QStringList GetRoutingMethodNames() override { return {}; }
    int GetRoutingMethod() override { return {}; }
    void SetRoutingMethod(int) override {}
    QStringList GetVehicleRoutingNames() override { return {}; }
    int GetVehicleRouting() override { return {}; }
    void SetVehicleRouting(int) override {}
    QStringList GetPrimaryCoordinateSystemLabels() override { return {}; }
    QVector<int> GetPrimaryCoordinateSystemNames() override { return {}; }
    int GetPrimaryCoordinateSystem() override { return {}; }
    void SetPrimaryCoordinateSystem(int) override {}
    QStringList GetPrimaryZoneNames(const QString&) override { return {}; }
    QString GetPrimaryZone() override { return {}; }
    void SetPrimaryZone(const QString&) override {}
    QStringList GetPrimaryAccuracyLabels() override { return {}; }
    QVector<int> GetPrimaryAccuracyNames() override { return {}; }
    int GetPrimaryAccuracy() override { return {}; }
    void SetPrimaryAccuracy(int) override {}
    QStringList GetSecondaryCoordinateSystemLabels() override { return {}; }
    QVector<int> GetSecondaryCoordinateSystemNames() override { return {}; }
    int GetSecondaryCoordinateSystem() override { return {}; }
    void SetSecondaryCoordinateSystem(int) override {}
    QStringList GetSecondaryZoneNames(const QString&) override { return {}; }
    QString GetSecondaryZone() override { return {}; }
    void SetSecondaryZone(const QString&) override {}
    QStringList GetSecondaryAccuracyLabels() override { return {}; }
    QVector<int> GetSecondaryAccuracyNames() override { return {}; }
    int GetSecondaryAccuracy() override { return {}; }
    void SetSecondaryAccuracy(int) override {}
    QStringList GetPrimaryMapDatumLabels() override { return {}; }
    QVector<int> GetPrimaryMapDatumNames() override { return {}; }
    int GetPrimaryMapDatum() override { return {}; }
    void SetPrimaryMapDatum(int) override {}
    QStringList GetSecondaryMapDatumLabels() override { return {}; }
    QVector<int> GetSecondaryMapDatumNames() override { return {}; }
    int GetSecondaryMapDatum() override { return {}; }
    void SetSecondaryMapDatum(int) override {}
    QStringList GetNorthReferenceNames() override { return {}; }
    int GetNorthReference() override { return {}; }
    void SetNorthReference(int) override {}
    QStringList GetAltimeterSourceNames() override { return {}; }
    int GetAltimeterSource() override { return {}; }
    void SetAltimeterSource(int) override {}
    QStringList GetLanguageNames() override { return {}; }
    QString GetLanguage() override { return {}; }
    void SetLanguage(const QString&) override {}
    int GetBarCalibration() override { return {}; }
    void SetBarCalibration(int) override {}
    double GetBarRefPressure() override { return {}; }
    void SetBarRefPressure(double) override {}
    int GetBarRefElevation() override { return {}; }
    void SetBarRefElevation(double) override {}
    QString GetUserFullName() override { return {}; }
    void SetUserFullName(const QString&) override {}
    QString GetUserAddress() override { return {}; }
    void SetUserAddress(const QString&) override {}
    QString GetUserPhone() override { return {}; }
    void SetUserPhone(const QString&) override {}
    QString GetUserEmail() override { return {}; }
    void SetUserEmail(const QString&) override {}
    QString GetUserWwwLogin() override { return {}; }
    void SetUserWwwLogin(const QString&) override {}
    QString GetUserWwwPassword() override { return {}; }
    void SetUserWwwPassword(const QString&) override {}
    int GetMedia() override { return {}; }
    void SetMedia(int) override {}
    int GetDashIconPos() override { return {}; }
    void SetDashIconPos(int) override {}
};

// The coordinate screens' reads: the systems, zone settings and accuracies of both sides.
class FakeCommonSettings final : public CommonSettingsStub {
public:
    int primarySystem = 0;
    int secondarySystem = 0;
    QString primaryZone;
    QString secondaryZone;
    int primaryAccuracy = 0;
    int secondaryAccuracy = 0;

    int GetPrimaryCoordinateSystem() override { return primarySystem; }
    QString GetPrimaryZone() override { return primaryZone; }
    int GetPrimaryAccuracy() override { return primaryAccuracy; }
    int GetSecondaryCoordinateSystem() override { return secondarySystem; }
    QString GetSecondaryZone() override { return secondaryZone; }
    int GetSecondaryAccuracy() override { return secondaryAccuracy; }
};

}  // namespace cvnCommonScreensTesting
