#include "AlarmFlowMngr.h"

#include "AlarmClockManager.h"
#include "CAlarmProvider.h"
#include "SystemManager.h"
#include "UiHelpers.h"

#include <QDebug>
#include <QVariant>

namespace {

const char kBoxType[] = "MessageBoxFlow";
const char kIcon[] = ":/Icons/i_AlarmClock.png";

// The alert box that is up: a box closed and waiting for its deletion is none.
UIFlowMngr* ShownBox()
{
    UIFlowMngr* box = FindFlow(QLatin1String(kBoxType), QLatin1String(AlarmFlowMngr::kBoxInstance));
    return box != nullptr && box->IsAlive() ? box : nullptr;
}

}  // namespace

AlarmFlowMngr::AlarmFlowMngr(QWidget* parent, AlarmChime chime)
    : UIFlowMngr(parent), m_provider(std::make_unique<CAlarmProvider>()), m_chime(std::move(chime))
{
    // The flow shows nothing of its own.
    hide();
    if (!m_chime.play)
        m_chime.play = [this](int mode, int soundId) { m_provider->PlayAlarm(mode, soundId); };
    if (!m_chime.stop)
        m_chime.stop = [this] { m_provider->StopAlarm(); };
    connect(m_provider.get(), SIGNAL(sigSetAlarm(QString, QString, int, int, int, bool)), this,
            SLOT(OnSetAlarm(QString, QString, int, int, int, bool)));
    if (SystemManager::Exists()) {
        if (AlarmClockManager* clock = SystemManager::Instance()->GetAlarmClockManager())
            connect(this, &AlarmFlowMngr::sigStopNotification, clock, &AlarmClockManager::OnStopNotification);
    }
}

AlarmFlowMngr::~AlarmFlowMngr()
{
    // No chime outlives the box it belongs to.
    m_provider->StopAlarm();
}

void AlarmFlowMngr::OnSetAlarm(QString title, QString text, int timeoutMs, int chimeMode, int soundId, bool replace)
{
    if (UIFlowMngr* shown = ShownBox()) {
        // One alert at a time: a new one replaces the shown one only when it asks to.
        if (!replace)
            return;
        InvokeBySignature(shown, "1close()");
    }
    UIFlowMngr* box = GetOrCreateFlow(QLatin1String(kBoxType), QLatin1String(kBoxInstance), false);
    const bool shown = box != nullptr &&
                       InvokeBySignature(box, "1Exec(QString,QString,ushort,QString,uint,QObject*,const char*,QVariant)",
                                         Q_ARG(QString, text), Q_ARG(QString, title), Q_ARG(ushort, kBoxFlags),
                                         Q_ARG(QString, QLatin1String(kIcon)), Q_ARG(uint, static_cast<uint>(timeoutMs)),
                                         Q_ARG(QObject*, this), Q_ARG(const char*, "1OnAlarmMbClosed(int)"),
                                         Q_ARG(QVariant, QVariant()));
    // Without a box nothing could ever close, and so stop, a repeating chime: none starts.
    if (!shown) {
        qWarning().noquote() << "AlarmFlowMngr: no alert box for" << title << "- the chime is not played";
        return;
    }
    m_chime.play(chimeMode, soundId != 0 ? soundId : kDefaultSound);
    box->show();
}

void AlarmFlowMngr::OnAlarmMbClosed(int)
{
    m_chime.stop();
    emit sigStopNotification();
    if (UIFlowMngr* box = ShownBox())
        InvokeBySignature(box, "1close()");
}

UIFlowMngr* CreateAlarmFlow()
{
    return new AlarmFlowMngr;
}
