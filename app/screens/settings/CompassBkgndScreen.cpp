#include "CompassBkgndScreen.h"

#include "CKeySequenceHandler.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "FileUtils.h"
#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "SystemManager.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr uint32_t kSelectPauseMs = 200;
constexpr int kExtensionLength = 4;
// Every dial file is named "bkgd_Compass_<name>.png".
constexpr int kDialPrefixLength = sizeof("bkgd_Compass_") - 1;
// The dial the resource manager starts with, while there is none.
const QString kFallbackDefaultDial = QStringLiteral(":/Bkgd/bkgd_Compass_1.mif");

// The antique dial's second stage: armed by its sequence, then the two chord keys.
struct ChordState {
    bool armed = false;
    bool firstDown = false;
    bool secondDown = false;
};

ChordState& Chord()
{
    static ChordState chord;
    return chord;
}

}  // namespace

const QList<int>& CompassBkgndScreen::CompassAntiqueKeys()
{
    static const QList<int> keys = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left,
                                    Qt::Key_Right, Qt::Key_Up,    Qt::Key_Up,   Qt::Key_Up};
    return keys;
}

const QList<int>& CompassBkgndScreen::CompassFuturisticKeys()
{
    static const QList<int> keys = {Qt::Key_Up,   Qt::Key_Up,    Qt::Key_Down, Qt::Key_Down,
                                    Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Up,   Qt::Key_Down};
    return keys;
}

void CompassBkgndScreen::ResetChordForTest()
{
    Chord() = ChordState();
}

bool CompassBkgndScreen::IsChordArmed()
{
    return Chord().armed;
}

CompassBkgndScreen::CompassBkgndScreen(QObject* ownerFlow, QWidget* parent)
    : BackgroundPagingScreen(ownerFlow, parent)
{
    setObjectName(QStringLiteral("CompassBkgndScreen"));
    LoadLayout();
    connect(this, &CompassBkgndScreen::sigAwardsSequenceDetected, this,
            [this] { InvokeBySignature(Owner(), "1OnCompassAntiqueKeySequenceDetected()"); });
    if (ProductConfig::HasAwards()) {
        auto* futuristic = new CKeySequenceHandler(CompassFuturisticKeys(), this);
        CKeySequenceHandler::Install(futuristic, this);
        connect(futuristic, &CKeySequenceHandler::sigSequenceDetected, this,
                [this] { InvokeBySignature(Owner(), "1OnCompassFuturisticKeySequenceDetected()"); });
        auto* antique = new CKeySequenceHandler(CompassAntiqueKeys(), this);
        CKeySequenceHandler::Install(antique, this);
        connect(antique, &CKeySequenceHandler::sigSequenceDetected, this,
                &CompassBkgndScreen::OnCompassAntiqueKeySequenceDetected);
    }
}

CompassBkgndScreen::~CompassBkgndScreen() = default;

QString CompassBkgndScreen::DefaultPath()
{
    ResourceManager* resources = SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
    if (resources != nullptr && !resources->DefaultCompassBackground().isEmpty())
        return resources->DefaultCompassBackground();
    return kFallbackDefaultDial;
}

void CompassBkgndScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(back()));
    ConnectClicked(this, QStringLiteral("btnNext"), this, SLOT(OnNextBtnClicked()));
    ConnectClicked(this, QStringLiteral("btnPrev"), this, SLOT(OnPrevBtnClicked()));
    if (CorvanaControls::IsKeypadNavigation()) {
        ConnectClicked(this, QStringLiteral("btnOK"), this, SLOT(OnSelectSetBackground()));
    } else {
        ConnectClicked(this, QStringLiteral("btnMenu"), this, SLOT(OnSelectSetBackground()));
        // The keypad's OK key has no action by touch.
        SetWidgetVisible(this, QStringLiteral("btnOK"), false);
    }
}

void CompassBkgndScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    current = settings != nullptr ? settings->GetCompassBkgndPath() : QString();
    LoadList();
    UpdateView();
}

void CompassBkgndScreen::LoadList()
{
    files.clear();
    prefixLength = settings != nullptr ? settings->GetCompassBkgndList(files) : -1;
    count = static_cast<int>(files.size());
    const qsizetype found = files.indexOf(current);
    activeIndex = found >= 0 ? static_cast<int>(found) + 1 : 0;
    shownIndex = activeIndex;
}

QString CompassBkgndScreen::PathAt(int index) const
{
    if (index == 0)
        return DefaultPath();
    return index > 0 && index <= count ? files[index - 1] : QString();
}

QString CompassBkgndScreen::DisplayName(int index) const
{
    if (index == 0)
        return tr("Default Compass");
    if (index < 0 || index > count)
        return QString();
    const QString& path = files[index - 1];
    const int size = static_cast<int>(path.size());
    const int start = std::clamp(std::max(prefixLength, 0) + kDialPrefixLength, 0, size);
    return path.mid(start, std::max(0, size - start - kExtensionLength));
}

void CompassBkgndScreen::UpdateView()
{
    const QString path = PathAt(shownIndex);
    preview = path.isEmpty() ? QPixmap() : QPixmap(HostPathOf(path));
    ShowPage(QString::number(count > 0 ? count + 1 : 0), QString::number(count > 0 ? shownIndex + 1 : 0),
             DisplayName(shownIndex));
    RepaintNow();
}

void CompassBkgndScreen::OnNextBtnClicked() { PageNext(); }

void CompassBkgndScreen::OnPrevBtnClicked() { PagePrevious(); }

void CompassBkgndScreen::OnSelectSetBackground()
{
    activeIndex = shownIndex;
    current = PathAt(shownIndex);
    if (settings != nullptr)
        settings->SetCompassBkgndPath(current);
    UpdateView();
    GetUiClock().Sleep(kSelectPauseMs);
    emit back();
}

void CompassBkgndScreen::OnCompassAntiqueKeySequenceDetected()
{
    ChordState& chord = Chord();
    chord.armed = true;
    chord.firstDown = false;
    chord.secondDown = false;
}

void CompassBkgndScreen::paintEvent(QPaintEvent* event)
{
    BackgroundPagingScreen::paintEvent(event);
    if (preview.isNull())
        return;
    QRect frame = rect();
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconCompass")))
        frame = QRect(icon->mapTo(this, QPoint(0, 0)), icon->size());
    QRect place(QPoint(0, 0), preview.size());
    place.moveCenter(frame.center());
    QPainter painter(this);
    painter.drawPixmap(place.topLeft(), preview);
}

void CompassBkgndScreen::FollowChordPress(const QKeyEvent* event)
{
    ChordState& chord = Chord();
    if (!chord.armed)
        return;
    const int key = event->key();
    bool complete = false;
    if (key == kChordFirstKey) {
        chord.firstDown = true;
        complete = chord.secondDown;
    } else if (key == kChordSecondKey) {
        chord.secondDown = true;
        complete = chord.firstDown;
    } else if (event->isAutoRepeat()) {
        return;
    } else if (key == kChordThirdKey && (chord.firstDown || chord.secondDown)) {
        complete = true;
    } else {
        chord = ChordState();
        return;
    }
    if (!complete)
        return;
    chord = ChordState();
    emit sigAwardsSequenceDetected();
}

void CompassBkgndScreen::FollowChordRelease(const QKeyEvent* event)
{
    ChordState& chord = Chord();
    if (!chord.armed || event->isAutoRepeat())
        return;
    if (event->key() == kChordFirstKey) {
        chord.firstDown = false;
        if (!chord.secondDown)
            chord.armed = false;
    } else if (event->key() == kChordSecondKey) {
        chord.secondDown = false;
        if (!chord.firstDown)
            chord.armed = false;
    }
}

void CompassBkgndScreen::keyPressEvent(QKeyEvent* event)
{
    if (CorvanaControls::IsKeypadNavigation()) {
        FollowChordPress(event);
        PressOkKey(event);
    }
    BackgroundPagingScreen::keyPressEvent(event);
}

void CompassBkgndScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (CorvanaControls::IsKeypadNavigation()) {
        FollowChordRelease(event);
        if (ReleasePagingKey(event))
            return;
    }
    BackgroundPagingScreen::keyReleaseEvent(event);
}
