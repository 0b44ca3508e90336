// What the stand-in media programs share: the command line the media clients start them with,
// the program window whose messages run on the Qt event loop, the frameless picture window, and
// the texts and events exchanged with the clients' window.
#pragma once

#include "cvnHost.h"
#include "cvnHostWindows.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QVideoWidget>
#include <QtDebug>

#include <memory>
#include <optional>

namespace standIn {

constexpr char16_t kClientWindow[] = u"MediaClientMsgWin";

struct CommandLine {
    int kind = 0;
    int argument = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// "kind,argument,left,top,right,bottom": six numbers separated by commas; the rectangle kept to
// the screen and not empty.
inline std::optional<CommandLine> ParseCommandLine(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 6)
        return std::nullopt;
    int values[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    CommandLine line {values[0], values[1], values[2], values[3], values[4], values[5]};
    line.left = qBound(0, line.left, 1024);
    line.top = qBound(0, line.top, 1024);
    line.right = qBound(line.left + 1, line.right, 2048);
    line.bottom = qBound(line.top + 1, line.bottom, 2048);
    return line;
}

// A text of copy data: UTF-16 up to its first zero, within the bytes given.
inline QString CopyText(const cvnHost::CopyData& copy)
{
    const uint32_t units = copy.size / 2;
    const auto* data = static_cast<const char16_t*>(copy.data);
    uint32_t length = 0;
    while (length < units && data[length] != u'\0')
        ++length;
    return QString::fromUtf16(data, length);
}

// An event for the clients' window; the program names itself in the warning when it is gone.
inline void PostToClient(const char* program, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    const cvnHost::WindowHandle client = cvnHost::FindWindow(kClientWindow);
    if (client == 0 || !cvnHost::PostMessage(client, message, wParam, lParam))
        qWarning().nospace() << program << ": cannot tell the client " << message << " " << wParam << " " << lParam;
}

// The program's window under its name, its messages handled on the Qt event loop as they come.
inline bool OpenProgramWindow(const char16_t* name, cvnHost::WindowProc proc, QObject* context,
                              std::unique_ptr<cvnHost::Window>& window, std::unique_ptr<QSocketNotifier>& notifier)
{
    window = cvnHost::Window::Create(name, std::move(proc));
    if (!window)
        return false;
    notifier = std::make_unique<QSocketNotifier>(window->Fd(), QSocketNotifier::Read);
    cvnHost::Window* pumped = window.get();
    QObject::connect(notifier.get(), &QSocketNotifier::activated, context, [pumped] { pumped->Dispatch(); });
    return true;
}

// The frameless picture window, above the application, titled as the program's window.
inline void SetUpPictureWindow(QVideoWidget& widget, const char16_t* name)
{
    widget.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    widget.setWindowTitle(QString::fromUtf16(name));
    widget.setAspectRatioMode(Qt::KeepAspectRatio);
    widget.setStyleSheet(QStringLiteral("background: black"));
}

}  // namespace standIn
