#include "cvnArtwork.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace cvnArtwork {

QString ShippedFontFamily()
{
    // Loaded by file, not by family name: a missing font would otherwise be replaced silently.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(CVN_SHIPPED_LATIN_FONT));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

void DrawGround(QPainter& painter, const QSize& size)
{
    const QRect all(QPoint(0, 0), size);
    QLinearGradient shade(all.topLeft(), all.bottomLeft());
    shade.setColorAt(0, kDay.barTop);
    shade.setColorAt(1, kDay.ground);
    painter.fillRect(all, shade);
}

void DrawSplash(QPainter& painter, const QSize& size)
{
    DrawGround(painter, size);
    // The stopwatch stands from a quarter of the height down: the name and its rule above it.
    const int band = size.height() / 4;
    const QString family = ShippedFontFamily();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setBold(true);
        font.setPixelSize(std::max(10, size.height() / 9));
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(font);
        painter.setPen(kDay.glyph);
        painter.drawText(QRect(0, 0, size.width(), band - 4), Qt::AlignCenter,
                         QString::fromUtf16(kProductName));
    }
    const int rule = std::max(1, size.height() / 160);
    painter.fillRect(QRect(size.width() / 6, band - rule - 2, size.width() * 2 / 3, rule), kDay.accent);
    painter.setPen(Qt::NoPen);
}

}  // namespace cvnArtwork
