// A stand-in for the device's media player program, over Qt Multimedia. Started with the
// command line "kind,argument,left,top,right,bottom", it opens the window "MediaApp_Player",
// shows a frameless video window at the rectangle, follows the commands the player client sends
// (play, pause, resume, stop, seek, visibility, placement, state and duration questions) and
// reports the play state, the position and unplayable files to "MediaClientMsgWin".
//
// The recorder (kind 2) is refused: Qt Multimedia here encodes no AMR, which the voice memos
// need. The program then ends before opening its window, so the client's start fails.
#include "../StandInProgram.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostWindows.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <QtDebug>


#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using cvnHost::LParam;
using cvnHost::LResult;
using cvnHost::WindowHandle;
using cvnHost::WParam;
using standIn::CommandLine;
using standIn::CopyText;
using standIn::ParseCommandLine;

constexpr char16_t kWindowName[] = u"MediaApp_Player";

constexpr uint32_t kCloseMessage = 0x0010;
constexpr uint32_t kCommandMessage = 0x0111;
constexpr uint32_t kVideoRectMessage = 1829;

// Commands (WM_COMMAND wParam).
constexpr WParam kResume = 1554;
constexpr WParam kPause = 1555;
constexpr WParam kStop = 1556;
constexpr WParam kRotation = 1824;
constexpr WParam kVideoState = 1826;
constexpr WParam kVisible = 1837;
constexpr WParam kAudioState = 1845;
constexpr WParam kRewind = 1848;
constexpr WParam kForward = 1849;
constexpr WParam kModeFirst = 1865;  // 1865 + mode, modes 0 to 2
constexpr WParam kModeLast = 1867;
constexpr WParam kProgressDisplay = 1870;

// Copy data.
constexpr uintptr_t kPlayData = 1554;
constexpr uintptr_t kDurationData = 1844;
// A path: at most 260 units with its zero.
constexpr uint32_t kMaxPathBytes = 520;

// Events.
constexpr uint32_t kNotAvailableEvent = 1560;
constexpr uint32_t kPlayerEvent = 1564;
constexpr WParam kPlayStateCode = 0x1000000;
constexpr WParam kPositionCode = 0x1000002;
constexpr LParam kPlaying = 1;
constexpr LParam kPaused = 2;
constexpr LParam kEnded = 3;

// Start kinds.
constexpr int kRecorderKind = 2;
constexpr int kRefusedExit = 4;

// State answers.
constexpr LResult kAnswerPlaying = 1;
constexpr LResult kAnswerPaused = 2;
constexpr LResult kAnswerIdle = 0;

constexpr int kSeekStepMs = 10000;
constexpr int kPositionStepMs = 250;
constexpr int kDurationWaitMs = 3000;

void PostToClient(uint32_t message, WParam wParam, LParam lParam)
{
    standIn::PostToClient("MediaPlayer", message, wParam, lParam);
}

class PlayerStandIn : public QObject {
public:
    explicit PlayerStandIn(const CommandLine& line)
    {
        standIn::SetUpPictureWindow(m_video, kWindowName);
        Place(line.left, line.top, line.right, line.bottom);
        m_player.setVideoOutput(&m_video);
        m_player.setAudioOutput(&m_audio);
        m_videoMode = line.kind == 1 || line.kind == 7;
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, this,
                         [this](QMediaPlayer::PlaybackState state) { OnStateChanged(state); });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, this,
                         [this](qint64 position) { OnPositionChanged(position); });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error error, const QString& text) { OnError(error, text); });
        if (m_videoMode)
            m_video.show();
    }

    bool OpenWindow()
    {
        const auto proc = [this](WindowHandle, uint32_t message, WParam w, LParam l) { return OnMessage(message, w, l); };
        return standIn::OpenProgramWindow(kWindowName, proc, this, m_window, m_notifier);
    }

private:
    void Place(int left, int top, int right, int bottom)
    {
        if (right <= left || bottom <= top)
            return;
        m_video.setGeometry(left, top, right - left, bottom - top);
    }

    LResult OnMessage(uint32_t message, WParam wParam, LParam lParam)
    {
        switch (message) {
        case kCloseMessage:
            m_player.stop();
            m_video.hide();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return 0;
        case kCommandMessage:
            return OnCommand(wParam, lParam);
        case kVideoRectMessage:
            // wParam top << 16 | left, lParam bottom << 16 | right.
            Place(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF),
                  static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
            return 0;
        case cvnHost::kCopyDataMessage:
            if (lParam == 0)
                return 1;
            return OnCopyData(*reinterpret_cast<const cvnHost::CopyData*>(lParam));
        default:
            return 0;
        }
    }

    LResult OnCommand(WParam command, LParam value)
    {
        switch (command) {
        case kResume:
            if (m_player.playbackState() == QMediaPlayer::PausedState)
                m_player.play();
            return 0;
        case kPause:
            if (m_player.playbackState() == QMediaPlayer::PlayingState)
                m_player.pause();
            return 0;
        case kStop:
            m_player.stop();
            return 0;
        case kForward:
        case kRewind: {
            const qint64 step = command == kForward ? kSeekStepMs : -kSeekStepMs;
            m_player.setPosition(qBound<qint64>(0, m_player.position() + step, qMax<qint64>(0, m_player.duration())));
            return 0;
        }
        case kVideoState:
        case kAudioState:
            switch (m_player.playbackState()) {
            case QMediaPlayer::PlayingState:
                return kAnswerPlaying;
            case QMediaPlayer::PausedState:
                return kAnswerPaused;
            default:
                return kAnswerIdle;
            }
        case kVisible:
            // 0 visible, 2 hidden; only a video has a window to show.
            m_visible = value == 0;
            m_video.setVisible(m_visible && m_videoMode);
            return 0;
        case kRotation:
            // Accepted; a video widget cannot turn its picture.
            m_rotation = static_cast<int>(value);
            return 0;
        case kProgressDisplay:
            m_progressDisplay = static_cast<int>(value) - 1;
            return 0;
        default:
            if (command >= kModeFirst && command <= kModeLast) {
                m_videoMode = command == kModeFirst;
                m_video.setVisible(m_visible && m_videoMode);
            }
            return 0;
        }
    }

    LResult OnCopyData(const cvnHost::CopyData& copy)
    {
        if (copy.size == 0 || copy.size > kMaxPathBytes || copy.data == nullptr)
            return 1;
        const QString path = CopyText(copy);
        if (copy.kind == kPlayData)
            return Play(path) ? 0 : 1;
        if (copy.kind == kDurationData)
            return Duration(path);
        return 0;
    }

    // The device path's file into the player; a file that is not there takes the player's own
    // way to "Resource not found", which the error handler reports.
    bool Play(const QString& path)
    {
        if (path.size() <= 3)
            return false;
        const std::optional<std::string> host = cvnHost::ResolvePath(path.toStdU16String());
        if (!host)
            return false;
        m_player.stop();
        m_reportedFailure = false;
        // The same source again is no new load: cleared first, so the file is opened afresh.
        m_player.setSource(QUrl());
        m_player.setSource(QUrl::fromLocalFile(QString::fromStdString(*host)));
        m_player.play();
        return true;
    }

    // The length in seconds, from a player of its own so that playback goes on; -1 when it
    // cannot be read in time.
    LResult Duration(const QString& path)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(path.toStdU16String());
        if (!host)
            return -1;
        QMediaPlayer probe;
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&probe, &QMediaPlayer::durationChanged, &loop, [&](qint64 ms) {
            if (ms > 0)
                loop.quit();
        });
        QObject::connect(&probe, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        // Messages wait until the answer is given.
        m_notifier->setEnabled(false);
        probe.setSource(QUrl::fromLocalFile(QString::fromStdString(*host)));
        if (probe.duration() <= 0 && probe.error() == QMediaPlayer::NoError) {
            bound.start(kDurationWaitMs);
            loop.exec();
        }
        m_notifier->setEnabled(true);
        const qint64 ms = probe.duration();
        return ms > 0 ? static_cast<LResult>((ms + 500) / 1000) : -1;
    }

    void OnStateChanged(QMediaPlayer::PlaybackState state)
    {
        LParam reported = kEnded;
        if (state == QMediaPlayer::PlayingState)
            reported = kPlaying;
        else if (state == QMediaPlayer::PausedState)
            reported = kPaused;
        PostToClient(kPlayerEvent, kPlayStateCode, reported);
    }

    void OnPositionChanged(qint64 position)
    {
        if (position != 0 && qAbs(position - m_reportedPosition) < kPositionStepMs)
            return;
        m_reportedPosition = position;
        PostToClient(kPlayerEvent, kPositionCode, static_cast<LParam>(position));
    }

    void OnError(QMediaPlayer::Error error, const QString& text)
    {
        qWarning() << "MediaPlayer:" << error << text;
        if (error == QMediaPlayer::ResourceError || error == QMediaPlayer::FormatError ||
            error == QMediaPlayer::AccessDeniedError) {
            // Once for each file: the pipeline may follow its first error with others.
            if (m_reportedFailure)
                return;
            m_reportedFailure = true;
            PostToClient(kNotAvailableEvent, 0, 0);
            // Nothing plays any more: the state goes back to stopped, and is reported.
            m_player.stop();
        }
    }

    QVideoWidget m_video;
    QMediaPlayer m_player;
    QAudioOutput m_audio;
    std::unique_ptr<cvnHost::Window> m_window;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_videoMode = true;
    bool m_visible = true;
    int m_rotation = 0;
    int m_progressDisplay = 0;
    qint64 m_reportedPosition = -1;
    bool m_reportedFailure = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Ends with the application that started it.
    cvnHost::EndWithParent();
    const std::optional<CommandLine> line =
        argc == 2 ? ParseCommandLine(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (!line) {
        qWarning() << "MediaPlayer: expected \"kind,argument,left,top,right,bottom\"";
        return 2;
    }
    if (line->kind == kRecorderKind) {
        qWarning() << "MediaPlayer: no recorder (no AMR encoder)";
        return kRefusedExit;
    }
    QApplication app(argc, argv);
    PlayerStandIn player(*line);
    if (!player.OpenWindow()) {
        qWarning() << "MediaPlayer: cannot open the window" << QString::fromUtf16(kWindowName)
                   << cvnHost::LastError();
        return 3;
    }
    return app.exec();
}
