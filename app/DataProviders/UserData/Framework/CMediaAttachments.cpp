#include "CMediaAttachments.h"

#include "MediaKinds.h"
#include "UdoFramework.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace UserDataObjects {

namespace {

constexpr uint32_t kPath = 0x1;
constexpr uint32_t kType = 0x2;
constexpr uint32_t kPointId = 0x4;

QString WithBackslash(const QString& path)
{
    return path.startsWith(QLatin1Char('\\')) ? path : QLatin1Char('\\') + path;
}

// The kind of an entry's type text: a name that is none of the three is 0.
int KindOfTypeText(const QString& text)
{
    const int kind = ParseMediaKind(text);
    return kind == kMediaPicture || kind == kMediaSound || kind == kMediaVideo ? kind : 0;
}

QString NameOfKind(int kind)
{
    return kind == kMediaPicture || kind == kMediaSound || kind == kMediaVideo ? MediaKindName(kind)
                                                                                : QStringLiteral("Unknown");
}

class MediaItem : public IMediaItem {
public:
    explicit MediaItem(MediaRecord* entry) : m_entry(entry) {}
    QString GetPath() override { return m_entry->GetValue(kPath); }
    int GetKind() override { return KindOfTypeText(m_entry->GetValue(kType)); }
    QString GetPointId() override { return m_entry->GetValue(kPointId); }

private:
    MediaRecord* m_entry;
};

class MediaItemList : public IMediaItemList {
public:
    explicit MediaItemList(std::vector<MediaRecord*> entries) : m_entries(std::move(entries)) {}
    // Over the record's own list: read at each call, so removals show.
    explicit MediaItemList(MediaList* list) : m_list(list) {}

    int Count() override { return static_cast<int>(Entries().size()); }
    IMediaItemPtr GetItem(int index) override
    {
        const std::vector<MediaRecord*> entries = Entries();
        if (index < 0 || index >= static_cast<int>(entries.size()))
            return {};
        return IMediaItemPtr(new MediaItem(entries[static_cast<size_t>(index)]));
    }
    QStringList GetPaths() override
    {
        QStringList paths;
        for (MediaRecord* entry : Entries())
            paths.append(WithBackslash(entry->GetValue(kPath)));
        return paths;
    }

private:
    std::vector<MediaRecord*> Entries() const
    {
        if (m_list == nullptr)
            return m_entries;
        std::vector<MediaRecord*> out;
        for (const std::unique_ptr<MediaRecord>& entry : *m_list)
            out.push_back(entry.get());
        return out;
    }

    MediaList* m_list = nullptr;
    std::vector<MediaRecord*> m_entries;
};

}  // namespace

MediaList* CMediaAttachments::Entries()
{
    UgdsGpxRecord* record = GetRecord();
    return record != nullptr ? record->GetMediaList() : nullptr;
}

QMap<int, int> CMediaAttachments::GetMediaTypeCounts()
{
    QMap<int, int> counts;
    if (MediaList* list = Entries())
        for (const std::unique_ptr<MediaRecord>& entry : *list)
            ++counts[KindOfTypeText(entry->GetValue(kType))];
    return counts;
}

IMediaItemListPtr CMediaAttachments::GetMediaList(int kind)
{
    MediaList* list = Entries();
    if (list == nullptr)
        return {};
    if (kind == 0)
        return IMediaItemListPtr(new MediaItemList(list));
    const QString name = NameOfKind(kind);
    std::vector<MediaRecord*> chosen;
    for (const std::unique_ptr<MediaRecord>& entry : *list)
        if (entry->GetValue(kType).compare(name, Qt::CaseInsensitive) == 0)
            chosen.push_back(entry.get());
    return IMediaItemListPtr(new MediaItemList(std::move(chosen)));
}

IMediaItemPtr CMediaAttachments::GetMedia(const QString& path)
{
    const int index = FindMediaByPath(GetRecord(), path);
    MediaList* list = index >= 0 ? Entries() : nullptr;
    return list != nullptr ? IMediaItemPtr(new MediaItem((*list)[static_cast<size_t>(index)].get())) : IMediaItemPtr();
}

IMediaItemPtr CMediaAttachments::AddMedia(const QString& path, int kind)
{
    if (path.isEmpty() || GetRecord() == nullptr)
        return {};
    const int useKind = kind == 0 ? GetMediaTypeOfFile(path) : kind;
    const int index = AddOrUpdateMedia(GetRecord(), path, NameOfKind(useKind), true);
    MediaList* list = index >= 0 ? Entries() : nullptr;
    return list != nullptr ? IMediaItemPtr(new MediaItem((*list)[static_cast<size_t>(index)].get())) : IMediaItemPtr();
}

int CMediaAttachments::RemoveMedia(int index)
{
    return ::RemoveMedia(GetRecord(), index);
}

int CMediaAttachments::RemoveMedia(const QString& path)
{
    return ::RemoveMedia(GetRecord(), FindMediaByPath(GetRecord(), path));
}

int CMediaAttachments::RemoveMediaOfKind(int kind)
{
    if (Entries() == nullptr)
        return -1;
    return RemoveMediaByType(GetRecord(), NameOfKind(kind));
}

int CMediaAttachments::SyncMedia(QStringList paths, int kind)
{
    MediaList* list = Entries();
    if (list == nullptr)
        return -1;
    UgdsGpxRecord* record = GetRecord();
    const QString typeText = kind == 0 ? QString() : NameOfKind(kind);
    for (size_t i = list->size(); i-- > 0;) {
        MediaRecord& entry = *(*list)[i];
        if (!typeText.isEmpty() && entry.GetValue(kType).compare(typeText, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = WithBackslash(entry.GetValue(kPath));
        const qsizetype found = paths.indexOf(QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(path)),
            QRegularExpression::CaseInsensitiveOption));
        if (found >= 0) {
            paths.removeAt(found);
        } else if (Services().fileExists(path)) {
            list->erase(list->begin() + static_cast<qsizetype>(i));
            record->SetModified(true);
        }
        // A missing file (a card not inserted) keeps its attachment.
    }
    for (const QString& path : paths) {
        const QString type = typeText.isEmpty() ? NameOfKind(GetMediaTypeOfFile(path)) : typeText;
        AddOrUpdateMedia(record, path, type, false);
    }
    return static_cast<int>(list->size());
}

IMediaItemPtr CFlaggedMediaAttachments::AddMedia(const QString& path, int kind)
{
    IMediaItemPtr item = CMediaAttachments::AddMedia(path, kind);
    if (item)
        SetHasMedia(true);
    return item;
}

int CFlaggedMediaAttachments::Removed(int left)
{
    if (left == 0)
        SetHasMedia(false);
    return left;
}

int CFlaggedMediaAttachments::RemoveMedia(int index)
{
    return Removed(CMediaAttachments::RemoveMedia(index));
}

int CFlaggedMediaAttachments::RemoveMedia(const QString& path)
{
    return Removed(CMediaAttachments::RemoveMedia(path));
}

int CFlaggedMediaAttachments::RemoveMediaOfKind(int kind)
{
    return Removed(CMediaAttachments::RemoveMediaOfKind(kind));
}

int CFlaggedMediaAttachments::SyncMedia(QStringList paths, int kind)
{
    const int left = CMediaAttachments::SyncMedia(std::move(paths), kind);
    if (left >= 0)
        SetHasMedia(left > 0);
    return left;
}

}  // namespace UserDataObjects
