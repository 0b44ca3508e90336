// The nine settings of PRIMARY_USER_DATUM or SECONDARY_USER_DATUM, cached; each setter writes
// its setting and has the store write its file at once.
#pragma once

#include <QObject>

#include "CvnDataConsumer.h"
#include "IUserDatumSettings.h"

class CUserDatumSettingsImp : public CvnDataConsumer, public IUserDatumSettings {
    Q_OBJECT
    Q_INTERFACES(IUserDatumSettings)

public:
    static constexpr int kKeyCount = 9;
    enum Key { kSemiMajorAxis, kFlat, kDeltaX, kDeltaY, kDeltaZ, kRotationX, kRotationY, kRotationZ, kScale };

    explicit CUserDatumSettingsImp(bool primary, QObject* parent = nullptr);
    ~CUserDatumSettingsImp() override;

    bool IsPrimary() const { return m_primary; }
    // Set by the first arrival of any of the settings.
    bool IsLoaded() const { return m_loaded; }

    double GetSemiMajorAxis() override { return m_values[kSemiMajorAxis]; }
    void SetSemiMajorAxis(double value) override { Set(kSemiMajorAxis, value); }
    double GetFlat() override { return m_values[kFlat]; }
    void SetFlat(double value) override { Set(kFlat, value); }
    double GetDeltaX() override { return m_values[kDeltaX]; }
    void SetDeltaX(double value) override { Set(kDeltaX, value); }
    double GetDeltaY() override { return m_values[kDeltaY]; }
    void SetDeltaY(double value) override { Set(kDeltaY, value); }
    double GetDeltaZ() override { return m_values[kDeltaZ]; }
    void SetDeltaZ(double value) override { Set(kDeltaZ, value); }
    double GetRotationX() override { return m_values[kRotationX]; }
    void SetRotationX(double value) override { Set(kRotationX, value); }
    double GetRotationY() override { return m_values[kRotationY]; }
    void SetRotationY(double value) override { Set(kRotationY, value); }
    double GetRotationZ() override { return m_values[kRotationZ]; }
    void SetRotationZ(double value) override { Set(kRotationZ, value); }
    double GetScale() override { return m_values[kScale]; }
    void SetScale(double value) override { Set(kScale, value); }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    uint32_t Id(int key) const;
    void Set(int key, double value);

    bool m_primary;
    bool m_loaded = false;
    double m_values[kKeyCount] = {};
};
