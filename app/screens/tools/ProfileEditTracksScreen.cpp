#include "ProfileEditTracksScreen.h"

#include "CvnPushButton.h"
#include "CvnPushCheckBox.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ProductConfig.h"
#include "ProfileEditAlarmsScreen.h"
#include "ProfileEditSensorsScreen.h"
#include "Qt4Values.h"
#include "RecordingSwitches.h"
#include "ToolsFlowMngr.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QFont>
#include <QComboBox>
#include <QPixmap>
#include <QVariant>

namespace {

// The model whose page drives the recording instead of the logging mode.
constexpr int kRecordingControlsModel = 3;
// Warning icon, Yes and No.
constexpr unsigned short kClearQuestionFlags = 0x1000 | 0x4 | 0x8;
constexpr int kAnsweredYes = 4;
// Modes 0 and 1 log automatically and take no interval.
constexpr int kFirstModeWithInterval = 2;

constexpr char kToggle[] = ":/Buttons/b_ToggleButton.mif";
constexpr char kTogglePressed[] = ":/Buttons/b_ToggleButton_h.mif";
constexpr char kToggleFocused[] = ":/Buttons/b_ToggleButtons_f.mif";

QPixmap Picture(const char* path) { return QPixmap(Qt4::ResourcePath(QLatin1String(path))); }

// A caption over a control, in the combo boxes' bold.
void AddCaption(QWidget* control, const QString& text, int left)
{
    auto* caption = new CvnTextBox(control);
    caption->setObjectName(control->objectName() + QStringLiteral("Text"));
    QFont font;
    font.setBold(true);
    caption->setFont(font);
    caption->setFontPixelSize(14);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setGeometry(left, 0, control->width() - left - 4, control->height());
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setContent(text);
}

}  // namespace

ProfileEditTracksScreen::ProfileEditTracksScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

ProfileEditTracksScreen::~ProfileEditTracksScreen() = default;

void ProfileEditTracksScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::Tracks,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditTracksScreen(flow, flow); });
}

void InstallProfileTracksAlarmsMakers()
{
    ProfileEditTracksScreen::InstallMaker();
    ProfileEditSensorsScreen::InstallMaker();
    ProfileEditAlarmsScreen::InstallMaker();
}

bool ProfileEditTracksScreen::QuerySettings()
{
    IProfileSettings* before = Settings();
    IProfileSettings* answered = m_settings.Query(Owner());
    return answered != nullptr && answered != before;
}

void ProfileEditTracksScreen::OnLayoutLoaded()
{
    QuerySettings();
    QObject* owner = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), owner, SLOT(OnProfileEditTracksBackClicked()));
    if (ProductConfig::GetModelKind() == kRecordingControlsModel) {
        if (tracks.isNull())
            InvokeBySignature(owner, "1QueryInterface(Tracks::ITracksDataProvider_Ptr*)",
                              Q_ARG(Tracks::ITracksDataProvider_Ptr*, &tracks));
        SetUpRecordingControls();
        return;
    }
    m_choosersConnected = false;
    if (Settings() == nullptr)
        return;
    ConnectChoosers();
    FillFromSettings();
}

void ProfileEditTracksScreen::ConnectChoosers()
{
    if (m_choosersConnected)
        return;
    m_choosersConnected = true;
    ConnectWidget(this, QStringLiteral("comboLogMode"), SIGNAL(activated(int)), this, SLOT(OnSelectedLogMode(int)));
    ConnectWidget(this, QStringLiteral("comboLogModeDetail"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedLogModeDetails(int)));
    ConnectWidget(this, QStringLiteral("btnApplyToAll"), SIGNAL(clicked()), this, SLOT(OnApplyToAllProfilesClicked()));
}

void ProfileEditTracksScreen::FillFromSettings()
{
    IProfileSettings* profile = Settings();
    if (profile == nullptr)
        return;
    ShowProfileIcon(this, profile);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboLogMode")), profile->GetTrackLoggingModeNames(),
                 profile->GetTrackLoggingMode());
    UpdateLogModeDetail();
    profile->ConnectLoggingModeChanged(this, SLOT(LoggingModeChanged()));
    ShowLogModeDetail(profile->GetTrackLoggingMode());
}

void ProfileEditTracksScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    // A page kept hidden from an earlier showing may hold another profile's settings, or ones
    // that have gone: it takes the flow's current ones.
    if (!IsLayoutLoaded() || ProductConfig::GetModelKind() == kRecordingControlsModel)
        return;
    if (!QuerySettings())
        return;
    ConnectChoosers();
    FillFromSettings();
}

void ProfileEditTracksScreen::SetUpRecordingControls()
{
    for (const char* name : {"lblLogMode", "comboLogMode", "comboLogModeDetail", "btnApplyToAll"})
        SetWidgetVisible(this, QLatin1String(name), false);
    auto* anchor = findChild<QWidget*>(QStringLiteral("comboLogMode"));
    QWidget* host = anchor != nullptr && anchor->parentWidget() != nullptr ? anchor->parentWidget() : this;

    auto checkBox = [this, host](const char* name, int top, const QString& text) {
        auto* box = findChild<CvnPushCheckBox*>(QLatin1String(name));
        if (box != nullptr)
            return box;
        box = new CvnPushCheckBox(host);
        box->setObjectName(QLatin1String(name));
        box->setNormal(Picture(kToggle));
        box->setPressed(Picture(kTogglePressed));
        box->setFocused(Picture(kToggleFocused));
        box->setCheckedImg(Picture(":/Icons/i_Checkbox_sel.mif"));
        box->setUncheckedImg(Picture(":/Icons/i_Checkbox.mif"));
        box->setMarkPosition(QPoint(10, 8));
        box->setGeometry(5, top, 230, 44);
        AddCaption(box, text, 44);
        box->show();
        return box;
    };
    CvnPushCheckBox* tracking = checkBox("cbTrackingOn", 84, tr("Record Track"));
    CvnPushCheckBox* display = checkBox("cbDisplayOnMap", 134, tr("Show Track on Map"));
    auto* clear = findChild<QAbstractButton*>(QStringLiteral("btnClearTrack"));
    if (clear == nullptr) {
        auto* button = new CvnPushButton(host);
        button->setObjectName(QStringLiteral("btnClearTrack"));
        button->setNormal(Picture(kToggle));
        button->setPressed(Picture(kTogglePressed));
        button->setFocused(Picture(kToggleFocused));
        button->setGeometry(5, 184, 230, 44);
        AddCaption(button, tr("Clear Track"), 10);
        button->show();
        clear = button;
    }

    // Without the provider the controls could do nothing.
    const bool usable = !tracks.isNull();
    for (QWidget* control : {static_cast<QWidget*>(tracking), static_cast<QWidget*>(display),
                             static_cast<QWidget*>(clear)})
        control->setEnabled(usable);
    if (!usable)
        return;
    ConnectWidget(this, QStringLiteral("cbDisplayOnMap"), SIGNAL(clicked()), this, SLOT(OnCbDisplayOnMapClicked()));
    ConnectWidget(this, QStringLiteral("cbTrackingOn"), SIGNAL(clicked()), this, SLOT(OnCbTrackingOnClicked()));
    ConnectWidget(this, QStringLiteral("btnClearTrack"), SIGNAL(clicked()), this, SLOT(OnBtnClearTrackClicked()));
    display->setChecked(tracks->IsActiveTrackVisible());
    tracking->setChecked(!IsTrackRecordingPaused());
}

void ProfileEditTracksScreen::ShowLogModeDetail(int mode)
{
    SetWidgetVisible(this, QStringLiteral("comboLogModeDetail"), mode >= kFirstModeWithInterval);
}

void ProfileEditTracksScreen::UpdateLogModeDetail()
{
    IProfileSettings* profile = Settings();
    if (profile == nullptr)
        return;
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboLogModeDetail")),
                 profile->GetTrackLoggingModeDetailedNames(), profile->GetTrackLoggingModeDetailed());
}

void ProfileEditTracksScreen::OnSelectedLogMode(int index)
{
    IProfileSettings* profile = Settings();
    if (profile == nullptr)
        return;
    profile->SetTrackLoggingMode(index);
    ShowLogModeDetail(index);
}

void ProfileEditTracksScreen::OnSelectedLogModeDetails(int index)
{
    if (IProfileSettings* profile = Settings())
        profile->SetTrackLoggingModeDetailed(index);
}

void ProfileEditTracksScreen::OnApplyToAllProfilesClicked()
{
    if (IProfileSettings* profile = Settings())
        profile->ApplyTrackLoggingToAllProfiles();
}

void ProfileEditTracksScreen::LoggingModeChanged()
{
    // The interval list depends on the mode: times, distances or none.
    UpdateLogModeDetail();
}

void ProfileEditTracksScreen::OnCbDisplayOnMapClicked()
{
    if (!tracks.isNull())
        tracks->SetActiveTrackVisibility(!tracks->IsActiveTrackVisible());
}

void ProfileEditTracksScreen::OnCbTrackingOnClicked()
{
    if (IsTrackRecordingPaused())
        ClearBacktrack();
    else
        PauseTrackRecording();
}

void ProfileEditTracksScreen::OnBtnClearTrackClicked()
{
    ExecMessageBoxFlow(tr("Clear All Tracks?"), tr("Please Confirm"), kClearQuestionFlags, QString(), this,
                       "1OnClearActiveTrack(int)", QVariant(), 0);
}

void ProfileEditTracksScreen::OnClearActiveTrack(int result)
{
    if (result == kAnsweredYes && !tracks.isNull())
        tracks->ClearActiveTrack();
}
