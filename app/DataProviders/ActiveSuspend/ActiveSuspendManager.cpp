#include "ActiveSuspendManager.h"

#include "ActiveSuspendServices.h"
#include "LdpCommandsManager.h"
#include "ProductConfig.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"

namespace {

const uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
const char* const kWaitIcon = ":Icons/i_PopUpWarning.mif";
// The model kind whose retrieval starts with the manager.
constexpr int kRetrievingModelKind = 0;

QList<cvnData*> ManagerItems()
{
    QList<cvnData*> items;
    items << new cvnCBoolData(ActiveSuspendManager::kRetrievalStarted, true)
          << new cvnCBoolData(ActiveSuspendManager::kRetrievalFinished, true)
          << new SettingItem(kRoutingMethodId, true);
    return items;
}

}  // namespace

ActiveSuspendManager::ActiveSuspendManager() : CvnDataConsumer(ManagerItems()) {}

ActiveSuspendManager::~ActiveSuspendManager()
{
    UnsubscribeAll();
    // A pop-up still shown goes by its time-out: it is the main frame's.
}

void ActiveSuspendManager::Start()
{
    SubscribeAll();
    ShellManager* shell = ShellManager::singleton_t::Instance();
    m_batteryDoorClosed = shell->IsBatteryDoorClosed();
    connect(shell, &ShellManager::SigResume, this, &ActiveSuspendManager::OnResume, Qt::UniqueConnection);
    connect(shell, &ShellManager::SigPowerChange, this, &ActiveSuspendManager::OnPowerChange, Qt::UniqueConnection);
    connect(shell, &ShellManager::SigBatteryDoorClosed, this, &ActiveSuspendManager::OnBatteryDoorClosed,
            Qt::UniqueConnection);
    m_started = true;
    if (ProductConfig::GetModelKind() == kRetrievingModelKind)
        SendRetrievalCommands();
}

void ActiveSuspendManager::OnBatteryDoorClosed(bool closed) { m_batteryDoorClosed = closed; }

// No decision here depends on the power values.
void ActiveSuspendManager::OnPowerChange(int, unsigned char, unsigned char) {}

void ActiveSuspendManager::OnResume(bool active)
{
    m_activeResume = active;
    if (!active)
        return;
    if (ShellManager::singleton_t::Exists())
        m_batteryDoorClosed = ShellManager::singleton_t::Instance()->IsBatteryDoorClosed();
    // There is no power-event sink in this system that could veto the retrieval (and ask for
    // the battery alert instead).
    ShowWaitPopup();
    SendRetrievalCommands();
}

void ActiveSuspendManager::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    if (id == kRoutingMethodId) {
        cvnCSettingValue value;
        if (ReadSettingItem(FindData(id, index), value) && value.GetKind() != cvnCSettingValue::kEmpty)
            m_routingMethod = value.GetInt();
        return;
    }
    if (!m_started)
        return;
    if (id == kRetrievalStarted) {
        // Map matching stays off while the retrieved positions come in.
        if (m_routingMethod > kLastOffRoadMethod)
            LdpCommandsManager().SetRoadMode(-1, 0);
        m_retrieving = true;
    } else if (id == kRetrievalFinished) {
        m_retrieving = false;
        if (m_routingMethod > kLastOffRoadMethod)
            LdpCommandsManager().SetRoadMode(-1, 1);
        if (QObject* popup = m_popup.data()) {
            disconnect(m_popupGone);
            m_popup.clear();
            GetActiveSuspendServices().CloseWaitPopup(popup);
        }
        GetActiveSuspendServices().EnableHwButtons(true);
        // Without a power-event sink nothing asks for the quiet suspend that would follow.
        m_activeResume = false;
    }
}

void ActiveSuspendManager::ShowWaitPopup()
{
    IActiveSuspendServices& services = GetActiveSuspendServices();
    services.EnableHwButtons(false);
    if (m_popup != nullptr)
        return;
    m_popup = services.ShowWaitPopup(tr("Retrieving track information,\nplease wait..."), QString::fromLatin1(kWaitIcon),
                                     kPopupTimeoutMs);
    // The retrieval's end may never be told: the buttons come back when the pop-up times out,
    // or the device would stay without them.
    if (m_popup != nullptr)
        m_popupGone = connect(m_popup.data(), &QObject::destroyed, this,
                              [] { GetActiveSuspendServices().EnableHwButtons(true); });
}

void ActiveSuspendManager::SendRetrievalCommands()
{
    cvnCBoolData buffering(kStartBuffering, true);
    cvnCManager::SendDataTo(kStartBuffering, &buffering);
    // No component takes the request in this system: the send fails and nothing follows.
    cvnCBoolData request(kRetrievalRequest, true);
    cvnCManager::SendDataTo(kRetrievalRequest, &request);
}
