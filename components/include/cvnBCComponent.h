// The node of the data bus. As a producer it keeps the items it publishes, each with its
// current item object and its subscribers in delivery order; as a consumer it keeps the
// subscriptions it holds at other nodes; and it keeps the worker threads of a component so
// that the whole component can be suspended and resumed.
//
// Lock order: the producer's item lock, then (inside SetData) the consumer's item lock, then
// the producer's item object lock. Callbacks, copies and function objects run under the
// producer's item lock (re-entrant on that thread) and must not wait for threads that need
// this producer; they may unsubscribe from the item being delivered, themselves or others
// (a screen closed by the value it was told of). A producer changes its item object under the
// object's own lock and calls Publish after unlocking it. The thread lock is never held
// together with the item lock.
// The consumer-side subscription list is not locked: a node subscribes from one thread at a
// time.
#pragma once

#include <cstdint>
#include <vector>

#include "cvnData.h"
#include "cvnOSAbstraction.h"

class cvnBCComponent;
class cvnCEventGroupThread;

// Delivery callback: (consumer, producer, data identifier, item object); the result is
// ignored.
using cvnDataCallback = int (*)(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId,
                                cvnData* item);

// Function-object subscriber: called with the item object on each delivery.
class cvnBCFunctionObject {
public:
    virtual void operator()(cvnData* item) = 0;

protected:
    virtual ~cvnBCFunctionObject() = default;
};

// Events that are set after each delivery to an object or function subscriber.
using cvnEventList = std::vector<cvnHANDLE>;

// Result codes of the bus.
constexpr int CVN_BUS_OK = 0;
constexpr int CVN_BUS_FAIL = -1;
constexpr int CVN_BUS_NOT_PUBLISHED = 106;
constexpr int CVN_BUS_NO_SUBSCRIBER_MEMORY = 401;
constexpr int CVN_BUS_NULL_ARGUMENT = 701;
constexpr int CVN_BUS_NO_SUBSCRIPTION_MEMORY = static_cast<int>(0x80000001u);

// Every subscription of this system uses this priority; the placeholder of a declared item
// has kPlaceholderPriority.
constexpr uint8_t CVN_DEFAULT_PRIORITY = 251;

class cvnBCComponent {
public:
    static constexpr uint8_t kPlaceholderPriority = 255;
    // Subscriber states.
    static constexpr int kActive = 1;
    static constexpr int kSuspended = 2;
    // Published-item states.
    static constexpr int kItemSubscribed = 0;
    static constexpr int kItemDeclared = 1;
    static constexpr int kItemActivated = 2;

    cvnBCComponent();
    cvnBCComponent(const cvnBCComponent&) = delete;
    cvnBCComponent& operator=(const cvnBCComponent&) = delete;

    // Start and stop hooks, under the item lock: the node got its first active subscriber /
    // lost its last one; an item got its first / lost its last. Base: 0.
    virtual int OnStart();
    virtual int OnStop();
    virtual int OnItemStart(uint32_t dataId);
    virtual int OnItemStop(uint32_t dataId);

    // Producer side, called by the consumers' subscription operations. 0, 401 without
    // memory, -1 on failure. A new active subscriber receives the current value at once.
    virtual int AddFunctionSubscriber(cvnBCComponent* consumer, cvnBCFunctionObject* function,
                                      const cvnEventList& events, uint32_t dataId, uint8_t priority,
                                      bool suspended);
    virtual int AddObjectSubscriber(cvnBCComponent* consumer, cvnData* target, const cvnEventList& events,
                                    uint32_t dataId, uint8_t priority, bool suspended);
    virtual int AddSubscriber(cvnBCComponent* consumer, cvnDataCallback callback, uint32_t dataId,
                              uint8_t priority, bool suspended);
    virtual int RemoveSubscriber(cvnBCComponent* consumer, uint32_t dataId);
    virtual int SetSubscriberState(int state, cvnBCComponent* consumer, uint32_t dataId);
    // Delivers the current value to every active subscriber in priority order, on the
    // caller's thread, before returning. 0; 106 when the identifier has no entry.
    virtual int Publish(uint32_t dataId);
    // The producer's item object for an identifier. Base: null.
    virtual cvnData* GetDataObject(uint32_t dataId);
    // 1 when the identifier has an entry (the object is stored), else 0.
    virtual int SetDataObject(uint32_t dataId, cvnData* item);

    virtual ~cvnBCComponent();

    // Command items sent through the manager. Base: nothing.
    virtual void ProcessData(cvnData* item);
    // Called by the manager: create the worker and subscriptions. Base: 0.
    virtual int Init();
    virtual int Terminate();

    // Consumer side. 701 for a null producer (or target); 0x80000001 without memory for the
    // record; otherwise the producer's result.
    virtual int SubscribeFunction(cvnBCComponent* producer, uint32_t dataId, cvnBCFunctionObject* function,
                                  const cvnEventList& events, uint8_t priority);
    virtual int SubscribeObject(cvnBCComponent* producer, uint32_t dataId, cvnData* target,
                                const cvnEventList& events, uint8_t priority);
    virtual int Subscribe(cvnBCComponent* producer, uint32_t dataId, uint8_t priority);
    virtual int Unsubscribe(cvnBCComponent* producer, uint32_t dataId);
    virtual int SuspendSubscription(cvnBCComponent* producer, uint32_t dataId);
    virtual int ResumeSubscription(cvnBCComponent* producer, uint32_t dataId);
    virtual void UnsubscribeAll();
    virtual void SuspendAllSubscriptions();
    virtual void ResumeAllSubscriptions();
    // The callback this node subscribes with for an identifier. Base: null.
    virtual cvnDataCallback GetCallback(uint32_t dataId);
    // Called by SuspendComponent after all threads were suspended. Base: nothing.
    virtual void OnSuspended();

    // Producer-side helpers.
    // Declares a published item (with a placeholder subscriber): 0; -1 for items on demand
    // or without memory.
    int DeclareData(uint32_t dataId);
    // A declared item now has a value: 0; 106 when the identifier has no entry.
    int ActivateData(uint32_t dataId);
    // Copies the current value into the target: 0; 106 when the identifier is not published
    // here; -1 when there is no value (or no target).
    int ReadData(cvnData* target);
    // The node keeps no published state for reading; ReadData asks GetDataObject.
    void SetItemsOnDemand() { m_itemsOnDemand = true; }

    // Component threads. RegisterThread starts the worker and keeps it (on failure the
    // caller keeps it); UnregisterThread stops and deletes it. 0 or -1. A component
    // unregisters its workers in its own destructor: the node's destructor stops those left,
    // but by then the derived component's members are gone.
    int RegisterThread(cvnCEventGroupThread* thread);
    int UnregisterThread(cvnCEventGroupThread* thread);
    // Nested: only the first suspend parks the workers, only the matching last resume lets
    // them go on. 0 or -1.
    int SuspendComponent();
    int ResumeComponent();

protected:
    // Passed as the suspended argument of every subscription this node makes.
    bool m_startSuspended = false;

private:
    struct Subscriber;
    struct PublishedItem;
    struct Subscription;
    struct ThreadEntry;

    PublishedItem* FindItem(uint32_t dataId) const;
    Subscriber* FindSubscriber(PublishedItem* entry, cvnBCComponent* consumer) const;
    void ApplyStartRules(PublishedItem* entry);
    void ApplyStopRules(PublishedItem* entry);
    void ChangeState(PublishedItem* entry, Subscriber* subscriber, int state);
    void DeleteItem(PublishedItem* entry);
    // Ends one delivery of the item; the last one unlinks the subscribers removed meanwhile
    // and deletes the entry when none is left.
    void EndDelivery(PublishedItem* entry);
    static void InsertByPriority(PublishedItem* entry, Subscriber* subscriber);
    static void SetEvents(const Subscriber* subscriber);
    // Common path of the three Add*Subscriber operations.
    int AddAnySubscriber(Subscriber* probe, const cvnEventList& events, uint32_t dataId, bool suspended);

    Subscription* FindSubscription(cvnBCComponent* producer, uint32_t dataId) const;
    Subscription* RecordSubscription(cvnBCComponent* producer, uint32_t dataId, uint8_t priority);
    void DropSubscription(Subscription* record);

    uint8_t m_active = 0;
    cvnOSCriticalSection_t m_itemLock{};
    PublishedItem* m_items = nullptr;
    cvnOSCriticalSection_t m_threadLock{};
    bool m_itemsOnDemand = false;
    ThreadEntry* m_threads = nullptr;
    int32_t m_suspendCount = 0;
    Subscription* m_subscriptions = nullptr;
};
