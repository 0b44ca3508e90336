// A stand-in for the device's camera overlay program, over Qt Multimedia. Started with the
// command line "kind,argument,left,top,right,bottom" (kind 5 photo, 6 video), it opens the
// window "MediaApp_CameraOverlay", shows the first video input's live picture in a frameless
// window at the rectangle, takes JPEG pictures (QImageCapture) and MPEG-4 videos
// (QMediaRecorder) into the folders the application wrote to the registry, and tells
// "MediaClientMsgWin" about them: 2045 a new picture, 2046 a new video (copy data: the device
// path), 2044 the recording state, 2048 a fatal error.
//
// Without a video input it reports error 1 (no camera sensor) at once and waits to be closed.
#include "../StandInProgram.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostRegistry.h"
#include "cvnHostWindows.h"

#include <QApplication>
#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <QtDebug>


#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::LResult;
using cvnHost::WindowHandle;
using cvnHost::WParam;
using standIn::CommandLine;
using standIn::CopyText;
using standIn::kClientWindow;
using standIn::ParseCommandLine;

constexpr char16_t kWindowName[] = u"MediaApp_CameraOverlay";

constexpr uint32_t kCloseMessage = 0x0010;

// Commands.
constexpr uint32_t kVisibleMessage = 2029;  // wParam 0 visible, 1 hidden
constexpr uint32_t kShootMessage = 2030;    // the on-screen button
constexpr uint32_t kSettingsMessage = 2035;
constexpr uint32_t kShootKeyMessage = 2036;  // the hardware key
constexpr uint32_t kRecordMessage = 2037;    // wParam 1 start, 0 stop
constexpr uint32_t kActivateMessage = 2040;
constexpr uint32_t kZoomInMessage = 2041;
constexpr uint32_t kZoomOutMessage = 2042;
constexpr uint32_t kF3Message = 2043;

// Events.
constexpr uint32_t kRecordingEvent = 2044;
constexpr uintptr_t kPictureData = 2045;
constexpr uintptr_t kVideoData = 2046;
constexpr uint32_t kFatalEvent = 2048;
constexpr WParam kNoSensor = 1;
constexpr WParam kEncodingError = 3;
constexpr WParam kStorageFull = 2052;
constexpr WParam kCaptureFailed = 4;

// A name handed over: at most this many units, without its zero.
constexpr int kMaxNameUnits = 200;
constexpr float kZoomStep = 0.5f;

constexpr char16_t kCameraKey[] = u"Software\\Media\\Camera";
constexpr char16_t kStillKey[] = u"Software\\Media\\Camera\\Still";
constexpr char16_t kVideoKey[] = u"Software\\Media\\Camera\\Video";

// A name the application gave: one file name component, nothing that leaves the folder.
bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameUnits || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

void PostToClient(uint32_t message, WParam wParam)
{
    standIn::PostToClient("camera", message, wParam, 0);
}

class CameraStandIn : public QObject {
public:
    explicit CameraStandIn(const CommandLine& line)
    {
        standIn::SetUpPictureWindow(m_preview, kWindowName);
        m_preview.setGeometry(line.left, line.top, line.right - line.left, line.bottom - line.top);
    }

    bool OpenWindow()
    {
        const auto proc = [this](WindowHandle, uint32_t message, WParam w, LParam l) { return OnMessage(message, w, l); };
        if (!standIn::OpenProgramWindow(kWindowName, proc, this, m_window, m_notifier))
            return false;
        m_self = m_window->Handle();
        return true;
    }

    // The first video input as preview; without one the sensor is reported missing.
    void StartCamera()
    {
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        if (inputs.isEmpty()) {
            qWarning() << "camera: no video input";
            PostToClient(kFatalEvent, kNoSensor);
            return;
        }
        m_camera = std::make_unique<QCamera>(inputs.front());
        m_session.setCamera(m_camera.get());
        m_session.setImageCapture(&m_capture);
        m_session.setRecorder(&m_recorder);
        m_session.setVideoOutput(&m_preview);
        m_capture.setFileFormat(QImageCapture::JPEG);
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setVideoCodec(QMediaFormat::VideoCodec::H264);
        m_recorder.setMediaFormat(format);
        ReadSettings();
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, this, [](QCamera::Error, const QString& text) {
            qWarning() << "camera:" << text;
            PostToClient(kFatalEvent, kNoSensor);
        });
        QObject::connect(&m_capture, &QImageCapture::imageSaved, this,
                         [this](int id, const QString&) { SendPath(kPictureData, m_pictures.take(id)); });
        QObject::connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
            if (ready && m_waitingShot) {
                m_waitingShot = false;
                Shoot(m_waitingName);
            }
        });
        QObject::connect(&m_capture, &QImageCapture::errorOccurred, this,
                         [this](int id, QImageCapture::Error error, const QString& text) {
                             qWarning() << "camera: capture" << text;
                             m_pictures.remove(id);
                             PostToClient(kFatalEvent, error == QImageCapture::OutOfSpaceError ? kStorageFull
                                                                                               : kCaptureFailed);
                         });
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this,
                         [this](QMediaRecorder::RecorderState state) { OnRecorderState(state); });
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, this,
                         [](QMediaRecorder::Error error, const QString& text) {
                             qWarning() << "camera: recorder" << text;
                             PostToClient(kFatalEvent, error == QMediaRecorder::OutOfSpaceError ? kStorageFull
                                                                                                 : kEncodingError);
                         });
        m_camera->start();
        m_preview.show();
    }

private:
    LResult OnMessage(uint32_t message, WParam wParam, LParam lParam)
    {
        switch (message) {
        case kCloseMessage:
            if (m_recorder.recorderState() != QMediaRecorder::StoppedState)
                m_recorder.stop();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return 0;
        case kVisibleMessage:
            m_preview.setVisible(wParam == 0 && m_camera != nullptr);
            return 0;
        case kShootMessage:
        case kShootKeyMessage:
            return Shoot(QString());
        case kRecordMessage:
            return wParam == 1 ? StartRecording(QString()) : StopRecording();
        case kSettingsMessage:
            ReadSettings();
            return 0;
        case kZoomInMessage:
        case kZoomOutMessage:
            return Zoom(message == kZoomInMessage) ? 1 : 0;
        case kActivateMessage:
        case kF3Message:
            return 0;
        case cvnHost::kCopyDataMessage:
            if (lParam == 0)
                return 1;
            return OnCopyData(*reinterpret_cast<const cvnHost::CopyData*>(lParam));
        default:
            return 0;
        }
    }

    LResult OnCopyData(const cvnHost::CopyData& copy)
    {
        // A refused name is answered with the capture error the screen shows for it.
        if (copy.data == nullptr || copy.size < 2 || copy.size > (kMaxNameUnits + 1) * 2)
            return static_cast<LResult>(kCaptureFailed);
        const QString name = CopyText(copy);
        if (!IsPlainName(name))
            return static_cast<LResult>(kCaptureFailed);
        if (copy.kind == kShootMessage || copy.kind == kShootKeyMessage)
            return Shoot(name);
        if (copy.kind == kRecordMessage)
            return StartRecording(name);
        return 0;
    }

    // The folders and choices the application wrote before the start, or after a change.
    void ReadSettings()
    {
        using cvnHost::RegistryRoot;
        const auto text = [](const char16_t* key, const char16_t* value) {
            const std::optional<std::u16string> read = cvnHost::RegistryGetString(RegistryRoot::CurrentUser, key, value);
            return read ? QString::fromStdU16String(*read) : QString();
        };
        const bool photoOnCard = cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kStillKey, u"SavingPath")
                                     .value_or(0) == 1;
        const bool videoOnCard = cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kVideoKey, u"SavingPath")
                                     .value_or(0) == 1;
        m_photoFolder = text(kCameraKey, photoOnCard ? u"ImgSD" : u"ImgDevice");
        m_videoFolder = text(kCameraKey, videoOnCard ? u"VideoSD" : u"VideoDevice");
        // Quality 0 Normal, 1 Fine, 2 HD.
        const uint32_t quality = cvnHost::RegistryGetDword(RegistryRoot::CurrentUser, kStillKey, u"Quality").value_or(1);
        m_capture.setQuality(quality >= 2   ? QImageCapture::VeryHighQuality
                             : quality == 1 ? QImageCapture::HighQuality
                                            : QImageCapture::NormalQuality);
    }

    // A device path in the folder: the given name or a time stamp, with the extension.
    static QString NewPath(const QString& folder, const QString& name, const char* extension)
    {
        QString base = name;
        if (base.isEmpty())
            base = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz"));
        QString path = folder;
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        return path + base + QLatin1String(extension);
    }

    // The host path of a new file's device path, its folder made; empty when it lies outside the
    // device.
    static QString HostPathFor(const QString& devicePath)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
        if (!host)
            return {};
        const QString hostPath = QString::fromStdString(*host);
        QDir().mkpath(QFileInfo(hostPath).absolutePath());
        return hostPath;
    }

    LResult Shoot(const QString& name)
    {
        if (m_camera == nullptr || m_photoFolder.isEmpty()) {
            PostToClient(kFatalEvent, m_camera == nullptr ? kNoSensor : kCaptureFailed);
            return 0;
        }
        if (!m_capture.isReadyForCapture()) {
            // Taken once the camera is ready (just started, or the last picture still saving).
            m_waitingShot = true;
            m_waitingName = name;
            return 0;
        }
        const QString path = NewPath(m_photoFolder, name, ".jpg");
        const QString host = HostPathFor(path);
        if (host.isEmpty()) {
            PostToClient(kFatalEvent, kCaptureFailed);
            return 0;
        }
        const int id = m_capture.captureToFile(host);
        if (id >= 0)
            m_pictures.insert(id, path);
        return 0;
    }

    LResult StartRecording(const QString& name)
    {
        if (m_camera == nullptr || m_videoFolder.isEmpty()) {
            PostToClient(kFatalEvent, m_camera == nullptr ? kNoSensor : kEncodingError);
            return 0;
        }
        if (m_recorder.recorderState() != QMediaRecorder::StoppedState)
            return 0;
        m_pendingVideo = NewPath(m_videoFolder, name, ".mp4");
        const QString host = HostPathFor(m_pendingVideo);
        if (host.isEmpty()) {
            PostToClient(kFatalEvent, kEncodingError);
            return 0;
        }
        m_recorder.setOutputLocation(QUrl::fromLocalFile(host));
        m_recorder.record();
        return 0;
    }

    LResult StopRecording()
    {
        if (m_recorder.recorderState() != QMediaRecorder::StoppedState)
            m_recorder.stop();
        return 0;
    }

    void OnRecorderState(QMediaRecorder::RecorderState state)
    {
        if (state == QMediaRecorder::RecordingState) {
            PostToClient(kRecordingEvent, 1);
        } else if (state == QMediaRecorder::StoppedState) {
            PostToClient(kRecordingEvent, 0);
            if (m_recorder.error() == QMediaRecorder::NoError && !m_pendingVideo.isEmpty())
                SendPath(kVideoData, m_pendingVideo);
            m_pendingVideo.clear();
        }
    }

    bool Zoom(bool in)
    {
        if (m_camera == nullptr)
            return false;
        const float maximum = m_camera->maximumZoomFactor();
        if (maximum <= 1.0f)
            return false;
        const float factor = qBound(1.0f, m_camera->zoomFactor() + (in ? kZoomStep : -kZoomStep), maximum);
        m_camera->setZoomFactor(factor);
        return true;
    }

    void SendPath(uintptr_t kind, const QString& path)
    {
        if (path.isEmpty())
            return;
        std::u16string text = path.toStdU16String();
        text.push_back(u'\0');
        const cvnHost::CopyData copy {kind, static_cast<uint32_t>(text.size() * sizeof(char16_t)), text.data()};
        const WindowHandle client = cvnHost::FindWindow(kClientWindow);
        LResult ignored = 0;
        if (client == 0 || !cvnHost::SendMessageTimeout(client, cvnHost::kCopyDataMessage, m_self,
                                                        reinterpret_cast<LParam>(&copy),
                                                        cvnHost::kDefaultSendTimeoutMs, &ignored))
            qWarning() << "camera: cannot hand over" << path;
    }

    QVideoWidget m_preview;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_capture;
    QMediaRecorder m_recorder;
    std::unique_ptr<cvnHost::Window> m_window;
    std::unique_ptr<QSocketNotifier> m_notifier;
    WindowHandle m_self = 0;
    QString m_photoFolder;
    QString m_videoFolder;
    QHash<int, QString> m_pictures;  // capture id -> device path
    bool m_waitingShot = false;
    QString m_waitingName;
    QString m_pendingVideo;
};

}  // namespace

// The sound server's client library, which Qt Multimedia loads to list the devices, keeps
// allocations past the end; with leak checking on they are its own, not this program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}

int main(int argc, char** argv)
{
    // Ends with the application that started it.
    cvnHost::EndWithParent();
    const std::optional<CommandLine> line =
        argc == 2 ? ParseCommandLine(QString::fromLocal8Bit(argv[1])) : std::nullopt;
    if (!line) {
        qWarning() << "camera: expected \"kind,argument,left,top,right,bottom\"";
        return 2;
    }
    QApplication app(argc, argv);
    CameraStandIn camera(*line);
    if (!camera.OpenWindow()) {
        qWarning() << "camera: cannot open the window" << QString::fromUtf16(kWindowName) << cvnHost::LastError();
        return 3;
    }
    // Once the window can be found, so that the client hears what the start finds.
    QTimer::singleShot(0, &camera, [&camera] { camera.StartCamera(); });
    return app.exec();
}
