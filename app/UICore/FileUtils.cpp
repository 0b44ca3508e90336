#include "FileUtils.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QRegularExpression>

#include <cctype>

#include <mutex>
#include <optional>
#include <utility>
#include <string>

namespace {

constexpr QChar kSeparator = u'\\';
// The device's longest path, in characters, with its terminating zero.
constexpr qsizetype kMaxPath = 260;

std::u16string_view View(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

std::optional<cvnHost::FileStat> Stat(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return cvnHost::StatPath(View(ToDeviceSeparators(path)));
}

struct HddRoot {
    std::mutex lock;
    std::function<QString()> source;
};

HddRoot& Root()
{
    static HddRoot root;
    return root;
}

// The filters compiled once per search: "*.ext" (the common case) as a suffix test, any other
// wildcard as QDir::match reads it (whole name, without case).
class NameFilters {
public:
    explicit NameFilters(const QStringList& filters)
    {
        for (const QString& filter : filters) {
            const QStringView rest = QStringView(filter).mid(1);
            if (filter.startsWith(QLatin1Char('*')) && !rest.contains(QLatin1Char('*')) &&
                !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('[')))
                m_suffixes.append(rest.toString());
            else
                m_patterns.append(QRegularExpression::fromWildcard(filter, Qt::CaseInsensitive));
        }
    }
    bool Empty() const { return m_suffixes.isEmpty() && m_patterns.isEmpty(); }
    bool Match(QStringView name) const
    {
        for (const QString& suffix : m_suffixes) {
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                return true;
        }
        for (const QRegularExpression& pattern : m_patterns) {
            if (pattern.match(name).hasMatch())
                return true;
        }
        return false;
    }

private:
    QStringList m_suffixes;
    QList<QRegularExpression> m_patterns;
};

QString Joined(const QString& folder, QStringView name)
{
    QString path;
    path.reserve(folder.size() + name.size());
    path.append(folder);
    path.append(name);
    return path;
}

bool FindInto(const QString& folder, const NameFilters& filters, QStringList& out, int depth, bool namesOnly)
{
    const QString base = WithTrailingBackslash(folder);
    cvnHost::FindEntry entry;
    // Names and kinds are all the walk needs: no entry is looked at on its own.
    cvnHost::Ref<cvnHost::Search> search =
        cvnHost::FindFirst(View(base + QStringLiteral("*.*")), entry, cvnHost::FindDetail::Kinds);
    if (!search)
        return false;
    bool found = false;
    do {
        const QStringView name(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        if (entry.stat.directory) {
            if (depth != 0 && name != QLatin1String(".") && name != QLatin1String(".."))
                found = FindInto(Joined(base, name), filters, out, depth - 1, namesOnly) || found;
        } else if (filters.Empty() || filters.Match(name)) {
            out.append(namesOnly ? name.toString() : Joined(base, name));
            found = true;
        }
    } while (search->Next(entry));
    return found;
}

}  // namespace

QString ToDeviceSeparators(const QString& path)
{
    QString result = path;
    result.replace(u'/', kSeparator);
    return result;
}

bool FileExists(const QString& path)
{
    const std::optional<cvnHost::FileStat> stat = Stat(path);
    return stat && !stat->directory;
}

bool DirectoryExists(const QString& path)
{
    const std::optional<cvnHost::FileStat> stat = Stat(path);
    return stat && stat->directory;
}

QString WithTrailingBackslash(const QString& path)
{
    QString result = ToDeviceSeparators(path);
    if (!result.endsWith(kSeparator))
        result.append(kSeparator);
    return result;
}

QString StripTrailingSeparators(const QString& path)
{
    QString result = ToDeviceSeparators(path);
    while (result.endsWith(kSeparator))
        result.chop(1);
    return result;
}

QString ParentFolderOf(const QString& path)
{
    const QString native = ToDeviceSeparators(path);
    if (native.endsWith(kSeparator))
        return native;
    const qsizetype cut = native.lastIndexOf(kSeparator);
    return cut < 0 ? QStringLiteral("") : native.left(cut);
}

QString LastPathComponent(const QString& path)
{
    const QString stripped = StripTrailingSeparators(path);
    const qsizetype cut = stripped.lastIndexOf(kSeparator);
    return cut < 0 ? stripped : stripped.mid(cut + 1);
}

namespace {

// The path from the root with "." and ".." resolved, and where it lives on the host; nullopt
// where CanonicalPath gives null.
std::optional<std::pair<QString, std::string>> Canonicalize(const QString& path)
{
    const QString native = ToDeviceSeparators(path);
    if (native.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const QString& part : native.split(kSeparator, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString result = kSeparator + parts.join(kSeparator);
    if (native.endsWith(kSeparator) && !parts.isEmpty())
        result.append(kSeparator);
    if (result.size() >= kMaxPath)
        return std::nullopt;
    // Through the device root: a link that leads out of it has no canonical form here.
    std::optional<std::string> host = cvnHost::ResolvePath(View(result));
    if (!host)
        return std::nullopt;
    return std::make_pair(std::move(result), std::move(*host));
}

}  // namespace

QString CanonicalPath(const QString& path)
{
    const auto canonical = Canonicalize(path);
    return canonical ? canonical->first : QString();
}

QString CanonicalPathOnDisk(const QString& path)
{
    const auto canonical = Canonicalize(path);
    const std::optional<std::string> root = cvnHost::ResolvePath(u"\\");
    if (!canonical || !root || canonical->second.compare(0, root->size(), *root) != 0)
        return QString();
    QString result = QString::fromStdString(canonical->second.substr(root->size()));
    result.replace(QLatin1Char('/'), kSeparator);
    if (!result.startsWith(kSeparator))
        result.prepend(kSeparator);
    if (canonical->first.endsWith(kSeparator) && !result.endsWith(kSeparator))
        result.append(kSeparator);
    return result;
}

void SetHddRootSource(std::function<QString()> source)
{
    std::lock_guard<std::mutex> hold(Root().lock);
    Root().source = std::move(source);
}

bool IsUnderHddRoot(const QString& path)
{
    QString root;
    {
        std::lock_guard<std::mutex> hold(Root().lock);
        root = Root().source ? Root().source() : QStringLiteral("\\HDD\\");
    }
    root = StripTrailingSeparators(root);
    if (root.isEmpty())
        return false;  // an unknown root holds nothing, not everything
    const QString canonical = CanonicalPath(path);
    if (canonical.isNull())
        return false;
    // The whole last component: \HDD2\x is not below \HDD.
    return canonical.compare(root, Qt::CaseInsensitive) == 0 ||
           canonical.startsWith(root + kSeparator, Qt::CaseInsensitive);
}

bool DeleteFileAt(const QString& path)
{
    return !path.isEmpty() && cvnHost::DeleteFile(View(ToDeviceSeparators(path)));
}

QString ReadTextDocument(const QString& path)
{
    constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;
    QFile file(HostPathOf(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > kMaxDocumentBytes)
        return QString();
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    return stream.readAll();
}

int ReadFileAt(const QString& path, qint64 offset, int count, QByteArray& out)
{
    out.clear();
    if (offset < 0 || count <= 0 || path.isEmpty())
        return -1;
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(View(ToDeviceSeparators(path)), cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file || !file->Seek(offset, 0))
        return -1;
    // The buffer is sized by what the file holds, not by what was asked for.
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    if (!stat)
        return -1;
    const uint64_t remaining = stat->size > static_cast<uint64_t>(offset) ? stat->size - static_cast<uint64_t>(offset) : 0;
    const qsizetype wanted = static_cast<qsizetype>(std::min<uint64_t>(remaining, static_cast<uint64_t>(count)));
    out.resize(wanted);
    qsizetype done = 0;
    while (done < wanted) {
        const std::optional<uint32_t> read = file->Read(out.data() + done, static_cast<uint32_t>(wanted - done));
        if (!read) {
            out.clear();
            return -1;
        }
        if (*read == 0)
            break;
        done += *read;
    }
    out.truncate(done);
    return static_cast<int>(done);
}

bool FindFilesRecursive(const QString& folder, const QStringList& filters, QStringList& out, int depth,
                        bool append, bool namesOnly)
{
    if (!append)
        out.clear();
    if (folder.isEmpty())
        return false;
    return FindInto(folder, NameFilters(filters), out, depth, namesOnly);
}

QString HostPathOf(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1Char('/')))
        return path;
    const std::optional<std::string> host = cvnHost::ResolvePath(View(ToDeviceSeparators(path)));
    return host ? QString::fromStdString(*host) : QString();
}

bool ReadBoundedWord(std::FILE* file, std::string& word, std::size_t maxBytes)
{
    word.clear();
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    while (c != EOF && !std::isspace(c)) {
        if (word.size() == maxBytes)
            return false;
        word.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return true;
}
