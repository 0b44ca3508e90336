#include "FaultScreen.h"

#include "FaultImage.h"
#include "FaultWatch.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnScreenService.h"
#include "cvnScreenShotFile.h"
#include "cvnHostWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

struct Loaded {
    FaultImageState state;
    std::vector<uint8_t> stream;
};

Loaded g_image;

class FaultWindowWidget : public QWidget {
public:
    explicit FaultWindowWidget(QImage picture) : picture_(std::move(picture))
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QStringLiteral("FaultWatch"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!picture_.isNull()) {
            painter.drawImage(0, 0, picture_);
            return;
        }
        // The text box: the desktop colour, a 2-pixel frame, then the button face with the lines.
        const int w = width();
        const int h = height();
        const QPalette colours = QGuiApplication::palette();
        painter.fillRect(0, 0, w, h, colours.color(QPalette::Highlight));
        painter.fillRect(2, 2, w - 4, h - 4, colours.color(QPalette::Button));
        painter.setPen(colours.color(QPalette::ButtonText));
        QRect line(2, 2 - h / 4, w - 4, h - 4 + h / 4);
        painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Restarting device to"));
        line.translate(0, h / 8);
        painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("improve performance."));
        line.translate(0, h / 8);
        painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Please Wait..."));
    }

private:
    QImage picture_;
};

std::unique_ptr<FaultWindowWidget> g_window;

// The picture over the screen at the box: the screen's pixels as 5-5-5 words, the stream mixed
// in, then shown as the display would show the words.
QImage DrawPicture(const FaultImageState& state, const std::vector<uint8_t>& stream)
{
    const int w = state.box.width;
    const int h = state.box.height;
    QImage words(w, h, QImage::Format_RGB555);
    words.fill(Qt::black);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QImage below = screen->grabWindow(0, state.box.x, state.box.y, w, h).toImage();
        QPainter painter(&words);
        painter.drawImage(0, 0, below);
    }
    DebugPrint("Bmp-section created.\r\n");
    if (!MixImage(state.kind, uint16_t(w), uint16_t(h), stream, words.bits(), std::size_t(words.bytesPerLine()))) {
        DebugPrint("MixImage error.\r\n");
        return {};
    }
    // Three-plane images hold 5-6-5 words.
    return state.kind == kFaultImagePlain ? QImage(words.bits(), w, h, words.bytesPerLine(), QImage::Format_RGB16).copy()
                                          : words;
}

}  // namespace

FaultImageState LoadBSODImage(const std::u16string& path, int screenWidth, int screenHeight)
{
    FaultImageState state;
    state.box = {screenWidth / 16, screenHeight / 16, screenWidth - screenWidth / 8, screenHeight - screenHeight / 8};
    g_image.stream.clear();
    cvnHost::Ref<cvnHost::File> file =
        path.empty() ? cvnHost::Ref<cvnHost::File>()
                     : cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                         cvnHost::Sharing::None);
    if (!file) {
        DebugPrint("LoadBSODImage: Unable to open BSOD file \"%s\", LastErr: %i.\r\n", cvnHost::ToUtf8(path).c_str(),
                   int(cvnHost::LastError()));
        return state;
    }
    uint8_t header[kFaultImageHeaderBytes];
    const std::optional<uint32_t> got = file->Read(header, sizeof header);
    if (!got || *got < sizeof header) {
        DebugPrint("LoadBSODImage: Header read error.\r\n");
        return state;
    }
    const FaultImageHeader fields = ReadFaultImageHeader(header);
    if (!FaultImageHeaderValid(fields)) {
        DebugPrint("LoadBSODImage: Wrong header context.\r\n");
        return state;
    }
    state.kind = fields.kind;
    state.box = {(screenWidth - fields.width) / 2, (screenHeight - fields.height) / 2, fields.width, fields.height};
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    const uint64_t length = stat && stat->size > sizeof header ? stat->size - sizeof header : 0;
    // The stream of a 2000 x 2000 image with four planes of single-pixel runs is well below this.
    constexpr uint64_t kMaxStream = 64u << 20;
    if (length > kMaxStream) {
        DebugPrint("LoadBSODImage: malloc error: ask %08X bytes, LastError: %i.\r\n", unsigned(length),
                   int(cvnHost::kErrorNotEnoughMemory));
        return state;
    }
    std::vector<uint8_t> stream(length);
    const std::optional<uint32_t> read = length ? file->Read(stream.data(), uint32_t(length)) : std::optional<uint32_t>(0);
    if (!read || *read < length) {
        DebugPrint("LoadBSODImage: Image reading error, LastErr: %i.\r\n", int(cvnHost::LastError()));
        return state;
    }
    g_image.stream = std::move(stream);
    state.loaded = true;
    return state;
}

bool CreateFaultWindow(const std::u16string& imagePath)
{
    cvnScreenService::Open();
    const cvnScreenService::ScreenSize screen = cvnScreenService::Size();
    g_image.state = LoadBSODImage(imagePath, screen.width, screen.height);
    QImage picture;
    if (g_image.state.loaded)
        picture = DrawPicture(g_image.state, g_image.stream);
    g_window = std::make_unique<FaultWindowWidget>(picture);
    const FaultWindowBox& box = g_image.state.box;
    g_window->setGeometry(box.x, box.y, box.width, box.height);
    g_window->show();
    g_window->raise();
    PumpFaultScreen();
    DebugPrint("BSOD shall be shown.\r\n");
    return true;
}

QWidget* FaultWindow()
{
    return g_window.get();
}

void PumpFaultScreen()
{
    // Top-most as on the device: with no window manager to keep it above the others, the
    // application started again during the wait would cover it with its first window.
    if (g_window)
        g_window->raise();
    cvnScreenService::Pump();
}

void CloseFaultWindow()
{
    g_window.reset();
    PumpFaultScreen();
}

bool CreateFaultScreenShot(const std::u16string& path)
{
    cvnScreenService::Open();
    const cvnScreenService::ScreenSize screen = cvnScreenService::Size();
    DebugPrint("CreateScreenShot started.\r\n");
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(path, cvnHost::kAccessRead | cvnHost::kAccessWrite,
                                                         cvnHost::Disposition::CreateAlways, cvnHost::Sharing::ReadWrite);
    if (!file) {
        DebugPrint("Can't create ScreenShot file: \"%s\".\r\n", cvnHost::ToUtf8(path).c_str());
        return false;
    }
    const cvnShotPixels pixels = cvnScreenService::Capture(screen.width, screen.height);
    if (pixels.bgr.empty()) {
        DebugPrint("Can't GetDC (0); LastError = %i.\r\n", int(cvnHost::kErrorInvalidWindowHandle));
        return false;
    }
    DebugPrint("Bmp-section created.\r\n");
    WriteShot(*file, pixels);
    file->Flush();
    DebugPrint("CreateScreenShot done.\r\n");
    return true;
}
