#include "cvnFlashUpdaterDialog.h"

#include "cvnFlashLibraries.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>

#include <chrono>
#include <cstring>

namespace {

enum class Image { Gps, Eboot, Nboot, Kernel };

struct ImageFile {
    Image image;
    const char16_t* path;
};
// In the order probed, flashed and deleted.
constexpr ImageFile kImages[] = {
    {Image::Gps, u"\\HDD\\gps.bin"},
    {Image::Eboot, u"\\HDD\\Eboot.nb0"},
    {Image::Nboot, u"\\HDD\\Block0.nb0"},
    {Image::Kernel, u"\\HDD\\nk.nb0"},
};

// The NAND library's form of a path: its characters in a zero-filled 256-byte buffer, so that
// it stays terminated.
struct AnsiPath {
    explicit AnsiPath(std::u16string_view wide)
    {
        for (std::size_t i = 0; i < wide.size() && i < sizeof text - 1; ++i)
            text[i] = wide[i] <= 0xFF ? static_cast<char>(wide[i]) : '?';
    }
    char text[256] = {};
};

bool Present(const char16_t* path)
{
    // Not shared: a file still being written is not taken.
    return static_cast<bool>(
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None));
}

}  // namespace

bool cvnRunFlashUpdate(cvnIFlashLibraries& libraries)
{
    bool present[std::size(kImages)] = {};
    bool result = true;
    bool any = false;
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        present[i] = Present(kImages[i].path);
        any = any || present[i];
        if (present[i] && kImages[i].image != Image::Gps && libraries.FileChecksum(AnsiPath(kImages[i].path).text) == 0)
            result = false;
    }
    if (!any)
        return result;
    if (result && present[0])
        result = (libraries.UpdateGPSFw(kImages[0].path) & 0xFF) != 0;
    if (result) {
        if (present[1])
            libraries.WriteEboot(AnsiPath(kImages[1].path).text);
        if (present[2])
            libraries.WriteNboot(AnsiPath(kImages[2].path).text);
        if (present[3])
            libraries.WriteNK(AnsiPath(kImages[3].path).text);
    }
    // Whatever the outcome: a later start finds nothing to do.
    for (std::size_t i = 0; i < std::size(kImages); ++i)
        if (present[i])
            cvnHost::DeleteFile(kImages[i].path);
    return result;
}

FlashUpdaterDialog::FlashUpdaterDialog(cvnIFlashLibraries& libraries, std::function<void()> end,
                                       uint32_t failureShowMs)
    : QDialog(nullptr, Qt::FramelessWindowHint), m_libraries(libraries), m_end(std::move(end)),
      m_failureShowMs(failureShowMs)
{
    setObjectName(QStringLiteral("FlashUpdater"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    // One pixel more than the 240 x 320 screen each way, at its corner.
    setGeometry(0, 0, 241, 321);
    m_message = new QLabel(QStringLiteral("Updating please wait ...."), this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    m_message->setFont(font);
    m_message->setPalette(colours);
    // The template's static text: 7,85 105 x 17 of 130 x 158 dialog units, scaled to the screen.
    m_message->setGeometry(0, 241 * 85 / 158 - 20, 241, 40);
}

FlashUpdaterDialog::~FlashUpdaterDialog()
{
    if (m_worker.joinable())
        m_worker.join();
}

void FlashUpdaterDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started.exchange(true))
        m_worker = std::thread([this] { Work(); });
}

void FlashUpdaterDialog::Work()
{
    if (!cvnRunFlashUpdate(m_libraries)) {
        QMetaObject::invokeMethod(
            m_message, [label = QPointer<QLabel>(m_message)] {
                if (label)
                    label->setText(QStringLiteral("Update Fail..."));
            },
            Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(m_failureShowMs));
    }
    if (m_end)
        m_end();
}
