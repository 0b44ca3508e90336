// Track play: a saved track replayed on the map. A marker moves along the track at the recorded
// pace, or a whole factor faster; the play-track screen pauses and resumes it and, on products
// with media, it stops at each point that carries pictures, sounds or videos so that the screen
// can show them. The map view takes the marker's position from it before every redraw.
//
// Slow, empty and sub-second segments (below 0.5 m/s, of no length, or shorter than one
// second's travel) are passed over at once. UI thread only.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class UgdsApi;

// A media file of a track and, as decimal text, the index of the track point it belongs to.
struct PlayTrackMedia {
    QString path;
    QString pointIndex;
};
using PlayTrackMediaList = std::shared_ptr<const std::vector<PlayTrackMedia>>;

// The track to play: its store id and its media (null or empty for none).
struct PlayTrackObject {
    uint32_t id = 0;
    PlayTrackMediaList media;
};

class IPlayTrackManager {
public:
    // Moves the replay on and gives the marker's position in degrees; false while paused, at the
    // end of the track and without a store.
    virtual bool GetCurrentPosition(double& latitude, double& longitude) = 0;
    virtual ~IPlayTrackManager() = default;
    // From the point at startIndex; false for a track of fewer than two points, a start at or
    // past its last point, or no store.
    virtual bool Start(const PlayTrackObject& track, int startIndex) = 0;
    // 1, 2, 5 or 10 from the screen.
    virtual void SetSpeedFactor(double factor) = 0;
    virtual void Pause() = 0;
    // The time paused does not count as travel.
    virtual void Resume() = 0;
    virtual bool NextMediaPoint() = 0;
    virtual bool PrevMediaPoint() = 0;
    virtual bool HasNextMediaPoint() = 0;
    virtual bool HasPrevMediaPoint() = 0;
    // slot: a SLOT() text of receiver; an earlier identical connection is dropped first.
    virtual void ConnectPlayTrackMedia(QObject* receiver, const char* slot) = 0;
    virtual void ConnectEndOfTrack(QObject* receiver, const char* slot) = 0;
    // The play-track screen plays a video in its small window over the map, and stops doing so.
    virtual void VideoWindowShown() {}
    virtual void VideoWindowHidden() {}
};

// What the map view's replay takes: the manager's position, longitude first. The manager must
// outlive the replay.
std::function<bool(double& longitude, double& latitude)> ReplayPositionSourceOf(IPlayTrackManager* manager);

// The map flow as the track screens use it for a replay.
class IPlayTrackMapFlow {
public:
    virtual ~IPlayTrackMapFlow() = default;
    // Hands the replay of trackId to the map flow, which starts it on the map view; cancelSlot
    // of caller hears when the user leaves it.
    virtual void StartPlayTrack(QObject* caller, const char* cancelSlot, const QRect& view, uint32_t trackId,
                                IPlayTrackManager* manager) = 0;
    // Asks the map flow to redraw the map.
    virtual void UpdateMap() = 0;
};

class CPlayTrackProvider : public QObject, public IPlayTrackManager {
    Q_OBJECT

public:
    static constexpr unsigned short kEndOfTrackButtons = 0x4010;
    // The message box of the end: (text, title, buttons, receiver, result slot).
    using MessageBoxCall = std::function<void(const QString& text, const QString& title, unsigned short buttons,
                                              QObject* receiver, const char* resultSlot)>;

    // Starts at the track's first point; store null: nothing plays.
    CPlayTrackProvider(UgdsApi* store, const PlayTrackObject& track);
    ~CPlayTrackProvider() override;
    CPlayTrackProvider(const CPlayTrackProvider&) = delete;
    CPlayTrackProvider& operator=(const CPlayTrackProvider&) = delete;

    bool GetCurrentPosition(double& latitude, double& longitude) override;
    bool Start(const PlayTrackObject& track, int startIndex) override;
    void SetSpeedFactor(double factor) override;
    void Pause() override { m_paused = true; }
    void Resume() override;
    bool NextMediaPoint() override { return JumpToMediaPoint(true); }
    bool PrevMediaPoint() override { return JumpToMediaPoint(false); }
    bool HasNextMediaPoint() override;
    bool HasPrevMediaPoint() override;
    void ConnectPlayTrackMedia(QObject* receiver, const char* slot) override;
    void ConnectEndOfTrack(QObject* receiver, const char* slot) override;
    void VideoWindowShown() override { m_videoWindowShown = true; }
    void VideoWindowHidden() override { m_videoWindowShown = false; }

    // Tests only: in place of the message-box flow (null gives it back).
    void SetMessageBoxCallForTest(MessageBoxCall call);

    bool IsPaused() const { return m_paused; }
    double SpeedFactor() const { return m_speedFactor; }
    int CurrentIndex() const { return m_currentIndex; }
    int LastIndex() const { return m_lastIndex; }
    int LowestMediaIndex() const { return m_lowestMediaIndex; }
    int HighestMediaIndex() const { return m_highestMediaIndex; }
    bool IsVideoWindowShown() const { return m_videoWindowShown; }

signals:
    void SrartPlayTrackMediaSignal(QStringList& files);
    void EndOfTrackSignal();

public slots:
    // The answer of the end's message box.
    void OnEndOfPlayTrack(int answer);

private:
    struct Point {
        double longitude = 0.0;  // radians
        double latitude = 0.0;
        double elevation = 0.0;  // metres
        uint32_t time = 0;       // seconds
        uint8_t flags = 0;       // bit 0: media
    };

    bool LoadPoint(int index, Point& point);
    bool Advance();
    bool JumpToMediaPoint(bool forward);
    bool HasUnshownMedia() const;
    void ShowEndOfTrack();

    Point m_current;
    Point m_next;
    double m_deltaLongitude = 0.0;
    double m_deltaLatitude = 0.0;
    UgdsApi* m_store;
    uint32_t m_trackId = 0;
    int m_currentIndex = 0;
    int m_nextIndex = 0;
    int m_lastIndex = -1;
    int m_shownMediaIndex = -1;
    int m_lowestMediaIndex = -1;
    int m_highestMediaIndex = -1;
    uint32_t m_segmentStartTick = 0;
    uint32_t m_lastUpdateTick = 0;
    double m_segmentSpeed = 0.0;
    double m_speedFactor = 1.0;
    double m_segmentLength = 0.0;
    double m_travelled = 0.0;
    bool m_paused = false;
    bool m_videoWindowShown = false;
    PlayTrackMediaList m_media;
    MessageBoxCall m_messageBox;
};
