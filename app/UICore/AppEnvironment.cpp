#include "AppEnvironment.h"

#include "bvErrorLog.h"

#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostProgram.h"

#include <QDebug>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool g_timing = false;
bool g_freezeLog = false;

std::u16string AppPath(const QString& name)
{
    return (AppDirectory() + QLatin1Char('\\') + name).toStdU16String();
}

}  // namespace

unsigned GetTickCountMs()
{
    return cvnHost::TickCount();
}

QString AppDirectoryOf(const QString& modulePath)
{
    const QString path = modulePath.left(260);
    const qsizetype at = path.indexOf(QStringLiteral("\\APP\\"), 0, Qt::CaseSensitive);
    return at < 0 ? QStringLiteral("HDD") : path.left(at);
}

QString AppDirectory()
{
    static const QString directory = AppDirectoryOf(QString::fromStdU16String(cvnHost::ModuleDevicePath()));
    return directory;
}

bool AppFileExists(const QString& name)
{
    FILE* file = cvnHost::OpenStream(AppPath(name), u"r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void AppendLogLine(const QString& name, const char* format, ...)
{
    FILE* file = cvnHost::OpenStream(AppPath(name), format == nullptr ? u"w" : u"a+");
    if (file == nullptr)
        return;
    if (format != nullptr) {
        char buffer[1024] = {};
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        std::fwrite(buffer, 1, std::strlen(buffer), file);
    }
    std::fclose(file);
}

void SetTimingLogEnabled(bool on)
{
    g_timing = on;
}

bool TimingLogEnabled()
{
    return g_timing;
}

void SetFreezeLogEnabled(bool on)
{
    g_freezeLog = on;
}

bool FreezeLogEnabled()
{
    return g_freezeLog;
}

void TimingMark(const char* label)
{
    if (g_timing)
        AppendLogLine(QStringLiteral("Timing.log"), "%d\t%s\n", static_cast<int>(GetTickCountMs()), label);
}

void FreezeLogLine(const QString& message)
{
    if (g_freezeLog) {
        AppendLogLine(QStringLiteral("UI_freezes.log"), "%d\t%s\n", static_cast<int>(GetTickCountMs()),
                      message.toLocal8Bit().constData());
    }
    qDebug().noquote() << message;
}

bool GetDeviceSerialNumber(char* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0)
        return false;
    std::memset(buffer, 0, length);
    const auto serial = cvnHost::DeviceSerialNumber();
    if (!serial)
        return false;
    const QByteArray text = QString::fromStdU16String(*serial).toLocal8Bit();
    std::memcpy(buffer, text.constData(), std::min<std::size_t>(static_cast<std::size_t>(text.size()), length - 1));
    return true;
}

namespace {

QtMessageHandler g_beforeDebugRouting = nullptr;

void RouteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        // Lines made before the error log opens are lost, as its own reports are.
        const QByteArray text = message.toUtf8();
        // Builds without message contexts give no file: the line says where it came from.
        bvErrorLog_Debug(context.file != nullptr ? context.file : "Qt", context.line, text.constData());
        return;
    }
    if (g_beforeDebugRouting != nullptr)
        g_beforeDebugRouting(type, context, message);
}

}  // namespace

DebugLinesToErrorLog::DebugLinesToErrorLog() { g_beforeDebugRouting = qInstallMessageHandler(&RouteMessage); }

DebugLinesToErrorLog::~DebugLinesToErrorLog()
{
    qInstallMessageHandler(g_beforeDebugRouting);
    g_beforeDebugRouting = nullptr;
}
