#include "Screenshots.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "TescaMainFrame.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace {

const QString kPrefix = QStringLiteral("shot");
const QString kSuffix = QStringLiteral(".png");
constexpr int kDigits = 5;
// Bounds the retries when other writers keep taking the next number.
constexpr int kMaxAttempts = 100;

// The number of "shot<digits>.png"; none for any other name.
std::optional<qint64> ShotNumber(const QString& name)
{
    if (!name.startsWith(kPrefix, Qt::CaseInsensitive) || !name.endsWith(kSuffix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString digits = name.mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return digits.toLongLong();
}

// Every level of the folder, as the device makes one level at a time.
bool MakeFolder(const QString& folder)
{
    if (DirectoryExists(folder))
        return true;
    QString path;
    for (const QString& part : ToDeviceSeparators(folder).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        path += (path.isEmpty() && !folder.startsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + part;
        if (!DirectoryExists(path) && !cvnHost::CreateDirectory(path.toStdU16String()))
            return false;
    }
    return DirectoryExists(folder);
}

// Creates the file only when it does not exist yet, then writes all of it.
enum class Written { kDone, kExists, kFailed };
Written WriteNewFile(const QString& path, const QByteArray& bytes)
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(path.toStdU16String(), cvnHost::kAccessWrite,
                                                         cvnHost::Disposition::CreateNew, cvnHost::Sharing::None);
    if (!file)
        return cvnHost::LastError() == cvnHost::kErrorFileExists ? Written::kExists : Written::kFailed;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const std::optional<uint32_t> wrote = file->Write(bytes.constData() + done, static_cast<uint32_t>(bytes.size() - done));
        if (!wrote || *wrote == 0) {
            file = {};
            DeleteFileAt(path);
            return Written::kFailed;
        }
        done += *wrote;
    }
    return Written::kDone;
}

}  // namespace

QString GetScreenshotFolder()
{
    static const QString folder = AppDirectory() + QStringLiteral("\\Media\\ScreenShots\\");
    return folder;
}

QPixmap GrabWindow(QWidget* window, int x, int y, int width, int height)
{
    if (window == nullptr)
        return QPixmap();
    const QRect client = window->rect();
    return window->grab(QRect(x, y, width < 0 ? client.width() : width, height < 0 ? client.height() : height));
}

QString SaveScreenshot(const QPixmap& pixmap)
{
    const QString folder = GetScreenshotFolder();
    if (pixmap.isNull() || !MakeFolder(folder))
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, "PNG"))
        return QString();

    QStringList names;
    FindFilesRecursive(folder, {kPrefix + QStringLiteral("*") + kSuffix}, names, 0, false, true);
    qint64 next = 0;
    for (const QString& name : names) {
        if (const std::optional<qint64> number = ShotNumber(name); number && *number >= next)
            next = *number + 1;
    }
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt, ++next) {
        const QString path = folder + kPrefix + QStringLiteral("%1").arg(next, kDigits, 10, QLatin1Char('0')) + kSuffix;
        switch (WriteNewFile(path, bytes)) {
        case Written::kDone:
            return path;
        case Written::kExists:
            continue;
        case Written::kFailed:
            return QString();
        }
    }
    return QString();
}

QString TakeScreenshot()
{
    TescaMainFrame* frame = TescaMainFrame::Existing();
    if (frame == nullptr)
        return QString();
    // The window at the frame's place, as the screen shows it: the status bar lies over the frame
    // as a widget of its own, which a grab of the frame alone would leave out.
    QWidget* window = frame->window();
    const QPoint at = frame->mapTo(window, QPoint(0, 0));
    return SaveScreenshot(GrabWindow(window, at.x(), at.y(), frame->width(), frame->height()));
}
