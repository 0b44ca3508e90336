#include "cvnBCComponent.h"

#include <new>

#include "cvnCEventGroupThread.h"
#include "cvnCRefCountedData.h"
#include "cvnDataIDs.h"
#include "bvErrorLog.h"

namespace {

constexpr const char* kSource = "cvnConsumer";

constexpr int kKindCallback = 1;
constexpr int kKindTarget = 2;
constexpr int kKindFunction = 3;

// Subscription record flags (consumer side).
constexpr uint32_t kFlagSubscribed = 0x1;
constexpr uint32_t kFlagSuspended = 0x2;

class SectionGuard {
public:
    explicit SectionGuard(cvnOSCriticalSection_t* section) : m_section(section) { cvnOS_EnterCS(m_section); }
    ~SectionGuard() { cvnOS_LeaveCS(m_section); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;

private:
    cvnOSCriticalSection_t* m_section;
};

// The shared route results are held by reference; every other item object is the producer's.
cvnCRefCountedData* Shared(uint32_t dataId, cvnData* item)
{
    return cvnDataID_IsRefCounted(dataId) ? dynamic_cast<cvnCRefCountedData*>(item) : nullptr;
}

void TakeReference(uint32_t dataId, cvnData* item)
{
    if (cvnCRefCountedData* shared = Shared(dataId, item)) {
        shared->AddRef();
    }
}

void DropReference(uint32_t dataId, cvnData* item)
{
    if (cvnCRefCountedData* shared = Shared(dataId, item)) {
        shared->Release();
    }
}

}  // namespace

struct cvnBCComponent::Subscriber {
    int kind = kKindCallback;
    cvnHANDLE* events = nullptr;
    uint32_t eventCount = 0;
    int state = kActive;
    uint8_t priority = CVN_DEFAULT_PRIORITY;
    cvnData* target = nullptr;
    cvnBCFunctionObject* function = nullptr;
    cvnBCComponent* consumer = nullptr;
    cvnDataCallback callback = nullptr;
    Subscriber* next = nullptr;
    // Unsubscribed while a delivery of its item was running: skipped by everything, unlinked
    // once the delivery is done (the delivery still walks through it).
    bool removed = false;

    ~Subscriber() { delete[] events; }

    bool Matches(const Subscriber& other) const
    {
        if (kind != other.kind || consumer != other.consumer) {
            return false;
        }
        switch (kind) {
        case kKindCallback:
            return callback == other.callback;
        case kKindTarget:
            return target == other.target;
        default:
            return function == other.function;
        }
    }
};

struct cvnBCComponent::PublishedItem {
    uint32_t dataId = 0;
    int activeCount = 0;
    int state = kItemSubscribed;
    cvnData* item = nullptr;
    Subscriber* subscribers = nullptr;
    PublishedItem* next = nullptr;
    // Deliveries of this item running (nested on the lock's thread): while one runs, its
    // subscribers and the entry stay allocated, since a callback may unsubscribe any of them.
    int delivering = 0;
};

struct cvnBCComponent::Subscription {
    uint32_t dataId = 0;
    uint32_t flags = 0;
    uint8_t priority = CVN_DEFAULT_PRIORITY;
    cvnBCComponent* producer = nullptr;
    Subscription* next = nullptr;
};

struct cvnBCComponent::ThreadEntry {
    cvnCEventGroupThread* thread = nullptr;
    ThreadEntry* next = nullptr;
};

cvnBCComponent::cvnBCComponent()
{
    // Both locks exist from the start: creating them on first use would race between two
    // threads that use the node for the first time.
    cvnOS_InitCS(&m_itemLock);
    cvnOS_InitCS(&m_threadLock);
}

cvnBCComponent::~cvnBCComponent()
{
    UnsubscribeAll();
    while (m_subscriptions != nullptr) {
        DropSubscription(m_subscriptions);
    }

    ThreadEntry* threads = nullptr;
    {
        SectionGuard guard(&m_threadLock);
        threads = m_threads;
        m_threads = nullptr;
    }
    while (threads != nullptr) {
        ThreadEntry* entry = threads;
        threads = entry->next;
        // Stop before deleting: the worker's own members must outlive its thread.
        entry->thread->Stop();
        delete entry->thread;
        delete entry;
    }

    // Make every remaining consumer let go; a consumer that has no record of the
    // subscription (or the placeholder) is removed here directly.
    for (;;) {
        uint32_t dataId = 0;
        cvnBCComponent* consumer = nullptr;
        bool found = false;
        {
            SectionGuard guard(&m_itemLock);
            for (PublishedItem* entry = m_items; entry != nullptr; entry = entry->next) {
                if (entry->subscribers != nullptr) {
                    dataId = entry->dataId;
                    consumer = entry->subscribers->consumer;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            break;
        }
        if (consumer != nullptr) {
            consumer->Unsubscribe(this, dataId);
        } else {
            RemoveSubscriber(nullptr, dataId);
        }
    }
    while (m_items != nullptr) {
        DeleteItem(m_items);
    }
    cvnOS_DeleteCS(&m_itemLock);
    cvnOS_DeleteCS(&m_threadLock);
}

// ---- Hooks of the class table ---------------------------------------------------------

int cvnBCComponent::OnStart() { return 0; }
int cvnBCComponent::OnStop() { return 0; }
int cvnBCComponent::OnItemStart(uint32_t) { return 0; }
int cvnBCComponent::OnItemStop(uint32_t) { return 0; }
cvnData* cvnBCComponent::GetDataObject(uint32_t) { return nullptr; }
void cvnBCComponent::ProcessData(cvnData*) {}
int cvnBCComponent::Init() { return 0; }
int cvnBCComponent::Terminate() { return 0; }
cvnDataCallback cvnBCComponent::GetCallback(uint32_t) { return nullptr; }
void cvnBCComponent::OnSuspended() {}

// ---- Producer side ----------------------------------------------------------------------

cvnBCComponent::PublishedItem* cvnBCComponent::FindItem(uint32_t dataId) const
{
    for (PublishedItem* entry = m_items; entry != nullptr; entry = entry->next) {
        if (entry->dataId == dataId) {
            return entry;
        }
    }
    return nullptr;
}

cvnBCComponent::Subscriber* cvnBCComponent::FindSubscriber(PublishedItem* entry, cvnBCComponent* consumer) const
{
    for (Subscriber* subscriber = entry->subscribers; subscriber != nullptr; subscriber = subscriber->next) {
        if (!subscriber->removed && subscriber->consumer == consumer) {
            return subscriber;
        }
    }
    return nullptr;
}

void cvnBCComponent::ApplyStartRules(PublishedItem* entry)
{
    if (m_active == 0) {
        m_active = 1;
        if (OnStart() != 0) {
            m_active = 0;
        }
    }
    if (entry->activeCount == 1) {
        OnItemStart(entry->dataId);
    }
}

void cvnBCComponent::ApplyStopRules(PublishedItem* entry)
{
    if (entry->activeCount == 0) {
        OnItemStop(entry->dataId);
    }
    for (PublishedItem* other = m_items; other != nullptr; other = other->next) {
        if (other->activeCount != 0) {
            return;
        }
    }
    // A node whose OnStart failed was never counted as started and is not stopped.
    if (m_active != 0) {
        --m_active;
        OnStop();
    }
}

void cvnBCComponent::ChangeState(PublishedItem* entry, Subscriber* subscriber, int state)
{
    if (subscriber->state == state) {
        return;
    }
    subscriber->state = state;
    if (state == kSuspended) {
        if (entry->activeCount > 0) {
            --entry->activeCount;
        }
        ApplyStopRules(entry);
    } else {
        ++entry->activeCount;
        ApplyStartRules(entry);
    }
}

void cvnBCComponent::DeleteItem(PublishedItem* entry)
{
    PublishedItem** link = &m_items;
    while (*link != nullptr && *link != entry) {
        link = &(*link)->next;
    }
    if (*link != nullptr) {
        *link = entry->next;
    }
    while (entry->subscribers != nullptr) {
        Subscriber* subscriber = entry->subscribers;
        entry->subscribers = subscriber->next;
        delete subscriber;
    }
    DropReference(entry->dataId, entry->item);
    delete entry;
}

void cvnBCComponent::InsertByPriority(PublishedItem* entry, Subscriber* subscriber)
{
    Subscriber* first = entry->subscribers;
    const uint8_t priority = subscriber->priority;
    if (first == nullptr) {
        subscriber->next = nullptr;
        entry->subscribers = subscriber;
        return;
    }
    if (first->next == nullptr) {
        if (first->priority > priority) {
            subscriber->next = nullptr;
            first->next = subscriber;
        } else {
            subscriber->next = first;
            entry->subscribers = subscriber;
        }
        return;
    }
    if (first->priority < priority) {
        subscriber->next = first;
        entry->subscribers = subscriber;
        return;
    }
    // Behind the first entry and every following one of higher priority: with the
    // placeholder (255) first, equal priorities are delivered newest first.
    Subscriber* before = first;
    while (before->next != nullptr && before->next->priority > priority) {
        before = before->next;
    }
    subscriber->next = before->next;
    before->next = subscriber;
}

void cvnBCComponent::SetEvents(const Subscriber* subscriber)
{
    for (uint32_t i = 0; i < subscriber->eventCount; ++i) {
        cvnOS_SetEvent(subscriber->events[i]);
    }
}

int cvnBCComponent::AddAnySubscriber(Subscriber* probe, const cvnEventList& events, uint32_t dataId, bool suspended)
{
    const int wanted = suspended ? kSuspended : kActive;
    SectionGuard guard(&m_itemLock);

    PublishedItem* entry = FindItem(dataId);
    if (entry != nullptr) {
        for (Subscriber* existing = entry->subscribers; existing != nullptr; existing = existing->next) {
            if (!existing->removed && existing->Matches(*probe)) {
                existing->priority = probe->priority;
                ChangeState(entry, existing, wanted);
                return CVN_BUS_OK;
            }
        }
    }
    const bool first = entry == nullptr;
    if (first && probe->kind != kKindCallback && events.empty()) {
        return CVN_BUS_FAIL;
    }

    Subscriber* added = new (std::nothrow) Subscriber(*probe);
    if (added != nullptr && probe->kind != kKindCallback && !events.empty()) {
        added->events = new (std::nothrow) cvnHANDLE[events.size()];
        if (added->events == nullptr) {
            delete added;
            added = nullptr;
        } else {
            added->eventCount = static_cast<uint32_t>(events.size());
            for (uint32_t i = 0; i < added->eventCount; ++i) {
                added->events[i] = events[i];
            }
        }
    }
    if (added != nullptr) {
        added->state = wanted;
        added->next = nullptr;
    }

    if (first) {
        cvnData* object = GetDataObject(dataId);
        TakeReference(dataId, object);
        entry = new (std::nothrow) PublishedItem;
        if (entry == nullptr || added == nullptr) {
            DropReference(dataId, object);
            delete entry;
            delete added;
            return CVN_BUS_NO_SUBSCRIBER_MEMORY;
        }
        entry->dataId = dataId;
        entry->item = object;
        entry->subscribers = added;
        entry->next = m_items;
        m_items = entry;
    } else {
        if (added == nullptr) {
            return CVN_BUS_NO_SUBSCRIBER_MEMORY;
        }
        InsertByPriority(entry, added);
    }

    if (wanted == kSuspended) {
        return CVN_BUS_OK;
    }
    ++entry->activeCount;
    ApplyStartRules(entry);
    if (entry->item == nullptr) {
        return CVN_BUS_OK;
    }

    // The current value at once, still under the item lock. The callback or function may
    // unsubscribe again.
    switch (added->kind) {
    case kKindCallback:
        if (added->callback != nullptr) {
            ++entry->delivering;
            added->callback(added->consumer, this, dataId, entry->item);
            EndDelivery(entry);
        }
        return CVN_BUS_OK;
    case kKindTarget: {
        const int copied = added->target->SetData(entry->item);
        SetEvents(added);
        if (first && copied != 0) {
            // The subscription failed: leave nothing behind that could later deliver into
            // a target whose owner believes it is not subscribed.
            RemoveSubscriber(added->consumer, dataId);
            return CVN_BUS_FAIL;
        }
        return CVN_BUS_OK;
    }
    default:
        ++entry->delivering;
        (*added->function)(entry->item);
        if (!added->removed) {
            SetEvents(added);
        }
        EndDelivery(entry);
        return CVN_BUS_OK;
    }
}

int cvnBCComponent::AddSubscriber(cvnBCComponent* consumer, cvnDataCallback callback, uint32_t dataId,
                                  uint8_t priority, bool suspended)
{
    Subscriber probe;
    probe.kind = kKindCallback;
    probe.consumer = consumer;
    probe.callback = callback;
    probe.priority = priority;
    return AddAnySubscriber(&probe, cvnEventList(), dataId, suspended);
}

int cvnBCComponent::AddObjectSubscriber(cvnBCComponent* consumer, cvnData* target, const cvnEventList& events,
                                        uint32_t dataId, uint8_t priority, bool suspended)
{
    if (target == nullptr) {
        return CVN_BUS_FAIL;
    }
    Subscriber probe;
    probe.kind = kKindTarget;
    probe.consumer = consumer;
    probe.target = target;
    probe.priority = priority;
    return AddAnySubscriber(&probe, events, dataId, suspended);
}

int cvnBCComponent::AddFunctionSubscriber(cvnBCComponent* consumer, cvnBCFunctionObject* function,
                                          const cvnEventList& events, uint32_t dataId, uint8_t priority,
                                          bool suspended)
{
    if (function == nullptr) {
        return CVN_BUS_FAIL;
    }
    Subscriber probe;
    probe.kind = kKindFunction;
    probe.consumer = consumer;
    probe.function = function;
    probe.priority = priority;
    return AddAnySubscriber(&probe, events, dataId, suspended);
}

int cvnBCComponent::RemoveSubscriber(cvnBCComponent* consumer, uint32_t dataId)
{
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr) {
        return CVN_BUS_FAIL;
    }
    Subscriber** link = &entry->subscribers;
    while (*link != nullptr && ((*link)->removed || (*link)->consumer != consumer)) {
        link = &(*link)->next;
    }
    Subscriber* removed = *link;
    if (removed == nullptr) {
        return CVN_BUS_FAIL;
    }
    const bool wasActive = removed->state == kActive;
    if (entry->delivering != 0) {
        // A callback of a running delivery: the delivery unlinks it when it is done.
        removed->removed = true;
    } else {
        *link = removed->next;
        delete removed;
    }
    if (wasActive && entry->activeCount != 0) {
        --entry->activeCount;
        ApplyStopRules(entry);
    }
    if (entry->delivering == 0 && entry->subscribers == nullptr) {
        DeleteItem(entry);
    }
    return CVN_BUS_OK;
}

void cvnBCComponent::EndDelivery(PublishedItem* entry)
{
    if (--entry->delivering != 0) {
        return;
    }
    Subscriber** link = &entry->subscribers;
    while (*link != nullptr) {
        Subscriber* subscriber = *link;
        if (subscriber->removed) {
            *link = subscriber->next;
            delete subscriber;
        } else {
            link = &subscriber->next;
        }
    }
    if (entry->subscribers == nullptr) {
        DeleteItem(entry);
    }
}

int cvnBCComponent::SetSubscriberState(int state, cvnBCComponent* consumer, uint32_t dataId)
{
    if (state != kActive && state != kSuspended) {
        return CVN_BUS_FAIL;
    }
    cvnDataCallback callback = nullptr;
    cvnData* item = nullptr;
    {
        SectionGuard guard(&m_itemLock);
        PublishedItem* entry = FindItem(dataId);
        if (entry == nullptr) {
            return CVN_BUS_FAIL;
        }
        Subscriber* subscriber = FindSubscriber(entry, consumer);
        if (subscriber == nullptr) {
            return CVN_BUS_FAIL;
        }
        if (subscriber->state == state) {
            return CVN_BUS_OK;
        }
        ChangeState(entry, subscriber, state);
        if (state == kActive && subscriber->kind == kKindCallback && subscriber->callback != nullptr &&
            entry->item != nullptr) {
            callback = subscriber->callback;
            item = entry->item;
            TakeReference(dataId, item);  // stays alive until the call below is done
        }
    }
    if (callback != nullptr) {
        callback(consumer, this, dataId, item);
        DropReference(dataId, item);
    }
    return CVN_BUS_OK;
}

int cvnBCComponent::Publish(uint32_t dataId)
{
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr) {
        return CVN_BUS_NOT_PUBLISHED;
    }
    cvnData* item = entry->item;
    ++entry->delivering;
    for (Subscriber* subscriber = entry->subscribers; subscriber != nullptr; subscriber = subscriber->next) {
        if (subscriber->removed || subscriber->state == kSuspended) {
            continue;
        }
        switch (subscriber->kind) {
        case kKindCallback:
            if (subscriber->callback != nullptr && dataId != 0 && item != nullptr) {
                subscriber->callback(subscriber->consumer, this, dataId, item);
            }
            break;
        case kKindTarget:
            if (subscriber->target != nullptr) {
                if (item != nullptr) {
                    subscriber->target->SetData(item);
                }
                SetEvents(subscriber);
            }
            break;
        default:
            if (subscriber->function != nullptr) {
                if (item != nullptr) {
                    (*subscriber->function)(item);
                }
                if (!subscriber->removed) {
                    SetEvents(subscriber);
                }
            }
            break;
        }
    }
    EndDelivery(entry);
    return CVN_BUS_OK;
}

int cvnBCComponent::SetDataObject(uint32_t dataId, cvnData* item)
{
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr) {
        return 0;
    }
    // The entry holds exactly one reference to the object it stores: the new one is taken
    // before the old one is let go (they may be the same object).
    if (entry->item != item) {
        TakeReference(dataId, item);
        DropReference(dataId, entry->item);
        entry->item = item;
    }
    return 1;
}

int cvnBCComponent::DeclareData(uint32_t dataId)
{
    if (m_itemsOnDemand) {
        return CVN_BUS_FAIL;
    }
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr) {
        entry = new (std::nothrow) PublishedItem;
        auto* placeholder = new (std::nothrow) Subscriber;
        if (entry == nullptr || placeholder == nullptr) {
            delete entry;
            delete placeholder;
            return CVN_BUS_FAIL;
        }
        placeholder->priority = kPlaceholderPriority;
        placeholder->state = kSuspended;
        entry->dataId = dataId;
        entry->subscribers = placeholder;
        entry->next = m_items;
        m_items = entry;
    }
    if (entry->state != kItemActivated) {
        entry->state = kItemDeclared;
    }
    return CVN_BUS_OK;
}

int cvnBCComponent::ActivateData(uint32_t dataId)
{
    if (m_itemsOnDemand) {
        return CVN_BUS_OK;
    }
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr) {
        return CVN_BUS_NOT_PUBLISHED;
    }
    if (entry->state == kItemDeclared) {
        entry->state = kItemActivated;
        SetSubscriberState(kActive, nullptr, dataId);  // the placeholder: the item counts as active
    }
    return CVN_BUS_OK;
}

int cvnBCComponent::ReadData(cvnData* target)
{
    if (target == nullptr) {
        return CVN_BUS_FAIL;
    }
    const uint32_t dataId = target->GetDataID();
    if (m_itemsOnDemand) {
        cvnData* object = GetDataObject(dataId);
        if (object == nullptr) {
            return CVN_BUS_FAIL;
        }
        target->SetData(object);
        return CVN_BUS_OK;
    }
    SectionGuard guard(&m_itemLock);
    PublishedItem* entry = FindItem(dataId);
    if (entry == nullptr || entry->state == kItemSubscribed) {
        return CVN_BUS_NOT_PUBLISHED;
    }
    if (entry->state == kItemDeclared) {
        return CVN_BUS_FAIL;
    }
    cvnData* object = entry->item != nullptr ? entry->item : GetDataObject(dataId);
    if (object == nullptr) {
        return CVN_BUS_FAIL;
    }
    target->SetData(object);
    return CVN_BUS_OK;
}

// ---- Consumer side ----------------------------------------------------------------------

cvnBCComponent::Subscription* cvnBCComponent::FindSubscription(cvnBCComponent* producer, uint32_t dataId) const
{
    for (Subscription* record = m_subscriptions; record != nullptr; record = record->next) {
        if (record->producer == producer && record->dataId == dataId) {
            return record;
        }
    }
    return nullptr;
}

cvnBCComponent::Subscription* cvnBCComponent::RecordSubscription(cvnBCComponent* producer, uint32_t dataId,
                                                                 uint8_t priority)
{
    Subscription* record = FindSubscription(producer, dataId);
    if (record == nullptr) {
        record = new (std::nothrow) Subscription;
        if (record == nullptr) {
            return nullptr;
        }
        record->producer = producer;
        record->dataId = dataId;
        record->next = m_subscriptions;
        m_subscriptions = record;
    }
    record->flags = 0;  // under way
    record->priority = priority;
    return record;
}

void cvnBCComponent::DropSubscription(Subscription* record)
{
    Subscription** link = &m_subscriptions;
    while (*link != nullptr && *link != record) {
        link = &(*link)->next;
    }
    if (*link != nullptr) {
        *link = record->next;
        delete record;
    }
}

int cvnBCComponent::Subscribe(cvnBCComponent* producer, uint32_t dataId, uint8_t priority)
{
    if (producer == nullptr) {
        return CVN_BUS_NULL_ARGUMENT;
    }
    const cvnDataCallback callback = GetCallback(dataId);
    Subscription* record = RecordSubscription(producer, dataId, priority);
    if (record == nullptr) {
        return CVN_BUS_NO_SUBSCRIPTION_MEMORY;
    }
    const int result = producer->AddSubscriber(this, callback, dataId, priority, m_startSuspended);
    if (result == CVN_BUS_OK) {
        record->flags = kFlagSubscribed;
    } else {
        DropSubscription(record);
    }
    return result;
}

int cvnBCComponent::SubscribeObject(cvnBCComponent* producer, uint32_t dataId, cvnData* target,
                                    const cvnEventList& events, uint8_t priority)
{
    if (producer == nullptr || target == nullptr) {
        return CVN_BUS_NULL_ARGUMENT;
    }
    Subscription* record = RecordSubscription(producer, dataId, priority);
    if (record == nullptr) {
        return CVN_BUS_NO_SUBSCRIPTION_MEMORY;
    }
    const int result = producer->AddObjectSubscriber(this, target, events, dataId, priority, m_startSuspended);
    if (result == CVN_BUS_OK) {
        record->flags = kFlagSubscribed;
    } else {
        DropSubscription(record);
    }
    return result;
}

int cvnBCComponent::SubscribeFunction(cvnBCComponent* producer, uint32_t dataId, cvnBCFunctionObject* function,
                                      const cvnEventList& events, uint8_t priority)
{
    if (producer == nullptr) {
        return CVN_BUS_NULL_ARGUMENT;
    }
    Subscription* record = RecordSubscription(producer, dataId, priority);
    if (record == nullptr) {
        return CVN_BUS_NO_SUBSCRIPTION_MEMORY;
    }
    const int result = producer->AddFunctionSubscriber(this, function, events, dataId, priority, m_startSuspended);
    if (result == CVN_BUS_OK) {
        record->flags = kFlagSubscribed;
    } else {
        DropSubscription(record);
    }
    return result;
}

int cvnBCComponent::Unsubscribe(cvnBCComponent* producer, uint32_t dataId)
{
    if (producer == nullptr) {
        return CVN_BUS_NULL_ARGUMENT;
    }
    if (Subscription* record = FindSubscription(producer, dataId)) {
        DropSubscription(record);
    }
    return producer->RemoveSubscriber(this, dataId);
}

void cvnBCComponent::UnsubscribeAll()
{
    while (m_subscriptions != nullptr) {
        Subscription* record = m_subscriptions;
        cvnBCComponent* producer = record->producer;
        const uint32_t dataId = record->dataId;
        producer->RemoveSubscriber(this, dataId);
        DropSubscription(record);
    }
}

int cvnBCComponent::SuspendSubscription(cvnBCComponent* producer, uint32_t dataId)
{
    Subscription* record = FindSubscription(producer, dataId);
    if (record == nullptr) {
        return CVN_BUS_FAIL;
    }
    record->flags = kFlagSuspended;
    return producer->SetSubscriberState(kSuspended, this, dataId);
}

int cvnBCComponent::ResumeSubscription(cvnBCComponent* producer, uint32_t dataId)
{
    Subscription* record = FindSubscription(producer, dataId);
    if (record == nullptr) {
        return CVN_BUS_FAIL;
    }
    record->flags = kFlagSubscribed;
    return producer->SetSubscriberState(kActive, this, dataId);
}

void cvnBCComponent::SuspendAllSubscriptions()
{
    for (Subscription* record = m_subscriptions; record != nullptr; record = record->next) {
        if ((record->flags & kFlagSubscribed) != 0 && (record->flags & kFlagSuspended) == 0) {
            record->producer->SetSubscriberState(kSuspended, this, record->dataId);
            record->flags |= kFlagSuspended;
        }
    }
}

void cvnBCComponent::ResumeAllSubscriptions()
{
    for (Subscription* record = m_subscriptions; record != nullptr; record = record->next) {
        if ((record->flags & (kFlagSubscribed | kFlagSuspended)) == (kFlagSubscribed | kFlagSuspended)) {
            record->producer->SetSubscriberState(kActive, this, record->dataId);
            record->flags = kFlagSubscribed;
        }
    }
}

// ---- Component threads ------------------------------------------------------------------

int cvnBCComponent::RegisterThread(cvnCEventGroupThread* thread)
{
    if (thread == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "RegisterThread:Invalid Thread Ptr");
        return -1;
    }
    auto* entry = new (std::nothrow) ThreadEntry;
    if (entry == nullptr || thread->Start() != 0) {
        delete entry;
        bvErrorLog_Write(kSource, __LINE__, "Failed to initialize Thread");
        return -1;
    }
    entry->thread = thread;
    SectionGuard guard(&m_threadLock);
    ThreadEntry** link = &m_threads;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = entry;
    return 0;
}

int cvnBCComponent::UnregisterThread(cvnCEventGroupThread* thread)
{
    ThreadEntry* removed = nullptr;
    {
        SectionGuard guard(&m_threadLock);
        ThreadEntry** link = &m_threads;
        while (*link != nullptr && (*link)->thread != thread) {
            link = &(*link)->next;
        }
        removed = *link;
        if (removed != nullptr) {
            *link = removed->next;
        }
    }
    if (removed == nullptr) {
        return -1;
    }
    // Outside the thread lock: the worker may need the component while it ends.
    removed->thread->Stop();
    delete removed->thread;
    delete removed;
    return 0;
}

int cvnBCComponent::SuspendComponent()
{
    SectionGuard guard(&m_threadLock);
    int result = 0;
    if (m_suspendCount++ == 0) {
        for (ThreadEntry* entry = m_threads; entry != nullptr; entry = entry->next) {
            if (entry->thread == nullptr) {
                bvErrorLog_Write(kSource, __LINE__, "SuspendComponent:Invalid Thread Ptr");
                result = -1;
                continue;
            }
            entry->thread->OnSuspend();
            if (entry->thread->Suspend() != 0) {
                bvErrorLog_Write(kSource, __LINE__, "SuspendComponent:Failure in suspend thread");
                result = -1;
            }
        }
        OnSuspended();
    }
    return result;
}

int cvnBCComponent::ResumeComponent()
{
    SectionGuard guard(&m_threadLock);
    if (m_suspendCount == 0) {
        bvErrorLog_Write(kSource, __LINE__, "Too many calls to ResumeComponent");
        return -1;
    }
    int result = 0;
    if (m_suspendCount-- == 1) {
        for (ThreadEntry* entry = m_threads; entry != nullptr; entry = entry->next) {
            if (entry->thread == nullptr) {
                bvErrorLog_Write(kSource, __LINE__, "ResumeComponent:Invalid Thread Ptr");
                result = -1;
                continue;
            }
            entry->thread->OnResume();
            if (entry->thread->Resume() != 0) {
                bvErrorLog_Write(kSource, __LINE__, "ResumeComponent:Failure to Resume thread");
                result = -1;
            }
        }
    }
    return result;
}
