// Records, items and nodes shared by the bus tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnSerialObject.h"

namespace bustest {

// A number and a text: enough to see fields after a text stay in step.
struct Sample : cvnSerialObject {
    int32_t number = 0;
    std::string name;
    int32_t after = 0;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (buffer.Write(&number, sizeof number) != 0 || buffer.WriteText(name) != 0) {
            return -1;
        }
        return buffer.Write(&after, sizeof after);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        if (buffer.Read(&number, sizeof number) != 0 || buffer.ReadText(name) != 0) {
            return -1;
        }
        return buffer.Read(&after, sizeof after);
    }
};

using SampleItem = cvnCDataItem<Sample>;

// Records of other types with Sample's byte form: one of the same size, one larger.
struct TwinSample : Sample {};
struct WideSample : Sample {
    int32_t extra = 0;
};

// A producer that answers GetDataObject with its own item and counts its start hooks.
class Producer : public cvnBCComponent {
public:
    explicit Producer(uint32_t id, bool useLock = true) : item(id, useLock) {}
    ~Producer() override = default;

    int OnStart() override
    {
        ++starts;
        return startResult;
    }
    int OnStop() override
    {
        ++stops;
        return 0;
    }
    int OnItemStart(uint32_t) override
    {
        ++itemStarts;
        return 0;
    }
    int OnItemStop(uint32_t) override
    {
        ++itemStops;
        return 0;
    }
    cvnData* GetDataObject(uint32_t id) override { return id == item.GetDataID() && offerItem ? &item : nullptr; }

    // Changes the value under the item's lock, then publishes.
    void Set(int32_t number)
    {
        item.Lock();
        item.Record().number = number;
        item.Unlock();
        Publish(item.GetDataID());
    }

    SampleItem item;
    bool offerItem = true;
    int startResult = 0;
    int starts = 0;
    int stops = 0;
    int itemStarts = 0;
    int itemStops = 0;
};

// A consumer that copies each delivery into its own item and notes (tag, number).
class Consumer : public cvnBCComponent {
public:
    Consumer(uint32_t id, int tag, std::vector<std::pair<int, int>>* log = nullptr) : item(id, true), tag(tag), log(log) {}

    cvnDataCallback GetCallback(uint32_t) override { return &Consumer::OnData; }

    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* data)
    {
        auto* self = static_cast<Consumer*>(consumer);
        self->item.SetData(data);
        ++self->deliveries;
        if (self->log != nullptr) {
            self->log->emplace_back(self->tag, self->item.Record().number);
        }
        return 0;
    }

    void StartSuspended(bool value) { m_startSuspended = value; }

    SampleItem item;
    int tag;
    std::vector<std::pair<int, int>>* log;
    int deliveries = 0;
};

}  // namespace bustest
