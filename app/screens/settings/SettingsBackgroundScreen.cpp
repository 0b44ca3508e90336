#include "SettingsBackgroundScreen.h"

#include "CKeySequenceHandler.h"
#include "CorvanaControls.h"
#include "FileUtils.h"
#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ProviderServices.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The moment the chosen picture stays on display before the screen goes.
constexpr uint32_t kSelectPauseMs = 200;
// ".png" of every candidate.
constexpr int kExtensionLength = 4;
const QString kDefaultName = QStringLiteral("Default");
const QString kDefaultFile = QStringLiteral("Default.png");

// Whether the stored value names the file: the path ends with it, and the value is a whole
// file name there (so "Map.png" does not pick "bkgd_AntiqueMap.png").
bool NamesFile(const QString& path, const QString& stored)
{
    if (stored.isEmpty() || !path.endsWith(stored, Qt::CaseSensitive))
        return false;
    if (path.size() == stored.size() || stored.front() == QLatin1Char('\\') || stored.front() == QLatin1Char('/'))
        return true;
    const QChar before = path.at(path.size() - stored.size() - 1);
    return before == QLatin1Char('\\') || before == QLatin1Char('/');
}

}  // namespace

const QList<int>& SettingsBackgroundScreen::MapAntiqueKeys()
{
    static const QList<int> keys = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    return keys;
}

const QList<int>& SettingsBackgroundScreen::MapTreasureKeys()
{
    static const QList<int> keys = {Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Up,   Qt::Key_Down,
                                    Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right};
    return keys;
}

SettingsBackgroundScreen::SettingsBackgroundScreen(QObject* ownerFlow, QWidget* parent)
    : BackgroundPagingScreen(ownerFlow, parent)
{
    setObjectName(QStringLiteral("SettingsBackgroundScreen"));
    LoadLayout();
    if (ProductConfig::HasAwards()) {
        InstallSequence(MapAntiqueKeys(), "1OnMapAntiqueKeySequenceDetected()");
        InstallSequence(MapTreasureKeys(), "1OnMapTreasureKeySequenceDetected()");
    }
}

SettingsBackgroundScreen::~SettingsBackgroundScreen() = default;

void SettingsBackgroundScreen::InstallSequence(const QList<int>& keys, const char* ownerSlot)
{
    auto* handler = new CKeySequenceHandler(keys, this);
    CKeySequenceHandler::Install(handler, this);
    connect(handler, &CKeySequenceHandler::sigSequenceDetected, this,
            [this, ownerSlot] { InvokeBySignature(Owner(), ownerSlot); });
}

void SettingsBackgroundScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnBackgroundBackClicked()));
    ConnectClicked(this, QStringLiteral("btnNext"), this, SLOT(OnBackgroundNextClicked()));
    ConnectClicked(this, QStringLiteral("btnPrev"), this, SLOT(OnBackgroundPrevClicked()));
    ConnectClicked(this, QStringLiteral("btnOK"), this, SLOT(OnSelectSetBackground()));
}

void SettingsBackgroundScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    current = settings != nullptr ? settings->GetBaseScreenPath() : QString();
    LoadList();
    UpdateView();
}

void SettingsBackgroundScreen::LoadList()
{
    files.clear();
    prefixLength = settings != nullptr ? settings->GetBaseScreenList(files) : -1;
    if (settings != nullptr) {
        const int folderLength = PutDefaultFirst(files);
        if (prefixLength < 0)
            prefixLength = folderLength;
    }
    count = static_cast<int>(files.size());
    activeIndex = 0;
    for (int i = 0; i < count; ++i) {
        if (NamesFile(files[i], current)) {
            activeIndex = i;
            break;
        }
    }
    shownIndex = activeIndex;
}

int SettingsBackgroundScreen::PutDefaultFirst(QStringList& files)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (NamesFile(files[i], kDefaultFile)) {
            files.move(i, 0);
            return -1;
        }
    }
    // The folder the list was made from.
    const QString folder = GetProviderServices().GetBackgroundsFolder();
    if (!FileExists(folder + kDefaultFile))
        return -1;
    files.prepend(folder + kDefaultFile);
    return static_cast<int>(folder.size());
}

QString SettingsBackgroundScreen::DisplayName(int index) const
{
    if (index < 0 || index >= count)
        return QString();
    const QString& path = files[index];
    const int start = std::clamp(prefixLength, 0, static_cast<int>(path.size()));
    const QString name = path.mid(start, std::max(0, static_cast<int>(path.size()) - start - kExtensionLength));
    return name == kDefaultName ? tr("Default Background") : name;
}

void SettingsBackgroundScreen::UpdateView()
{
    const bool hasFile = shownIndex >= 0 && shownIndex < count;
    preview = hasFile ? QPixmap(HostPathOf(files[shownIndex])) : QPixmap();
    ShowPage(QString::number(count), QString::number(shownIndex + 1), DisplayName(shownIndex));
    SetWidgetVisible(this, QStringLiteral("btnOK"), true);
    RepaintNow();
}

void SettingsBackgroundScreen::OnBackgroundNextClicked() { PageNext(); }

void SettingsBackgroundScreen::OnBackgroundPrevClicked() { PagePrevious(); }

void SettingsBackgroundScreen::OnSelectSetBackground()
{
    // Without a candidate there is nothing to store; OK then only leaves.
    if (shownIndex >= 0 && shownIndex < count) {
        activeIndex = shownIndex;
        current = files[shownIndex];
        if (settings != nullptr)
            settings->SetBaseScreenPath(LastPathComponent(current));
        UpdateView();
        GetUiClock().Sleep(kSelectPauseMs);
    }
    InvokeBySignature(Owner(), "1OnBackgroundBackClicked()");
}

void SettingsBackgroundScreen::paintEvent(QPaintEvent* event)
{
    if (preview.isNull()) {
        BackgroundPagingScreen::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, preview);
}

void SettingsBackgroundScreen::keyPressEvent(QKeyEvent* event)
{
    if (CorvanaControls::IsKeypadNavigation())
        PressOkKey(event);
    BackgroundPagingScreen::keyPressEvent(event);
}

void SettingsBackgroundScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (CorvanaControls::IsKeypadNavigation() && ReleasePagingKey(event))
        return;
    BackgroundPagingScreen::keyReleaseEvent(event);
}
