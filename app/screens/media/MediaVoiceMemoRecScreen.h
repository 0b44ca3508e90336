// The voice memo recorder: the media player program records, in its recorder mode, into one
// cache file in the device media folder; the screen starts, pauses, resumes and stops it,
// shows the recorded time on a 500 ms timer, stops by itself at the memo time limit of the
// media settings, and copies the cache to the next numbered "MEMO" file of the chosen "Audio"
// folder (the device memory when the card cannot take it), named with the memo's duration and
// the place where recording started. The saved memo can then be deleted again or attached to a
// user object. The media flow makes the screen with its apps manager and hears of each new memo
// through NewMediaCreated.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

#include <cstdint>
#include <functional>

class CMediaAppsManager;
class CMediaPlayerClient;
class QTimer;

class MediaVoiceMemoRecScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    enum State { kIdle = 0, kRecording = 1, kPaused = 2, kStopped = 3 };

    // The apps manager is not owned; it may be null (then no program is used). oneShot: the
    // media flow was opened by another area to obtain one memo, so attaching is not offered.
    MediaVoiceMemoRecScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, bool oneShot);
    // A recording in progress is left to the program; the cache file stays.
    ~MediaVoiceMemoRecScreen() override;

    int RecordState() const { return m_nState; }
    const QString& SavedPath() const { return m_strSavedPath; }
    bool TimerRunning() const;

    // The recorder's cache file and the folder a memo goes to (device paths, "\" separators).
    static QString CacheFilePath();
    static QString AudioFolder(bool card);
    // The next memo's path in the folder for that position tag, the folder made first; empty
    // when there is no folder.
    static QString NextMemoPath(bool card, const QString& positionTag);

    // Tests: the status timer's interval (500 ms) and the wait before the recorder is stopped
    // (800 ms); what removes a deleted memo's media point (the user data store by default).
    static void SetWaits(int tickMs, int stopWaitMs);
    using MediaPointRemover = std::function<void(const QString& path)>;
    static void SetMediaPointRemover(MediaPointRemover remover);

    void OnLayoutLoaded() override;

signals:
    void closeAndBack();
    void OnAttachto(int kind, QString& path);
    void NewMediaCreated(QString path, int kind);

public slots:
    void OnBackClicked();
    void OnContextMenuClicked();
    void OnRecnPause();
    void OnStopnSave();
    void OnDelete();
    void updateRecInfo();
    void OnAttachto(int kind);

private:
    bool PlayerRunning() const;
    void UpdateButtons();
    // Copies the cache to the next memo path of the medium with the duration tag; true, with
    // the saved path, when the copy succeeded.
    bool SaveTo(bool card, int seconds);

    CMediaAppsManager* m_pAppsManager;
    CMediaPlayerClient* m_pPlayer;
    bool m_bSaveToCard = false;
    QString m_strSavedPath;
    QString m_strPositionTag;
    int m_nState = kIdle;
    QTimer* m_pTimer;
    bool m_bOneShot;
    int m_nMaxSeconds = 0;
    int m_nHalfSeconds = 0;
    // The tick count when recording last started or resumed, and the time recorded before the
    // last pause; kept per screen, so that a screen left while paused leaves nothing behind.
    uint32_t m_startTick = 0;
    uint32_t m_recordedMs = 0;
    bool m_acquired = false;
    bool m_stopping = false;
};
