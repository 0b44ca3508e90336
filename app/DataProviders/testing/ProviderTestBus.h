// The bus around a provider under test: a component manager without a platform, and producer
// nodes that count the subscriptions they are asked for and may hold and publish the items
// of one record type.
#pragma once

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>

namespace providertest {

class BusManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// Components the test owns stay with it when the manager shuts down.
inline void KeepComponent(cvnBCComponent*) {}

// A producer that holds no values and counts the subscriptions of each item.
class CountingNode : public cvnBCComponent {
public:
    int AddSubscriber(cvnBCComponent* consumer, cvnDataCallback callback, uint32_t dataId, uint8_t priority,
                      bool suspended) override
    {
        ++subscribed[dataId];
        return cvnBCComponent::AddSubscriber(consumer, callback, dataId, priority, suspended);
    }
    int RemoveSubscriber(cvnBCComponent* consumer, uint32_t dataId) override
    {
        ++unsubscribed[dataId];
        return cvnBCComponent::RemoveSubscriber(consumer, dataId);
    }

    std::map<uint32_t, int> subscribed;
    std::map<uint32_t, int> unsubscribed;
};

// A producer of one record type: holds the values it was given and publishes them on request.
template <class TRecord>
class RecordNode : public CountingNode {
public:
    using Item = cvnCDataItem<TRecord>;

    // Off: a new subscriber is not given the value held and waits for the next Send, as from a
    // producer that keeps nothing for late subscribers.
    bool givesHeldValue = true;

    cvnData* GetDataObject(uint32_t id) override
    {
        const auto found = items.find(id);
        return givesHeldValue && found != items.end() ? found->second.get() : nullptr;
    }
    // Held from now on; published to the subscribers there are.
    void Hold(uint32_t id, const TRecord& record)
    {
        std::unique_ptr<Item>& item = items[id];
        if (item == nullptr)
            item = std::make_unique<Item>(id, true);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        SetDataObject(id, item.get());
    }
    void Send(uint32_t id, const TRecord& record)
    {
        Hold(id, record);
        cvnBCComponent::Publish(id);
    }

    std::map<uint32_t, std::unique_ptr<Item>> items;
};

}  // namespace providertest
