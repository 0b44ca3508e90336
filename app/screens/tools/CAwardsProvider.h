// The awards provider: found counts per cache type, the travelled distance and best time to
// find, over the awards file; the updater that turns a logged find into congratulations.
#pragma once

#include "CKeyValueFile.h"
#include "CvnDataConsumer.h"
#include "IAwardsProvider.h"
#include "NavInfoTripData.h"

#include <QList>
#include <QString>

#include <cstdint>

// What the awards need of the rest of the device; the application manager's answers the real
// settings, the route manager and the message boxes.
class IAwardsServices {
public:
    virtual ~IAwardsServices() = default;
    virtual bool HasAwards() = 0;
    // Device path of the awards file (application directory + the ini file's IniFileName).
    virtual QString AwardsFilePath() = 0;
    virtual QString CompassBkgndPath() = 0;
    virtual void SetCompassBkgndPath(const QString& path) = 0;
    // The compass background the awards fall back to when switched off.
    virtual QString DefaultCompassBkgndPath() = 0;
    // DISTANCE_UNITS as it is now; 1 is "Miles/Feet".
    virtual int DistanceUnits() = 0;
    // Writes AWARDS_ON_OFF through the saved settings, which republish it.
    virtual void WriteAwardsOnOff(int on) = 0;
    // The active route: false without one; else its straight-line distance from start to
    // destination (metres) and the seconds since its start (0 when the start time is not valid).
    virtual bool ActiveRoute(double& straightMetres, int64_t& secondsSinceStart) = 0;
    virtual void ShowMessage(const AwardMessage& message, int timeoutMs) = 0;
    // Tells the compass views to reload their background.
    virtual void CompassBkgndLoaded() = 0;
};

class CAwardsUpdater {
public:
    CAwardsUpdater(IAwardsProvider* provider, IAwardsServices* services) : m_provider(provider), m_services(services) {}

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // One cache logged as found: its type bit (a bit not in the table counts as Unknown) and
    // whether it is the active route's destination. Appends the messages; true when any.
    bool UpdateAwards(uint32_t typeBit, bool routeDestination, QList<AwardMessage>& messages);

private:
    void UpdateRouteAwards(const QString& title, const QString& icon, QList<AwardMessage>& messages);

    IAwardsProvider* m_provider;
    IAwardsServices* m_services;
    bool m_enabled = false;
};

class CAwardsProvider : public CvnDataConsumer, public IAwardsProvider {
    Q_OBJECT
    Q_INTERFACES(IAwardsProvider)

public:
    static constexpr uint32_t kTripId = 0x04000001;
    static constexpr const char* kDistanceKey = "Distance Traveled";
    static constexpr const char* kTimeToFindKey = "Time to Find";

    // Not owned; outlives the provider.
    explicit CAwardsProvider(IAwardsServices* services);
    ~CAwardsProvider() override;

    void SetAwardsEnabled(int on) override;
    bool IsAwardsEnabled() override { return m_enabled; }
    CAwardsUpdater* GetAwardsUpdater() override { return &m_updater; }
    bool IsAwardCompassSelected() override;
    QString GetAwardsFilePath() override { return m_file.GetFileName(); }
    void SetFoundCount(int row, int value) override;
    int GetFoundCount(int row) override;
    int GetFoundTotals(int& regular, int& ape) override;
    int CountNonZeroTotals() override;
    const GeocacheTypeInfo* GetGeocacheTypes() override { return GeocacheTypeTable(); }
    int GetGeocacheTypeCount() override { return kGeocacheTypeCount; }
    bool SetValueAndSave(const QByteArray& key, int value) override { return m_file.SetValueAndSave(key, value); }
    void SetValue(const QByteArray& key, int value) override { m_file.SetValue(key, value); }
    int GetValue(const QByteArray& key, int defaultValue) override { return m_file.GetValue(key, defaultValue); }

    // Metres, the last non-zero trip distance.
    double TravelledDistance() const { return m_travelled; }

    // The awards image folder of an awards file path: cut before its last backslash.
    static QString ImageFolder(const QString& filePath);
    // A centred image of the awards folder, for the end of a message.
    static QString ImageTag(const QString& filePath, const char* image);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    IAwardsServices* m_services;
    CKeyValueFile m_file;
    CAwardsUpdater m_updater;
    NavInfoTripData m_trip;
    double m_travelled = 0.0;
    bool m_enabled = false;
    int m_found[kGeocacheTypeCount] = {};
};
