#include "PlayLogMenuScreen.h"

#include "CvnCheckBox.h"
#include "CvnList.h"
#include "FileListItem.h"
#include "IPlayRecLogSettings.h"
#include "LdpCommandsManager.h"
#include "UIResourceManager.h"

#include <QCoreApplication>
#include <QListWidgetItem>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("PlayLogMenuScreen", text); }

}  // namespace

PlayLogMenuScreen::PlayLogMenuScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, false)
{
    if (UIResourceManager* resources = UIResourceManager::Instance())
        connect(resources, &UIResourceManager::BackgroundLoaded, this, &PlayLogMenuScreen::OnUpdate);
}

PlayLogMenuScreen::~PlayLogMenuScreen() = default;

void PlayLogMenuScreen::SetPlayRecLogSettings(IPlayRecLogSettings* settings)
{
    m_settings = settings;
    m_playLogName = settings != nullptr ? settings->GetPlayLogName() : QString();
    m_selectedFile = m_playLogName;
}

void PlayLogMenuScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnPlayFileBackClicked()));
    ConnectWidget(this, QStringLiteral("listFiles"), SIGNAL(itemClicked(QListWidgetItem*)), this,
                  SLOT(OnFileClicked(QListWidgetItem*)));
    ConnectWidget(this, QStringLiteral("chkAutoPlay"), SIGNAL(clicked(bool)), this, SLOT(OnChkAutoPlayChanged(bool)));
    ConnectWidget(this, QStringLiteral("chkRePlay"), SIGNAL(clicked(bool)), this, SLOT(OnChkRePlayChanged(bool)));
    ConnectWidget(this, QStringLiteral("btnPlay"), SIGNAL(clicked()), this, SLOT(OnStartPlayFileClicked()));
    ConnectWidget(this, QStringLiteral("btnGoBack"), SIGNAL(clicked()), this, SLOT(OnGoBackPlayFileClicked()));
    ConnectWidget(this, QStringLiteral("btnGoForvard"), SIGNAL(clicked()), this, SLOT(OnGoForwardPlayFileClicked()));
    ConnectWidget(this, QStringLiteral("btnRestart"), SIGNAL(clicked()), this, SLOT(OnRestartPlayFileClicked()));
    ConnectWidget(this, QStringLiteral("btnStop"), SIGNAL(clicked()), this, SLOT(OnStopPlayFileClicked()));
    if (m_settings == nullptr)
        return;

    if (auto* box = findChild<CvnCheckBox*>(QStringLiteral("chkAutoPlay")))
        box->setChecked(m_settings->GetAutoPlayLog() > 0);
    if (auto* box = findChild<CvnCheckBox*>(QStringLiteral("chkRePlay")))
        box->setChecked(m_settings->GetRePlayLog() > 0);
    SetWidgetText(this, QStringLiteral("labelCurrentFile"), m_playLogName.isEmpty() ? Tr("No File To Play") : m_playLogName);
    if (auto* list = findChild<CvnList*>(QStringLiteral("listFiles")))
        list->clear();
    // Automatic recording wins at the next start, so its own switch is not offered meanwhile.
    const bool autoPlayOffered = m_settings->GetAutoRecordLog() < 1;
    for (const char* name : {"chkAutoPlay", "lblAuto", "lblPlay"})
        SetWidgetShown(this, QLatin1String(name), autoPlayOffered);

    const bool playing = m_settings->IsLogPlaying();
    const int rows = FillList(playing);
    if (rows > 0 && playing) {
        SetWidgetShown(this, QStringLiteral("btnPlay"), false);
        ShowPlayControls(true);
    } else {
        ShowPlayControls(false);
        // Without files the stored name is no file to play.
        if (rows > 0)
            UpdatePlayButton();
    }
}

int PlayLogMenuScreen::FillList(bool playing)
{
    m_files.clear();
    m_prefixLength = m_settings->GetLogFileList(m_files);
    auto* list = findChild<CvnList*>(QStringLiteral("listFiles"));
    if (m_prefixLength < 1 || m_files.isEmpty() || list == nullptr) {
        SetWidgetText(this, QStringLiteral("lblSelectFile"), Tr("No Files"));
        SetWidgetShown(this, QStringLiteral("btnPlay"), false);
        return 0;
    }
    for (const QString& path : m_files) {
        const bool current = path == m_playLogName;
        auto* row = new FileListItem(list);
        row->SetData(path.mid(m_prefixLength), current && playing);
        const QModelIndex index = list->AddWidgetItem(row);
        if (current) {
            m_playingRow = index;
            m_selectedRow = index;
        }
    }
    SetWidgetText(this, QStringLiteral("lblSelectFile"), Tr("Select File:"));
    return static_cast<int>(m_files.size());
}

void PlayLogMenuScreen::ShowPlayControls(bool on)
{
    for (const char* name : {"btnGoBack", "btnGoForvard", "btnRestart", "btnStop"})
        SetWidgetShown(this, QLatin1String(name), on);
    SetWidgetShown(this, QStringLiteral("lblNoPlaying"), !on);
}

void PlayLogMenuScreen::UpdatePlayButton()
{
    if (m_settings == nullptr)
        return;
    const bool playing = m_settings->IsLogPlaying();
    const bool show = m_settings->GetRecordLogOnOff() < 1 && !m_selectedFile.isEmpty() &&
                      (!playing || (m_playingRow.isValid() && m_playingRow != m_selectedRow));
    SetWidgetShown(this, QStringLiteral("btnPlay"), show);
}

void PlayLogMenuScreen::SetMark(const QModelIndex& row, bool on)
{
    auto* list = findChild<CvnList*>(QStringLiteral("listFiles"));
    if (list == nullptr || !row.isValid())
        return;
    if (auto* item = qobject_cast<FileListItem*>(list->indexWidget(row))) {
        const int at = row.row();
        item->SetData(at >= 0 && at < m_files.size() ? m_files.at(at).mid(qMax(m_prefixLength, 0)) : QString(), on);
    }
}

void PlayLogMenuScreen::OnFileClicked(QListWidgetItem* item)
{
    auto* list = findChild<CvnList*>(QStringLiteral("listFiles"));
    if (item == nullptr || list == nullptr)
        return;
    const int row = list->row(item);
    if (row < 0 || row >= m_files.size())
        return;
    m_selectedFile = m_files.at(row);
    SetWidgetText(this, QStringLiteral("labelCurrentFile"), m_selectedFile.mid(qMax(m_prefixLength, 0)));
    m_selectedRow = list->itemIndex(item);
    UpdatePlayButton();
}

void PlayLogMenuScreen::OnStartPlayFileClicked()
{
    SetMark(m_playingRow, false);
    SetMark(m_selectedRow, true);
    m_playingRow = m_selectedRow;
    ShowPlayControls(true);
    SetWidgetShown(this, QStringLiteral("btnPlay"), false);
    emit sigStartPlayLog(m_selectedFile);
}

void PlayLogMenuScreen::OnStopPlayFileClicked()
{
    ShowPlayControls(false);
    SetMark(m_playingRow, false);
    SetWidgetShown(this, QStringLiteral("btnPlay"), true);
    emit sigStopPlayLog();
}

void PlayLogMenuScreen::OnChkAutoPlayChanged(bool checked)
{
    if (m_settings != nullptr)
        m_settings->SetAutoPlayLog(checked ? 1 : 0);
}

void PlayLogMenuScreen::OnChkRePlayChanged(bool checked)
{
    if (m_settings != nullptr)
        m_settings->SetRePlayLog(checked ? 1 : 0);
}

void PlayLogMenuScreen::OnGoBackPlayFileClicked()
{
    LdpCommandsManager().PlayLogBack();
}

void PlayLogMenuScreen::OnGoForwardPlayFileClicked()
{
    LdpCommandsManager().PlayLogForward();
}

void PlayLogMenuScreen::OnRestartPlayFileClicked()
{
    LdpCommandsManager().RestartPlayLog(m_settings != nullptr && m_settings->GetRePlayLog() != 0);
}

void PlayLogMenuScreen::OnUpdate()
{
    update();
}
