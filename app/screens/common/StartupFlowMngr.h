// The first flow of the application. It puts the start-up screen in front of the shell's splash,
// has the user choose a language and accept the licence agreement on a first start, starts the
// engine bring-up on the system manager's thread and, once that has completed, starts the
// software: the shell gets the saved system settings, the alarm flow comes up, the map (or,
// failing that, the main menu) shows, and the flow closes itself.
//
// Every slot runs in the interface thread; the end of the bring-up and the shell's unit
// information arrive queued.
#pragma once

#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class IUiTimer;
class StartupScreen;

// What the flow asks of the program's engine side. The default is the system manager.
class IStartupSystem {
public:
    virtual ~IStartupSystem() = default;
    // Emits InitializationComplete() when the bring-up has ended, and
    // sigSetAlarm(QString,QString,int,int,int,bool) for the alarm flow.
    virtual QObject* Manager() = 0;
    // False when begun before.
    virtual bool StartInitialization() = 0;
    // Joins the bring-up; false when none ran.
    virtual bool CompleteInitialization(int& state) = 0;
    virtual void CheckLowMemory() = 0;
    // Senders of sigSetAlarm(QString,QString,int,int,int,bool); null when there is none.
    virtual QObject* AlarmClockManager() = 0;
    virtual QObject* ActiveSuspendManager() = 0;
    // Sender of RouteCalculationFailed(QString,QString,int,int,int,bool); null without one.
    virtual QObject* RouteCalculationManager() = 0;
};

// The licence agreement screen under the parent, showing the html, with the signals
// EULAAccepted() and EULADeclined(). The screen class installs its maker when it comes; until
// then there is none and a first start stays at an empty flow.
using EulaScreenMaker = std::function<QWidget*(QWidget* parent, const QString& html)>;
void SetEulaScreenMaker(EulaScreenMaker maker);

class StartupFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    static constexpr int kOwnerInfoMs = 200;

    // A null system is the system manager's; a given one must outlive the flow.
    explicit StartupFlowMngr(IStartupSystem* system = nullptr, QWidget* parent = nullptr);
    ~StartupFlowMngr() override;

    void Start() override;

public slots:
    void OnInitializationCompleted();
    void onLangDataRetranslated();
    void OnUnitInfo();
    void OnStartupStatus(int step, QString text);
    void EULAScreenCall();
    void onEULAAccepted();
    void onEULADeclined();

private:
    // Keeps the settings objects for the flow's lifetime.
    struct SettingsUser {
        SettingsUser();
        ~SettingsUser();
        SettingsUser(const SettingsUser&) = delete;
        SettingsUser& operator=(const SettingsUser&) = delete;
    };

    void StartInitialization();
    void ShowStartupScreen();
    void SetCopyrightText();
    void ShowVersionInfo();
    void OnOwnerInfoTick();
    void startSoftware();
    void HideSplash();
    void ConnectAlarms(UIFlowMngr* alarmFlow);

    SettingsUser m_settingsUser;
    std::unique_ptr<IStartupSystem> m_ownSystem;
    IStartupSystem* m_system;
    QPointer<StartupScreen> m_startupScreen;
    QPointer<QWidget> m_eulaScreen;
    std::unique_ptr<IUiTimer> m_ownerInfoTimer;
    QString m_startupResource;
    bool m_initializationCompleted = false;
    bool m_initializationBegun = false;
    bool m_languageSettingsMissing = false;
};

// The factory of the flow type "StartupFlow", and its registration with the root frame.
UIFlowMngr* CreateStartupFlow();
void RegisterStartupFlow();
