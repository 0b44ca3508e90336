// Screenshots of the main frame as numbered PNG files in the application's screenshot folder.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// AppDirectory() + "\Media\ScreenShots\".
QString GetScreenshotFolder();

// The rectangle (x, y, width, height) of the widget, in its own coordinates; a negative width
// or height means the widget's. Null for no widget.
QPixmap GrabWindow(QWidget* window, int x, int y, int width, int height);

// Saves the pixmap as "shot" + the next number (at least five digits) + ".png" in the folder,
// made when missing. The next number is one above the largest found in the folder, and the
// file is created only when it does not exist, so no screenshot is ever overwritten. The
// device path of the new file; empty when nothing was written.
QString SaveScreenshot(const QPixmap& pixmap);

// The whole main frame, when there is one; the saved file's path, or empty.
QString TakeScreenshot();
