#include "HiddenSirfSettingScreen.h"

#include "CvnCheckBox.h"
#include "CvnTextBox.h"
#include "TextInputScreen.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"
#include "cvnSirfSettingsData.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr uint32_t kApplyId = 0x1F001001;
constexpr uint32_t kColdResetId = 0x1F001002;
constexpr uint32_t kFactoryResetId = 0x1F001003;
constexpr uint32_t kGetId = 0x1F001004;
constexpr uint32_t kVehicleOnId = 0x02001005;
constexpr uint32_t kVehicleOffId = 0x02001006;

constexpr const char* kCommandButtons[] = {"btnColdRst", "btnFactoryRst", "btnVehicleOn",
                                           "btnVehicleOff", "btnAccept", "btnGet"};

void SendCommand(uint32_t id)
{
    cvnCBoolData item(id, true);
    cvnCManager::SendData(&item);
}

}  // namespace

HiddenSirfSettingScreen::HiddenSirfSettingScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, false), m_modeTimer(new QTimer(this))
{
    // The receiver needs a moment after the mode switch before its settings are worth reading.
    m_modeTimer->setSingleShot(true);
    m_modeTimer->setInterval(kModeSettleMs);
    connect(m_modeTimer, &QTimer::timeout, this, [] { SendCommand(kGetId); });
}

HiddenSirfSettingScreen::~HiddenSirfSettingScreen() = default;

bool HiddenSirfSettingScreen::SetSettingsRecord(cvnSirfSettingsData_t* record)
{
    m_record = record;
    if (m_record != nullptr && m_buildCount > 0 && !m_modeTimer->isActive()) {
        ShowRecord();
        SetUpdateState(false);
    }
    return m_record != nullptr;
}

void HiddenSirfSettingScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnSirfSettingBackClicked()));
    ConnectWidget(this, QStringLiteral("txtValSNR"), SIGNAL(clicked()), this, SLOT(OnSNRInput()));
    ConnectWidget(this, QStringLiteral("txtValElev"), SIGNAL(clicked()), this, SLOT(OnElevInput()));
    ConnectWidget(this, QStringLiteral("txtValDOP"), SIGNAL(clicked()), this, SLOT(OnDOPInput()));
    ConnectWidget(this, QStringLiteral("chkStaticMode"), SIGNAL(clicked(bool)), this,
                  SLOT(OnChkStaticModeChanged(bool)));
    ConnectWidget(this, QStringLiteral("chkTrackSmoothing"), SIGNAL(clicked(bool)), this,
                  SLOT(OnChkTrackSmoothingChanged(bool)));
    ConnectWidget(this, QStringLiteral("btnAccept"), SIGNAL(clicked()), this, SLOT(OnAcceptClicked()));
    ConnectWidget(this, QStringLiteral("btnGet"), SIGNAL(clicked()), this, SLOT(OnGetClicked()));
    ConnectWidget(this, QStringLiteral("btnColdRst"), SIGNAL(clicked()), this, SLOT(OnColdRstClicked()));
    ConnectWidget(this, QStringLiteral("btnFactoryRst"), SIGNAL(clicked()), this, SLOT(OnFactoryRstClicked()));
    ConnectWidget(this, QStringLiteral("btnVehicleOn"), SIGNAL(clicked()), this, SLOT(OnVehicleOnClicked()));
    ConnectWidget(this, QStringLiteral("btnVehicleOff"), SIGNAL(clicked()), this, SLOT(OnVehicleOffClicked()));
    if (auto* status = findChild<CvnTextBox*>(QStringLiteral("lblStatus")))
        m_statusText = status->content();
    if (m_record == nullptr)
        return;

    ShowRecord();
    if (m_buildCount++ == 0)
        OnGetClicked();
    else
        SetUpdateState(false);
}

void HiddenSirfSettingScreen::ShowRecord()
{
    SetWidgetText(this, QStringLiteral("txtValSNR"), QString::number(m_record->m_snrMask));
    SetWidgetText(this, QStringLiteral("txtValElev"), QString::number(m_record->m_elevationMask));
    SetWidgetText(this, QStringLiteral("txtValDOP"), QString::number(m_record->m_dopMask));
    if (auto* box = findChild<CvnCheckBox*>(QStringLiteral("chkStaticMode")))
        box->setChecked(m_record->m_staticNav != 0);
    if (auto* box = findChild<CvnCheckBox*>(QStringLiteral("chkTrackSmoothing")))
        box->setChecked(m_record->m_trackSmoothing != 0);
}

void HiddenSirfSettingScreen::SetUpdateState(bool busy)
{
    QString status;
    if (busy)
        status = QCoreApplication::translate("QObject", "Update, Please wait...");
    else if (m_record != nullptr && m_record->m_status < 1)
        status = QCoreApplication::translate("QObject", "Status:   NO Updated");
    else
        status = m_statusText;
    SetWidgetText(this, QStringLiteral("lblStatus"), status);
    m_busy = busy;
    for (const char* name : kCommandButtons)
        SetWidgetShown(this, QLatin1String(name), !busy);
}

bool HiddenSirfSettingScreen::StartCommand()
{
    if (m_busy)
        return false;
    SetUpdateState(true);
    return true;
}

void HiddenSirfSettingScreen::OnAcceptClicked()
{
    if (m_record == nullptr || !StartCommand())
        return;
    cvnCSirfSettingsData item(kApplyId, true);
    if (item.Lock() == 0) {
        item.SetRecord(*m_record);
        item.Unlock();
    }
    cvnCManager::SendDataTo(kApplyId, &item);
}

void HiddenSirfSettingScreen::OnGetClicked()
{
    if (StartCommand())
        SendCommand(kGetId);
}

void HiddenSirfSettingScreen::OnColdRstClicked()
{
    if (StartCommand())
        SendCommand(kColdResetId);
}

void HiddenSirfSettingScreen::OnFactoryRstClicked()
{
    if (StartCommand())
        SendCommand(kFactoryResetId);
}

void HiddenSirfSettingScreen::OnVehicleOnClicked() { SwitchMode(kVehicleOnId); }

void HiddenSirfSettingScreen::OnVehicleOffClicked() { SwitchMode(kVehicleOffId); }

void HiddenSirfSettingScreen::SwitchMode(uint32_t modeId)
{
    if (!StartCommand())
        return;
    SendCommand(modeId);
    // On the UI clock rather than a sleep: the screen keeps painting and stays busy meanwhile.
    m_modeTimer->start();
}

int32_t* HiddenSirfSettingScreen::MaskField(const char* boxName)
{
    if (m_record == nullptr)
        return nullptr;
    const QLatin1String name(boxName);
    if (name == QLatin1String("txtValSNR"))
        return &m_record->m_snrMask;
    if (name == QLatin1String("txtValElev"))
        return &m_record->m_elevationMask;
    return &m_record->m_dopMask;
}

void HiddenSirfSettingScreen::OnSNRInput()
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtValSNR")))
        EditMaskValue(box, QStringLiteral("SNR mask"));
}

void HiddenSirfSettingScreen::OnElevInput()
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtValElev")))
        EditMaskValue(box, QStringLiteral("Elevation mask"));
}

void HiddenSirfSettingScreen::OnDOPInput()
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtValDOP")))
        EditMaskValue(box, QStringLiteral("DOP mask"));
}

void HiddenSirfSettingScreen::EditMaskValue(CvnTextBox* box, const QString& title)
{
    const QByteArray boxName = box->objectName().toLatin1();
    hide();
    QObject* flow = Owner();
    QWidget* flowWidget = qobject_cast<QWidget*>(flow) != nullptr ? qobject_cast<QWidget*>(flow) : parentWidget();
    QPointer<TextInputScreen> input = new TextInputScreen(flow, flowWidget, QStringLiteral("TextInputScreen"));
    input->SetEditedField(title, box->content(), -1);
    input->show();
    QPointer<CvnTextBox> guardedBox = box;
    if (input->Exec() == 1 && input != nullptr && guardedBox != nullptr)
        guardedBox->setContent(input->GetInputText());
    if (input != nullptr)
        input->close();
    show();
    if (guardedBox == nullptr)
        return;
    // Stored as typed: the receiver judges the range.
    bool ok = false;
    const int value = guardedBox->content().toInt(&ok, 10);
    if (int32_t* field = MaskField(boxName.constData()))
        *field = ok ? value : 0;
}

void HiddenSirfSettingScreen::OnChkStaticModeChanged(bool checked)
{
    if (m_record != nullptr)
        m_record->m_staticNav = checked ? 1 : 0;
}

void HiddenSirfSettingScreen::OnChkTrackSmoothingChanged(bool checked)
{
    if (m_record != nullptr)
        m_record->m_trackSmoothing = checked ? 1 : 0;
}
