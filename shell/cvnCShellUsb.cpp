// The USB link and the PC connection with the mass-storage hand-over. Every slot runs in the
// GUI thread. The wait for the PC is a 200 ms timer under the running event loop, not a loop of
// its own inside a slot, so that nothing else runs nested inside it; the track saver and the
// light shell's event are waited for in place, each for a bounded time.
#include "cvnCShell.h"

#include "cvnCSerialBridge.h"
#include "cvnKestraHW.h"
#include "cvnShellConnectedScreen.h"
#include "cvnShellConnectionPopup.h"
#include "cvnShellLowBatteryPopup.h"
#include "cvnShellPopupHandler.h"

#include "cvnHost.h"
#include "cvnHostPrograms.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<uint32_t> s_lightShellWaitForTest{0};

uint32_t LightShellEventWait()
{
    const uint32_t test = s_lightShellWaitForTest.load();
    return test != 0 ? test : cvnCShell::kLightShellEventWaitMs;
}

constexpr int kPcPollMs = 200;
constexpr unsigned long kLowBatteryClosePauseMs = 100;
constexpr char16_t kTrackSaver[] = u"\\HDD\\APP\\TrackSaver.exe";
constexpr char16_t kLightShell[] = u"\\cvnShellLite.exe";

std::u16string Named(const char16_t* base)
{
    return cvnIpcObjectName(base);
}

// A hand-over object is made afresh: one of ours left by an earlier run would carry its old
// size or state, so it goes and the object is made again. Another kind of object under the
// name is not ours to remove: that fails.
std::unique_ptr<cvnHost::SharedSegment> CreateBlock(const char16_t* base, std::size_t size)
{
    const std::u16string name = Named(base);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool created = false;
        std::unique_ptr<cvnHost::SharedSegment> block = cvnHost::SharedSegment::OpenOrCreate(name, size, &created);
        if (created)
            return block;
        // Ours, only smaller, when it opens at any size.
        if (!block && !cvnHost::SharedSegment::Open(name, 1))
            return nullptr;
        block.reset();
        cvnHost::SharedSegment::Unlink(name);
    }
    return nullptr;
}

std::unique_ptr<cvnHost::NamedEvent> CreateUnsetEvent(const char16_t* base)
{
    const std::u16string name = Named(base);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool created = false;
        std::unique_ptr<cvnHost::NamedEvent> event = cvnHost::NamedEvent::OpenOrCreate(name, true, false, &created);
        if (!event)
            return nullptr;
        if (created)
            return event;
        event.reset();
        cvnHost::NamedEvent::Unlink(name);
    }
    return nullptr;
}

// Closing the last handle ends an object on the unit; here the name goes with it.
void CloseBlock(std::unique_ptr<cvnHost::SharedSegment>& block, const char16_t* base)
{
    if (!block)
        return;
    block.reset();
    cvnHost::SharedSegment::Unlink(Named(base));
}

void CloseEvent(std::unique_ptr<cvnHost::NamedEvent>& event)
{
    if (!event)
        return;
    event.reset();
    cvnHost::NamedEvent::Unlink(Named(cvnCShell::kUiStartedEvent));
}

// The pop-up when it still lives: a pop-up closed by its own means is deleted without the
// controller hearing of it, and its pointer must not be followed then.
QWidget* LiveTopLevel(QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QWidgetList live = QApplication::topLevelWidgets();
    return live.contains(widget) ? widget : nullptr;
}

void ProcessPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

// ---- Start-up on units that are not of the listed model --------------------------------------

void cvnCShell::ShowConnectedScreenWaiting()
{
    if (!m_connectedScreen)
        return;
    connect(m_connectedScreen.get(), &ConnectedPCScreen::cancelConnect, this, &cvnCShell::onUsbConnectCancel,
            Qt::UniqueConnection);
    m_connectedScreen->showWaiting();
    m_connectedScreen->move(0, 0);
    m_connectedScreen->show();
    m_connectedScreen->raise();
    m_connectedScreen->repaint();
}

void cvnCShell::ConnectToPcAtStart()
{
    if (!m_connectedScreen)
        m_connectedScreen.reset(new (std::nothrow) ConnectedPCScreen);
    ShowConnectedScreenWaiting();
    QMutexLocker lock(&m_lock);
    RequestMassStorage(false);
    m_usbMode = 0;
}

// ---- The host link ----------------------------------------------------------------------------

void cvnCShell::OnTimerTimeout()
{
    int state = 0;
    if (!cvnHW_GetUsbHostState(&state))
        return;
    if (state == m_usbPolledState)
        return;
    m_usbPolledState = state;
    if (state == 1)
        onUsbConnectionDetected();
    else
        onUsbDisconnected();
}

void cvnCShell::CloseConnectionPopup()
{
    if (QWidget* popup = LiveTopLevel(std::exchange(m_connectionPopup, nullptr))) {
        popup->hide();
        popup->close();
    }
}

bool cvnCShell::CloseLowBatteryPopup()
{
    QWidget* popup = LiveTopLevel(std::exchange(m_lowBatteryPopup, nullptr));
    if (!popup)
        return false;
    popup->hide();
    popup->close();
    return true;
}

void cvnCShell::onUsbConnectionDetected()
{
    if (CloseLowBatteryPopup())
        QThread::msleep(kLowBatteryClosePauseMs);
    m_usbConnected = true;
    m_ipc.SendUsbConnected(CVN_IPC_ADDR_ALL);
    // While the switch waits for the PC its own screen stays; no choice is offered again.
    if (!IsListedModel() || m_connectionPopup || m_waitingForPc)
        return;
    const QPixmap capture = CaptureWindow(0, 0, 0, -1, -1);
    auto* popup = new (std::nothrow) ConnectionDetectedScreen;
    if (!popup)
        return;
    m_connectionPopup = popup;
    popup->setImageBkgndBrush(capture);
    popup->move(0, 0);
    popup->raise();
    popup->activateWindow();
    popup->show();
}

void cvnCShell::onUsbDisconnected()
{
    m_connectCancelled = true;
    CloseConnectionPopup();
    if (m_connectedScreen)
        m_connectedScreen->hide();
    m_usbConnected = false;
    m_ipc.SendUsbDisconnected(CVN_IPC_ADDR_ALL);
    CloseSerialBridge();
    cvnHW_SetUsbFunctionClient(0);
    if (m_waitingForPc) {
        // The switch ends here: a later link must offer the choice again, not go on unasked.
        m_waitingForPc = false;
        m_pcWaitTimer.stop();
        ReturnToApplications();
        return;
    }
    if (m_appManager && !m_appManager->AreStartedApplicationsRunning())
        StartApplications();
}

void cvnCShell::CloseSerialBridge()
{
    if (m_serialBridge)
        m_serialBridge->Close();
}

// ---- The choices --------------------------------------------------------------------------------

void cvnCShell::onPowerOnly()
{
    CloseConnectionPopup();
    if (m_connectedScreen)
        m_connectedScreen->hide();
    {
        QMutexLocker lock(&m_lock);
        const int previous = m_usbMode.exchange(1);
        if (previous != 1) {
            const unsigned mode = static_cast<unsigned>(previous);
            SetUsbMode(&mode);
        }
    }
    if (m_appManager && m_appManager->AreStartedApplicationsRunning())
        onApplicationsStarted();
    else
        StartApplications();
}

void cvnCShell::onConnectToPc(bool sdCardOnly)
{
    m_sdCardOnly = sdCardOnly;
    ShowConnectedScreenWaiting();
    CloseConnectionPopup();
    m_connectCancelled = false;
    StartMassStorageSwitch();
}

void cvnCShell::onUsbConnectCancel()
{
    if (m_connectedScreen)
        m_connectedScreen->hideBackButton();
    m_connectCancelled = true;
}

// ---- The switch -----------------------------------------------------------------------------------

void cvnCShell::ReturnToApplications()
{
    m_usbMode = 1;
    m_connectCancelled = false;
    if (m_connectedScreen)
        m_connectedScreen->hide();
    StartApplications();
}

void cvnCShell::onSwitchToMassStorage()
{
    ReleaseUnloadTask();
    m_usbMode = 0;
    if (m_connectCancelled) {
        ReturnToApplications();
        return;
    }
    if (m_connectedScreen)
        m_connectedScreen->hideBackButton();
    ProcessPending();
    // No time limit; Back no longer stops the switch from here, a lost link does.
    m_waitingForPc = true;
    connect(&m_pcWaitTimer, &QTimer::timeout, this, &cvnCShell::OnPcWaitTick, Qt::UniqueConnection);
    OnPcWaitTick();
}

void cvnCShell::OnPcWaitTick()
{
    if (!m_waitingForPc) {
        m_pcWaitTimer.stop();
        return;
    }
    int state = 0;
    if (!cvnHW_GetUsbHostState(&state) || state != 1) {
        if (!m_pcWaitTimer.isActive())
            m_pcWaitTimer.start(kPcPollMs);
        return;
    }
    m_pcWaitTimer.stop();
    m_waitingForPc = false;
    // The hand-over processes events on its way: no link report may start anything any more.
    m_usbPollTimer.stop();
    Shutdown();
    HandOverToLightShell();
}

void cvnCShell::HandOverToLightShell()
{
    if (m_connectedScreen) {
        m_connectedScreen->showWritingGpx();
        m_connectedScreen->repaint();
    }
    ProcessPending();

    if (std::shared_ptr<cvnHost::Program> saver = cvnHost::Program::Start(kTrackSaver, {}, u"")) {
        if (saver->Running()) {
            ProcessPending();
            if (!saver->Wait(kTrackSaverWaitMs))
                saver->Kill();
        }
    }

    if (m_connectedScreen) {
        m_connectedScreen->showConnected();
        m_connectedScreen->repaint();
        ProcessPending();
    }
    // The picture the light shell shows is taken while the connected screen is still up: a
    // display without a compositor shows at once what lies below a hidden window.
    std::unique_ptr<cvnHost::SharedSegment> screen = PublishScreenImage();
    if (m_connectedScreen)
        m_connectedScreen->hide();

    if (!cvnHW_InstallLightShell())
        cvnHW_ForceReset();

    if (!screen) {
        cvnHW_ForceReset();
        return;
    }
    std::unique_ptr<cvnHost::SharedSegment> unit = PublishUnitInfo();
    if (!unit) {
        cvnHW_ForceReset();
        CloseBlock(screen, kScreenDataBlock);
        return;
    }
    std::unique_ptr<cvnHost::NamedEvent> started = CreateUnsetEvent(kUiStartedEvent);
    const auto closeAll = [&] {
        CloseEvent(started);
        CloseBlock(unit, kUnitInfoBlock);
        CloseBlock(screen, kScreenDataBlock);
    };
    if (!started) {
        cvnHW_ForceReset();
        closeAll();
        return;
    }
    const std::string commandLine =
        std::string(m_sdCardOnly ? "MASS_STORAGE_SD_ONLY" : "MASS_STORAGE") + ' ' +
        std::to_string(cvnHost::CurrentProcessId());
    std::shared_ptr<cvnHost::Program> lightShell = cvnHost::StartProgram(kLightShell, cvnHost::ToUtf16(commandLine));
    if (!lightShell) {
        cvnHW_ForceReset();
        closeAll();
        return;
    }
    if (started->Wait(LightShellEventWait()) != 0) {
        cvnHW_ForceReset();
        closeAll();
        return;
    }
    // The light shell carries on after this program has ended.
    lightShell->Detach();
    closeAll();
    QCoreApplication::quit();
}

std::unique_ptr<cvnHost::SharedSegment> cvnCShell::PublishScreenImage()
{
    const QPixmap capture = CaptureWindow(0, 0, 0, -1, -1);
    if (capture.isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return nullptr;
    QImageWriter writer(&buffer, "mif");
    writer.setQuality(-1);
    if (!writer.write(capture.toImage()) || bytes.isEmpty())
        return nullptr;
    std::unique_ptr<cvnHost::SharedSegment> block = CreateBlock(kScreenDataBlock, static_cast<std::size_t>(bytes.size()));
    if (!block)
        return nullptr;
    std::memcpy(block->Data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return block;
}

std::unique_ptr<cvnHost::SharedSegment> cvnCShell::PublishUnitInfo()
{
    if (!m_appManager)
        return nullptr;
    std::unique_ptr<cvnHost::SharedSegment> block = CreateBlock(kUnitInfoBlock, sizeof(cvnUnitInfo_t));
    if (!block)
        return nullptr;
    const cvnUnitInfo_t info = m_appManager->UnitInfo();
    std::memcpy(block->Data(), &info, sizeof info);
    return block;
}

void cvnCShell::SetLightShellEventWaitForTest(uint32_t ms)
{
    s_lightShellWaitForTest.store(ms);
}
