#include "IconSelectorScreen.h"

#include "AwardsFlowMngr.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "GeocacheInterfaces.h"
#include "ProductConfig.h"
#include "ProgramAwardsServices.h"
#include "TrackInterfaces.h"
#include "UiHelpers.h"
#include "WaypointInterfaces.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalMapper>

#include <climits>
#include <cstdlib>

namespace {

constexpr int kKeyPlus = 43;
constexpr int kKeyMinus = 45;

// The award each award icon needs.
const char* NeededAward(const QString& icon)
{
    struct Rule {
        const char* icon;
        const char* award;
    };
    static const Rule rules[] = {
        {"Award Dinosaur 1", "Waypoint Dinosaurus"}, {"Award Dinosaur 2", "Waypoint Dinosaurus"},
        {"Award Dinosaur 3", "Waypoint Dinosaurus"}, {"Award Insect 1", "Waypoint Insects"},
        {"Award Insect 2", "Waypoint Insects"},      {"Award Insect 3", "Waypoint Insects"},
        {"Award Flower", "Waypoint Trees"},          {"Award Nature", "Waypoint Trees"},
        {"Award Tree", "Waypoint Trees"},
    };
    for (const Rule& rule : rules) {
        if (icon == QLatin1String(rule.icon))
            return rule.award;
    }
    return nullptr;
}

template <typename T>
T* Child(const QWidget* root, const char* name)
{
    return root->findChild<T*>(QLatin1String(name));
}

QPoint PlaceIn(const QWidget* root, const QWidget* widget) { return widget->mapTo(root, QPoint(0, 0)); }

}  // namespace

IconSelectorScreen::IconSelectorScreen(QWidget* parent) : CvnPopupHandler(parent)
{
    m_fillTimer = GetUiClock().CreateTimer([this] {
        m_fillTimer->Stop();
        FillBatch();
    });
    LoadLayout();
    if (auto* back = Child<CvnIcon>(this, "iconButtonBack"))
        back->hide();
    m_mapper = new QSignalMapper(this);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &IconSelectorScreen::IconClicked);
    if (auto* close = Child<QAbstractButton>(this, "btnClose"))
        connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    // Every choice closes the pop-up.
    connect(this, &IconSelectorScreen::IconClicked, this, &QWidget::close);
    QCoreApplication::instance()->installEventFilter(this);
}

IconSelectorScreen::~IconSelectorScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void IconSelectorScreen::SetSettings(ISystemSettings*) {}

ISystemSettings* IconSelectorScreen::GetSettings() { return nullptr; }

void IconSelectorScreen::CloseForLackOfProvider()
{
    // Closing here would delete the pop-up before its maker has the pointer back.
    m_closePending = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void IconSelectorScreen::setVisible(bool visible)
{
    if (visible && m_closePending)
        return;
    CvnPopupHandler::setVisible(visible);
}

CvnPushButton* IconSelectorScreen::ButtonById(int id) const
{
    return findChild<CvnPushButton*>(QStringLiteral("ImgBtn%1").arg(id));
}

bool IconSelectorScreen::HasMore() const { return m_icons && m_offered < m_icons->Count(); }

void IconSelectorScreen::paintEvent(QPaintEvent* event)
{
    CvnPopupHandler::paintEvent(event);
    if (HasMore() && !m_fillTimer->IsActive())
        m_fillTimer->Start(0);
}

void IconSelectorScreen::FillBatch()
{
    if (!HasMore())
        return;
    const int count = m_icons->Count();
    int placedNow = 0;
    while (m_offered < count && placedNow < kBatch) {
        const UserDataObjects::ISymbolItemPtr entry = m_icons->GetItem(m_offered);
        if (!entry) {
            ++m_offered;
            continue;
        }
        if (AddIcon(entry->GetName(), entry->GetPixmap(m_iconWidth, m_iconHeight), entry->GetId()))
            ++placedNow;
    }
    if (m_selectedId >= 0) {
        if (CvnPushButton* selected = ButtonById(m_selectedId)) {
            selected->setFocus();
            selected->update();
        }
    }
    update();
}

bool IconSelectorScreen::AddIcon(const QString& name, const QPixmap& image, int id)
{
    if (ProductConfig::HasAwards()) {
        if (const char* award = NeededAward(name); award != nullptr &&
                                                   !ProgramAwards::IsAwardEarned(QLatin1String(award))) {
            ++m_offered;
            return false;
        }
    }
    auto* button = new CvnPushButton(this);
    m_lastButton = button;
    if (m_firstButton == nullptr)
        m_firstButton = button;
    button->setShiftOnPress(QPoint(1, 1));
    auto* back = Child<CvnIcon>(this, "iconButtonBack");
    if (back != nullptr) {
        const QPixmap& backImage = back->image();
        QPixmap clear(backImage.size());
        clear.fill(Qt::transparent);
        button->setNormal(clear);
        button->setPressed(backImage);
        button->resizeToImage();
        if (m_selectedId != -1)
            button->setFocused(backImage);
        button->setEventPropagation(true);
    } else {
        button->setFixedSize(m_iconWidth, m_iconHeight);
    }
    button->setObjectName(QStringLiteral("ImgBtn%1").arg(id));
    auto* icon = new CvnIcon(button);
    icon->setImage(image);
    icon->setGeometry(button->rect());
    // The button takes the touch, not its picture.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int row = m_placed / 3 + 1;
    const int column = m_placed % 3;
    if (auto* grid = findChild<QGridLayout*>(QStringLiteral("gridLayout"))) {
        grid->addWidget(button, row, column);
        if (auto* contents = Child<QWidget>(this, "scrollAreaWidgetContents")) {
            const int height = row * (button->height() + grid->verticalSpacing());
            const QSize size(contents->width(), height);
            contents->setMinimumSize(size);
            contents->resize(size);
        }
    }
    button->show();
    connect(button, &QAbstractButton::clicked, m_mapper, qOverload<>(&QSignalMapper::map));
    m_mapper->setMapping(button, id);
    ++m_offered;
    ++m_placed;
    if (m_placed == 1 && CorvanaControls::IsKeypadNavigation())
        button->setFocus();
    return true;
}

void IconSelectorScreen::JumpTo(bool first)
{
    auto* scroll = Child<QScrollArea>(this, "scrollArea");
    if (scroll != nullptr) {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(first ? 0 : bar->maximum());
    }
    if (CvnPushButton* button = first ? m_firstButton.data() : m_lastButton.data())
        button->setFocus();
}

void IconSelectorScreen::MoveFocus(int key)
{
    QList<CvnPushButton*> buttons;
    CvnPushButton* current = nullptr;
    for (CvnPushButton* button : findChildren<CvnPushButton*>()) {
        if (button->isHidden())
            continue;
        buttons.append(button);
        if (button->hasFocus())
            current = button;
    }
    CvnPushButton* next = nullptr;
    if (current == nullptr) {
        int best = INT_MAX;
        for (CvnPushButton* button : buttons) {
            const QPoint at = PlaceIn(this, button);
            if (at.x() + at.y() < best) {
                best = at.x() + at.y();
                next = button;
            }
        }
    } else {
        const bool alongRow = key == Qt::Key_Left || key == Qt::Key_Right;
        const bool backwards = key == Qt::Key_Left || key == Qt::Key_Up;
        const QPoint here = PlaceIn(this, current);
        const int from = alongRow ? here.x() : here.y();
        CvnPushButton* nearest = nullptr;
        CvnPushButton* farthest = nullptr;
        int nearestDistance = INT_MAX;
        int farthestDistance = 0;
        for (CvnPushButton* button : buttons) {
            if (button == current)
                continue;
            const QPoint at = PlaceIn(this, button);
            if (alongRow ? at.y() != here.y() : at.x() != here.x())
                continue;
            const int offset = (alongRow ? at.x() : at.y()) - from;
            const bool ahead = backwards ? offset < 0 : offset > 0;
            const int distance = std::abs(offset);
            if (ahead && distance < nearestDistance) {
                nearestDistance = distance;
                nearest = button;
            }
            // The wrap goes to the far end on the other side.
            if (!ahead && offset != 0 && distance > farthestDistance) {
                farthestDistance = distance;
                farthest = button;
            }
        }
        next = nearest != nullptr ? nearest : farthest;
    }
    if (next == nullptr)
        return;
    if (current != nullptr)
        current->clearFocus();
    next->setFocus();
    if (auto* scroll = Child<QScrollArea>(this, "scrollArea"))
        scroll->ensureWidgetVisible(next, 0, 0);
}

bool IconSelectorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return true;
    if (event->type() != QEvent::KeyRelease)
        return CvnPopupHandler::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case kKeyPlus:
    case kKeyMinus:
        if (!key->isAutoRepeat())
            JumpTo(key->key() == kKeyPlus);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        key->accept();
        MoveFocus(key->key());
        break;
    default:
        keyReleaseEvent(key);
        break;
    }
    return true;
}

TrackIconSelectorScreen::TrackIconSelectorScreen(QWidget* ownerFlow) : IconSelectorScreen(ownerFlow)
{
    m_iconWidth = 64;
    m_iconHeight = 64;
    Tracks::ITrack_Ptr track;
    Tracks::ITracksDataProvider_Ptr provider;
    InvokeBySignature(ownerFlow, "1QueryInterface(Tracks::ITrack_Ptr*)", Q_ARG(Tracks::ITrack_Ptr*, &track));
    InvokeBySignature(ownerFlow, "1QueryInterface(Tracks::ITracksDataProvider_Ptr*)",
                      Q_ARG(Tracks::ITracksDataProvider_Ptr*, &provider));
    if (!provider || !track) {
        CloseForLackOfProvider();
        return;
    }
    m_icons = provider->GetSymbolList();
    if (const uint16_t symbol = track->GetSymbolId(); symbol != 0)
        m_selectedId = symbol;
    if (ownerFlow != nullptr)
        connect(this, SIGNAL(IconClicked(int)), ownerFlow, "1OnSymbolSelected(int)");
}

GeocacheIconSelectorScreen::GeocacheIconSelectorScreen(QWidget* ownerFlow) : IconSelectorScreen(ownerFlow)
{
    Geocaches::IGeocachesSSProviderPtr provider;
    InvokeBySignature(ownerFlow, "1QueryInterface(Geocaches::IGeocachesSSProviderPtr*)",
                      Q_ARG(Geocaches::IGeocachesSSProviderPtr*, &provider));
    if (!provider) {
        CloseForLackOfProvider();
        return;
    }
    connect(this, SIGNAL(IconClicked(int)), ownerFlow, "1OnIconForGeocacheSelected(int)");
    m_icons = provider->GetSymbolList();
}

WaypointIconSelectorScreen::WaypointIconSelectorScreen(QWidget* ownerFlow) : IconSelectorScreen(ownerFlow)
{
    Waypoints::IWaypointsSSProviderPtr provider;
    InvokeBySignature(ownerFlow, "1QueryInterface(Waypoints::IWaypointsSSProviderPtr*)",
                      Q_ARG(Waypoints::IWaypointsSSProviderPtr*, &provider));
    if (!provider) {
        CloseForLackOfProvider();
        return;
    }
    connect(this, SIGNAL(IconClicked(int)), ownerFlow, "1OnIconForWaypointSelected(int)");
    m_icons = provider->GetSymbolList();
}
