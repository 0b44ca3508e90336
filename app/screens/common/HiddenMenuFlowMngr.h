// The hidden service menu ("HiddenMenuFlow"), opened by the tools flow's key sequence: log play
// and record, route simulation, the receiver's settings, the auto-test and process manager
// programs, the memory display, the hidden route switch and the user store's tests.
#pragma once

#include "SettingsAccessors.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

class HiddenAutoTestScreen;
class HiddenMenuScreen;
class HiddenSirfSettingScreen;
class IMmSimulatorSettings;
class IPlayRecLogSettings;
class PlayLogMenuScreen;
class RecordLogMenueScreen;
class RouteSimulationMenuScreen;
class SIRFSettingData;

// The log and simulator settings come from the settings accessors.

class HiddenMenuFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit HiddenMenuFlowMngr(QWidget* parent = nullptr);
    ~HiddenMenuFlowMngr() override;

    void Start() override;
    // Starts the auto-test program with the arguments; false, with a warning box, when it
    // cannot be started.
    virtual bool StartAutoTest(const QString& arguments);

    HiddenMenuScreen* MenuScreen() const;
    HiddenAutoTestScreen* AutoTestScreen() const;
    PlayLogMenuScreen* PlayScreen() const;
    HiddenSirfSettingScreen* SirfScreen() const;
    SIRFSettingData* SirfData() const { return m_sirfData; }

signals:
    void sigStartNewPlay(QString file);
    void sigStopPlayLog();

public slots:
    void OnHiddenMenuBackClicked();
    void OnPlayFileClicked();
    void OnPlayFileBackClicked();
    void OnStartPlayFile(QString file);
    void OnStopPlayFile();
    void OnRecordFileClicked();
    void OnRecordFileBackClicked();
    void OnStartRecordFile(QString file);
    void OnPauseRecordFile();
    void OnStopRecordFile();
    void OnChkAutoRecordChanged(bool checked);
    void OnSensorStatisticClicked();
    void OnSensorStatisticBackClicked();
    void OnSirfSettingClicked();
    void OnSirfSettingBackClicked();
    void OnRouteSimulationClicked();
    void OnRouteSimulationBackClicked();
    void OnStartRouteSimulation();
    void OnReStartRouteSimulation();
    void OnStopRouteSimulation();
    void OnSetSpeedFactor(double factor);
    void OnShowMemory();
    void OnProcessManagerClicked();
    void OnSIRFDataChanged();
    void OnHiddenRouteState();
    void OnFillUgds();
    void OnShortUgdsTest();
    void OnLargeUgdsTest();
    void OnAutoTestClicked();
    void OnAutoTestBackClicked();
    void OnRecordMacroClicked();
    void OnStopRecordingClicked();
    void OnPlayOnceClicked();
    void OnPlayLoopClicked();

private:
    // Shows the sub-screen, then hides the menu.
    void ShowInsteadOfMenu(QWidget* screen);
    void BackToMenu(QWidget* screen);

    QPointer<HiddenMenuScreen> m_menu;
    QPointer<PlayLogMenuScreen> m_play;
    QPointer<RecordLogMenueScreen> m_record;
    QPointer<RouteSimulationMenuScreen> m_simulation;
    QPointer<HiddenSirfSettingScreen> m_sirf;
    QPointer<HiddenAutoTestScreen> m_autoTest;
    SIRFSettingData* m_sirfData = nullptr;
};

UIFlowMngr* CreateHiddenMenuFlow();
