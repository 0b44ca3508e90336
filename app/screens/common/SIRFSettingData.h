// The receiver's current settings as they arrive under 0x1F000008: a copy of the last record
// (all zero until the first) and a signal for each arrival.
#pragma once

#include "CvnDataConsumer.h"
#include "cvnSirfSettingsData.h"

class SIRFSettingData : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kSettingsId = CVN_ID_STARTUP_ACTIVATION;

    explicit SIRFSettingData(QObject* parent = nullptr);
    ~SIRFSettingData() override;

    // The copy the screen shows and edits.
    cvnSirfSettingsData_t* Record() { return &m_record; }

signals:
    void SIRFDataChanged();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    cvnSirfSettingsData_t m_record = cvnSirfSettingsData_t::Zeroed();
};
