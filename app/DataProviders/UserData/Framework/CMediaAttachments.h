// The media attachments of an object whose record carries a media list (waypoints,
// geocaches, tracks, routes): counts by kind, lists, lookup by path, adding, removing, and the
// replacement of one kind's attachments by the user's choice.
#pragma once

#include "UgdsRecords.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace UserDataObjects {

// Points into a record's entry and never deletes it; valid while the object lives.
class IMediaItem {
public:
    virtual QString GetPath() = 0;
    virtual int GetKind() = 0;
    virtual ~IMediaItem() = default;
    virtual QString GetPointId() = 0;
};
using IMediaItemPtr = QSharedPointer<IMediaItem>;

class IMediaItemList {
public:
    virtual int Count() = 0;
    virtual IMediaItemPtr GetItem(int index) = 0;
    virtual ~IMediaItemList() = default;
    // Each path with a leading backslash.
    virtual QStringList GetPaths() = 0;
};
using IMediaItemListPtr = QSharedPointer<IMediaItemList>;

class CMediaAttachments {
public:
    virtual QMap<int, int> GetMediaTypeCounts();
    // Null without a record; kind 0: over the record's own entries, else a separate list.
    virtual IMediaItemListPtr GetMediaList(int kind);
    virtual IMediaItemPtr GetMedia(const QString& path);
    // Kind 0: the kind of the file by its extension.
    virtual IMediaItemPtr AddMedia(const QString& path, int kind);
    // The number left; -1 for a bad index, no entry or no record.
    virtual int RemoveMedia(int index);
    virtual int RemoveMedia(const QString& path);
    virtual int RemoveMediaOfKind(int kind);
    // The number afterwards; -1 without a record.
    virtual int SyncMedia(QStringList paths, int kind);
    virtual ~CMediaAttachments() = default;
    virtual UgdsGpxRecord* GetRecord() = 0;

private:
    MediaList* Entries();
};

// The attachments of an object whose store flags carry a has-media bit: each change tells the
// object whether any attachment is left (a failed change leaves the bit as it was).
class CFlaggedMediaAttachments : public CMediaAttachments {
public:
    IMediaItemPtr AddMedia(const QString& path, int kind) override;
    int RemoveMedia(int index) override;
    int RemoveMedia(const QString& path) override;
    int RemoveMediaOfKind(int kind) override;
    int SyncMedia(QStringList paths, int kind) override;

protected:
    virtual void SetHasMedia(bool on) = 0;

private:
    // A removal's count: none left clears the bit.
    int Removed(int left);
};

}  // namespace UserDataObjects
