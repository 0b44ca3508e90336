#include "fitFontToWidth.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <algorithm>

namespace {

// The part of the box a compressed text aims at, in percent.
constexpr int kTargetPercent = 95;
// Below this a pixel size cannot be shrunk by one and still make a font.
constexpr int kSmallestMinimum = 2;

QString PlainTextOf(const QString& text)
{
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

int TextWidth(const QFont& font, const QString& plain)
{
    return QFontMetrics(font).size(Qt::TextExpandTabs, plain).width();
}

}  // namespace

QFont fitFontToWidth(const QFont& font, const QString& text, int width, int minPixelSize, int maxStretch,
                     QString& elided)
{
    width = std::max(width, 0);
    QFont fitted(font);
    fitted.setStretch(QFont::Unstretched);
    const QString plain = PlainTextOf(text);
    int textWidth = TextWidth(fitted, plain);
    if (textWidth <= width)
        return fitted;

    // The limits come from the layouts: keep them where a font can follow.
    minPixelSize = std::max(minPixelSize, kSmallestMinimum);
    maxStretch = std::clamp(maxStretch, 1, int(QFont::Unstretched));

    // A font sized in points (pixel size -1) is below any minimum: it compresses and elides.
    int pixelSize = fitted.pixelSize();
    bool stretched = false;
    for (;;) {
        int stretch = width * kTargetPercent / textWidth;
        if (pixelSize < minPixelSize && stretch < maxStretch)
            stretch = maxStretch;
        if (!stretched && stretch >= maxStretch) {
            fitted.setStretch(stretch);
            stretched = true;
        } else {
            fitted.setStretch(QFont::Unstretched);
            fitted.setPixelSize(--pixelSize);
            stretched = false;
        }
        if (pixelSize < minPixelSize && stretched) {
            elided = QFontMetrics(fitted).elidedText(text, Qt::ElideRight, width);
            return fitted;
        }
        textWidth = TextWidth(fitted, plain);
        if (textWidth <= width)
            return fitted;
    }
}
