// The media programs for the clients' tests: the fake program (FAKE_MEDIA_PROGRAM) copied
// into a fresh device root as the four program files, what each one logged, its script, and
// the events and copy data that reached a listener.
#pragma once

#include "CMediaAppClient.h"
#include "MediaFolders.h"
#include "MediaProgramClients.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mediaTesting {

// Polls until the condition holds; the bound only keeps a broken test from hanging.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Records a signal's arguments as QSignalSpy does, but in the test's thread. The flow emits the
// programs' events on their client thread, where a QSignalSpy would grow its list while the test
// reads it; queued to an object of the test's thread, the list only grows while events run.
class QueuedSpy : public QList<QList<QVariant>> {
public:
    template <class Sender, class... Args>
    QueuedSpy(Sender* sender, void (Sender::*signal)(Args...))
    {
        QObject::connect(
            sender, signal, &context_,
            [this](Args... args) { append(QList<QVariant> {QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
    QueuedSpy(const QueuedSpy&) = delete;
    QueuedSpy& operator=(const QueuedSpy&) = delete;

private:
    QObject context_;
};

// Bytes as hex for the fake program's "bytes" action.
inline std::string HexBytes(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(data)[i];
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

// An action for the fake behind the window to take now (see FakeMediaProgram.cpp); true once
// it took it.
inline bool ActNow(cvnHost::WindowHandle window, const std::string& action)
{
    cvnHost::CopyData copy {0xC0DE, static_cast<uint32_t>(action.size()), action.data()};
    cvnHost::LResult result = 0;
    return cvnHost::SendMessageTimeout(window, cvnHost::kCopyDataMessage, 0, reinterpret_cast<cvnHost::LParam>(&copy),
                                       20000, &result) &&
           result == 1;
}

// One copy of the fake program, linked under the four program names the clients start, in
// the device's media program folder; the media folders and the clients' waits as the tests
// want them.
inline void InstallFakeMediaPrograms(const std::filesystem::path& mediaProgramFolder)
{
    std::filesystem::create_directories(mediaProgramFolder);
    std::filesystem::copy_file(FAKE_MEDIA_PROGRAM, mediaProgramFolder / "Photos.exe");
    for (const char* name : {"MediaPlayer.exe", "camera.exe", "Photopad.exe"})
        std::filesystem::create_hard_link(mediaProgramFolder / "Photos.exe", mediaProgramFolder / name);
    SetMediaFolderSource([](const QString& key) -> std::optional<QString> {
        return key == QLatin1String("HddPath") ? QStringLiteral("HDD") : QStringLiteral("SDMMC");
    });
    CMediaAppClient::SetTimeouts(20000, 20000);
}

// What reached a listener on the client thread.
class Heard {
public:
    struct Event {
        uint32_t message;
        cvnHost::WParam wParam;
        cvnHost::LParam lParam;
    };
    struct Copy {
        uint32_t id;
        uint32_t size;
        std::u16string text;
    };

    static int32_t OnEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user)
    {
        Heard* self = static_cast<Heard*>(user);
        std::lock_guard lock(self->mutex_);
        self->events_.push_back({message, wParam, lParam});
        return 0;
    }
    static int32_t OnCopy(uint32_t id, uint32_t size, const void* data, void* user)
    {
        Heard* self = static_cast<Heard*>(user);
        std::u16string text(size / 2, u'\0');
        std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        std::lock_guard lock(self->mutex_);
        self->copies_.push_back({id, size, text});
        return 0;
    }

    std::vector<Event> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<Copy> Copies() const
    {
        std::lock_guard lock(mutex_);
        return copies_;
    }
    bool HasEvent(uint32_t message, cvnHost::WParam wParam) const
    {
        std::lock_guard lock(mutex_);
        return std::any_of(events_.begin(), events_.end(),
                           [&](const Event& e) { return e.message == message && e.wParam == wParam; });
    }
    bool AwaitEvent(uint32_t message, cvnHost::WParam wParam) const
    {
        return Eventually([&] { return HasEvent(message, wParam); });
    }
    bool HasCopy(uint32_t id, const std::u16string& text) const
    {
        std::lock_guard lock(mutex_);
        return std::any_of(copies_.begin(), copies_.end(),
                           [&](const Copy& c) { return c.id == id && c.text == text; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::vector<Copy> copies_;
};

class MediaProgramsTest : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr char16_t kPlayer[] = u"MediaApp_Player";
    static constexpr char16_t kPhotos[] = u"MediaPhotos";
    static constexpr char16_t kCamera[] = u"MediaApp_CameraOverlay";
    static constexpr char16_t kPad[] = u"MediaApp_PhotoPad";
    // The event a fake posts when a test wants to know that its earlier messages have been
    // delivered (messages of one sender to one window keep their order).
    static constexpr uint32_t kMarkerEvent = 1600;

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        InstallFakeMediaPrograms(Host("HDD/APP/Media"));
    }
    void TearDown() override
    {
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        DeviceRootTest::TearDown();
    }

    static QString ProgramPath(const char16_t* file) { return MediaProgramPath(QString::fromUtf16(file)); }

    std::vector<std::string> Log(const std::u16string& window) const
    {
        std::vector<std::string> lines;
        std::ifstream in(Host("fake/" + cvnHost::ToUtf8(window) + ".log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    size_t Count(const std::u16string& window, const std::string& line) const
    {
        const std::vector<std::string> lines = Log(window);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool AwaitLine(const std::u16string& window, const std::string& line, size_t times = 1) const
    {
        return Eventually([&] { return Count(window, line) >= times; });
    }
    size_t Starts(const std::u16string& window) const
    {
        const std::vector<std::string> lines = Log(window);
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("start ", 0) == 0; }));
    }
    void Script(const std::u16string& window, const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(window) + ".script", text);
    }
    static bool Act(cvnHost::WindowHandle window, const std::string& action) { return ActNow(window, action); }
    // UTF-16 bytes with the terminating zero, as hex for the fake's "bytes" action.
    static std::string Hex(const void* data, size_t size) { return HexBytes(data, size); }

    std::string runtime_;
};

}  // namespace mediaTesting
