#include "MediaFolders.h"

#include "FileUtils.h"
#include "TescaManager.h"
#include "cvnHostFile.h"

#include <mutex>

namespace {

struct Folders {
    std::mutex lock;
    std::function<std::optional<QString>(const QString& key)> source;
    QString device;
    QString card;
};

Folders& Held()
{
    static Folders folders;
    return folders;
}

std::optional<QString> IniValue(const QString& key)
{
    const char* value = TescaManager::GetIniString("UGDS", key.toLatin1().constData());
    if (value == nullptr)
        return std::nullopt;
    return QString::fromUtf8(value);
}

QString FindFolder(const QString& key)
{
    Folders& held = Held();
    const std::optional<QString> value = held.source ? held.source(key) : IniValue(key);
    if (!value || value->isEmpty())
        return {};
    const QString canonical = CanonicalPath(*value);
    if (canonical.isEmpty())
        return {};
    return WithTrailingBackslash(canonical) + QStringLiteral("Media\\");
}

QString KeptFolder(QString Folders::*slot, const QString& key)
{
    Folders& held = Held();
    std::lock_guard<std::mutex> hold(held.lock);
    QString& folder = held.*slot;
    if (folder.isEmpty())
        folder = FindFolder(key);
    return folder;
}

bool IsBelow(const QString& canonical, const QString& folder)
{
    return !folder.isEmpty() && canonical.size() > folder.size() &&
           canonical.startsWith(folder, Qt::CaseInsensitive);
}

}  // namespace

QString DeviceMediaFolder()
{
    return KeptFolder(&Folders::device, QStringLiteral("HddPath"));
}

QString CardMediaFolder()
{
    return KeptFolder(&Folders::card, QStringLiteral("SdPath"));
}

bool IsInMediaFolders(const QString& path)
{
    // Only full device paths: a relative one would be read from the root by CanonicalPath.
    const QString native = ToDeviceSeparators(path);
    if (!native.startsWith(QLatin1Char('\\')))
        return false;
    const QString canonical = StripTrailingSeparators(CanonicalPath(native));
    if (canonical.isEmpty())
        return false;
    return IsBelow(canonical, DeviceMediaFolder()) || IsBelow(canonical, CardMediaFolder());
}

void SetMediaFolderSource(std::function<std::optional<QString>(const QString& key)> source)
{
    Folders& held = Held();
    std::lock_guard<std::mutex> hold(held.lock);
    held.source = std::move(source);
    held.device.clear();
    held.card.clear();
}

bool MakeDeviceFolders(const QString& folder)
{
    const QString path = StripTrailingSeparators(ToDeviceSeparators(folder));
    for (qsizetype at = path.indexOf(QLatin1Char('\\'), 1); at > 0; at = path.indexOf(QLatin1Char('\\'), at + 1)) {
        if (!DirectoryExists(path.left(at)))
            cvnHost::CreateDirectory(path.left(at).toStdU16String());
    }
    if (!DirectoryExists(path))
        cvnHost::CreateDirectory(path.toStdU16String());
    return DirectoryExists(path);
}
