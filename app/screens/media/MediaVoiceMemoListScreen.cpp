#include "MediaVoiceMemoListScreen.h"

#include "CMediaAppsManager.h"
#include "CvnList.h"
#include "CvnPushButton.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "IUnitFormatter.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"
#include "MediaPointQuery.h"
#include "MediaProgramClients.h"
#include "MediaScreenHelpers.h"
#include "MediaSettingsImp.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UgdsApi.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UiHelpers.h"
#include "cvnHostFile.h"
#include "cvnOSAbstraction.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QListWidgetItem>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kWarningCancel = MessageBoxFlags::kCancel | MessageBoxFlags::kWarningIcon;
constexpr unsigned kInfoNoButtons = MessageBoxFlags::kInfoIcon;
constexpr unsigned kYesNoQuestion = MessageBoxFlags::kYes | MessageBoxFlags::kNo | MessageBoxFlags::kQuestionIcon;
constexpr int kAudioUse = 1;
constexpr int kAudioMode = 1;
constexpr int kSoundsQuery = 2;
// The store publishes the query result in a block of 4 MiB of the paging file.
constexpr uint32_t kExchangeBlockBytes = 0x400000;

MediaVoiceMemoListScreen::QuerySource g_querySource;
MediaVoiceMemoListScreen::MediaPointRemover g_remover;

QPixmap Picture(const char* path) { return QPixmap(QString::fromLatin1(path)); }

using mediaScreens::FlowHas;
using mediaScreens::TimeText;

// A memo whose length is not known shows no made-up length.
QString DurationText(int seconds) { return seconds < 0 ? QStringLiteral("-:--") : TimeText(seconds); }

int32_t Int32At(const uint8_t* block, uint32_t at)
{
    int32_t value = 0;
    std::memcpy(&value, block + at, sizeof value);
    return value;
}

int MemoDisplaySetting()
{
    MediaSettingsImp settings;
    return settings.GetMemoDisplay();
}

// The recording time: the media point's when it has a believable one, else the file's creation.
QDateTime RecordingTime(const QString& path)
{
    UgdsMediaTag tag;
    const UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    const std::u16string text = path.toStdU16String();
    const int found =
        manager != nullptr ? manager->GetMediaPointInfo(path, tag) : UgdsApi::MP_GetInfoByPath(text.c_str(), tag);
    if (found != 0) {
        if (const QDateTime time = MediaPointTime(tag.time); time.isValid())
            return time;
    }
    const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(ToDeviceSeparators(path).toStdU16String());
    return stat ? QDateTime::fromSecsSinceEpoch(stat->creationTime, Qt::UTC) : QDateTime();
}

}  // namespace

std::optional<QStringList> ReadMediaExchangeBlock(const uint8_t* block, uint32_t size)
{
    if (block == nullptr || size < 4)
        return std::nullopt;
    const int32_t count = Int32At(block, 0);
    if (count < 0 || static_cast<uint32_t>(count) > (size - 4) / 4)
        return std::nullopt;
    QStringList paths;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t offset = Int32At(block, 4 + 4 * static_cast<uint32_t>(i));
        if (offset < 0 || (offset & 1) != 0 || static_cast<uint32_t>(offset) >= size - 1)
            return std::nullopt;
        const char16_t* units = reinterpret_cast<const char16_t*>(block + offset);
        const uint32_t available = (size - static_cast<uint32_t>(offset)) / 2;
        uint32_t length = 0;
        while (length < available && units[length] != 0)
            ++length;
        if (length == available)
            return std::nullopt;
        paths.append(QString::fromUtf16(units, static_cast<qsizetype>(length)));
    }
    return paths;
}

// ---- The row.

MediaVoiceMemoListItem::MediaVoiceMemoListItem(QWidget* parent, QObject* flow, MediaVoiceMemoListScreen* list,
                                               CMediaAppsManager* apps)
    : AppScreen(parent),
      m_pFlow(flow),
      m_pAppsManager(apps),
      m_pPlayer(apps != nullptr ? CMediaAppsManager::Player() : nullptr),
      m_pList(list)
{
    setObjectName(QStringLiteral("MediaVoiceMemoListItem"));
    LoadLayout();
    TescaBaseScreen::ConnectClicked(this, QStringLiteral("btnPlayPause"), this, SLOT(OnPlayPauseBtnClicked()));
}

MediaVoiceMemoListItem::~MediaVoiceMemoListItem()
{
    if ((m_nPlayState == kPlaying || m_nPlayState == kPaused) && PlayerRunning())
        m_pPlayer->StopAsync();
}

bool MediaVoiceMemoListItem::PlayerRunning() const { return m_pPlayer != nullptr && m_pPlayer->IsRunning(); }

void MediaVoiceMemoListItem::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }

QString MediaVoiceMemoListItem::PositionText(int positionMs, int durationSeconds, int display)
{
    if (display == 1)
        return QStringLiteral("- ") + TimeText(durationSeconds - positionMs / 1000);
    if (display == 2) {
        const int64_t percent =
            durationSeconds > 0 ? static_cast<int64_t>(positionMs) / (static_cast<int64_t>(durationSeconds) * 10) : 0;
        return QStringLiteral("%1%").arg(std::clamp<int64_t>(percent, 0, 100));
    }
    return TimeText(positionMs / 1000);
}

void MediaVoiceMemoListItem::ShowDuration()
{
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtDuration"), DurationText(m_nDuration));
}

void MediaVoiceMemoListItem::SetMemo(const QString& path, int durationSeconds, bool selectMode)
{
    m_strPath = EnsureLeadingBackslash(path);
    m_bSelectMode = selectMode;
    cvnHost::SystemTime utc;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter != nullptr && DateTimeFromText(RecordingTime(m_strPath), &utc)) {
        cvnHost::SystemTime local;
        formatter->UtcToLocal(local, utc);
        QString date;
        QString time;
        formatter->FormatDateTime(date, time, local);
        TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtMemoName"), time);
        TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtDate"), date);
    }
    m_nDuration = durationSeconds;
    ShowDuration();
    TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("chkIsSelected"), selectMode);
    TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("iconMemo"), !selectMode);
    if (auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar"))) {
        bar->hide();
        bar->reset();
        bar->setRange(0, std::max(durationSeconds, 1) * 1000);
    }
}

bool MediaVoiceMemoListItem::IsChecked() const
{
    auto* box = findChild<QAbstractButton*>(QStringLiteral("chkIsSelected"));
    return box != nullptr && box->isChecked();
}

void MediaVoiceMemoListItem::SetChecked(bool checked)
{
    if (auto* box = findChild<QAbstractButton*>(QStringLiteral("chkIsSelected"))) {
        box->setCheckable(true);
        box->setChecked(checked);
    }
}

bool MediaVoiceMemoListItem::Delete()
{
    if ((m_nPlayState == kPlaying || m_nPlayState == kPaused) && PlayerRunning())
        m_pPlayer->Stop();
    if (!DeleteFileAt(m_strPath))
        return false;
    MediaVoiceMemoListScreen::RemoveMediaPoint(m_strPath);
    m_nPlayState = kNone;
    close();
    return true;
}

void MediaVoiceMemoListItem::SetButtonImages(bool playing)
{
    auto* button = findChild<CvnPushButton*>(QStringLiteral("btnPlayPause"));
    if (button == nullptr)
        return;
    button->setNormal(Picture(playing ? ":/Buttons/b_media_recordpause.mif" : ":/Buttons/b_media_play.mif"));
    button->setPressed(Picture(playing ? ":/Buttons/b_media_recordpause_h.mif" : ":/Buttons/b_media_play_h.mif"));
    button->update();
}

void MediaVoiceMemoListItem::OnPlayPauseBtnClicked()
{
    if (m_pPlayer == nullptr)
        return;
    if (!m_pPlayer->IsRunning() && m_pAppsManager != nullptr)
        m_pAppsManager->AcquirePlayer(kAudioUse, 0, MediaAppRect {});
    if (m_nPlayState == kPaused) {
        m_pPlayer->Play(QString());
        return;
    }
    if (m_nPlayState == kPlaying) {
        m_pPlayer->Pause();
        return;
    }
    const int loaded = m_pPlayer->GetState();
    if (loaded == 1 || loaded == 2) {
        m_pPlayer->Stop();
        m_bStoppedOther = true;
    }
    if (m_pList != nullptr)
        connect(m_pList, &MediaVoiceMemoListScreen::onPlaynStop, this, &MediaVoiceMemoListItem::onPlaynStop,
                Qt::UniqueConnection);
    m_nDisplay = MemoDisplaySetting();
    const QString native = ToDeviceSeparators(m_strPath);
    const int duration = m_pPlayer->GetDuration(native);
    if (duration > 0 && duration != m_nDuration) {
        m_nDuration = duration;
        ShowDuration();
        if (auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar")))
            bar->setRange(0, static_cast<int>(std::min<int64_t>(static_cast<int64_t>(duration) * 1000, INT32_MAX)));
    }
    if (!m_pPlayer->Play(native)) {
        const QString name = MediaNameOfPath(m_strPath);
        ShowMessageBox(this, tr("Sorry, cannot load or play ") + (name.isEmpty() ? tr("this memo!") : name),
                       tr("Failed"), kWarningCancel, kMessageTimeoutMs);
        if (m_pList != nullptr)
            disconnect(m_pList, &MediaVoiceMemoListScreen::onPlaynStop, this, &MediaVoiceMemoListItem::onPlaynStop);
    }
}

void MediaVoiceMemoListItem::onPlaynStop(int state)
{
    auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar"));
    if (state == kPlaying) {
        SetButtonImages(true);
        if (bar != nullptr)
            bar->show();
        TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("txtDate"), false);
        if (FlowHas(m_pFlow, "updatePlayingPosition(int)", true))
            connect(m_pFlow, SIGNAL(updatePlayingPosition(int)), this, SLOT(updateProgressLabel(int)),
                    Qt::UniqueConnection);
    } else {
        SetButtonImages(false);
        if (state == kStopped) {
            if (!m_bStoppedOther && m_pList != nullptr)
                disconnect(m_pList, &MediaVoiceMemoListScreen::onPlaynStop, this,
                           &MediaVoiceMemoListItem::onPlaynStop);
            m_bStoppedOther = false;
            if (bar != nullptr)
                bar->hide();
            TescaBaseScreen::SetWidgetVisible(this, QStringLiteral("txtDate"), true);
            ShowDuration();
            if (m_pFlow != nullptr)
                disconnect(m_pFlow, SIGNAL(updatePlayingPosition(int)), this, SLOT(updateProgressLabel(int)));
        }
    }
    m_nPlayState = state;
}

void MediaVoiceMemoListItem::updateProgressLabel(int positionMs)
{
    if (positionMs == 0 || m_nDuration <= 0)
        return;
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtDuration"),
                                   PositionText(positionMs, m_nDuration, m_nDisplay));
    if (auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar")))
        bar->setValue(positionMs);
}

// ---- The list.

MediaVoiceMemoListScreen::MediaVoiceMemoListScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps)
    : TescaBaseScreen(ownerFlow, parent, true),
      m_pAppsManager(apps),
      m_pPlayer(apps != nullptr ? CMediaAppsManager::Player() : nullptr)
{
    setObjectName(QStringLiteral("MediaVoiceMemoListScreen"));
    LoadLayout();
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (list != nullptr) {
        if (FlowHas(ownerFlow, "OnMediaVoiceMemoListItemClicked(const QModelIndex&)", false))
            connect(list, SIGNAL(clicked(const QModelIndex&)), ownerFlow,
                    SLOT(OnMediaVoiceMemoListItemClicked(const QModelIndex&)));
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &MediaVoiceMemoListScreen::OnListScrolled);
    }
    if (FlowHas(ownerFlow, "OnMediaVoiceMemoListBackClicked()", false))
        ConnectClicked(this, QStringLiteral("btnBack"), ownerFlow, SLOT(OnMediaVoiceMemoListBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnConfirm"), this, SLOT(OnConfirmSelection()));
    if (FlowHas(ownerFlow, "onSettingChanged(int)", true))
        connect(ownerFlow, SIGNAL(onSettingChanged(int)), this, SLOT(OnReCountFile()));
    if (FlowHas(ownerFlow, "OnSuspend()", true))
        connect(ownerFlow, SIGNAL(OnSuspend()), this, SLOT(OnSuspend()));
    if (m_pAppsManager != nullptr)
        m_acquired = m_pAppsManager->AcquirePlayer(kAudioUse, 0, MediaAppRect {});
    if (m_pPlayer != nullptr)
        m_pPlayer->SetMode(kAudioMode);
    auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (QWidget* menu = findChild<QWidget*>(QStringLiteral("pageMenu")); pages != nullptr && menu != nullptr)
        pages->setCurrentWidget(menu);
    if (list != nullptr)
        SetupScrollButtons(this, list);
}

MediaVoiceMemoListScreen::~MediaVoiceMemoListScreen()
{
    // The rows go first: their own stops must not reach a program released already.
    ClearRows();
    if (PlayerRunning())
        m_pPlayer->Stop();
    if (m_pAppsManager != nullptr && m_acquired)
        m_pAppsManager->ReleasePlayer();
}

void MediaVoiceMemoListScreen::SetQuerySource(QuerySource source) { g_querySource = std::move(source); }

void MediaVoiceMemoListScreen::SetMediaPointRemover(MediaPointRemover remover) { g_remover = std::move(remover); }

void MediaVoiceMemoListScreen::RemoveMediaPoint(const QString& path)
{
    RemoveMediaPointOf(path, g_remover);
}

bool MediaVoiceMemoListScreen::PlayerRunning() const { return m_pPlayer != nullptr && m_pPlayer->IsRunning(); }

bool MediaVoiceMemoListScreen::OpenQuery()
{
    if (g_querySource.open)
        return g_querySource.open(kSoundsQuery);
    return m_pAppsManager == nullptr || m_pAppsManager->OpenMediaQuery(kSoundsQuery);
}

void MediaVoiceMemoListScreen::CloseQuery()
{
    if (g_querySource.close)
        g_querySource.close();
    else if (m_pAppsManager != nullptr)
        m_pAppsManager->CloseMediaQuery();
}

int MediaVoiceMemoListScreen::RowCount() const
{
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    return list != nullptr ? list->count() : 0;
}

MediaVoiceMemoListItem* MediaVoiceMemoListScreen::RowAt(int row) const
{
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (list == nullptr || row < 0 || row >= list->count())
        return nullptr;
    return qobject_cast<MediaVoiceMemoListItem*>(list->itemWidget(list->item(row)));
}

QString MediaVoiceMemoListScreen::GetMemoPathAt(int row) const
{
    MediaVoiceMemoListItem* item = RowAt(row);
    return item != nullptr ? item->Path() : QString();
}

void MediaVoiceMemoListScreen::ClearRows()
{
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (list == nullptr)
        return;
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(list->count() - 1);
        delete list->itemWidget(item);
        delete list->takeItem(list->count() - 1);
    }
}

void MediaVoiceMemoListScreen::OnReCountFile()
{
    SetFocusedWidget(nullptr);
    ClearRows();
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (!OpenQuery())
        ShowMessageBox(this, tr("GPS is positioning! Media files will be sorted by date."), tr("Info"),
                       kInfoNoButtons, kMessageTimeoutMs);

    const QString name =
        g_querySource.exchangeName.isEmpty() ? QString::fromUtf16(kUgdsMediaExchangeName) : g_querySource.exchangeName;
    const std::u16string wide = name.toStdU16String();
    cvnHANDLE mapping = cvnOS_CreateSharedMemory(wide.c_str(), kExchangeBlockBytes);
    if (mapping == nullptr) {
        ShowMessageBox(this, tr("File system API return error! Please try again later."), tr("Warning"),
                       kWarningCancel, kMessageTimeoutMs);
        CloseQuery();
        return;
    }
    std::optional<QStringList> paths = QStringList();
    if (void* view = cvnOS_MapSharedMemory(mapping, kExchangeBlockBytes)) {
        paths = ReadMediaExchangeBlock(static_cast<const uint8_t*>(view), kExchangeBlockBytes);
        cvnOS_UnmapSharedMemory(view);
    }
    cvnOS_CloseFile(mapping);
    if (!paths) {
        // A foreign or damaged block: nothing of it is listed.
        ShowMessageBox(this, tr("File system API return error! Please try again later."), tr("Warning"),
                       kWarningCancel, kMessageTimeoutMs);
        CloseQuery();
        OnListScrolled(0);
        SetWidgetText(this, QStringLiteral("txtNumOfMemo"), QStringLiteral("0"));
        return;
    }

    static const QRegularExpression amr(QStringLiteral("\\.(AMR)$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : *paths) {
        const QRegularExpressionMatch match = amr.match(path);
        if (!match.hasMatch() || match.capturedStart() <= 0 || !FileExists(path))
            continue;
        int duration = ParseDurationTag(path);
        if (duration < 0 && m_pPlayer != nullptr)
            duration = m_pPlayer->GetDuration(ToDeviceSeparators(path));
        if (list == nullptr)
            continue;
        auto* row = new MediaVoiceMemoListItem(list, Owner(), this, m_pAppsManager);
        row->SetMemo(path, duration, m_bSelectMode);
        if (m_bSelectMode && !m_preselected.isEmpty() &&
            std::any_of(m_preselected.begin(), m_preselected.end(),
                        [&](const QString& chosen) { return chosen.contains(path, Qt::CaseSensitive); }))
            row->SetChecked(true);
        list->AddWidgetItem(row);
    }
    CloseQuery();
    OnListScrolled(0);
    SetWidgetText(this, QStringLiteral("txtNumOfMemo"), QString::number(RowCount()));
    if (m_pPlayer != nullptr)
        m_pPlayer->StopAsync();
}

void MediaVoiceMemoListScreen::onEnterSelectMode(QStringList& paths)
{
    m_bSelectMode = true;
    auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (QWidget* confirm = findChild<QWidget*>(QStringLiteral("pageConfirm")); pages != nullptr && confirm != nullptr)
        pages->setCurrentWidget(confirm);
    m_preselected.clear();
    for (const QString& path : paths)
        if (GetMediaTypeOfFile(path) == kMediaSound)
            m_preselected.append(path);
}

void MediaVoiceMemoListScreen::OnListScrolled(int)
{
    int page = 0;
    int pages = 0;
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (list != nullptr && list->count() > 0)
        list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}

void MediaVoiceMemoListScreen::OnSuspend()
{
    if (PlayerRunning())
        m_pPlayer->Pause();
}

void MediaVoiceMemoListScreen::OnConfirmSelection()
{
    if (!m_bSelectMode)
        return;
    QStringList chosen;
    for (int row = RowCount() - 1; row >= 0; --row)
        if (MediaVoiceMemoListItem* item = RowAt(row); item != nullptr && item->IsChecked())
            chosen.append(item->Path());
    emit onMediaSelected(chosen, kMediaSound);
    InvokeBySignature(Owner(), "1CloseMediaMainMenu()");
    InvokeBySignature(Owner(), "1OnMediaVoiceMemoListBackClicked()");
}

void MediaVoiceMemoListScreen::OnDeleteAll()
{
    if (!ShowMessageBox(this, tr("Delete All?"), tr("Delete"), kYesNoQuestion, kMessageTimeoutMs))
        return;
    auto* list = findChild<CvnList*>(QStringLiteral("listMemo"));
    if (list != nullptr) {
        for (int row = list->count() - 1; row >= 0; --row) {
            MediaVoiceMemoListItem* item = RowAt(row);
            if (item == nullptr || !item->Delete())
                continue;
            delete item;
            delete list->takeItem(row);
        }
    }
    SetWidgetText(this, QStringLiteral("txtNumOfMemo"), QStringLiteral("0"));
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("0/0"));
}

void MediaVoiceMemoListScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* parent = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    menu->AddItem(Picture(":/Icons/i_function_VoiceRecorder.mif"), tr("Record Audio"), flow,
                  "1OnMediaVoiceMemoListRecAudio()", 0);
    menu->AddItem(Picture(":/Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), this, "1OnDeleteAll()", 0);
    menu->AddItem(Picture(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaVoiceMemoListSettings()",
                  0);
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(false);
    menu->rowCountHint = 3;
    menu->UpdateGeometry();
    menu->Show();
}
