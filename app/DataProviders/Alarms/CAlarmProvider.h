// Turns the alarms component's items into alerts for the user (title, text, display time,
// play mode, sound and whether it replaces an alert still shown) and plays an alert's pattern
// of vibration and sound: one second per character of a 30-second cycle. Owned by the alarm
// flow for the life of the application; interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "GpsFixAlarm.h"
#include "GuidanceAlarms.h"
#include "SunAlarms.h"
#include "AnchorAlarm.h"
#include "cvnAlarmEvent.h"

#include <QString>

#include <cstdint>
#include <memory>

class IUiTimer;

class CAlarmProvider : public CvnDataConsumer {
    Q_OBJECT

public:
    static constexpr uint32_t kGpsFixAlarmId = 0x07000001;
    static constexpr uint32_t kNavAlarmId = 0x07000002;
    static constexpr uint32_t kSunAlarmId = 0x07000003;
    static constexpr uint32_t kAnchorAlarmId = 0x07000004;
    static constexpr uint32_t kGeofenceAlarmId = 0x07000005;
    static constexpr int kDisplayMs = 15000;
    static constexpr int kToneSound = 16560;
    static constexpr int kQuietToneSound = 16550;
    static constexpr int kStepMs = 1000;
    static constexpr int kSingleVibrateMs = 2000;
    static constexpr int kStepVibrateMs = 700;
    // Play modes: the pattern once, the pattern until StopAlarm; any other a single alert.
    static constexpr int kPlayPatternOnce = 1;
    static constexpr int kPlayPatternRepeated = 2;

    CAlarmProvider();
    // Switches the vibrator off while the shell manager still exists.
    ~CAlarmProvider() override;

    void PlayAlarm(int mode, int soundId);
    void StopAlarm();

    int SoundId() const { return m_soundId; }
    int PatternPosition() const { return m_patternPosition; }
    bool IsPlaying() const;

signals:
    void sigSetAlarm(QString title, QString text, int displayMs, int playMode, int soundId, bool replace);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnPlayTimerExpired();

private:
    template <class TRecord>
    void ReadAlarm(uint32_t id, int index, TRecord& record);
    QString NavAlarmText(bool& replace);
    QString DistanceText(int32_t metres);

    cvnGpsFixAlarm_t m_gpsFixAlarm;
    cvnNavAlarm_t m_navAlarm;
    cvnSunAlarm_t m_sunAlarm;
    cvnAnchorAlarm_t m_anchorAlarm;
    cvnAlarmEvent_t m_geofenceAlarm;
    int32_t m_soundId = kToneSound;
    int32_t m_alarmVolume = 0;
    std::unique_ptr<IUiTimer> m_playTimer;
    int32_t m_playMode = 0;
    int32_t m_playSoundId = 0;
    int32_t m_patternPosition = 0;
};
