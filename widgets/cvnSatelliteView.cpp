#include "cvnSatelliteView.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Share of the height above the bars that holds the sky, and that the bars take.
constexpr double kSkyShare = 0.75;
constexpr double kBarShare = 0.25;
// The margin between the outer square and the sky disc, as a share of the square.
constexpr double kSkyMargin = 0.07;
// The letter squares are this many margins wide.
constexpr double kLetterScale = 1.25;
// Width factors the fitted texts keep free.
constexpr double kNumberFit = 1.3;
constexpr double kLetterFit = 1.15;
// Signal states by snr, dB-Hz: below the first weak, below the second medium.
constexpr int kWeakBelow = 20;
constexpr int kMediumBelow = 35;
// A bar at or below this snr is drawn this share (percent) of the cell; a full bar at kFullSnr.
constexpr int kLowestSnr = 15;
constexpr int kFullSnr = 50;
// Point sizes are not tried above this, whatever room there is.
constexpr int kLargestPointSize = 400;
constexpr uint8_t kSbasPrns[] = {33, 35, 37, 39, 42, 44, 47, 48, 50, 51};
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

int TextWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

cvnSatelliteView::cvnSatelliteView(QWidget* parent) : QWidget(parent), m_numbersFont(font()), m_lettersFont(font())
{
    m_lettersFont.setBold(true);
}

void cvnSatelliteView::setData(const cvnSatellites* satellites)
{
    if (!satellites)
        return;
    m_dirty = true;
    m_data.listLength = satellites->listLength;
    m_data.satCount = satellites->satCount;
    std::memcpy(m_data.list, satellites->list, sizeof m_data.list);
    std::memcpy(m_data.present, satellites->present, sizeof m_data.present);
    // The count is a byte: a bad record must not take us past the 14 entries either side.
    const int count = std::min<int>(satellites->satCount, cvnSatellites::kMaxSatellites);
    std::copy(satellites->sats, satellites->sats + count, m_data.sats);
    repaint();
}

cvnSatelliteView::SignalState cvnSatelliteView::StateOf(const cvnSatelliteDetails& satellite)
{
    if (!satellite.used)
        return SignalState::None;
    if (satellite.snr < kWeakBelow)
        return SignalState::Weak;
    if (satellite.snr < kMediumBelow)
        return SignalState::Medium;
    return SignalState::Strong;
}

bool cvnSatelliteView::IsSbas(uint8_t prn)
{
    return std::find(std::begin(kSbasPrns), std::end(kSbasPrns), prn) != std::end(kSbasPrns);
}

QString cvnSatelliteView::NumberText(uint8_t prn)
{
    return QStringLiteral("%1").arg(prn, 2, 10, QLatin1Char('0'));
}

QString cvnSatelliteView::SkyLabel(uint8_t prn)
{
    return IsSbas(prn) ? QStringLiteral("W") : NumberText(prn);
}

int cvnSatelliteView::BarHeight(int cellHeight, uint16_t snr)
{
    if (snr <= kLowestSnr)
        return cellHeight * kLowestSnr / 100;
    return std::min(cellHeight * snr / kFullSnr, cellHeight);
}

void cvnSatelliteView::FitFont(QFont& font, const QString& text, int width, double factor)
{
    int size = font.pointSize();
    if (size <= 0)
        return;
    QFont trial(font);
    if (TextWidth(font, text) > width) {
        while (size - 1 > 1) {
            --size;
            trial.setPointSize(size);
            if (static_cast<int>(TextWidth(trial, text) * factor) <= width)
                break;
        }
    } else {
        while (size + 1 <= kLargestPointSize) {
            trial.setPointSize(size + 1);
            if (static_cast<int>(TextWidth(trial, text) * factor) > width)
                break;
            ++size;
        }
    }
    font.setPointSize(size);
}

void cvnSatelliteView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dirty = true;
    m_picture = QPixmap(size());

    const QRect whole = rect();
    m_outer = QRect(whole.left(), whole.top(), whole.width(), static_cast<int>(whole.height() * kSkyShare));
    if (m_outer.width() > m_outer.height()) {
        m_outer.setLeft((whole.width() - m_outer.height()) / 2);
        m_outer.setWidth(m_outer.height());
    } else {
        m_outer.setHeight(m_outer.width());
    }
    const int m = static_cast<int>(m_outer.width() * kSkyMargin);
    m_sky = m_outer.adjusted(m, m, -m, -m);

    const int barHeight = static_cast<int>(whole.height() * kBarShare - 1.0);
    m_barArea = QRect(whole.left(), whole.bottom() - barHeight, whole.width() - 1, barHeight);
    m_barCell = m_labelCell =
        QRect(m_barArea.topLeft(), QSize(m_barArea.width() / cvnSatellites::kMaxSatellites, m_barArea.height()));

    FitFont(m_numbersFont, QStringLiteral("00"), m_labelCell.width(), kNumberFit);
    const int q = static_cast<int>(m * kLetterScale);
    m_letterSide = q;
    FitFont(m_lettersFont, QStringLiteral("W"), q, kLetterFit);
    const int h = QFontMetrics(m_lettersFont).height();
    const int o = m - q / 2;
    const QPoint centre = m_outer.center();
    m_letterW = QRect(m_outer.left() + o, centre.y() - h / 2, q, h);
    m_letterN = QRect(centre.x() - q / 2, m_outer.top() + o, q, h);
    m_letterE = QRect(m_outer.right() - o - q, centre.y() - h / 2, q, h);
    m_letterS = QRect(centre.x() - q / 2, m_outer.bottom() - h - o, q, h);
}

QPoint cvnSatelliteView::SkyPosition(const cvnSatelliteDetails& satellite) const
{
    const int radius = m_sky.width() / 2;
    const double r = radius * std::cos(satellite.elevation * kDegreesToRadians);
    const double azimuth = satellite.azimuth * kDegreesToRadians;
    return QPoint(m_sky.left() + radius + static_cast<int>(r * std::sin(azimuth)),
                  m_sky.top() + radius - static_cast<int>(r * std::cos(azimuth)));
}

void cvnSatelliteView::DrawPicture()
{
    m_dirty = false;
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect whole = rect();
    const QPoint centre = whole.center();

    QLinearGradient night(QPointF(centre.x(), centre.y() - whole.height() / 4), QPointF(centre.x(), whole.top()));
    night.setColorAt(0, QColor(0, 0, 16));
    night.setColorAt(1, QColor(0, 0, 255));
    painter.setBrush(night);
    painter.drawRect(whole);

    const QPointF skyCentre = QRectF(m_sky).center();
    const qreal skyRadius = m_sky.width() / 2;
    QLinearGradient sky(skyCentre, QPointF(skyCentre.x(), skyCentre.y() - skyRadius));
    sky.setColorAt(0, m_centreGradient);
    sky.setColorAt(1, m_edgeGradient);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(sky);
    painter.drawEllipse(skyCentre, skyRadius, skyRadius);

    const qreal discRadius = 2 * m_letterSide / 3;
    painter.setPen(QPen(Qt::white, 1));
    const struct {
        const QRect& square;
        const char* letter;
        QColor disc, text;
    } letters[] = {{m_letterW, "W", Qt::black, Qt::white},
                   {m_letterE, "E", Qt::black, Qt::white},
                   {m_letterS, "S", Qt::black, Qt::white},
                   {m_letterN, "N", Qt::white, Qt::black}};
    for (const auto& l : letters) {
        painter.setBrush(l.disc);
        painter.drawEllipse(QRectF(l.square).center(), discRadius, discRadius);
    }
    painter.setFont(m_lettersFont);
    for (const auto& l : letters) {
        painter.setPen(l.text);
        painter.drawText(l.square, Qt::AlignCenter, QString::fromLatin1(l.letter));
    }

    QFont labelFont = font();
    labelFont.setBold(true);
    painter.setFont(labelFont);
    const QFontMetrics labelMetrics(labelFont);
    painter.setPen(Qt::white);
    for (int i = 0; i < cvnSatellites::kMaxSatellites; ++i) {
        if (!m_data.present[i])
            continue;
        const cvnSatelliteDetails& satellite = m_data.sats[i];
        const bool sbas = IsSbas(satellite.prn);
        const QPixmap* image = nullptr;
        switch (StateOf(satellite)) {
        case SignalState::None:
            image = sbas ? &m_sbasNone : &m_none;
            break;
        case SignalState::Weak:
            image = sbas ? &m_sbasWeak : &m_weak;
            break;
        case SignalState::Medium:
            image = sbas ? &m_sbasMedium : &m_medium;
            break;
        case SignalState::Strong:
            image = sbas ? &m_sbasStrong : &m_strong;
            break;
        }
        const QPoint p = SkyPosition(satellite);
        if (!image->isNull())
            painter.drawPixmap(p - QPoint(image->width() / 2, image->height() / 2), *image);
        const QString label = SkyLabel(satellite.prn);
        const QSize text(labelMetrics.horizontalAdvance(label), labelMetrics.height());
        painter.drawText(QRect(QPoint(p.x() + text.width() / 2 + 1, p.y() - text.height() / 2), text),
                         Qt::AlignCenter, label);
    }

    painter.fillRect(m_barArea, Qt::black);
    const int band = static_cast<int>(m_barArea.height() * 0.33 + 1.0);
    painter.setPen(QColor(0, 0, 96));
    int bandTop = m_barArea.top();
    for (const QColor& fill : {QColor(0, 0, 128), QColor(0, 0, 96), QColor(0, 0, 128)}) {
        const QRect strip(m_barArea.left(), bandTop, m_barArea.width(), band);
        painter.setBrush(fill);
        painter.drawRect(strip);
        bandTop = strip.bottom();
    }
    painter.setFont(m_numbersFont);
    int column = 0;
    for (int i = 0; i < cvnSatellites::kMaxSatellites; ++i) {
        if (!m_data.present[i])
            continue;
        const cvnSatelliteDetails& satellite = m_data.sats[i];
        const QPoint shift(column * m_barCell.width(), 0);
        ++column;
        QRect bar = m_barCell.translated(shift);
        bar.setTop(bar.bottom() - BarHeight(m_barCell.height(), satellite.snr));
        QColor colour;
        switch (StateOf(satellite)) {
        case SignalState::None:
            colour = m_noSignal;
            break;
        case SignalState::Weak:
            colour = m_weakSignal;
            break;
        case SignalState::Medium:
            colour = m_mediumSignal;
            break;
        case SignalState::Strong:
            colour = m_strongSignal;
            break;
        }
        painter.fillRect(bar, colour);
        painter.setPen(Qt::black);
        painter.drawText(m_labelCell.translated(shift), Qt::AlignBottom | Qt::AlignHCenter, NumberText(satellite.prn));
    }
}

void cvnSatelliteView::paintEvent(QPaintEvent*)
{
    if (m_dirty)
        DrawPicture();
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
