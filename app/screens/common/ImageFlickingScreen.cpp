#include "ImageFlickingScreen.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "ImageView.h"
#include "UiClock.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPixmap>

#include <algorithm>

namespace {

// The warning of a missing picture file: a Cancel-style box with the warning icon.
constexpr unsigned kMissingFlags = 4098;
constexpr int kMissingTimeoutMs = 600000;
// The pause before a selection shows, so that the OK button's press is seen.
constexpr unsigned kSelectPauseMs = 200;
constexpr int kMaxPlaces = 3;

constexpr std::array<int, kMaxPlaces> kPlaceX = {ImageView::kPreviousX, ImageView::kCurrentX, ImageView::kNextX};

// The text between the last "_" (when it is not the first character; else the last "\") and
// the last ".".
QString BaseNameOf(const QString& path)
{
    int start = path.lastIndexOf(QLatin1Char('_'));
    if (start < 1)
        start = path.lastIndexOf(QLatin1Char('\\'));
    ++start;  // past the mark; 0 without one
    int end = path.lastIndexOf(QLatin1Char('.'));
    if (end < start)
        end = path.size();
    return path.mid(start, end - start);
}

// Where the first load puts the pictures: place 0 gets this picture, the others the next ones.
// The last picture goes to the place the view can rest on: with two pictures the current one.
int FirstPlacement(int dest, int count)
{
    if (dest == 0)
        return 0;
    if (dest == count - 1)
        return std::max(dest - 2, 0);
    return dest - 1;
}

}  // namespace

ImageFlickingScreen::ImageFlickingScreen(QObject* owner, QWidget* parent, bool selectionMode, const QStringList& paths,
                                         int activeIndex, const QPixmap* defaultPicture)
    : TescaBaseScreen(owner, parent, true),
      m_paths(paths),
      m_active(activeIndex),
      m_count(static_cast<int>(paths.size())),
      m_selectionMode(selectionMode)
{
    if (defaultPicture != nullptr && !defaultPicture->isNull()) {
        m_defaultPicture = std::make_unique<QPixmap>(*defaultPicture);
        if (!m_defaultPicture->isNull()) {
            ++m_count;
            m_active = m_active < 0 ? 0 : m_active + 1;
            m_hasDefault = true;
            m_paths.prepend(QString());
        }
    }
    // The caller's index is bounded here: every later step indexes the list with it.
    if (m_active < 0 || m_active >= m_count)
        m_active = 0;
}

ImageFlickingScreen::~ImageFlickingScreen()
{
    ClearView();
}

QGraphicsPixmapItem* ImageFlickingScreen::Item(int place) const
{
    return place >= 0 && place < kMaxPlaces ? m_items[place] : nullptr;
}

void ImageFlickingScreen::DropItem(int place)
{
    QGraphicsPixmapItem* item = m_items[place];
    m_items[place] = nullptr;
    if (item == nullptr)
        return;
    if (m_scene != nullptr)
        m_scene->removeItem(item);
    delete item;
}

void ImageFlickingScreen::ClearView()
{
    for (int place = 0; place < kMaxPlaces; ++place)
        DropItem(place);
    delete m_view.data();
    delete m_scene.data();
}

void ImageFlickingScreen::OnLayoutUnloading()
{
    // The scene and the view live in the layout's container.
    ClearView();
    m_current = -1;
}

void ImageFlickingScreen::OnLayoutLoaded()
{
    ClearView();
    m_current = -1;
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(back()));
    if (m_count == 0) {
        SetWidgetText(this, QStringLiteral("labelName"), tr("No Image"));
        for (const char* label : {"labelPage", "labelNumber"}) {
            if (m_selectionMode)
                SetWidgetText(this, QLatin1String(label), QStringLiteral("0"));
            else
                SetWidgetVisible(this, QLatin1String(label), false);
        }
        for (const char* name : {"ActiveIcon", "btnPrev", "btnNext", "btnOK"})
            SetWidgetVisible(this, QLatin1String(name), false);
        return;
    }
    if (!m_selectionMode) {
        SetWidgetVisible(this, QStringLiteral("iconTitle"), false);
        SetWidgetVisible(this, QStringLiteral("btnOK"), false);
    }
    auto* container = findChild<QWidget*>(QStringLiteral("widgetContainer"));
    if (container != nullptr) {
        container->setGeometry(0, 0, kPictureWidth, kPictureHeight);
        const int places = std::min(m_count, kMaxPlaces);
        const int sceneWidth = places * ImageView::kPlaceStep + ImageView::kPreviousX;
        m_scene = new QGraphicsScene(container);
        m_scene->setSceneRect(0, 0, sceneWidth, kPictureHeight);
        m_view = new ImageView(m_scene, sceneWidth, container);
        m_view->setGeometry(0, 0, kPictureWidth, kPictureHeight);
        m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setStyleSheet(QStringLiteral("background: transparent"));
        // The view rests on the place that holds the first picture shown.
        const int first = m_selectionMode ? m_active : 0;
        m_view->ScrollTo(QPoint(kPlaceX[first - FirstPlacement(first, m_count)], 0));
    }

    m_names.clear();
    for (int i = 0; i < m_count; ++i) {
        if (IsDefault(i)) {
            m_names.append(tr("Default Background"));
            continue;
        }
        m_names.append(BaseNameOf(m_paths[i]));
        if (!m_paths[i].contains(QLatin1Char(':')) && !m_paths[i].startsWith(QLatin1Char('\\')))
            m_paths[i].prepend(QLatin1Char('\\'));
    }

    Load(0);
    if (m_view != nullptr)
        m_view->show();
    SetWidgetText(this, QStringLiteral("labelPage"), QString::number(m_count));

    if (m_view != nullptr)
        connect(m_view, &ImageView::viewMoved, this, &ImageFlickingScreen::Load);
    ConnectClicked(this, QStringLiteral("btnNext"), this, SLOT(OnNextClicked()));
    ConnectClicked(this, QStringLiteral("btnPrev"), this, SLOT(OnPrevClicked()));
    ConnectClicked(this, QStringLiteral("btnOK"), this, SLOT(onOKClicked()));
}

bool ImageFlickingScreen::FillPlace(int place, int g)
{
    QPixmap picture;
    if (IsDefault(g)) {
        picture = *m_defaultPicture;
    } else {
        const QString& path = m_paths[g];
        if (!path.contains(QLatin1Char(':')) && !FileExists(path)) {
            // The first load runs while the screen is still on its way to the screen: a box of
            // its own would stay hidden with it, so that one goes over the main frame.
            ShowMessageBox(isVisible() ? this : nullptr, tr("The graphic is not available!"), tr("Warning"),
                           kMissingFlags, kMissingTimeoutMs);
            return false;
        }
        picture = QPixmap::fromImage(ReadPictureWithin(HostPathOf(path), QSize(kPictureWidth, kPictureHeight)));
    }
    auto* item = new QGraphicsPixmapItem(picture);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setOffset(std::max((kPictureWidth - picture.width()) / 2, 0), std::max((kPictureHeight - picture.height()) / 2, 0));
    m_items[place] = item;
    if (m_scene != nullptr)
        m_scene->addItem(item);
    return true;
}

void ImageFlickingScreen::Load(int direction)
{
    const bool first = m_current == -1;
    const int dest = first ? (m_selectionMode ? m_active : 0) : m_current + direction;
    qDebug("Load:previous %d, dir %d, dest %d", m_current, direction, dest);
    // Out of the list nothing moves, and the index stays within it.
    if (dest < 0 || dest > m_count - 1)
        return;
    if (dest != m_current && (IsDefault(dest) || !m_paths[dest].isEmpty())) {
        if (!m_names.value(dest).isEmpty())
            SetWidgetText(this, QStringLiteral("labelName"), m_names[dest]);
        SetWidgetText(this, QStringLiteral("labelNumber"), QString::number(dest + 1));
        SetWidgetShown(this, QStringLiteral("ActiveIcon"), dest == m_active);
        SetWidgetShown(this, QStringLiteral("btnPrev"), dest != 0);
        SetWidgetShown(this, QStringLiteral("btnNext"), dest != m_count - 1);

        if (m_count > kMaxPlaces && !first) {
            if (direction > 0 && dest >= 2 && dest < m_count - 1) {
                DropItem(0);
                m_items[0] = m_items[1];
                m_items[1] = m_items[2];
                m_items[2] = nullptr;
            } else if (direction < 0 && dest > 0 && dest < m_count - 2) {
                DropItem(2);
                m_items[2] = m_items[1];
                m_items[1] = m_items[0];
                m_items[0] = nullptr;
            }
        }

        const int base = first ? FirstPlacement(dest, m_count) : dest - 1;
        for (int place = 0; place < kMaxPlaces; ++place) {
            if (m_items[place] != nullptr)
                continue;
            const int g = base + place;
            if (g < 0)
                continue;
            if (g >= m_count || !FillPlace(place, g))
                break;
        }
        for (int place = 0; place < kMaxPlaces; ++place) {
            if (m_items[place] != nullptr)
                m_items[place]->setPos(kPlaceX[place], 0);
        }
        if (m_view != nullptr && dest > 0 && dest < m_count - 1)
            m_view->ScrollTo(QPoint(ImageView::kCurrentX, 0));
    }
    m_current = dest;
    qDebug("Load end: cur %d", m_current);
}

void ImageFlickingScreen::OnNextClicked()
{
    if (m_view != nullptr)
        m_view->Navigate(true);
}

void ImageFlickingScreen::OnPrevClicked()
{
    if (m_view != nullptr)
        m_view->Navigate(false);
}

void ImageFlickingScreen::onOKClicked()
{
    if (m_current < 0 || m_current >= m_count)
        return;
    GetUiClock().Sleep(kSelectPauseMs);
    SetWidgetShown(this, QStringLiteral("ActiveIcon"), true);
    m_active = m_current;
    emit onSelected(m_hasDefault ? m_active - 1 : m_active, m_paths[m_active]);
}
