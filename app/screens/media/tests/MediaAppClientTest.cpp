// The media program clients against the fake program: starting, adopting and closing programs,
// the commands' messages and packings, requests and their answers, and which copy data reaches
// the listeners.
#include "CMediaAppClient.h"
#include "MediaProgramClients.h"
#include "MediaProgramsFixture.h"
#include "cvnHost.h"
#include "cvnHostPrograms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnHost::FindWindow;
using mediaTesting::Heard;

class MediaAppClient : public mediaTesting::MediaProgramsTest {
protected:
    void SetUp() override
    {
        MediaProgramsTest::SetUp();
        CMediaAppClient::SetCallbacks(Heard::OnEvent, Heard::OnCopy, &heard_);
    }

    Heard heard_;
};

TEST_F(MediaAppClient, StartsOnceAdoptsAWindowThatExistsAndStartsAgainAfterTheLastClose)
{
    CPhotosClient photos(ProgramPath(CPhotosClient::kProgramFile));
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));
    const std::vector<std::string> log = Log(kPhotos);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find(" 3,1,0,22,240,356"), std::string::npos) << log[0];
    EXPECT_EQ(photos.Window(), FindWindow(kPhotos));
    EXPECT_EQ(CMediaAppClient::RunningCount(), 1);
    const cvnHost::WindowHandle hidden = FindWindow(CMediaAppClient::kClientWindowName);
    EXPECT_NE(hidden, 0u);
    EXPECT_EQ(CMediaAppClient::ClientWindow(), hidden);

    // A second start of a running client starts nothing.
    EXPECT_TRUE(photos.Start(CPhotosClient::kVideoThumbnails, 0, 0, 0, 1, 1));
    EXPECT_EQ(Starts(kPhotos), 1u);
    EXPECT_EQ(CMediaAppClient::RunningCount(), 1);

    // The last close closes the program and the hidden window.
    EXPECT_TRUE(photos.Close());
    EXPECT_TRUE(AwaitLine(kPhotos, "close"));
    EXPECT_FALSE(photos.IsRunning());
    EXPECT_EQ(CMediaAppClient::RunningCount(), 0);
    EXPECT_EQ(CMediaAppClient::ClientWindow(), 0u);
    EXPECT_EQ(FindWindow(CMediaAppClient::kClientWindowName), 0u);
    EXPECT_FALSE(photos.Close());

    // A program window that exists is adopted: no second process.
    std::shared_ptr<cvnHost::Program> own =
        cvnHost::StartProgram(ProgramPath(CPhotosClient::kProgramFile).toStdU16String(), u"4,0,0,0,0,0");
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(mediaTesting::Eventually([] { return FindWindow(kPhotos) != 0; }));
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));
    EXPECT_EQ(Starts(kPhotos), 2u);
    EXPECT_EQ(photos.Window(), FindWindow(kPhotos));
    // The hidden window is made again and hears the program's events, registered messages
    // (the shell's key messages) included; messages below the events are not handed on.
    EXPECT_NE(FindWindow(CMediaAppClient::kClientWindowName), 0u);
    ASSERT_TRUE(Act(photos.Window(), "post 1523 6 0"));
    ASSERT_TRUE(Act(photos.Window(), "postname CvnTouchKeyPressedF3 8"));
    ASSERT_TRUE(Act(photos.Window(), "post 1561 7 0"));
    EXPECT_TRUE(heard_.AwaitEvent(1561, 7));
    EXPECT_TRUE(heard_.AwaitEvent(cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedF3"), 8));
    EXPECT_FALSE(heard_.HasEvent(1523, 6));
    EXPECT_TRUE(photos.Close());
    EXPECT_TRUE(own->Wait(20000));
}

TEST_F(MediaAppClient, AProgramThatCannotStartOrShowsNoWindowLeavesTheClientIdle)
{
    CPhotosClient missing(QStringLiteral("\\HDD\\APP\\Media\\Nothing.exe"));
    EXPECT_FALSE(missing.Start(3, 1, 0, 22, 240, 356));
    EXPECT_FALSE(missing.IsRunning());
    // A window name no kind of the fake opens: the started program is ended again.
    CMediaAppClient odd(ProgramPath(CPhotosClient::kProgramFile), QStringLiteral("NoSuchWindow"));
    EXPECT_FALSE(odd.Start(9, 0, 0, 0, 0, 0));
    EXPECT_FALSE(odd.IsRunning());
    EXPECT_EQ(CMediaAppClient::RunningCount(), 0);
    // Commands without a window send nothing.
    CMediaPlayerClient player(ProgramPath(CMediaPlayerClient::kProgramFile));
    EXPECT_EQ(player.GetDuration(QStringLiteral("\\HDD\\Media\\Audio\\a.amr")), -1);
    EXPECT_FALSE(player.Play(QStringLiteral("\\HDD\\Media\\Audio\\a.amr")));
    EXPECT_EQ(player.Stop(), 0);
    EXPECT_FALSE(missing.Rotate());
}

TEST_F(MediaAppClient, AWindowThatWentMakesTheClientIdleAndTheNextStartStartsItAgain)
{
    CMediaPlayerClient player(ProgramPath(CMediaPlayerClient::kProgramFile));
    ASSERT_TRUE(player.Start(CMediaPlayerClient::kAudio, 0, 0, 22, 240, 356));
    ASSERT_TRUE(Act(player.Window(), "exit"));
    ASSERT_TRUE(mediaTesting::Eventually([] { return FindWindow(kPlayer) == 0; }));
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(CMediaAppClient::RunningCount(), 0);
    ASSERT_TRUE(player.Start(CMediaPlayerClient::kAudio, 0, 0, 22, 240, 356));
    EXPECT_EQ(Starts(kPlayer), 2u);
    EXPECT_TRUE(player.IsRunning());
    EXPECT_TRUE(player.Close());
}

// Every command of the four programs: the message the program receives, and the answer where
// the program gives one.
TEST_F(MediaAppClient, CommandsReachTheProgramsWithTheirMessagesAndPackings)
{
    Script(kPlayer, "answer 74 1554 0\nanswer 74 1844 42\nanswer 273 1845 2\nanswer 273 1826 1\n");
    Script(kPhotos, "answer 1529 * 1\nanswer 1555 * 1\n");
    Script(kCamera, "answer 2040 * 5\n");
    Script(kPad, "answer 2329 * 9\n");
    CMediaPlayerClient player(ProgramPath(CMediaPlayerClient::kProgramFile));
    CPhotosClient photos(ProgramPath(CPhotosClient::kProgramFile));
    CCameraOverlayClient camera(ProgramPath(CCameraOverlayClient::kProgramFile));
    CPhotoPadClient pad(ProgramPath(CPhotoPadClient::kProgramFile));
    ASSERT_TRUE(player.Start(CMediaPlayerClient::kAudio, 0, 0, 22, 240, 356));
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));
    ASSERT_TRUE(camera.Start(CCameraOverlayClient::kPhoto, 1, 0, 0, 240, 400));
    ASSERT_TRUE(pad.Start(CPhotoPadClient::kPhotoPad, 1, 0, 22, 240, 356));
    EXPECT_EQ(CMediaAppClient::RunningCount(), 4);

    const QString file = QStringLiteral("\\HDD\\Media\\Video\\V_O1[Home].mp4");
    const std::string fileUtf8 = file.toStdString();
    const std::string fileBytes = std::to_string((file.size() + 1) * 2);
    struct Case {
        const char16_t* window;
        std::function<long long()> command;
        long long answer;
        std::string line;  // empty: nothing is sent
    };
    const Case cases[] = {
        // Player: WM_COMMAND (273) with the command in wParam.
        {kPlayer, [&] { return player.SetMode(1); }, 0, "msg 273 1866 0"},
        {kPlayer, [&] { return player.GetState(); }, 2, "msg 273 1845 0"},  // sound mode after 1
        {kPlayer, [&] { return player.SetMode(3); }, 0, "msg 273 1865 0"},
        {kPlayer, [&] { return player.GetState(); }, 1, "msg 273 1826 0"},  // video mode after 3
        {kPlayer, [&] { return player.SetMode(4); }, 0, ""},
        {kPlayer, [&] { return player.Play(file); }, 1, "copy 1554 " + fileBytes + " 1 " + fileUtf8},
        {kPlayer, [&] { return player.Play(QString()); }, 0, "msg 273 1554 0"},
        {kPlayer, [&] { return player.Play(QStringLiteral("a.b")); }, 0, "msg 273 1554 0"},
        {kPlayer, [&] { return player.Pause(); }, 1, "msg 273 1555 0"},
        {kPlayer, [&] { return player.Stop(); }, 0, "msg 273 1556 0"},
        {kPlayer, [&] { return player.StopAsync(); }, 1, "msg 273 1556 0"},
        {kPlayer, [&] { return player.Forward(); }, 1, "msg 273 1849 0"},
        {kPlayer, [&] { return player.Rewind(); }, 1, "msg 273 1848 0"},
        {kPlayer, [&] { return player.SetRotation(270); }, 0, "msg 273 1824 270"},
        // top << 16 | left, bottom << 16 | right; low halves masked.
        {kPlayer, [&] { return player.SetVideoRect(0, 22, 240, 356); }, 0, "msg 1829 1441792 23331056"},
        {kPlayer, [&] { return player.SetVideoRect(-1, 1, -2, 2); }, 0, "msg 1829 131071 196606"},
        {kPlayer, [&] { return player.GetDuration(file); }, 42, "copy 1844 " + fileBytes + " 1 " + fileUtf8},
        {kPlayer, [&] { return player.GetDuration(QString()); }, -1, ""},
        {kPlayer, [&] { return player.SetVisible(true); }, 1, "msg 273 1837 0"},
        {kPlayer, [&] { return player.SetVisible(false); }, 1, "msg 273 1837 2"},
        {kPlayer, [&] { return player.SetProgressDisplay(2); }, 1, "msg 273 1870 3"},
        {kPlayer, [&] { return player.SetProgressDisplay(3); }, 0, ""},
        {kPlayer, [&] { return player.SetProgressDisplay(-1); }, 0, ""},
        // Photos: left << 16 | top, right << 16 | bottom.
        {kPhotos, [&] { return photos.SetRect(0, 22, 240, 356); }, 1, "msg 1526 22 15728996"},
        {kPhotos, [&] { return photos.SetFullScreen(); }, 1, "msg 1526 0 15729040"},
        {kPhotos, [&] { return photos.StartSlideShow(); }, 1, "msg 1527 0 15729040"},
        {kPhotos, [&] { return photos.Rotate(); }, 1, "msg 1528 0 0"},
        {kPhotos, [&] { return photos.Back(); }, 1, "msg 1524 0 0"},
        {kPhotos, [&] { return photos.DeleteCurrent(); }, 1, "msg 1529 0 0"},
        {kPhotos, [&] { return photos.DeleteAll(); }, 1, "msg 1530 0 0"},
        {kPhotos, [&] { return photos.SetSelectMode(true); }, 1, "msg 1532 3 0"},
        {kPhotos, [&] { return photos.SetSelectMode(false); }, 1, "msg 1532 4 0"},
        {kPhotos, [&] { return photos.SetVisible(true); }, 1, "msg 1532 5 0"},
        {kPhotos, [&] { return photos.SetVisible(false); }, 1, "msg 1532 6 0"},
        {kPhotos, [&] { return photos.Step(2); }, 1, "msg 1533 2 0"},
        {kPhotos, [&] { return photos.SettingsChanged(); }, 1, "msg 1535 0 0"},
        {kPhotos, [&] { return photos.SaveRotation(); }, 1, "msg 1555 0 0"},
        {kPhotos, [&] { return photos.PrepareWallpaper(); }, 0, "msg 1538 0 0"},
        {kPhotos, [&] { return photos.Scroll(true); }, 0, "msg 1557 0 0"},
        {kPhotos, [&] { return photos.Scroll(false); }, 0, "msg 1557 1 0"},
        {kPhotos, [&] { return photos.Refresh(); }, 1, "msg 1562 0 0"},
        {kPhotos, [&] { return photos.SetSelection(QStringLiteral("a.jpg;b.jpg")); }, 0, "copy 1565 24 1 a.jpg;b.jpg"},
        {kPhotos, [&] { return photos.ReloadBackground(QString()); }, 1, "msg 1566 0 0"},
        {kPhotos, [&] { return photos.ReloadBackground(QStringLiteral("\\b.png")); }, 0, "copy 1566 14 1 \\b.png"},
        // Camera.
        {kCamera, [&] { return camera.SetVisible(false); }, 1, "msg 2029 1 0"},
        {kCamera, [&] { return camera.Shoot(true); }, 1, "msg 2030 0 0"},
        {kCamera, [&] { return camera.Shoot(false); }, 1, "msg 2036 0 0"},
        {kCamera, [&] { return camera.ShootToFile(QStringLiteral("p.jpg"), false); }, 0, "copy 2036 12 1 p.jpg"},
        {kCamera, [&] { return camera.ShootToFile(QStringLiteral("p.j"), true); }, CMediaAppClient::kFailed, ""},
        {kCamera, [&] { return camera.Record(true); }, 1, "msg 2037 1 0"},
        {kCamera, [&] { return camera.Record(false); }, 1, "msg 2037 0 0"},
        {kCamera, [&] { return camera.RecordToFile(QStringLiteral("v.mp4")); }, 0, "copy 2037 12 1 v.mp4"},
        {kCamera, [&] { return camera.RecordToFile(QStringLiteral("v.m")); }, CMediaAppClient::kFailed, ""},
        {kCamera, [&] { return camera.Activate(1); }, 5, "msg 2040 1 0"},
        {kCamera, [&] { return camera.Zoom(true); }, 0, "msg 2041 0 0"},
        {kCamera, [&] { return camera.Zoom(false); }, 0, "msg 2042 0 0"},
        {kCamera, [&] { return camera.NotifyF3Key(); }, 1, "msg 2043 0 0"},
        {kCamera, [&] { return camera.NotifySettingsChanged(); }, 1, "msg 2035 0 0"},
        // Photo pad.
        {kPad, [&] { return pad.SetMode(4, 1); }, 0, "msg 2325 4 1"},
        {kPad, [&] { return pad.SetRect(-1, 2, 3, 4); }, 0, "msg 2326 4294901762 196612"},
        {kPad, [&] { return pad.OpenFile(QStringLiteral("\\p.jpg")); }, 0, "copy 2334 14 1 \\p.jpg"},
        {kPad, [&] { return pad.SetVisible(false); }, 1, "msg 2327 1 0"},
        {kPad, [&] { return pad.CenterButton(); }, 1, "msg 2328 0 0"},
        {kPad, [&] { return pad.SetFullView(true); }, 9, "msg 2329 1 0"},
        {kPad, [&] { return pad.SetFullView(false); }, 9, "msg 2329 0 0"},
    };
    std::map<std::pair<std::u16string, std::string>, size_t> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.command(), c.answer) << c.line;
        if (!c.line.empty())
            ++expected[{c.window, c.line}];
    }
    EXPECT_TRUE(player.VideoMode());
    for (const auto& [key, times] : expected)
        EXPECT_TRUE(AwaitLine(key.first, key.second, times)) << key.second;
    // Nothing more than the table's messages reached any program.
    for (const char16_t* window : {kPlayer, kPhotos, kCamera, kPad}) {
        size_t messages = 0;
        for (const std::string& line : Log(window))
            messages += line.rfind("msg ", 0) == 0 || line.rfind("copy ", 0) == 0;
        size_t wanted = 0;
        for (const auto& [key, times] : expected)
            wanted += key.first == window ? times : 0;
        EXPECT_EQ(messages, wanted) << cvnHost::ToUtf8(window);
    }
    EXPECT_EQ(player.Rect().top, 1);  // the latest rectangle command
    EXPECT_EQ(pad.Rect().left, -1);
}

// Requests: the answer copied into the buffer, the size needed for a longer one, and the
// errors, each against a Photos script.
TEST_F(MediaAppClient, RequestsCopyAnswersThatFitAndReportTheSizeOfLongerOnes)
{
    const std::u16string current = u"\\HDD\\Media\\Images\\IMG_O1[Home].jpg";
    const std::u16string longSelection(600, u'x');
    float bounds[4] = {47.5f, 48.25f, 7.0f, 8.5f};
    std::vector<uint8_t> map(CPhotosClient::kFileForMapBytes, 0);
    std::memcpy(map.data(), current.data(), current.size() * 2);
    const float latitude = 47.25f;
    const float longitude = 8.75f;
    std::memcpy(map.data() + CPhotosClient::kFileForMapLatitudeOffset, &latitude, 4);
    std::memcpy(map.data() + CPhotosClient::kFileForMapLongitudeOffset, &longitude, 4);
    Script(kPhotos, "on 1537 * copy 1537 " + cvnHost::ToUtf8(current) + "\n" +
                        "on 1554 * copy 1554 " + cvnHost::ToUtf8(longSelection) + "\n" +
                        "on 1556 * bytes 1556 " + Hex(bounds, sizeof bounds) + "\n" +
                        // Copy data of another id first: it goes to the listeners.
                        "on 1536 * copy 2045 \\HDD\\Media\\Images\\new.jpg\n" +
                        "on 1536 * bytes 1536 " + Hex(map.data(), map.size()) + "\n");
    CPhotosClient photos(ProgramPath(CPhotosClient::kProgramFile));
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));

    char16_t file[CPhotosClient::kPathUnits] = {};
    EXPECT_EQ(photos.GetCurrentFile(file), 0);
    EXPECT_EQ(std::u16string(file), current);

    // Longer than the buffer: nothing copied, the size needed (with the zero) answered.
    char small[16] = {};
    EXPECT_EQ(photos.GetSelection(sizeof small, small), 1202);
    EXPECT_EQ(std::string(small, sizeof small), std::string(sizeof small, '\0'));
    std::vector<char16_t> large(601 + 5, u'\0');
    EXPECT_EQ(photos.GetSelection(static_cast<uint32_t>(large.size() * 2), large.data()), 0);
    EXPECT_EQ(std::u16string(large.data()), longSelection);

    float got[4] = {};
    EXPECT_EQ(photos.GetListBounds(got), 0);
    EXPECT_EQ(std::memcmp(got, bounds, sizeof bounds), 0);

    std::vector<uint8_t> answer(CPhotosClient::kFileForMapBytes, 0xAA);
    EXPECT_EQ(photos.GetFileForMap(answer.data()), 0);
    EXPECT_EQ(answer, map);
    EXPECT_TRUE(heard_.HasCopy(2045, u"\\HDD\\Media\\Images\\new.jpg"));
    // The answers themselves never reach the listeners.
    for (const Heard::Copy& copy : heard_.Copies())
        EXPECT_EQ(copy.id, 2045u);
    EXPECT_TRUE(photos.Close());
}

TEST_F(MediaAppClient, ARequestFailsForBadArgumentsALostPostAndNoAnswer)
{
    Script(kPhotos, "on 1537 * copy 1537 \\a.jpg\n");
    CPhotosClient photos(ProgramPath(CPhotosClient::kProgramFile));
    char buffer[64] = {};
    // No client thread yet: nobody could hear the answer.
    EXPECT_EQ(CMediaAppClient::Request(1, 1537, 0, 0, sizeof buffer, buffer), CMediaAppClient::kFailed);
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));
    const cvnHost::WindowHandle window = photos.Window();
    const struct {
        cvnHost::WindowHandle window;
        uint32_t message;
        uint32_t capacity;
        void* buffer;
    } bad[] = {{0, 1537, 64, buffer}, {window, 0, 64, buffer}, {window, 1537, 0, buffer}, {window, 1537, 64, nullptr}};
    for (const auto& c : bad)
        EXPECT_EQ(CMediaAppClient::Request(c.window, c.message, 0, 0, c.capacity, c.buffer),
                  CMediaAppClient::kBadArgument);

    // An answer that comes at once is found: the request is recorded before the post.
    for (int i = 0; i < 20; ++i) {
        std::memset(buffer, 0, sizeof buffer);
        ASSERT_EQ(CMediaAppClient::Request(window, 1537, 0, 0, sizeof buffer, buffer), 0) << i;
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"\\a.jpg");
    }

    // No answer in time is a failure, not an empty answer.
    CMediaAppClient::SetTimeouts(200, 20000);
    EXPECT_EQ(photos.GetSelection(sizeof buffer, buffer), CMediaAppClient::kFailed);
    // Nor is a message that cannot be posted (the window has gone).
    ASSERT_TRUE(photos.Close());
    CMediaPlayerClient player(ProgramPath(CMediaPlayerClient::kProgramFile));
    ASSERT_TRUE(player.Start(CMediaPlayerClient::kAudio, 0, 0, 22, 240, 356));
    CMediaAppClient::SetTimeouts(20000, 20000);
    EXPECT_EQ(CMediaAppClient::Request(window, 1537, 0, 0, sizeof buffer, buffer), CMediaAppClient::kFailed);
    EXPECT_TRUE(player.Close());
}

// Copy data that deletes a media point or renames a video reaches the listeners only from a
// program a client started, and only for a file below the media folders; other copy data from
// anyone.
TEST_F(MediaAppClient, DeleteAndNewVideoDataOnlyFromStartedProgramsForMediaFiles)
{
    CPhotosClient photos(ProgramPath(CPhotosClient::kProgramFile));
    ASSERT_TRUE(photos.Start(CPhotosClient::kPictures, 1, 0, 22, 240, 356));
    const cvnHost::WindowHandle window = photos.Window();
    const struct {
        uint32_t id;
        const char* path;
        bool heard;
    } cases[] = {
        {1529, "\\HDD\\Media\\Images\\IMG_1.jpg", true},
        {1529, "\\sdmmc\\media\\images\\IMG_2.jpg", true},
        {2046, "HDD\\Media\\Video\\VID_3.mp4", true},  // the leading separator left out
        {2046, "/HDD/Media/Video/VID_4.mp4", true},
        {1529, "\\HDD\\APP\\Kestra2WinCE", false},
        {1529, "\\HDD\\Media\\..\\APP\\x.jpg", false},
        {2046, "\\HDD\\Media2\\Video\\v.mp4", false},
        {2046, "\\HDD\\Media\\", false},
        {2046, "", false},
        {2045, "\\HDD\\APP\\anything.jpg", true},  // not a change of files: anyone may say it
    };
    for (const auto& c : cases)
        ASSERT_TRUE(Act(window, "copy " + std::to_string(c.id) + ' ' + c.path));
    ASSERT_TRUE(Act(window, "post 1600 1 0"));
    ASSERT_TRUE(heard_.AwaitEvent(1600, 1));
    for (const auto& c : cases)
        EXPECT_EQ(heard_.HasCopy(c.id, cvnHost::ToUtf16(c.path)), c.heard) << c.id << ' ' << c.path;

    // The same from a process no client started: the test itself, and an adopted program.
    const std::u16string media = u"\\HDD\\Media\\Images\\IMG_9.jpg";
    cvnHost::CopyData copy {1529, static_cast<uint32_t>((media.size() + 1) * 2), media.c_str()};
    cvnHost::LResult result = 0;
    ASSERT_TRUE(cvnHost::SendMessageTimeout(CMediaAppClient::ClientWindow(), cvnHost::kCopyDataMessage, window,
                                            reinterpret_cast<cvnHost::LParam>(&copy), 20000, &result));
    EXPECT_EQ(result, 0);
    // Copy data without a sender is nobody's.
    const std::u16string picture = u"\\HDD\\Media\\Images\\IMG_11.jpg";
    cvnHost::CopyData anonymous {2045, static_cast<uint32_t>((picture.size() + 1) * 2), picture.c_str()};
    ASSERT_TRUE(cvnHost::SendMessageTimeout(CMediaAppClient::ClientWindow(), cvnHost::kCopyDataMessage, 0,
                                            reinterpret_cast<cvnHost::LParam>(&anonymous), 20000, &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(heard_.HasCopy(2045, picture));
    std::shared_ptr<cvnHost::Program> own =
        cvnHost::StartProgram(ProgramPath(CPhotoPadClient::kProgramFile).toStdU16String(), u"8,0,0,0,0,0");
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(mediaTesting::Eventually([] { return FindWindow(kPad) != 0; }));
    CPhotoPadClient pad(ProgramPath(CPhotoPadClient::kProgramFile));
    ASSERT_TRUE(pad.Start(CPhotoPadClient::kPhotoPad, 1, 0, 22, 240, 356));
    ASSERT_TRUE(Act(pad.Window(), "copy 2046 \\HDD\\Media\\Video\\VID_9.mp4"));
    ASSERT_TRUE(Act(pad.Window(), "copy 2045 \\HDD\\Media\\Images\\IMG_10.jpg"));
    ASSERT_TRUE(Act(pad.Window(), "post 1600 2 0"));
    ASSERT_TRUE(heard_.AwaitEvent(1600, 2));
    EXPECT_TRUE(heard_.HasCopy(2045, u"\\HDD\\Media\\Images\\IMG_10.jpg"));
    EXPECT_FALSE(heard_.HasCopy(2046, u"\\HDD\\Media\\Video\\VID_9.mp4"));
    EXPECT_FALSE(heard_.HasCopy(1529, media));
    EXPECT_TRUE(pad.Close());
    EXPECT_TRUE(own->Wait(20000));
    EXPECT_TRUE(photos.Close());
}

// The last close ends the client thread; a start right after it must not lose the new hidden
// window to the old thread's end.
TEST_F(MediaAppClient, StartsRightAfterTheLastCloseKeepTheNewHiddenWindow)
{
    CMediaPlayerClient player(ProgramPath(CMediaPlayerClient::kProgramFile));
    for (cvnHost::WParam round = 0; round < 5; ++round) {
        ASSERT_TRUE(player.Start(CMediaPlayerClient::kAudio, 0, 0, 22, 240, 356)) << round;
        const cvnHost::WindowHandle hidden = CMediaAppClient::ClientWindow();
        ASSERT_NE(hidden, 0u) << round;
        EXPECT_EQ(FindWindow(CMediaAppClient::kClientWindowName), hidden);
        ASSERT_TRUE(Act(player.Window(), "post 1561 " + std::to_string(round) + " 0"));
        EXPECT_TRUE(heard_.AwaitEvent(1561, round)) << round;
        ASSERT_TRUE(player.Close());
        EXPECT_EQ(CMediaAppClient::ClientWindow(), 0u);
    }
    EXPECT_EQ(FindWindow(CMediaAppClient::kClientWindowName), 0u);
}

}  // namespace
