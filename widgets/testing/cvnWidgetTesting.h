// Helpers of the widget tests: the layouts' font, pictures of one colour, and screenshots of
// what a widget shows, written into the build tree.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace cvnWidgetTesting {

// The family that stands for the layouts' "Arial", and the application font's pixel size.
inline constexpr char kLayoutFamily[] = "Liberation Sans";
inline constexpr int kApplicationPixelSize = 14;

// Loads Liberation Sans (regular and bold) from its files and makes it the application
// font, so that text measures alike on every machine. False when the files do not load.
bool UseLayoutFont();

// A picture of the size in one colour.
QPixmap Solid(QSize size, QColor color);

// What the widget shows now, as an image (its own painting and its children's).
QImage Render(QWidget& widget);

// Writes what the widget shows to <build>/screenshots/<name>.png; the path written, or an
// empty text when the file could not be written.
QString SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace cvnWidgetTesting
