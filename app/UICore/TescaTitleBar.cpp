#include "TescaTitleBar.h"

#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "NavFieldsLinks.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnHostMemory.h"

#include <QTimerEvent>

namespace {

using SettingItem = cvnCDataItem<cvnCSettingValue>;

constexpr double kBytesPerMiB = 1048576.0;
constexpr int kUnknownBattery = 7;

template <class Widget>
Widget* Find(const QObject* screen, const char* name)
{
    return screen->findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

TescaTitleBar::TescaTitleBar(QWidget* parent) : AppScreen(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
}

TescaTitleBar::~TescaTitleBar()
{
    m_notifier.SetHandler(nullptr);
    ReleaseNavFields();
}

void TescaTitleBar::ReleaseNavFields()
{
    if (m_navFields == nullptr)
        return;
    // The provider counts its connections and outlives this reference: the next load
    // connects again, and the fields would arrive twice.
    m_navFields->DisconnectFieldValue(kSatelliteStatusField, this, SLOT(onSatelliteStatus(double)));
    m_navFields->DisconnectField(kCurrentTimeField, this, SLOT(onCurrentTime(QString)));
    m_navFields->DisconnectFieldValue(kBatteryField, this, SLOT(onBatteryLevel(double)));
    m_navFields->Release();
    m_navFields = nullptr;
}

void TescaTitleBar::OnLayoutLoaded()
{
    m_notifier.ResetItems(1, new SettingItem(kElectronicCompass, true));
    m_notifier.SetHandler(this);
    m_notifier.SubscribeAll();

    // A second load (size change) finds the reference of the first released at unloading.
    m_navFields = NavFieldsLinks::AcquireProvider();
    if (m_navFields == nullptr)
        return;
    m_navFields->ConnectFieldValue(kSatelliteStatusField, this, SLOT(onSatelliteStatus(double)));
    m_navFields->ConnectField(kCurrentTimeField, this, SLOT(onCurrentTime(QString)));
    m_navFields->ConnectFieldValue(kBatteryField, this, SLOT(onBatteryLevel(double)));

    m_titleBarProvider = NavFieldsLinks::MakeTitleBarProvider(this);
    if (m_titleBarProvider == nullptr)
        return;
    m_titleBarProvider->ConnectBrightness(this, SLOT(onBrightnessData(bool)));
    m_titleBarProvider->ConnectTripIconState(this, SLOT(onTrackRecordingStateData(bool)));
    m_titleBarProvider->ConnectDOE(this, SLOT(updateDOE(int)));
}

void TescaTitleBar::OnLayoutUnloading()
{
    ReleaseNavFields();
    if (m_titleBarProvider != nullptr) {
        m_titleBarProvider->DisconnectBrightness(this, SLOT(onBrightnessData(bool)));
        m_titleBarProvider->DisconnectTripIconState(this, SLOT(onTrackRecordingStateData(bool)));
        // The provider deletes itself in the disconnect that removes its last connection; the
        // next load makes its own.
        m_titleBarProvider->DisconnectDOE(this, SLOT(updateDOE(int)));
        m_titleBarProvider = nullptr;
    }
    // The indicator of the next layout starts at its own default, so the next status is new.
    m_gpsStatus = -1;
}

void TescaTitleBar::onSatelliteStatus(double status)
{
    const int value = static_cast<int>(status);
    auto* indicator = Find<CvnStatusIndicator>(this, "statusGPS");
    if (indicator == nullptr || value == m_gpsStatus)
        return;
    indicator->setStatus(value);
    m_gpsStatus = value;
}

void TescaTitleBar::onCurrentTime(QString time)
{
    if (m_memoryDisplay)
        return;
    auto* box = Find<CvnTextBox>(this, "txtTime");
    if (box == nullptr)
        return;
    if (time.startsWith(QLatin1Char('0')))
        time.remove(0, 1);
    box->setContent(time);
}

void TescaTitleBar::onBatteryLevel(double level)
{
    auto* indicator = Find<CvnStatusIndicator>(this, "statusBattery");
    if (indicator == nullptr)
        return;
    int status = static_cast<int>(level);
    const bool onBattery = m_navFields != nullptr && m_navFields->GetPowerSource() == kBatteryPower;
    if (!onBattery || status == kUnknownBattery)
        status = 1;
    indicator->setStatus(status);
}

void TescaTitleBar::onBrightnessData(bool on)
{
    if (auto* icon = Find<CvnIcon>(this, "iconBacklight"))
        icon->setVisible(on);
}

void TescaTitleBar::onTrackRecordingStateData(bool on)
{
    if (auto* icon = Find<CvnIcon>(this, "iconTracking"))
        icon->setVisible(on);
}

void TescaTitleBar::updateDOE(int state)
{
    m_compassState = state;
    RefreshCompassIndicator(state);
}

void TescaTitleBar::RefreshCompassIndicator(int state)
{
    auto* indicator = Find<CvnStatusIndicator>(this, "statusCompassCalibration");
    if (indicator == nullptr)
        return;
    indicator->setVisible(state != -1 && m_electronicCompass != 0);
    if (state == -1)
        return;
    if (state == 0 || state == 1)
        indicator->setStatus(1);
    else if (state == 2)
        indicator->setStatus(2);
    else
        indicator->setStatus(3);
}

void TescaTitleBar::OnConsumedData(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kElectronicCompass)
        return;
    auto* item = dynamic_cast<SettingItem*>(m_notifier.FindData(kElectronicCompass, index));
    if (item == nullptr || item->Lock() != 0)
        return;
    m_electronicCompass = item->Record().GetInt();
    item->Unlock();
    RefreshCompassIndicator(m_compassState);
}

void TescaTitleBar::SetMemoryDisplay(bool on)
{
    m_memoryDisplay = on;
    // Switching on twice keeps one timer.
    if (m_memoryTimer != 0) {
        killTimer(m_memoryTimer);
        m_memoryTimer = 0;
    }
    if (on) {
        m_memoryTimer = startTimer(kMemoryIntervalMs);
        WriteMemoryText();
    } else {
        onCurrentTime(QStringLiteral("--:--"));
    }
}

void TescaTitleBar::timerEvent(QTimerEvent* event)
{
    Q_UNUSED(event);
    WriteMemoryText();
}

void TescaTitleBar::WriteMemoryText()
{
    const cvnHost::MemoryStatus status = cvnHost::GetMemoryStatus();
    const QString text = QString::asprintf("p:%.1f v:%.1f", static_cast<double>(status.availablePhysical) / kBytesPerMiB,
                                           static_cast<double>(status.availableVirtual) / kBytesPerMiB);
    if (auto* box = Find<CvnTextBox>(this, "txtTime"))
        box->setContent(text);
}
