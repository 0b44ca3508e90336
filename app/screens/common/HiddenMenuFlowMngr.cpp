#include "HiddenMenuFlowMngr.h"

#include "AppEnvironment.h"
#include "CPlayRecLogSettingsImp.h"
#include "ExecMessageBoxFlow.h"
#include "HiddenMenuScreens.h"
#include "HiddenSirfSettingScreen.h"
#include "IMmSimulatorSettings.h"
#include "IPlayRecLogSettings.h"
#include "PlayLogMenuScreen.h"
#include "RecordLogMenueScreen.h"
#include "RouteSimulationMenuScreen.h"
#include "SIRFSettingData.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "TescaMainFrame.h"
#include "UgdsSelfTest.h"
#include "cvnCSettingValue.h"
#include "cvnHostPrograms.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

// A started program is ended with its handle, so the handles of the programs started here
// stay until those programs have ended.
void KeepProgram(std::shared_ptr<cvnHost::Program> program)
{
    static std::vector<std::shared_ptr<cvnHost::Program>> running;
    std::erase_if(running, [](const std::shared_ptr<cvnHost::Program>& p) { return !p->Running(); });
    running.push_back(std::move(program));
}

}  // namespace

HiddenMenuFlowMngr::HiddenMenuFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    GetSettingsRef();
}

HiddenMenuFlowMngr::~HiddenMenuFlowMngr()
{
    delete m_sirfData;
    ReleaseSettingsRef();
}

HiddenMenuScreen* HiddenMenuFlowMngr::MenuScreen() const
{
    return m_menu;
}

HiddenAutoTestScreen* HiddenMenuFlowMngr::AutoTestScreen() const
{
    return m_autoTest;
}

PlayLogMenuScreen* HiddenMenuFlowMngr::PlayScreen() const
{
    return m_play;
}

HiddenSirfSettingScreen* HiddenMenuFlowMngr::SirfScreen() const
{
    return m_sirf;
}

void HiddenMenuFlowMngr::Start()
{
    if (m_menu == nullptr)
        m_menu = new HiddenMenuScreen(this, this);
    m_menu->show();
}

void HiddenMenuFlowMngr::ShowInsteadOfMenu(QWidget* screen)
{
    screen->show();
    if (m_menu != nullptr)
        m_menu->hide();
}

void HiddenMenuFlowMngr::BackToMenu(QWidget* screen)
{
    if (m_menu != nullptr)
        m_menu->show();
    if (screen != nullptr)
        screen->hide();
}

void HiddenMenuFlowMngr::OnHiddenMenuBackClicked()
{
    close();
}

// Log play.

void HiddenMenuFlowMngr::OnPlayFileClicked()
{
    if (m_play == nullptr) {
        m_play = new PlayLogMenuScreen(this, this);
        connect(m_play, SIGNAL(sigStartPlayLog(QString)), this, SLOT(OnStartPlayFile(QString)));
        connect(m_play, SIGNAL(sigStopPlayLog()), this, SLOT(OnStopPlayFile()));
    }
    m_play->SetPlayRecLogSettings(GetPlayRecLogSettings());
    ShowInsteadOfMenu(m_play);
}

void HiddenMenuFlowMngr::OnPlayFileBackClicked()
{
    BackToMenu(m_play);
}

void HiddenMenuFlowMngr::OnStartPlayFile(QString file)
{
    if (file.isEmpty())
        return;
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->StartLogPlay(file);
}

void HiddenMenuFlowMngr::OnStopPlayFile()
{
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->SetPlayLogOnOff();
}

// Log record.

void HiddenMenuFlowMngr::OnRecordFileClicked()
{
    if (m_record == nullptr) {
        m_record = new RecordLogMenueScreen(this, this);
        connect(m_record, SIGNAL(sigStartRecordLog(QString)), this, SLOT(OnStartRecordFile(QString)));
        connect(m_record, SIGNAL(sigStopRecordLog()), this, SLOT(OnStopRecordFile()));
        connect(m_record, SIGNAL(sigPauseRecordLog()), this, SLOT(OnPauseRecordFile()));
    }
    m_record->SetPlayRecLogSettings(GetPlayRecLogSettings());
    ShowInsteadOfMenu(m_record);
}

void HiddenMenuFlowMngr::OnRecordFileBackClicked()
{
    BackToMenu(m_record);
}

void HiddenMenuFlowMngr::OnStartRecordFile(QString file)
{
    if (file.isEmpty())
        return;
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->SetRecordLogOnOff(file);
}

void HiddenMenuFlowMngr::OnPauseRecordFile()
{
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->PauseLogRecord();
}

void HiddenMenuFlowMngr::OnStopRecordFile()
{
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->StopLogRecord();
}

void HiddenMenuFlowMngr::OnChkAutoRecordChanged(bool checked)
{
    if (IPlayRecLogSettings* settings = GetPlayRecLogSettings())
        settings->SetAutoRecordLog(checked ? 1 : 0);
}

void HiddenMenuFlowMngr::OnSensorStatisticClicked() {}

void HiddenMenuFlowMngr::OnSensorStatisticBackClicked() {}

// The receiver's settings: a fresh consumer for each opening, gone with the screen's Back.

void HiddenMenuFlowMngr::OnSirfSettingClicked()
{
    if (m_sirf == nullptr)
        m_sirf = new HiddenSirfSettingScreen(this, this);
    delete m_sirfData;
    m_sirfData = new SIRFSettingData();
    m_sirf->SetSettingsRecord(m_sirfData->Record());
    m_sirf->show();
    connect(m_sirfData, SIGNAL(SIRFDataChanged()), this, SLOT(OnSIRFDataChanged()));
    if (m_menu != nullptr)
        m_menu->hide();
}

void HiddenMenuFlowMngr::OnSIRFDataChanged()
{
    if (m_sirf == nullptr || m_sirfData == nullptr)
        return;
    m_sirf->hide();
    m_sirf->SetSettingsRecord(m_sirfData->Record());
    m_sirf->show();
}

void HiddenMenuFlowMngr::OnSirfSettingBackClicked()
{
    if (m_sirfData != nullptr)
        disconnect(m_sirfData, nullptr, this, nullptr);
    if (m_sirf != nullptr)
        m_sirf->close();
    m_sirf = nullptr;
    delete m_sirfData;
    m_sirfData = nullptr;
    if (m_menu != nullptr)
        m_menu->show();
}

// Route simulation.

void HiddenMenuFlowMngr::OnRouteSimulationClicked()
{
    if (m_simulation == nullptr) {
        m_simulation = new RouteSimulationMenuScreen(this, this);
        connect(m_simulation, SIGNAL(sigStartRouteSimulation()), this, SLOT(OnStartRouteSimulation()));
        connect(m_simulation, SIGNAL(sigStopRouteSimulation()), this, SLOT(OnStopRouteSimulation()));
        connect(m_simulation, SIGNAL(sigSetSpeedFactor(double)), this, SLOT(OnSetSpeedFactor(double)));
    }
    m_simulation->SetMmSimulatorSettings(GetMmSimulatorSettings());
    ShowInsteadOfMenu(m_simulation);
}

void HiddenMenuFlowMngr::OnRouteSimulationBackClicked()
{
    BackToMenu(m_simulation);
}

void HiddenMenuFlowMngr::OnStartRouteSimulation()
{
    if (IMmSimulatorSettings* settings = GetMmSimulatorSettings())
        settings->StartRouteSim();
}

void HiddenMenuFlowMngr::OnReStartRouteSimulation()
{
    if (IMmSimulatorSettings* settings = GetMmSimulatorSettings())
        settings->RestartRouteSim();
}

void HiddenMenuFlowMngr::OnStopRouteSimulation()
{
    if (IMmSimulatorSettings* settings = GetMmSimulatorSettings())
        settings->SetRouteSimOnOff();
}

void HiddenMenuFlowMngr::OnSetSpeedFactor(double factor)
{
    if (IMmSimulatorSettings* settings = GetMmSimulatorSettings())
        settings->SetRouteSimSpeedFactor(factor);
}

// The programs, the memory display and the hidden route.

void HiddenMenuFlowMngr::OnShowMemory()
{
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        frame->ToggleTitleBarMemoryDisplay();
}

void HiddenMenuFlowMngr::OnProcessManagerClicked()
{
    // Not reported when it fails.
    if (auto program = cvnHost::Program::Start((AppDirectory() + QStringLiteral("\\APP\\System\\TaskLister.exe")).toStdU16String(),
                                               {}, std::u16string_view()))
        KeepProgram(std::move(program));
}

void HiddenMenuFlowMngr::OnHiddenRouteState()
{
    const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_HIDDEN_ROUTE);
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance())
        settings->SetValue(id, cvnCSettingValue(int32_t{IsHiddenRouteShown() ? 0 : 1}));
    close();
}

// The user store's tests, over the topmost visible flow: one pass with a question between the
// tests, or a hundred without.
void HiddenMenuFlowMngr::OnFillUgds() { UserDataObjects::FillStore(nullptr); }

void HiddenMenuFlowMngr::OnShortUgdsTest() { UserDataObjects::RunStoreTest(nullptr, 1, true); }

void HiddenMenuFlowMngr::OnLargeUgdsTest() { UserDataObjects::RunStoreTest(nullptr, 100, false); }

// Auto-test.

void HiddenMenuFlowMngr::OnAutoTestClicked()
{
    if (m_autoTest == nullptr)
        m_autoTest = new HiddenAutoTestScreen(this, this);
    m_autoTest->show();
    if (m_menu != nullptr)
        m_menu->hide();
}

void HiddenMenuFlowMngr::OnAutoTestBackClicked()
{
    if (m_autoTest != nullptr)
        m_autoTest->close();
    m_autoTest = nullptr;
    if (m_menu != nullptr)
        m_menu->show();
}

bool HiddenMenuFlowMngr::StartAutoTest(const QString& arguments)
{
    const QString folder = AppDirectory() + QStringLiteral("\\app\\AutoTest\\");
    const QString program = folder + QStringLiteral("autotest.exe");
    std::shared_ptr<cvnHost::Program> started =
        cvnHost::Program::Start(program.toStdU16String(), {arguments.toStdU16String()}, folder.toStdU16String());
    if (started == nullptr) {
        ExecMessageBoxFlow(QStringLiteral("Can't start \n") + program,
                           QCoreApplication::translate("HiddenMenuFlowMngr", "Warning"), 16, QString(), 0);
        return false;
    }
    KeepProgram(std::move(started));
    return true;
}

void HiddenMenuFlowMngr::OnRecordMacroClicked()
{
    StartAutoTest(QStringLiteral("-record"));
    close();
}

void HiddenMenuFlowMngr::OnStopRecordingClicked()
{
    StartAutoTest(QStringLiteral("-stop"));
    close();
}

void HiddenMenuFlowMngr::OnPlayOnceClicked()
{
    StartAutoTest(QStringLiteral("-playOnce"));
    close();
}

void HiddenMenuFlowMngr::OnPlayLoopClicked()
{
    StartAutoTest(QStringLiteral("-playLoop"));
    close();
}

UIFlowMngr* CreateHiddenMenuFlow()
{
    return new HiddenMenuFlowMngr();
}
