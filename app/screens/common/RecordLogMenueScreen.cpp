#include "RecordLogMenueScreen.h"

#include "CvnCheckBox.h"
#include "IPlayRecLogSettings.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RecordLogMenueScreen", text); }

}  // namespace

RecordLogMenueScreen::RecordLogMenueScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, false)
{
}

RecordLogMenueScreen::~RecordLogMenueScreen() = default;

void RecordLogMenueScreen::SetPlayRecLogSettings(IPlayRecLogSettings* settings)
{
    m_settings = settings;
    if (settings == nullptr)
        return;
    m_recordFileName = settings->GetRecordLogName(false);
    m_recordState = settings->GetRecordLogOnOff();
}

void RecordLogMenueScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner()) {
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnRecordFileBackClicked()));
        ConnectWidget(this, QStringLiteral("chkAutoRecord"), SIGNAL(clicked(bool)), flow,
                      SLOT(OnChkAutoRecordChanged(bool)));
    }
    ConnectWidget(this, QStringLiteral("btnRecord"), SIGNAL(clicked()), this, SLOT(OnStartRecordFileClicked()));
    ConnectWidget(this, QStringLiteral("btnPause"), SIGNAL(clicked()), this, SLOT(OnPauseRecordFileClicked()));
    ConnectWidget(this, QStringLiteral("btnStop"), SIGNAL(clicked()), this, SLOT(OnStopRecordFileClicked()));
    if (m_settings == nullptr)
        return;
    if (auto* box = findChild<CvnCheckBox*>(QStringLiteral("chkAutoRecord")))
        box->setChecked(m_settings->GetAutoRecordLog() > 0);
    // Automatic play is given up at the next start when both are set, so it is not offered meanwhile.
    const bool autoRecordOffered = m_settings->GetAutoPlayLog() < 1;
    SetWidgetShown(this, QStringLiteral("chkAutoRecord"), autoRecordOffered);
    SetWidgetShown(this, QStringLiteral("lblAuto"), autoRecordOffered);
    ShowFileName();
    UpdateByState();
}

void RecordLogMenueScreen::ShowFileName()
{
    SetWidgetText(this, QStringLiteral("labelCurrentFile"),
                  m_recordFileName.isEmpty() ? Tr("No File To Record") : m_recordFileName);
}

void RecordLogMenueScreen::UpdateByState()
{
    bool record = false;
    bool pause = false;
    bool stop = false;
    QString status;
    switch (m_recordState) {
    case kRecording:
        pause = stop = true;
        status = Tr("Recording");
        break;
    case kPaused:
        record = stop = true;
        status = Tr("Paused");
        break;
    default:
        record = !m_recordFileName.isEmpty() && !(m_settings != nullptr && m_settings->IsLogPlaying());
        status = Tr("No recording");
        break;
    }
    SetWidgetShown(this, QStringLiteral("btnRecord"), record);
    SetWidgetShown(this, QStringLiteral("btnPause"), pause);
    SetWidgetShown(this, QStringLiteral("btnStop"), stop);
    SetWidgetText(this, QStringLiteral("labelCurrentStatus"), status);
}

void RecordLogMenueScreen::OnStartRecordFileClicked()
{
    m_recordState = kRecording;
    UpdateByState();
    emit sigStartRecordLog(m_recordFileName);
}

void RecordLogMenueScreen::OnPauseRecordFileClicked()
{
    m_recordState = kPaused;
    UpdateByState();
    emit sigPauseRecordLog();
}

void RecordLogMenueScreen::OnStopRecordFileClicked()
{
    emit sigStopRecordLog();
    m_recordFileName = m_settings != nullptr ? m_settings->GetRecordLogName(true) : QString();
    ShowFileName();
    m_recordState = kNotRecording;
    UpdateByState();
}
