// The four media programs' clients: the player, the picture and video browser ("Photos"), the
// camera overlay and the photo pad. Each adds its commands to CMediaAppClient; a command
// without a program window sends nothing and answers 0 (false, -1 where given).
#pragma once

#include "CMediaAppClient.h"

#include <QString>
#include <QStringList>

#include <optional>

// Rectangles in messages, as two 16-bit halves per word (the low half masked to 16 bits).
// The player: wParam top << 16 | left, lParam bottom << 16 | right.
cvnHost::WParam PackPlayerFirst(int left, int top);
cvnHost::LParam PackPlayerSecond(int right, int bottom);
// Photos and the photo pad: wParam left << 16 | top, lParam right << 16 | bottom.
cvnHost::WParam PackPhotosFirst(int left, int top);
cvnHost::LParam PackPhotosSecond(int right, int bottom);

class CMediaPlayerClient : public CMediaAppClient {
public:
    static constexpr char16_t kProgramFile[] = u"MediaPlayer.exe";
    static constexpr char16_t kWindowName[] = u"MediaApp_Player";
    // Start kinds.
    static constexpr int kAudio = 0;
    static constexpr int kVideo = 1;
    static constexpr int kRecorder = 2;
    static constexpr int kFullScreenPlayback = 7;

    explicit CMediaPlayerClient(const QString& programPath);

    // Remembers the video mode (kinds 1 and 3) and the rectangle, then starts.
    bool Start(int kind, int argument, int left, int top, int right, int bottom);
    bool Start(int kind, int argument, const MediaAppRect& rect)
    {
        return Start(kind, argument, rect.left, rect.top, rect.right, rect.bottom);
    }

    // Modes 0..3 (3 sends the command of 0); video mode for 0 and 3. Larger values do nothing.
    cvnHost::LResult SetMode(int mode);
    // A path of more than 3 characters: true when the player answers 0. Otherwise the resume
    // command is posted and the answer is false.
    bool Play(const QString& path);
    bool Pause();
    cvnHost::LResult Stop();
    bool StopAsync();
    bool Forward();
    bool Rewind();
    cvnHost::LResult SetRotation(int degrees);
    cvnHost::LResult SetVideoRect(int left, int top, int right, int bottom);
    // The length in seconds; -1 without a window or a path.
    int GetDuration(const QString& path);
    // 1 playing, 2 paused, other values nothing playing.
    int GetState();
    bool SetVisible(bool visible);
    // 0..2 (the progress display setting); other values do nothing.
    bool SetProgressDisplay(int display);

    bool VideoMode() const { return m_videoMode; }

private:
    bool m_videoMode = false;
};

class CPhotosClient : public CMediaAppClient {
public:
    static constexpr char16_t kProgramFile[] = u"Photos.exe";
    static constexpr char16_t kWindowName[] = u"MediaPhotos";
    static constexpr int kPictures = 3;
    static constexpr int kVideoThumbnails = 4;
    // The answer of GetFileForMap: a path of 256 units, then latitude and longitude as floats.
    static constexpr uint32_t kFileForMapBytes = 520;
    static constexpr uint32_t kFileForMapLatitudeOffset = 512;
    static constexpr uint32_t kFileForMapLongitudeOffset = 516;
    static constexpr uint32_t kPathUnits = 260;

    explicit CPhotosClient(const QString& programPath);

    bool Start(int kind, int argument, int left, int top, int right, int bottom);
    bool Start(int kind, int argument, const MediaAppRect& rect)
    {
        return Start(kind, argument, rect.left, rect.top, rect.right, rect.bottom);
    }

    bool SetRect(int left, int top, int right, int bottom);
    bool SetRect(const MediaAppRect& rect) { return SetRect(rect.left, rect.top, rect.right, rect.bottom); }
    bool SetFullScreen();
    bool StartSlideShow();
    bool Rotate();
    bool Back();
    // True when the program answers that it deleted the file.
    bool DeleteCurrent();
    bool DeleteAll();
    bool SetSelectMode(bool on);
    bool SetVisible(bool visible);
    // 1 next, 2 previous, 0 after the shown video file was deleted.
    bool Step(int n);
    bool SettingsChanged();
    // The selected files separated by ";": CMediaAppClient::Request's answer.
    int32_t GetSelection(uint32_t capacity, void* buffer);
    // 0 saved, 1 only JPEG can be rotated, other values: no EXIF data or not readable.
    cvnHost::LResult SaveRotation();
    // Minimum latitude, maximum latitude, minimum longitude, maximum longitude.
    int32_t GetListBounds(float bounds[4]);
    // kFileForMapBytes bytes.
    int32_t GetFileForMap(void* buffer);
    // kPathUnits units.
    int32_t GetCurrentFile(char16_t* buffer);
    cvnHost::LResult PrepareWallpaper();
    cvnHost::LResult Scroll(bool up);
    bool Refresh();
    cvnHost::LResult SetSelection(const QString& files);
    // A null path posts the reload without a path.
    cvnHost::LResult ReloadBackground(const QString& path);
};

// The files selected in the picture browser: asked for into a buffer of the first size, asked
// again into one of the size the browser wants when that is larger (up to the most), the text
// up to its first zero split at ";". The first answer is kept (kFailed without a browser); the
// files are there only when a list came.
struct PhotosSelection {
    int32_t firstAnswer = CMediaAppClient::kFailed;
    std::optional<QStringList> files;
};
PhotosSelection ReadPhotosSelection(CPhotosClient* photos, uint32_t firstBytes, uint32_t mostBytes);

class CCameraOverlayClient : public CMediaAppClient {
public:
    static constexpr char16_t kProgramFile[] = u"camera.exe";
    static constexpr char16_t kWindowName[] = u"MediaApp_CameraOverlay";
    static constexpr int kPhoto = 5;
    static constexpr int kVideo = 6;

    explicit CCameraOverlayClient(const QString& programPath);

    // Writes the camera's registry values (folders, then the video values for kind 6 or the
    // still values otherwise) and remembers the rectangle, then starts.
    bool Start(int kind, int argument, int left, int top, int right, int bottom);
    bool Start(int kind, int argument, const MediaAppRect& rect)
    {
        return Start(kind, argument, rect.left, rect.top, rect.right, rect.bottom);
    }

    // These check that the program window still exists first.
    bool SetVisible(bool visible);
    bool Shoot(bool fromButton);
    // Names of at least 4 characters; kFailed for shorter ones.
    cvnHost::LResult ShootToFile(const QString& name, bool fromButton);
    bool Record(bool start);
    cvnHost::LResult RecordToFile(const QString& name);
    cvnHost::LResult Activate(int n);
    cvnHost::LResult Zoom(bool in);
    bool NotifyF3Key();
    // After the still or video values were written.
    bool NotifySettingsChanged();

    // The still or video registry values, then the settings-changed message while the camera
    // runs.
    void WriteStillSettings();
    void WriteVideoSettings();
};

class CPhotoPadClient : public CMediaAppClient {
public:
    static constexpr char16_t kProgramFile[] = u"Photopad.exe";
    static constexpr char16_t kWindowName[] = u"MediaApp_PhotoPad";
    static constexpr int kPhotoPad = 8;

    explicit CPhotoPadClient(const QString& programPath);

    bool Start(int kind, int argument, int left, int top, int right, int bottom);
    bool Start(int kind, int argument, const MediaAppRect& rect)
    {
        return Start(kind, argument, rect.left, rect.top, rect.right, rect.bottom);
    }

    // 3 embedded preview, 4 full screen, 5 the photo pad screen.
    cvnHost::LResult SetMode(int a, int b);
    cvnHost::LResult SetRect(int left, int top, int right, int bottom);
    cvnHost::LResult SetRect(const MediaAppRect& rect) { return SetRect(rect.left, rect.top, rect.right, rect.bottom); }
    cvnHost::LResult OpenFile(const QString& path);
    bool SetVisible(bool visible);
    bool CenterButton();
    cvnHost::LResult SetFullView(bool full);
};

// The program path of a media program file: the application directory's "\APP\Media\".
QString MediaProgramPath(const QString& programFile);
