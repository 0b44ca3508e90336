// The thirteen settings of PRIMARY_USER_GRID or SECONDARY_USER_GRID, cached; each setter
// writes its setting and has the store write its file at once.
#pragma once

#include <QObject>

#include "CvnDataConsumer.h"
#include "IUserGridSettings.h"

#include <cstdint>

class CUserGridSettingsImp : public CvnDataConsumer, public IUserGridSettings {
    Q_OBJECT
    Q_INTERFACES(IUserGridSettings)

public:
    static constexpr int kKeyCount = 13;
    // Keys of the section, in their order.
    enum Key {
        kPrimaryFunction, kSecondaryFunction, kLatitudeOfOrigin, kLongitudeOfOrigin, kPhi1, kLambda1, kPhi2,
        kLambda2, kScaleFactor, kUnitToConv, kFalseEast, kFalseNorth, kPointAzimuth
    };

    explicit CUserGridSettingsImp(bool primary, QObject* parent = nullptr);
    ~CUserGridSettingsImp() override;

    bool IsPrimary() const { return m_primary; }
    // Set by the first arrival of any of the settings; the screen fills its fields only then.
    bool IsLoaded() const { return m_loaded; }

    QStringList GetUserGridNames() override;
    QList<int> GetUserGridValues() override;
    int GetUserGrid() override { return m_projection; }
    QStringList GetUserGridSubNames() override;
    QList<int> GetUserGridSubValues() override;
    int GetUserGridSub() override { return m_variant; }
    double GetLatOrigin() override { return m_values[kLatitudeOfOrigin]; }
    double GetLongOrigin() override { return m_values[kLongitudeOfOrigin]; }
    double GetPhi1() override { return m_values[kPhi1]; }
    double GetLambda1() override { return m_values[kLambda1]; }
    double GetPhi2() override { return m_values[kPhi2]; }
    double GetLambda2() override { return m_values[kLambda2]; }
    double GetScaleFactor() override { return m_values[kScaleFactor]; }
    double GetConvUnit() override { return m_values[kUnitToConv]; }
    double GetFalseEast() override { return m_values[kFalseEast]; }
    double GetFalseNorth() override { return m_values[kFalseNorth]; }
    double GetPointAzimuth() override { return m_values[kPointAzimuth]; }

public slots:
    void OnDataArrived(int dataId, int index);
    void SetUserGrid(int value) override;
    void SetUserGridSub(int value) override;
    void SetLatOrigin(double value) override { SetDouble(kLatitudeOfOrigin, value); }
    void SetLongOrigin(double value) override { SetDouble(kLongitudeOfOrigin, value); }
    void SetPhi1(double value) override { SetDouble(kPhi1, value); }
    void SetLambda1(double value) override { SetDouble(kLambda1, value); }
    void SetPhi2(double value) override { SetDouble(kPhi2, value); }
    void SetLambda2(double value) override { SetDouble(kLambda2, value); }
    void SetScaleFactor(double value) override { SetDouble(kScaleFactor, value); }
    void SetConvUnit(double value) override { SetDouble(kUnitToConv, value); }
    void SetFalseEast(double value) override { SetDouble(kFalseEast, value); }
    void SetFalseNorth(double value) override { SetDouble(kFalseNorth, value); }
    void SetPointAzimuth(double value) override { SetDouble(kPointAzimuth, value); }

private:
    uint32_t Id(int key) const;
    void SetDouble(int key, double value);

    bool m_primary;
    bool m_loaded = false;
    int16_t m_projection = 0;
    int16_t m_variant = 0;
    double m_values[kKeyCount] = {};  // keys 2..12; 0 and 1 are the two integers
};
