// The user-data manager's bus consumer: the visibility settings go into the store's
// visibility mask, the data-storage setting switches the store's folders.
#pragma once

#include "CvnDataConsumer.h"

#include <cstdint>

namespace UserDataObjects {
class UgdsManager;
}

class UgdsSubscriber : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kTrackSaveStopped = 0x04000005;
    static constexpr uint32_t kTrackRestoreFailed = 0x04000006;
    static constexpr int32_t kAllGeocacheBits = 0x7C;

    explicit UgdsSubscriber(UserDataObjects::UgdsManager* manager);
    ~UgdsSubscriber() override;

    bool ShowGeocaches() const { return m_showGeocaches; }
    bool FilterKnown() const { return m_filterKnown; }
    int32_t GeocacheFilter() const { return m_geocacheFilter; }

    // One setting value as it arrives (also the tests' way in).
    void Apply(uint32_t dataId, int32_t value);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    void ApplyGeocacheBits();

    UserDataObjects::UgdsManager* m_manager;
    bool m_showGeocaches = true;
    bool m_filterKnown = false;
    int32_t m_geocacheFilter = kAllGeocacheBits;
};
