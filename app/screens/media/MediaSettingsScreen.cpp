#include "MediaSettingsScreen.h"

#include "ExecMessageBoxFlow.h"
#include "MediaSettingsImp.h"
#include "ScrollButtonsWidget.h"
#include "SystemManager.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMetaObject>

namespace {

constexpr int kCamera = 0;
constexpr int kVideo = 1;
constexpr int kMemo = 2;
constexpr int kCard = 1;
constexpr unsigned short kWarningNoButtons = MessageBoxFlags::kWarningIcon;

// The seven labels, translated once in the life of the program.
struct Labels {
    QString size;
    QString quality;
    QString savePhotos;
    QString display;
    QString saveVideo;
    QString recordTime;
    QString saveMemo;
};

const Labels& TranslatedLabels()
{
    static const Labels labels {
        QCoreApplication::translate("QObject", "Size"),
        QCoreApplication::translate("QObject", "Quality"),
        QCoreApplication::translate("QObject", "Save Photos On"),
        QCoreApplication::translate("QObject", "Display"),
        QCoreApplication::translate("QObject", "Save Video On"),
        QCoreApplication::translate("QObject", "Record Time"),
        QCoreApplication::translate("QObject", "Save Voice Memo On"),
    };
    return labels;
}

}  // namespace

MediaSettingsScreen::MediaSettingsScreen(QObject* ownerFlow, QWidget* parent, int mode, QWidget* returnScreen)
    : TescaBaseScreen(ownerFlow, parent, true),
      m_pReturnScreen(returnScreen),
      m_pSettings(new MediaSettingsImp),
      m_nMode(mode)
{
    setObjectName(QStringLiteral("MediaSettingsScreen"));
}

MediaSettingsScreen::~MediaSettingsScreen() { delete m_pSettings; }

int MediaSettingsScreen::GetChangedBits() { return m_pSettings->ChangedBits(); }

void MediaSettingsScreen::OnLayoutLoaded()
{
    if (QWidget* area = findChild<QWidget*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, area);
    SetWidgetText(this, QStringLiteral("lblMode"), QCoreApplication::translate("QObject", "Mode"));
    ConnectWidget(this, QStringLiteral("comboMode"), SIGNAL(activated(int)), this, SLOT(OnSelectedMode(int)));
    ConnectWidget(this, QStringLiteral("comboSizeTime"), SIGNAL(activated(int)), this, SLOT(OnSelectedSizeTime(int)));
    ConnectWidget(this, QStringLiteral("comboQualityDisplay"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedQualityDisplay(int)));
    ConnectWidget(this, QStringLiteral("comboSortBy"), SIGNAL(activated(int)), this, SLOT(OnSelectedSortBy(int)));
    ConnectWidget(this, QStringLiteral("comboSaveTo"), SIGNAL(activated(int)), this, SLOT(OnSelectedSaveTo(int)));
    if (QObject* flow = Owner(); flow != nullptr &&
        flow->metaObject()->indexOfSlot(QMetaObject::normalizedSignature("OnQuitMediaSettingsScr()").constData()) >= 0)
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnQuitMediaSettingsScr()));
    if (m_nMode < kCamera || m_nMode > kMemo)
        m_nMode = kCamera;
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboMode")),
                 {QCoreApplication::translate("QObject", "Camera"), QCoreApplication::translate("QObject", "Video"),
                  QCoreApplication::translate("QObject", "Voice Memo")},
                 m_nMode);
}

void MediaSettingsScreen::OnSelectedMode(int mode)
{
    const Labels& labels = TranslatedLabels();
    if (mode < kCamera || mode > kMemo)
        return;
    m_nMode = mode;
    MediaSettingsImp& s = *m_pSettings;
    struct Row {
        QString sizeLabel;
        QStringList sizes;
        int size;
        QString qualityLabel;
        QStringList qualities;
        int quality;
        int sortBy;
        QString saveLabel;
        int saveTo;
    };
    const Row row = mode == kCamera ? Row {labels.size, MediaSettingsImp::PhotoSizeNames(), s.GetPhotoSize(),
                                           labels.quality, MediaSettingsImp::PhotoQualityNames(), s.GetPhotoQuality(),
                                           s.GetPhotoSortBy(), labels.savePhotos, s.GetPhotoSaveTo()}
                    : mode == kVideo
                        ? Row {labels.size, MediaSettingsImp::VideoSizeNames(), s.GetVideoSize(), labels.display,
                               MediaSettingsImp::DisplayNames(), s.GetVideoDisplay(), s.GetVideoSortBy(),
                               labels.saveVideo, s.GetVideoSaveTo()}
                        : Row {labels.recordTime, MediaSettingsImp::MemoTimeNames(), s.GetMemoTime(), labels.display,
                               MediaSettingsImp::DisplayNames(), s.GetMemoDisplay(), s.GetMemoSortBy(),
                               labels.saveMemo, s.GetMemoSaveTo()};
    SetWidgetText(this, QStringLiteral("lblSizeTime"), row.sizeLabel);
    SetWidgetText(this, QStringLiteral("lblQualityDisplay"), row.qualityLabel);
    SetWidgetText(this, QStringLiteral("lblSaveTo"), row.saveLabel);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboSizeTime")), row.sizes, row.size);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboQualityDisplay")), row.qualities, row.quality);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboSortBy")), MediaSettingsImp::SortByNames(), row.sortBy);
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboSaveTo")), MediaSettingsImp::SaveToNames(), row.saveTo);
}

void MediaSettingsScreen::OnSelectedSizeTime(int index)
{
    switch (m_nMode) {
    case kCamera: m_pSettings->SetPhotoSize(index); break;
    case kVideo: m_pSettings->SetVideoSize(index); break;
    case kMemo: m_pSettings->SetMemoTime(index); break;
    default: break;
    }
}

void MediaSettingsScreen::OnSelectedQualityDisplay(int index)
{
    switch (m_nMode) {
    case kCamera: m_pSettings->SetPhotoQuality(index); break;
    case kVideo: m_pSettings->SetVideoDisplay(index); break;
    case kMemo: m_pSettings->SetMemoDisplay(index); break;
    default: break;
    }
}

void MediaSettingsScreen::OnSelectedSortBy(int index)
{
    switch (m_nMode) {
    case kCamera: m_pSettings->SetPhotoSortBy(index); break;
    case kVideo: m_pSettings->SetVideoSortBy(index); break;
    case kMemo: m_pSettings->SetMemoSortBy(index); break;
    default: break;
    }
}

void MediaSettingsScreen::OnSelectedSaveTo(int index)
{
    switch (m_nMode) {
    case kCamera: m_pSettings->SetPhotoSaveTo(index); break;
    case kVideo: m_pSettings->SetVideoSaveTo(index); break;
    case kMemo: m_pSettings->SetMemoSaveTo(index); break;
    default: return;
    }
    if (index == kCard && !SystemManager::IsSdCardPresent())
        ExecMessageBoxFlow(tr("SD card not detected! Files will be saved to Device Memory until SD card is ready."),
                           kWarningNoButtons, 0);
}
