#include "cvnWidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace cvnWidgetTesting {

bool UseLayoutFont()
{
    for (const char* file : {CVN_LIBERATION_SANS_REGULAR, CVN_LIBERATION_SANS_BOLD}) {
        if (QFontDatabase::addApplicationFont(QString::fromUtf8(file)) < 0)
            return false;
    }
    QFont font(QString::fromLatin1(kLayoutFamily));
    font.setPixelSize(kApplicationPixelSize);
    QApplication::setFont(font);
    return QFontInfo(QApplication::font()).family() == QLatin1String(kLayoutFamily);
}

QPixmap Solid(QSize size, QColor color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

QImage Render(QWidget& widget)
{
    return widget.grab().toImage();
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QString::fromUtf8(CVN_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QLatin1String(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

}  // namespace cvnWidgetTesting
