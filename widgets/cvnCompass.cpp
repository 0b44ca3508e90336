#include "cvnCompass.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Degrees of the strip either side of the heading.
constexpr int kStripHalfWidth = 50;
// Opacity of the overlay, out of 255 (75 %).
constexpr int kOverlayAlpha = 192;
// Distance of the icons' centres inside the rose's edge, pixels.
constexpr int kSmallIconInset = 10;
constexpr int kBearingIconInset = 25;
constexpr int kAwardIconInset = 70;
// The regular award sits this far anticlockwise of north on the rose, degrees.
constexpr double kRegularAwardOffset = -120.0;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

}  // namespace

cvnCompass::cvnCompass(QWidget* parent) : cvnColorArrow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("cvnCompass"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(1);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setAttribute(Qt::WA_TranslucentBackground);
}

cvnCompass::~cvnCompass() { DeleteBadges(); }

void cvnCompass::DeleteBadges()
{
    delete m_north;
    delete m_south;
    delete m_east;
    delete m_west;
    m_north = m_south = m_east = m_west = nullptr;
}

ICompassDataProvider* cvnCompass::SetCompassInterface(ICompassDataProvider* provider)
{
    ICompassDataProvider* previous = m_provider;
    m_provider = provider;
    if (provider)
        provider->ConnectUpdate(this, "1OnUpdate()");
    return previous;
}

void cvnCompass::onSunMoonPos(cvnSunMoonAzEl_t position)
{
    if (m_provider)
        m_provider->SetSunMoonPos(position);
}

void cvnCompass::SetAwardsIconsVisibility(int& regular, int& ape)
{
    m_regularAwardShown = regular;
    m_apeAwardShown = ape;
}

void cvnCompass::setCompassRing(const QPixmap& p)
{
    m_compassRing = p;
    m_ringPosition = rect().center() - QPoint(p.width() / 2, p.height() / 2);
}

void cvnCompass::setTextCenter(const QPoint& centre)
{
    m_textCenter = centre;
    update();
}

void cvnCompass::CentreNeedle(const QPixmap& needle)
{
    m_needlePosition = rect().center() - QPoint(needle.width() / 2, needle.height() / 2);
}

void cvnCompass::setGreenNeedle(const QPixmap& needle)
{
    cvnColorArrow::setGreenNeedle(needle);
    CentreNeedle(needle);
}

void cvnCompass::setYellowNeedle(const QPixmap& needle)
{
    cvnColorArrow::setYellowNeedle(needle);
    CentreNeedle(needle);
}

void cvnCompass::setRedNeedle(const QPixmap& needle)
{
    cvnColorArrow::setRedNeedle(needle);
    CentreNeedle(needle);
}

void cvnCompass::setBlueNeedle(const QPixmap& needle)
{
    cvnColorArrow::setBlueNeedle(needle);
    CentreNeedle(needle);
}

void cvnCompass::OnUpdate()
{
    if (m_transparent && parentWidget())
        parentWidget()->update();
    else
        update();
}

float cvnCompass::normalizeDegree(float x)
{
    const float turns = std::trunc(x * 0.0027777778f);
    const float r = x - 360.0f * turns;
    return r >= 0.0f ? r : r + 360.0f;
}

double cvnCompass::wrapDegree(double a)
{
    if (a < 0)
        a += 360.0;
    if (a > 360.0)
        a -= 360.0;
    return a;
}

bool cvnCompass::isIconVisible(float lo, float hi, float x)
{
    if (lo < hi)
        return lo <= x && x <= hi;
    if (lo <= x && x < 360.0f)
        return true;
    return 0.0f <= x && x <= hi;
}

float cvnCompass::degreeDifference(float lo, float hi, float x)
{
    if (lo < hi)
        return x - lo;
    if (lo <= x && x < 360.0f)
        return x - lo;
    return x + 360.0f - lo;
}

QPixmap* cvnCompass::CreateeCardinalIcon(QString& text, QPixmap& sign, bool whiteText)
{
    auto* badge = new QPixmap(sign.width(), sign.height());
    if (sign.isNull())
        return badge;  // nothing to paint on: drawn as nothing
    badge->fill(Qt::transparent);
    QPainter painter(badge);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(whiteText ? QColor(255, 255, 255, 255) : QColor(0, 0, 0, 255));
    painter.drawPixmap(0, 0, sign);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(sign.height() * 0.7)));
    font.setBold(true);
    painter.setFont(font);
    const QRect box = painter.fontMetrics().boundingRect(sign.rect(), kCentred, text);
    painter.drawText(box, kCentred, text);
    return badge;
}

void cvnCompass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    if (!m_cardinalsCreated) {
        DeleteBadges();
        m_north = CreateeCardinalIcon(m_strNorth, m_signN, false);
        m_south = CreateeCardinalIcon(m_strSouth, m_signS, true);
        m_east = CreateeCardinalIcon(m_strEast, m_signE, true);
        m_west = CreateeCardinalIcon(m_strWest, m_signW, true);
        m_cardinalsCreated = true;
    }

    if (m_provider) {
        m_steeringActive = m_provider->HasActiveRoute();
        m_ringAngle =
            static_cast<float>(wrapDegree(-(m_transparent ? m_provider->GetMapRotation() : m_provider->GetHeading())));
        m_heading = static_cast<int>(m_provider->GetHeading());
        m_bearing = static_cast<int>(m_provider->GetBearing());
    }

    if (!m_transparent) {
        if (m_stripMode)
            DrawStripCompass(painter);
        else
            DrawCompass(painter);
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap layer(width(), height());
    layer.fill(Qt::transparent);
    {
        QPainter overlay(&layer);
        overlay.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (m_stripMode)
            DrawStripCompass(overlay);
        else
            DrawCompass(overlay);
        overlay.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        overlay.fillRect(layer.rect(), QColor(0, 0, 0, kOverlayAlpha));
    }
    painter.drawPixmap(0, 0, layer);
}

void cvnCompass::DrawCompass(QPainter& painter)
{
    const QPoint centre = rect().center();
    painter.save();
    painter.translate(centre);
    if (!m_northUp)
        painter.rotate(m_ringAngle);
    painter.translate(-centre);
    painter.drawPixmap(m_ringPosition, m_compassRing);
    painter.restore();

    if (!m_transparent)
        drawArrow(painter, m_needlePosition);
    drawTexts(&painter, false);
    if (!m_provider)
        return;

    if (m_provider->HasActiveRoute()) {
        double angle = wrapDegree(m_ringAngle + m_provider->GetBearing());
        if (m_transparent) {
            const int mode = m_provider->GetBearingIconMode();
            if (mode != 1 && mode != 2)
                angle = 0;
        }
        displayIcon(painter, m_iconBearing, angle, false);
    }
    const double sun = wrapDegree(m_ringAngle + m_provider->GetSunAzimuth());
    displayIcon(painter, m_iconSun, sun, true);
    const double moon = wrapDegree(m_ringAngle + m_provider->GetMoonAzimuth());
    displayIcon(painter, m_iconMoon, moon, true);
    if (m_regularAwardShown)
        displayAwardIcon(painter, m_iconAwardsRegular, wrapDegree(m_ringAngle + kRegularAwardOffset), 0);
    if (m_apeAwardShown)
        displayAwardIcon(painter, m_iconAwardsApe, wrapDegree(m_ringAngle), 0);
}

void cvnCompass::displayIcon(QPainter& painter, QPixmap& pixmap, const double& angle, bool small)
{
    painter.save();
    painter.resetTransform();
    painter.translate(rect().center());
    painter.rotate(angle);
    painter.translate(-pixmap.width() / 2, -pixmap.height() / 2);
    painter.translate(0, (small ? kSmallIconInset : kBearingIconInset) - (width() >> 1));
    painter.drawPixmap(0, 0, pixmap);
    painter.restore();
}

void cvnCompass::displayAwardIcon(QPainter& painter, QPixmap& pixmap, const double& angle, int)
{
    painter.save();
    painter.resetTransform();
    painter.translate(rect().center());
    painter.rotate(angle);
    painter.translate(0, kAwardIconInset - (width() >> 1));
    painter.rotate(-angle);
    painter.translate(-pixmap.width() / 2, -pixmap.height() / 2);
    painter.drawPixmap(0, 0, pixmap);
    painter.restore();
}

void cvnCompass::drawTexts(QPainter* painter, bool)
{
    painter->save();
    const QFontMetrics metrics = painter->fontMetrics();
    painter->translate(m_textCenter);
    painter->rotate(m_ringAngle);
    painter->translate(-m_textCenter);
    for (int a = 0; a < 359; a += 30) {
        const QString text = QString::number(a);
        const QRect r = metrics.boundingRect(text);
        const QPoint p = m_textCenter + QPoint(0, -m_textRadius);
        painter->translate(p);
        painter->rotate(-a - m_ringAngle);
        const int w2 = r.width() / 2;
        const int h2 = r.height() / 2;
        if (a % 90 != 0) {
            if (m_drawLabels) {
                // A one-pixel white outline keeps the black text readable over the map.
                painter->setPen(QColor(255, 255, 255, 255));
                painter->drawText(QPoint(-w2 - 1, -h2), text);
                painter->drawText(QPoint(1 - w2, -h2), text);
                painter->drawText(QPoint(-w2, -h2 - 1), text);
                painter->drawText(QPoint(-w2, 1 - h2), text);
                painter->setPen(QColor(0, 0, 0, 255));
                painter->drawText(QPoint(-w2, -h2), text);
            }
        } else if (m_drawCardinal) {
            const QPixmap* badge = a == 0 ? m_north : a == 90 ? m_east : a == 180 ? m_south : m_west;
            if (badge) {
                painter->save();
                painter->translate(-badge->width() / 2, 5 - badge->height());
                painter->drawPixmap(0, 0, *badge);
                painter->restore();
            }
        }
        painter->rotate(a + m_ringAngle);
        painter->translate(-p);
        painter->translate(m_textCenter);
        painter->rotate(30);
        painter->translate(-m_textCenter);
    }
    painter->restore();
}

void cvnCompass::DrawStripCompass(QPainter& painter)
{
    const double step = width() * 0.01;
    const int H = m_stripBkgd.height();
    painter.drawPixmap(0, 0, m_stripBkgd);
    DrawTicks(painter);

    const float heading = normalizeDegree(static_cast<float>(m_heading));
    const float bearing = normalizeDegree(static_cast<float>(m_bearing));
    if (!m_provider) {
        const QPixmap needle = redNeedle();
        painter.drawPixmap((m_stripBkgd.width() - needle.width()) / 2, H / 2, needle);
        return;
    }
    const float lo = normalizeDegree(heading - kStripHalfWidth);
    const float hi = normalizeDegree(heading + kStripHalfWidth);
    const float sun = normalizeDegree(static_cast<float>(m_provider->GetSunAzimuth()));
    const float moon = normalizeDegree(static_cast<float>(m_provider->GetMoonAzimuth()));
    if (!m_iconMoon.isNull() && isIconVisible(lo, hi, moon))
        painter.drawPixmap(QPointF(degreeDifference(lo, hi, moon) * step - m_iconMoon.width() / 2, m_stripMoonVertPos),
                           m_iconMoon);
    if (!m_iconSun.isNull() && isIconVisible(lo, hi, sun))
        painter.drawPixmap(QPointF(degreeDifference(lo, hi, sun) * step - m_iconSun.width() / 2, m_stripSunVertPos),
                           m_iconSun);
    painter.drawPixmap((m_stripBkgd.width() - m_headArrow.width()) / 2, H / 2 - 5, m_headArrow);
    if (!m_provider->HasActiveRoute())
        return;
    if (isIconVisible(lo, hi, bearing)) {
        painter.drawPixmap(QPointF(degreeDifference(lo, hi, bearing) * step - m_iconBearing.width() / 2, H / 3),
                           m_iconBearing);
        return;
    }
    float d = bearing - heading;
    if (d > 0) {
        while (d > 180)
            d -= 360;
    } else {
        while (d < -180)
            d += 360;
    }
    if (d < -kStripHalfWidth)
        painter.drawPixmap(0, (H - m_leftArrow.height()) / 2, m_leftArrow);
    else if (d > kStripHalfWidth)
        painter.drawPixmap(m_stripBkgd.width() - m_rightArrow.width(), (H - m_rightArrow.height()) / 2, m_rightArrow);
}

void cvnCompass::DrawTicks(QPainter& painter)
{
    const double step = width() * 0.01;
    const int H = m_stripBkgd.height();
    const int h = m_heading;
    QPointF s(rect().left(), H * 3 / 8);
    QPointF e(rect().left(), H * 5 / 8);
    const QPen thick(QBrush(Qt::white), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QPen thin(QBrush(Qt::white), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QFontMetrics metrics = painter.fontMetrics();
    for (int d = h - kStripHalfWidth; d <= h + kStripHalfWidth; ++d) {
        s.rx() += step;
        e.rx() += step;
        if (d % 30 != 0) {
            painter.setPen(thin);
        } else {
            const int m = d < 0 ? d + 360 : d;
            if (d % 90 != 0) {
                const QString label = QString::number(m % 360);
                QRect box = metrics.boundingRect(label);
                box.moveLeft(static_cast<int>(s.x() - box.width() / 2));
                box.moveTop(static_cast<int>(s.y() - box.height()));
                painter.drawText(box, kCentred, label);
            } else {
                const QPixmap* badge = (m == 0 || m == 360) ? m_north : m == 90 ? m_east : m == 180 ? m_south : m_west;
                if (badge)
                    painter.drawPixmap(static_cast<int>(s.x() - badge->width() / 2), 0, *badge);
            }
            painter.setPen(thick);
        }
        if (d % 10 == 0 && d % 90 != 0)
            painter.drawLine(s, e);
    }
}
