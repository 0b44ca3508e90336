// The device-wide settings of CURRENT_SETTINGS, the list of profiles, the active profile and
// its activation, and the profile the settings screens selected for editing (no setting
// behind it). The web password is kept out of the settings document: it lives in a file of
// its own that only the owner may read.
#pragma once

#include <QObject>

#include "CvnDataConsumer.h"
#include "ICommonSettings.h"

class CCommonSettingsImp : public CvnDataConsumer, public ICommonSettings {
    Q_OBJECT
    Q_INTERFACES(ICommonSettings)

public:
    // Where the web password is kept (device path).
    static constexpr const char16_t* kPasswordFile = u"\\App\\UserWwwPassword.dat";

    explicit CCommonSettingsImp(QObject* parent = nullptr);
    ~CCommonSettingsImp() override;

    QStringList GetProfileNames() override;
    QStringList GetProfileIcons() override;
    int GetActiveProfile() override;
    void SetActiveProfile(int value) override;
    QString GetActiveProfileName() override;
    void SetSelectedProfile(int value) override;
    int GetSelectedProfile() override;
    void ConnectCommonSettingsChanged(const QObject* receiver, const char* member) override;
    QStringList GetRoutingMethodNames() override;
    int GetRoutingMethod() override;
    void SetRoutingMethod(int value) override;
    QStringList GetVehicleRoutingNames() override;
    int GetVehicleRouting() override;
    void SetVehicleRouting(int value) override;
    QStringList GetPrimaryCoordinateSystemLabels() override;
    QVector<int> GetPrimaryCoordinateSystemNames() override;
    int GetPrimaryCoordinateSystem() override;
    void SetPrimaryCoordinateSystem(int value) override;
    QStringList GetPrimaryZoneNames(const QString& gridName) override;
    QString GetPrimaryZone() override;
    void SetPrimaryZone(const QString& text) override;
    QStringList GetPrimaryAccuracyLabels() override;
    QVector<int> GetPrimaryAccuracyNames() override;
    int GetPrimaryAccuracy() override;
    void SetPrimaryAccuracy(int value) override;
    QStringList GetSecondaryCoordinateSystemLabels() override;
    QVector<int> GetSecondaryCoordinateSystemNames() override;
    int GetSecondaryCoordinateSystem() override;
    void SetSecondaryCoordinateSystem(int value) override;
    QStringList GetSecondaryZoneNames(const QString& gridName) override;
    QString GetSecondaryZone() override;
    void SetSecondaryZone(const QString& text) override;
    QStringList GetSecondaryAccuracyLabels() override;
    QVector<int> GetSecondaryAccuracyNames() override;
    int GetSecondaryAccuracy() override;
    void SetSecondaryAccuracy(int value) override;
    QStringList GetPrimaryMapDatumLabels() override;
    QVector<int> GetPrimaryMapDatumNames() override;
    int GetPrimaryMapDatum() override;
    void SetPrimaryMapDatum(int value) override;
    QStringList GetSecondaryMapDatumLabels() override;
    QVector<int> GetSecondaryMapDatumNames() override;
    int GetSecondaryMapDatum() override;
    void SetSecondaryMapDatum(int value) override;
    QStringList GetNorthReferenceNames() override;
    int GetNorthReference() override;
    void SetNorthReference(int value) override;
    QStringList GetAltimeterSourceNames() override;
    int GetAltimeterSource() override;
    void SetAltimeterSource(int value) override;
    QStringList GetLanguageNames() override;
    QString GetLanguage() override;
    void SetLanguage(const QString& text) override;
    int GetBarCalibration() override;
    void SetBarCalibration(int value) override;
    double GetBarRefPressure() override;
    void SetBarRefPressure(double value) override;
    int GetBarRefElevation() override;
    void SetBarRefElevation(double value) override;
    QString GetUserFullName() override;
    QString GetUserAddress() override;
    QString GetUserPhone() override;
    QString GetUserEmail() override;
    QString GetUserWwwLogin() override;
    void SetUserWwwLogin(const QString& text) override;
    QString GetUserWwwPassword() override;
    void SetUserWwwPassword(const QString& text) override;
    int GetMedia() override;
    void SetMedia(int value) override;
    int GetDashIconPos() override;

signals:
    void CommonSettingsChanged(int dataId);

public slots:
    void OnDataArrived(int dataId, int index);

    void SetSelectedRoutingMethod(int value) { SetRoutingMethod(value); }
    void SetSelectedVehicleRouting(int value) { SetVehicleRouting(value); }
    void SetSelectedPrimaryCoordinateSystem(int value) { SetPrimaryCoordinateSystem(value); }
    void SetSelectedPrimaryZone(QString zone) { SetPrimaryZone(zone); }
    void SetSelectedPrimaryAccuracy(int value) { SetPrimaryAccuracy(value); }
    void SetSelectedSecondaryCoordinateSystem(int value) { SetSecondaryCoordinateSystem(value); }
    void SetSelectedSecondaryZone(QString zone) { SetSecondaryZone(zone); }
    void SetSelectedSecondaryAccuracy(int value) { SetSecondaryAccuracy(value); }
    void SetSelectedPrimaryMapDatum(int value) { SetPrimaryMapDatum(value); }
    void SetSelectedSecondaryMapDatum(int value) { SetSecondaryMapDatum(value); }
    void SetSelectedNorthReference(int value) { SetNorthReference(value); }
    void SetSelectedAltimeterSource(int value) { SetAltimeterSource(value); }
    void SetSelectedLanguage(QString language) { SetLanguage(language); }
    // The interface's setters of these names are slots themselves.
    void SetUserFullName(const QString& text) override;
    void SetUserAddress(const QString& text) override;
    void SetUserPhone(const QString& text) override;
    void SetUserEmail(const QString& text) override;
    void SetDashIconPos(int value) override;
    void SetUserWWWLogin(QString text) { SetUserWwwLogin(text); }
    void SetUserWWWPassword(QString text) { SetUserWwwPassword(text); }
    void SetMediaSettings(int value) { SetMedia(value); }

private:
    QStringList ZoneNames(const QString& gridName) const;
    QString ZoneToStore(const QString& text) const;
    QStringList DatumLabels(int grid) const;
    QVector<int> DatumNumbers(int grid) const;

    int32_t m_activeProfile = -1;
    int32_t m_selectedProfile = -1;
    QString m_profileName;
    int32_t m_routingMethod = -1;
    int32_t m_vehicleRouting = -1;
    int32_t m_primaryGrid = 0;
    QString m_primaryZone;
    int32_t m_primaryAccuracy = 0;
    int32_t m_secondaryGrid = 0;
    QString m_secondaryZone;
    int32_t m_secondaryAccuracy = 0;
    int32_t m_primaryDatum = 0;
    int32_t m_secondaryDatum = 0;
    int32_t m_northReference = -1;
    int32_t m_altimeterSource = -1;
    QString m_language = QStringLiteral("en_US");
    int32_t m_barCalibration = 0;
    double m_barRefPressure = 101324.7139776643;
    double m_barRefElevation = 0.0;
    int32_t m_media = 0;
    int32_t m_dashIconPos = 0;
    QString m_userFullName;
    QString m_userAddress;
    QString m_userPhone;
    QString m_userEmail;
    QString m_userWwwLogin;
    QString m_userWwwPassword;
    QString m_user1Name;
    QString m_user2Name;
};
