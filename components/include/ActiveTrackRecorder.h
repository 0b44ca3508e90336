// The active-track recorder of the settings providers, as the navigation-information
// component uses it: positions go into the active track of the user-data store, subject to the
// recorder's state (0 off, 1 recording, 2 hold) and its collect mode and minimum value.
//
// The recorder is created once by the utilities' start-up, which installs it here; it lives
// for the rest of the run. Until then GetActiveTrackRecorder gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnPVTData.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

// The recorder's parameters (payload of command 0x04002003). Byte form (14 bytes): collect
// mode, minimum value, interval, state.
class ActiveTrackParameters : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 14;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, collectMode, minimumValue, interval, state);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, collectMode, minimumValue, interval, state);
    }

    int32_t collectMode = 1;  // 0 distance filter, otherwise time filter
    float minimumValue = 1.0f;
    int16_t interval = 30;
    int32_t state = 1;
};

// The store's recording state (payload of command 0x04002007). Byte form (5 bytes): state,
// flag.
class ActiveTrackRecordingState : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 5;

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, state, flag); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, state, flag); }

    int32_t state = 0;
    uint8_t flag = 0;
};

class ActiveTrackRecorder {
public:
    // AddPosition and SetState: the store refused a point for lack of room.
    static constexpr int kStoreFull = 504;

    // 0 when the point was taken or filtered out; kStoreFull; -1 otherwise.
    virtual int AddPosition(const cvnPVTData_t& position) = 0;
    // 0.
    virtual int SetParameters(const ActiveTrackParameters& parameters) = 0;
    virtual void GetParameters(ActiveTrackParameters& parameters) = 0;
    // 1 restarts, 2 holds, 0 stops and closes the segment. 0; for 0 the result of closing it
    // (kStoreFull or -1 when the store refuses the closing point).
    virtual int SetState(int32_t state) = 0;
    virtual int Restart() = 0;
    // Appends the pending point again, or restarts; the result may be ignored.
    virtual int Flush() = 0;
    virtual int SetRecordingState(const ActiveTrackRecordingState& state) = 0;

protected:
    virtual ~ActiveTrackRecorder() = default;
};

inline std::atomic<ActiveTrackRecorder*>& ActiveTrackRecorderSlot()
{
    static std::atomic<ActiveTrackRecorder*> recorder{nullptr};
    return recorder;
}
// The recorder, or null when it was not created.
inline ActiveTrackRecorder* GetActiveTrackRecorder() { return ActiveTrackRecorderSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetActiveTrackRecorder(ActiveTrackRecorder* recorder) { ActiveTrackRecorderSlot().store(recorder); }
