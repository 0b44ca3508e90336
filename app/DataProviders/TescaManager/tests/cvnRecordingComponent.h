// A bus node that records the identifiers of the items sent to it, and answers the guidance
// sound command in place when asked to.
#pragma once

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnData.h"
#include "cvnSoundCommand_t.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingComponent : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(item->GetDataID());
        if (answerSound >= 0) {
            if (auto* sound = dynamic_cast<cvnCDataItem<cvnSoundCommand_t>*>(item); sound && sound->Lock() == 0) {
                folders.push_back(sound->Record().m_fileName);
                sound->Record().m_status = 0;
                sound->Record().m_soundId = answerSound;
                sound->Unlock();
            }
        }
        if (onData)
            onData(item);
    }
    std::vector<uint32_t> Ids()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }

    std::mutex mutex;
    std::vector<uint32_t> ids;
    std::vector<std::string> folders;
    int answerSound = -1;
    std::function<void(cvnData*)> onData;
};
