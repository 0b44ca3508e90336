// The handle through which a screen uses the device's media programs. Each owner (the media
// flow, the attachment browser, the track replay and point-of-interest picture screens) makes
// one; the first makes the four program clients, the last one's end closes them. Every event
// of the programs reaches every owner's callbacks, on the client thread: owners hand them on
// through queued signals and never touch widgets there.
//
// A program stays open while any owner holds a use of it (Acquire... adds one when the start
// succeeds, Release... takes one away and closes the program with the last).
#pragma once

#include "CMediaAppClient.h"
#include "MediaPointQuery.h"
#include "MediaProgramClients.h"

#include <QString>

class CMediaAppsManager {
public:
    static constexpr int kMaxListeners = 10;
    enum class Program { Player, Photos, Camera, PhotoPad };

    CMediaAppsManager();
    // Waits for a dispatch to the owner that is running on the client thread, so that no
    // callback reaches the owner once this returns.
    ~CMediaAppsManager();
    CMediaAppsManager(const CMediaAppsManager&) = delete;
    CMediaAppsManager& operator=(const CMediaAppsManager&) = delete;

    // The owner's callbacks, called with the owner; null ones are skipped.
    void SetListener(MediaEventCallback event, MediaCopyDataCallback copyData, void* owner);

    // The clients, while any manager exists (null otherwise).
    static CMediaPlayerClient* Player();
    static CPhotosClient* Photos();
    static CCameraOverlayClient* Camera();
    static CPhotoPadClient* PhotoPad();

    // Uses 0 the video screen, 1 audio playback, 2 the voice recorder, 3 full-screen playback.
    bool AcquirePlayer(int use, int argument, const MediaAppRect& rect);
    void ReleasePlayer();
    bool AcquirePhotos(bool videos, int argument, const MediaAppRect& rect);
    void ReleasePhotos();
    bool AcquireCamera(bool photo, const MediaAppRect& rect);
    void ReleaseCamera();
    bool AcquirePhotoPad(int mode, int modeParameter, const MediaAppRect& rect);
    bool AcquirePhotoPad(int mode, const MediaAppRect& rect) { return AcquirePhotoPad(mode, 0, rect); }
    void ReleasePhotoPad();

    // The picture values again and Photos told to reload the background, while Photos runs for
    // an owner.
    void OnBackgroundChanged();
    // The player turned for the orientation tag of the file: the angle, -1 without a path or
    // player.
    int SetPlayerRotation(const QString& path);
    // The sorted media point list for Photos (kind 0 pictures, 1 movies, 2 sounds), held until
    // CloseMediaQuery; false when a distance sort fell back to the date.
    bool OpenMediaQuery(int kind);
    void CloseMediaQuery();
    void WritePictureSettings();
    QString GetBackgroundPath();

    static int UseCount(Program program);
    static int ListenerCount();

private:
    static int32_t DispatchEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user);
    static int32_t DispatchCopyData(uint32_t id, uint32_t size, const void* data, void* user);
    static void InstallDispatch(CMediaAppsManager* manager);
    template <typename Call>
    static int32_t ForEachListener(void* user, Call call);
    bool AddListener();
    void RemoveListener();

    MediaEventCallback m_event = nullptr;
    MediaCopyDataCallback m_copyData = nullptr;
    void* m_owner = nullptr;
    int m_slot = -1;
    MediaPointQuery m_query;
};

// Plays the file in the media player over the whole screen, outside any manager (the product
// demonstration): false for an empty path, while the player or the camera is open, or when
// the player cannot be started or its window does not show.
bool PlayInMediaPlayer(const QString& path);
// Installs PlayInMediaPlayer as the screen link PlayFileInMediaPlayer (ScreenLinks.h).
void InstallMediaScreenLinks();
