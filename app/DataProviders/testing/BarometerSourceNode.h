// The navigation-information side of the barometer on the test bus: publishes the pressure
// history and the current reading as that component does, and counts the subscriptions to them.
#pragma once

#include "BarometerHistory.h"
#include "CBarometerDataProvider.h"
#include "ProviderTestBus.h"
#include "cvnAltimeterData.h"
#include "cvnCDataItem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace providertest {

class BarometerSourceNode : public CountingNode {
public:
    // Neither item is given before its first publication.
    cvnData* GetDataObject(uint32_t id) override
    {
        if (id == history.GetDataID() && holdsHistory)
            return &history;
        if (id == reading.GetDataID() && holdsReading)
            return &reading;
        return nullptr;
    }
    // samples[slot] is the newest; at most the record's slots are taken.
    void PublishHistory(int16_t slot, const std::vector<int32_t>& samples,
                        int32_t lastUpdate = BarometerHistoryRecord::kNever)
    {
        history.Lock();
        history.Record().lastUpdate = lastUpdate;
        history.Record().currentSlot = slot;
        std::copy_n(samples.begin(), std::min<size_t>(samples.size(), BarometerHistoryRecord::kSlots),
                    history.Record().samples);
        history.Unlock();
        holdsHistory = true;
        SetDataObject(history.GetDataID(), &history);
        Publish(history.GetDataID());
    }
    void PublishReading(double pascals)
    {
        reading.Lock();
        reading.Record().reading = pascals;
        reading.Unlock();
        holdsReading = true;
        SetDataObject(reading.GetDataID(), &reading);
        Publish(reading.GetDataID());
    }

    cvnCDataItem<BarometerHistoryRecord> history{CBarometerDataProvider::kHistoryId, true};
    cvnCDataItem<cvnAltimeterData_t> reading{CBarometerDataProvider::kCurrentId, true};
    bool holdsHistory = false;
    bool holdsReading = false;
};

}  // namespace providertest
