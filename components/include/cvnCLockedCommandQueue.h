// The queue through which producer threads hand commands to a component's worker: a
// cvnCCommandQueue of 32-bit words guarded by a critical section.
//
// A command record is one entry of the ring: the command code, its accounting words, and a
// payload record (a cvnSerialObject) constructed in place at the next 16-byte boundary. The
// ring never grows, so a record never moves while the worker carries it out outside the lock.
//
// Capacity. Each kind of record has a nominal size in words (code word included); the queue's
// capacity is given in those words and every record counts its nominal size plus one length
// word against it. The ring itself is sized from sizeof of the payloads on this host and is
// large enough that a record within the capacity always finds room, so a queue holds the same
// number of records on every target.
//
// Urgent records go in front of the records the worker has not taken yet; the one it is
// carrying out (returned by Front and not yet popped) stays first, is never returned for a
// second run and is removed by the next Pop.
//
// Lock order: the queue lock, then the lock of the data item whose value is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "cvnCCommandQueue.h"
#include "cvnCDataItem.h"
#include "cvnCLockGuard.h"
#include "cvnData.h"
#include "cvnIntValue.h"
#include "cvnOSAbstraction.h"
#include "cvnSerialObject.h"

// Payload records that their owning subsystems define.
class cvnCSettingValue;
class cvnPVTData_t;
class cvnOffRoadGuidanceData_t;
class cvnDetailedPVTData_t;

// The integer that PostInt takes from an item's value; owners of other one-integer source
// records add an overload next to their record.
inline int32_t cvnFirstIntField(const cvnIntValue_t& record) { return record.m_value; }

class cvnCLockedCommandQueue {
public:
    // Results of the posting operations.
    static constexpr int kPosted = 1;
    // No room, or an item that is null or does not hold the operation's record type.
    static constexpr int kRefused = 0;

    // Nominal record sizes in words, code word included.
    static constexpr uint32_t kValueWords = 9;
    static constexpr uint32_t kRecordWords = 3;
    static constexpr uint32_t kPVTWords = 27;
    static constexpr uint32_t kGuidanceWords = 31;
    static constexpr uint32_t kIntWords = 3;
    static constexpr uint32_t kNavInfoWords = 39;
    static constexpr uint32_t kMaxNominalWords = 64;

    // capacityWords: the capacity in nominal words (see above). The queue never grows.
    explicit cvnCLockedCommandQueue(uint32_t capacityWords);
    // Destroys the payloads still queued, deletes the lock, then frees the ring.
    ~cvnCLockedCommandQueue();
    cvnCLockedCommandQueue(const cvnCLockedCommandQueue&) = delete;
    cvnCLockedCommandQueue& operator=(const cvnCLockedCommandQueue&) = delete;

    // Posting: kPosted or kRefused. The payload is copied from the item's value under the
    // item's lock; when that lock fails the record is queued with the payload's empty value.
    // Each operation's record type is the one named in its default; tests and owners may
    // name another record of the same role.
    template <class TRecord = cvnCSettingValue>
    int PostValue(uint32_t code, cvnData* item, bool urgent)
    {
        return PostItem<TRecord, kValueWords>(code, item, urgent);
    }
    template <class TRecord = cvnPVTData_t>
    int PostPVT(uint32_t code, cvnData* item, bool urgent)
    {
        return PostItem<TRecord, kPVTWords>(code, item, urgent);
    }
    template <class TRecord = cvnOffRoadGuidanceData_t>
    int PostGuidance(uint32_t code, cvnData* item, bool urgent)
    {
        return PostItem<TRecord, kGuidanceWords>(code, item, urgent);
    }
    template <class TRecord = cvnDetailedPVTData_t>
    int PostNavInfo(uint32_t code, cvnData* item, bool urgent)
    {
        return PostItem<TRecord, kNavInfoWords>(code, item, urgent);
    }
    // A cvnIntValue_t holding cvnFirstIntField of the item's value.
    template <class TSource = cvnIntValue_t>
    int PostInt(uint32_t code, cvnData* item, bool urgent)
    {
        auto* source = dynamic_cast<cvnCDataItem<TSource>*>(item);
        if (source == nullptr) {
            return kRefused;
        }
        return Post<cvnIntValue_t, kIntWords>(code, urgent, [source](cvnIntValue_t& payload) {
            ItemLock lock(*source);
            if (lock.Holds()) {
                payload.m_value = cvnFirstIntField(source->Record());
            }
        });
    }
    // A cvnIntValue_t holding the given record's integer; no item is involved.
    int PostRecord(uint32_t code, const cvnIntValue_t& record, bool urgent);

    // A copy of the value of a cvnCDataItem<TRecord> in a record of NominalWords.
    template <class TRecord, uint32_t NominalWords>
    int PostItem(uint32_t code, cvnData* item, bool urgent)
    {
        auto* source = dynamic_cast<cvnCDataItem<TRecord>*>(item);
        if (source == nullptr) {
            return kRefused;
        }
        return Post<TRecord, NominalWords>(code, urgent, [source](TRecord& payload) {
            ItemLock lock(*source);
            if (lock.Holds()) {
                source->GetRecord(payload);
            }
        });
    }

    // The general form: under the queue lock, reserve the record, write the code, construct
    // a TPayload in place and let fill(payload) set it.
    template <class TPayload, uint32_t NominalWords, class TFill>
    int Post(uint32_t code, bool urgent, TFill&& fill)
    {
        static_assert(std::is_base_of_v<cvnSerialObject, TPayload>, "a payload is a serial record");
        static_assert(alignof(TPayload) <= kPayloadAlign, "payloads are placed at 16-byte boundaries");
        static_assert(NominalWords >= 1 && NominalWords <= kMaxNominalWords, "nominal size out of range");
        constexpr uint32_t words = RecordWords(sizeof(TPayload));
        static_assert(words + 1 <= kRingScale * (NominalWords + 1),
                      "the payload outgrew the room its nominal size gives it: raise kRingScale");

        cvnCLockGuard guard(&m_lock);
        uint32_t* record = Reserve(words, NominalWords + 1, urgent);
        if (record == nullptr) {
            return kRefused;
        }
        record[kCodeWord] = code;
        // Until the payload is constructed the record counts as empty: a constructor that
        // throws leaves a record that Front and Pop pass over.
        TPayload* payload = ::new (PayloadPlace(record)) TPayload();
        const cvnSerialObject* base = payload;
        record[kOffsetWord] = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(base) -
                                                    reinterpret_cast<const unsigned char*>(record));
        fill(*payload);
        return kPosted;
    }

    // The first record: true with its code and payload, false when the queue is empty. The
    // record becomes the one in progress and is returned again until Pop removes it.
    bool Front(uint32_t& code, cvnSerialObject*& payload);
    // Destroys the payload of the record in progress (else of the first record) and removes
    // the record: 1, or 0 when the queue is empty.
    int Pop();

private:
    // Record layout in the ring's words: code, counted words, offset of the payload's
    // cvnSerialObject from the record (0 while there is none), then the aligned payload.
    static constexpr uint32_t kCodeWord = 0;
    static constexpr uint32_t kChargeWord = 1;
    static constexpr uint32_t kOffsetWord = 2;
    static constexpr uint32_t kHeaderWords = 3;
    static constexpr uint32_t kPayloadAlign = 16;
    // The ring has this many words for each nominal word, and the slack below.
    static constexpr uint32_t kRingScale = 4;
    static constexpr uint32_t kRingSlackWords = 3 * kRingScale * (kMaxNominalWords + 1);

    static constexpr uint32_t RecordWords(size_t payloadBytes)
    {
        return kHeaderWords + (kPayloadAlign / sizeof(uint32_t) - 1) +
               static_cast<uint32_t>((payloadBytes + sizeof(uint32_t) - 1) / sizeof(uint32_t));
    }
    static void* PayloadPlace(uint32_t* record);
    static cvnSerialObject* PayloadOf(uint32_t* record);

    // Holds an item's own lock for a scope (no lock for an item built without one).
    class ItemLock {
    public:
        explicit ItemLock(cvnData& item) : m_item(item), m_held(item.Lock() == 0) {}
        ~ItemLock()
        {
            if (m_held) {
                m_item.Unlock();
            }
        }
        ItemLock(const ItemLock&) = delete;
        ItemLock& operator=(const ItemLock&) = delete;
        bool Holds() const { return m_held; }

    private:
        cvnData& m_item;
        bool m_held;
    };

    // Under the lock: a record of words payload words counting charge, or null.
    uint32_t* Reserve(uint32_t words, uint32_t charge, bool urgent);
    static void DestroyPayload(uint32_t* record);
    // Removes the empty records at the head of the ring.
    void DropEmptyHeads();

    cvnOSCriticalSection_t m_lock{};
    cvnCCommandQueue m_ring;
    uint32_t m_capacity;
    uint32_t m_charged = 0;
    uint32_t* m_current = nullptr;  // the record in progress
};
