#include "cvnScreenService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include <map>
#include <memory>

namespace cvnScreenService {

namespace {

// The application the service made, for a program that has none of its own. Only Shutdown
// deletes it: left to the exit handlers, Qt's own globals may already be gone.
QApplication* g_application = nullptr;
int g_argc = 1;
char g_name[] = "cvnScreenService";
char* g_argv[] = {g_name, nullptr};

// Held for the same reason past the exit handlers; Shutdown and Close delete them.
std::map<WindowId, std::unique_ptr<QWidget>>& g_windows = *new std::map<WindowId, std::unique_ptr<QWidget>>;
WindowId g_lastId = 0;

QScreen* Screen()
{
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

WindowId Keep(std::unique_ptr<QWidget> widget)
{
    widget->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->show();
    widget->raise();
    const WindowId id = ++g_lastId;
    g_windows.emplace(id, std::move(widget));
    Pump();
    return id;
}

}  // namespace

bool Open()
{
    if (!qGuiApp)
        g_application = new QApplication(g_argc, g_argv);
    return Screen() != nullptr;
}

ScreenSize Size()
{
    QScreen* screen = Screen();
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    return {geometry.width(), geometry.height()};
}

cvnShotPixels Capture(int width, int height)
{
    cvnShotPixels pixels;
    QScreen* screen = Screen();
    if (!screen || width < 1 || height < 1)
        return pixels;
    Pump();
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB888);
    pixels.width = width;
    pixels.height = height;
    pixels.bgr.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    const int rows = std::min(height, shot.height());
    const int columns = std::min(width, shot.width());
    for (int y = 0; y < rows; ++y) {
        const uchar* source = shot.constScanLine(y);
        uint8_t* target = pixels.bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < columns; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return pixels;
}

WindowId ShowText(int left, int top, int right, int bottom, std::u16string_view text)
{
    if (!Screen() || right <= left || bottom <= top)
        return 0;
    auto label = std::make_unique<QLabel>();
    label->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(left, top, right - left, bottom - top);
    return Keep(std::move(label));
}

WindowId ShowPicture(int x, int y, const cvnShotPixels& pixels)
{
    if (!Screen() || pixels.width < 1 || pixels.height < 1 ||
        pixels.bgr.size() < static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3)
        return 0;
    QImage image(pixels.width, pixels.height, QImage::Format_RGB888);
    for (int row = 0; row < pixels.height; ++row) {
        const uint8_t* source = pixels.bgr.data() + static_cast<std::size_t>(row) * pixels.width * 3;
        uchar* target = image.scanLine(row);
        for (int column = 0; column < pixels.width; ++column) {
            target[3 * column] = source[3 * column + 2];
            target[3 * column + 1] = source[3 * column + 1];
            target[3 * column + 2] = source[3 * column];
        }
    }
    auto label = std::make_unique<QLabel>();
    label->setPixmap(QPixmap::fromImage(image));
    label->setGeometry(x, y, pixels.width, pixels.height);
    return Keep(std::move(label));
}

bool ShowMessageBox(std::u16string_view title, std::u16string_view text)
{
    if (!Screen())
        return false;
    QMessageBox box(QMessageBox::Information, QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return true;
}

void Close(WindowId window)
{
    g_windows.erase(window);
    Pump();
}

void Shutdown()
{
    g_windows.clear();
    delete g_application;
    g_application = nullptr;
}

void Pump()
{
    if (qGuiApp)
        QCoreApplication::processEvents();
}

}  // namespace cvnScreenService
