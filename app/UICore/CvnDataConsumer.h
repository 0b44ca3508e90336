// The base of every interface object that consumes data-bus items. It keeps its own copy of
// each consumed item and turns a delivery, which runs on the producer's thread, into the
// signal DataArrived(id, index), connected to the subclass's slot OnDataArrived(int,int), so
// that the subclass handles the value in its own (the interface) thread.
//
// Announcements from another thread are queued to the consumer's thread and emitted there,
// so the slot always runs in the consumer's thread.
//
// In OnDataArrived the subclass finds its item with FindData(id, index), locks it, copies the
// record out and unlocks it; it skips the value when the lock fails. The slot reads the
// item's current copy: a newer delivery may already have replaced the value it was told of,
// and it still runs once per delivery.
//
// A value the producer holds when an item is subscribed arrives at once, on the subscribing
// thread: OnDataArrived then runs before SubscribeAll or Subscribe returns.
//
// The entry array and the flags change only in the consumer's thread. ResetItems and the
// destructor unsubscribe first: unsubscribing waits on the producer's item lock, under which
// every delivery runs, so no delivery still touches an item when it is deleted. A subclass
// whose slot uses its own members calls UnsubscribeAll in its destructor.
#pragma once

#include <QList>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "cvnBCComponent.h"
#include "cvnData.h"

class CvnDataConsumer : public QObject, public cvnBCComponent {
    Q_OBJECT

public:
    // Takes the first count items (owned from now on; null entries are skipped everywhere),
    // in that order. Nothing is subscribed or connected yet. A count of 0 or less: no entries.
    // The items are typed arguments rather than a C argument list, so that a derived item
    // pointer is converted to cvnData* and a count larger than the list reads nothing beyond.
    template <class... Items>
    explicit CvnDataConsumer(int count, Items*... items)
        : CvnDataConsumer(FirstItems(count, {static_cast<cvnData*>(items)...}))
    {
    }
    explicit CvnDataConsumer(const QList<cvnData*>& items);
    ~CvnDataConsumer() override;

    // Connects (once), then subscribes every entry not yet subscribed, in order. An entry
    // whose producing component does not exist stays unsubscribed: a later call tries again.
    void SubscribeAll();
    // Connects (once), then subscribes the first unsubscribed entry of this identifier.
    void Subscribe(uint32_t dataId);
    // Unsubscribes the first subscribed entry of this identifier.
    void Unsubscribe(uint32_t dataId);
    // Unsubscribes every subscribed entry.
    void UnsubscribeAll() override;

    // The item at index when it has this identifier, else the first of this identifier;
    // null when none has.
    cvnData* FindData(uint32_t dataId, int index) const;

    // Disconnects, unsubscribes all, deletes the items, then takes the new ones like the
    // constructor. The new items are not subscribed: the caller subscribes them.
    template <class... Items>
    void ResetItems(int count, Items*... items)
    {
        ResetItems(FirstItems(count, {static_cast<cvnData*>(items)...}));
    }
    void ResetItems(const QList<cvnData*>& items);

    // The same delivery callback for every identifier.
    cvnDataCallback GetCallback(uint32_t dataId) override;

    int GetItemCount() const { return m_count; }
    bool IsSubscribed(int index) const;

    using cvnBCComponent::Subscribe;
    using cvnBCComponent::Unsubscribe;

signals:
    void DataArrived(int dataId, int index);

private slots:
    // A delivery's announcement from a producer's thread, in the consumer's thread.
    void AnnounceQueued(quint64 generation, int dataId, int index);

private:
    struct Entry {
        cvnData* item = nullptr;
        bool subscribed = false;
    };

    // The first count of the items given; the rest are the caller's, deleted here so that
    // nothing handed over is lost.
    static QList<cvnData*> FirstItems(int count, std::initializer_list<cvnData*> items);
    static int Deliver(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

    void TakeItems(const QList<cvnData*>& items);
    void DeleteItems();
    void Connect();
    void Disconnect();
    void SubscribeEntry(Entry& entry);
    void UnsubscribeEntry(Entry& entry);

    Entry* m_items = nullptr;
    int m_count = 0;
    bool m_connected = false;
    // Counts ResetItems: announcements queued before it are dropped. Changed in the
    // consumer's thread, read by producers under their item lock.
    std::atomic<quint64> m_generation{0};
    // Kept so that the destructor can disconnect once the subclass's slot is gone.
    QMetaObject::Connection m_connection;
};
