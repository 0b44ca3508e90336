// The GPS receiver's navigation parameters (elevation, SNR and DOP masks, static navigation,
// track smoothing) shown and edited, plus the commands that go to the receiver: apply, read,
// cold and factory reset, vehicle or walking mode. After each command the screen stays busy
// (commands refused) until the flow points it at a newly arrived record.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

class CvnTextBox;
class QTimer;
class cvnSirfSettingsData_t;

class HiddenSirfSettingScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The mode switch's wait before the settings are read again.
    static constexpr int kModeSettleMs = 1000;

    HiddenSirfSettingScreen(QObject* ownerFlow, QWidget* parent);
    ~HiddenSirfSettingScreen() override;

    // Not owned. Once the widgets are built, the new record's values are shown and the busy
    // state ends. Whether the record is not null.
    bool SetSettingsRecord(cvnSirfSettingsData_t* record);

    void OnLayoutLoaded() override;
    bool IsBusy() const { return m_busy; }

public slots:
    void OnSNRInput();
    void OnElevInput();
    void OnDOPInput();
    void OnChkStaticModeChanged(bool checked);
    void OnChkTrackSmoothingChanged(bool checked);
    void OnAcceptClicked();
    void OnGetClicked();
    void OnColdRstClicked();
    void OnFactoryRstClicked();
    void OnVehicleOnClicked();
    void OnVehicleOffClicked();

private:
    void ShowRecord();
    void SetUpdateState(bool busy);
    // False while busy; otherwise the busy state is set.
    bool StartCommand();
    void SwitchMode(uint32_t modeId);
    void EditMaskValue(CvnTextBox* box, const QString& title);
    int32_t* MaskField(const char* boxName);

    cvnSirfSettingsData_t* m_record = nullptr;
    bool m_busy = false;
    QString m_statusText;
    int m_buildCount = 0;
    QTimer* m_modeTimer = nullptr;
};
