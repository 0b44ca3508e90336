// Files of the operating-system abstraction: open flags, access, seeking, sizes, times,
// truncation, sharing, moving, copying and the refusal of paths outside the device root.
#include "cvnOSAbstraction.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char16_t* kFile = u"\\app\\F.TXT";

class cvnOSFiles : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("App"));
    }
};

TEST_F(cvnOSFiles, OpenFlagsCreateOpenAndEmptyAsGiven)
{
    struct Case {
        uint32_t flags;
        bool existing;
        bool opens;
        uint32_t error;                  // last error after the call
        std::optional<std::string> left;  // content afterwards; nullopt = no file
    };
    const Case cases[] = {
        {0x1, true, true, 0, "old"},
        {0x1, false, false, cvnHost::kErrorFileNotFound, std::nullopt},
        {0x400 | 0x2, true, false, cvnHost::kErrorFileExists, "old"},
        {0x400 | 0x100 | 0x200 | 0x2, true, false, cvnHost::kErrorFileExists, "old"},
        {0x400 | 0x2, false, true, 0, ""},
        {0x100 | 0x2, true, true, cvnHost::kErrorAlreadyExists, "old"},
        {0x100 | 0x2, false, true, 0, ""},
        {0x100 | 0x200 | 0x2, true, true, cvnHost::kErrorAlreadyExists, ""},
        {0x100 | 0x200 | 0x1, true, true, cvnHost::kErrorAlreadyExists, ""},
        {0x200 | 0x2, true, true, 0, ""},
        {0x200 | 0x2, false, false, cvnHost::kErrorFileNotFound, std::nullopt},
        {0x200 | 0x1, true, false, cvnHost::kErrorInvalidParameter, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags << (c.existing ? " existing" : " missing"));
        std::filesystem::remove(Host("App/f.txt"));
        std::filesystem::remove(Host("App/F.TXT"));
        if (c.existing)
            WriteHost("App/f.txt", "old");
        cvnHANDLE file = cvnOS_CreateFile(kFile, c.flags);
        EXPECT_EQ(file != CVN_INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(cvnOS_GetLastError(), c.error);
        if (file != CVN_INVALID_HANDLE_VALUE) {
            EXPECT_EQ(cvnOS_CloseFile(file), 1);
        }
        // An existing file keeps its name; a created one takes the case given.
        const std::string name = c.existing ? "App/f.txt" : "App/F.TXT";
        EXPECT_EQ(ExistsHost(name), c.left.has_value());
        if (c.left) {
            EXPECT_EQ(ReadHost(name), *c.left);
        }
    }
}

TEST_F(cvnOSFiles, MissingFolderIsPathNotFound)
{
    EXPECT_EQ(cvnOS_CreateFile(u"\\App\\NoFolder\\x.txt", 0x100 | 0x2), CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorPathNotFound);
}

TEST_F(cvnOSFiles, AccessBitsAndAppend)
{
    struct Case {
        uint32_t flags;
        bool reads;
        bool writes;
        std::string afterWritingAbAtTheStart;
    };
    const Case cases[] = {
        {0x1, true, false, "0123456789"},
        {0x2, false, true, "AB23456789"},
        {0x1 | 0x2, true, true, "AB23456789"},
        {0x4, true, true, "AB23456789"},
        // With write access, append adds nothing: writes go to the file position.
        {0x4 | 0x8, true, true, "AB23456789"},
        {0x2 | 0x8, false, true, "AB23456789"},
        // Append without write access sends every write to the end.
        {0x1 | 0x8, true, true, "0123456789AB"},
        {0x8, false, true, "0123456789AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        WriteHost("App/f.txt", "0123456789");
        cvnHANDLE file = cvnOS_CreateFile(kFile, c.flags);
        ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
        char buffer[4] = {};
        EXPECT_EQ(cvnOS_ReadFile(file, buffer, 2), c.reads ? 2 : -1);
        EXPECT_EQ(cvnOS_SeekFile(file, 0, 0), 0u);
        EXPECT_EQ(cvnOS_WriteFile(file, "AB", 2), c.writes ? 2 : -1);
        EXPECT_EQ(cvnOS_CloseFile(file), 1);
        EXPECT_EQ(ReadHost("App/f.txt"), c.afterWritingAbAtTheStart);
    }
}

TEST_F(cvnOSFiles, AppendsAtTheEndThroughReadWriteAppend)
{
    WriteHost("App/f.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(kFile, 0x4 | 0x8);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(cvnOS_SeekFile(file, 0, 2), 10u);
    EXPECT_EQ(cvnOS_WriteFile(file, "XY", 2), 2);
    char buffer[13] = {};
    EXPECT_EQ(cvnOS_SeekFile(file, 0, 0), 0u);
    EXPECT_EQ(cvnOS_ReadFile(file, buffer, 12), 12);
    EXPECT_STREQ(buffer, "0123456789XY");
    EXPECT_EQ(cvnOS_CloseFile(file), 1);
}

TEST_F(cvnOSFiles, SeekOriginsAndRefusals)
{
    WriteHost("App/f.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(kFile, 0x4);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    struct Step {
        int32_t distance;
        int origin;
        uint32_t result;
    };
    const Step steps[] = {
        {4, 0, 4},
        {2, 1, 6},
        {-3, 2, 7},
        {5, 3, 0xFFFFFFFF},   // no such origin
        {0, 1, 7},            // ... and the position did not move
        {-1, 0, 0xFFFFFFFF},  // before the start
        {0, 1, 7},
        {-8, 1, 0xFFFFFFFF},
        {20, 0, 20},          // beyond the end is allowed
        {-20, 2, 0xFFFFFFFF},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.distance << " from " << s.origin);
        EXPECT_EQ(cvnOS_SeekFile(file, s.distance, s.origin), s.result);
    }
    EXPECT_EQ(cvnOS_CloseFile(file), 1);
}

TEST_F(cvnOSFiles, FileSizeFailsOnBadHandles)
{
    WriteHost("App/f.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(kFile, 0x1);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    uint32_t size = 77;
    EXPECT_EQ(cvnOS_GetFileSize(file, &size), 1);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(cvnOS_CloseFile(file), 1);

    cvnHANDLE event = cvnOS_CreateEvent(1, 1, 0, 0);
    const cvnHANDLE bad[] = {CVN_INVALID_HANDLE_VALUE, nullptr, file /* closed */, event,
                             reinterpret_cast<cvnHANDLE>(uintptr_t{0x12345678})};
    for (cvnHANDLE handle : bad) {
        size = 77;
        EXPECT_EQ(cvnOS_GetFileSize(handle, &size), 0);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorInvalidHandle);
    }
    EXPECT_EQ(cvnOS_CloseFile(file), 0);
    EXPECT_EQ(cvnOS_CloseEvent(event), 1);
}

TEST_F(cvnOSFiles, FileTimesSurvive2038AndDatesBefore1970)
{
    WriteHost("App/f.txt", "t");
    const int64_t times[] = {
        0,
        1'000'000'000,
        -1,                  // 1969-12-31 23:59:59
        -315'619'200,        // 1960-01-01
        0x7FFFFFFF,          // 2038-01-19 03:14:07
        int64_t{0x80000000},  // one second later
        4'102'444'800,       // 2100-01-01
    };
    for (int64_t t : times) {
        SCOPED_TRACE(t);
        ASSERT_EQ(cvnOS_SetFileTime(kFile, t), 1);
        int64_t read = 0;
        ASSERT_EQ(cvnOS_GetFileTime(kFile, &read), 1);
        EXPECT_EQ(read, t);
        cvnOSFileInfo_t info{};
        ASSERT_EQ(cvnOS_GetFileInfo(kFile, &info), 1);
        EXPECT_EQ(cvnOS_TimeSeconds(info.creationTime), t);
        EXPECT_EQ(cvnOS_TimeSeconds(info.lastWriteTime), t);
    }
}

TEST_F(cvnOSFiles, UnsharedOpensFailWhileAHandleHoldsTheFile)
{
    WriteHost("App/f.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(kFile, 0x1);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    int64_t seconds = 0;
    EXPECT_EQ(cvnOS_GetFileTime(kFile, &seconds), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorSharingViolation);
    EXPECT_EQ(cvnOS_SetFileTime(kFile, 1000), 0);
    EXPECT_EQ(cvnOS_TruncateFileByName(kFile, 2), 0);
    EXPECT_EQ(cvnOS_DeleteFile(kFile), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorSharingViolation);
    EXPECT_EQ(cvnOS_MoveFile(kFile, u"\\App\\g.txt"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorSharingViolation);
    // A shared open still works meanwhile.
    cvnHANDLE second = cvnOS_CreateFile(kFile, 0x4);
    EXPECT_NE(second, CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(cvnOS_CloseFile(second), 1);
    EXPECT_EQ(cvnOS_CloseFile(file), 1);

    EXPECT_EQ(cvnOS_GetFileTime(kFile, &seconds), 1);
    EXPECT_EQ(cvnOS_TruncateFileByName(kFile, 4), 1);
    EXPECT_EQ(ReadHost("App/f.txt"), "0123");
    EXPECT_EQ(cvnOS_TruncateFileByName(kFile, 6), 1);
    EXPECT_EQ(ReadHost("App/f.txt"), std::string("0123\0\0", 6));
    EXPECT_EQ(cvnOS_TruncateFileByName(u"\\App\\missing.txt", 1), 0);
}

TEST_F(cvnOSFiles, TruncateOpenFileMovesThePositionToTheEnd)
{
    WriteHost("App/f.txt", "0123456789");
    cvnHANDLE file = cvnOS_CreateFile(kFile, 0x4);
    ASSERT_NE(file, CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(cvnOS_TruncateFile(file, 3), 1);
    EXPECT_EQ(cvnOS_SeekFile(file, 0, 1), 3u);
    uint32_t size = 0;
    EXPECT_EQ(cvnOS_GetFileSize(file, &size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(cvnOS_CloseFile(file), 1);
    EXPECT_EQ(cvnOS_TruncateFile(CVN_INVALID_HANDLE_VALUE, 3), 0);

    cvnHANDLE readOnly = cvnOS_CreateFile(kFile, 0x1);
    EXPECT_EQ(cvnOS_TruncateFile(readOnly, 1), 0);
    EXPECT_EQ(cvnOS_CloseFile(readOnly), 1);
    EXPECT_EQ(ReadHost("App/f.txt"), "012");
}

TEST_F(cvnOSFiles, MoveCopyDeleteAndFolders)
{
    WriteHost("App/a.txt", "alpha");
    WriteHost("App/b.txt", "beta");
    // Moving onto an existing file fails; a change of case only renames.
    EXPECT_EQ(cvnOS_MoveFile(u"\\app\\A.TXT", u"\\App\\B.txt"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorAlreadyExists);
    EXPECT_EQ(cvnOS_MoveFile(u"\\app\\a.txt", u"\\APP\\A.Txt"), 1);
    EXPECT_TRUE(ExistsHost("App/A.Txt"));
    EXPECT_FALSE(ExistsHost("App/a.txt"));
    EXPECT_EQ(cvnOS_MoveFile(u"\\app\\a.txt", u"\\App\\c.txt"), 1);
    EXPECT_EQ(ReadHost("App/c.txt"), "alpha");
    EXPECT_EQ(cvnOS_MoveFile(u"\\app\\a.txt", u"\\App\\d.txt"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorFileNotFound);

    // Copies: refused onto an existing file when asked, onto the source itself always.
    ASSERT_EQ(cvnOS_SetFileTime(u"\\App\\c.txt", 1'500'000'000), 1);
    EXPECT_EQ(cvnOS_CopyFile(u"\\App\\c.txt", u"\\App\\b.txt", 1), 0);
    EXPECT_EQ(ReadHost("App/b.txt"), "beta");
    EXPECT_EQ(cvnOS_CopyFile(u"\\App\\c.txt", u"\\App\\b.txt", 0), 1);
    EXPECT_EQ(ReadHost("App/b.txt"), "alpha");
    EXPECT_EQ(cvnOS_CopyFile(u"\\App\\c.txt", u"\\APP\\C.TXT", 0), 0);
    EXPECT_EQ(ReadHost("App/c.txt"), "alpha");
    EXPECT_EQ(cvnOS_CopyFile(u"\\App\\c.txt", u"\\App\\New.txt", 1), 1);
    int64_t seconds = 0;
    EXPECT_EQ(cvnOS_GetFileTime(u"\\App\\new.txt", &seconds), 1);
    EXPECT_EQ(seconds, 1'500'000'000);

    EXPECT_EQ(cvnOS_CreateDirectory(u"\\App\\Sub"), 1);
    EXPECT_EQ(cvnOS_CreateDirectory(u"\\app\\SUB"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorAlreadyExists);
    EXPECT_EQ(cvnOS_CreateDirectory(u"\\App\\No\\Sub"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorPathNotFound);
    EXPECT_EQ(cvnOS_CreateFile(u"\\app\\sub", 0x1), CVN_INVALID_HANDLE_VALUE);
    EXPECT_EQ(cvnOS_DeleteFile(u"\\app\\sub"), 0);
    EXPECT_EQ(cvnOS_DeleteFile(u"\\app\\c.txt"), 1);
    EXPECT_FALSE(ExistsHost("App/c.txt"));
    EXPECT_EQ(cvnOS_DeleteFile(u"\\app\\c.txt"), 0);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorFileNotFound);
}

TEST_F(cvnOSFiles, FileInfoOfFilesFoldersAndMissingPaths)
{
    WriteHost("App/f.txt", "0123456789");
    cvnOSFileInfo_t info{};
    ASSERT_EQ(cvnOS_GetFileInfo(kFile, &info), 1);
    EXPECT_EQ(info.attributes, CVN_FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(info.sizeHigh, 0u);
    EXPECT_EQ(info.sizeLow, 10u);
    ASSERT_EQ(cvnOS_GetFileInfo(u"\\APP", &info), 1);
    EXPECT_EQ(info.attributes & CVN_FILE_ATTRIBUTE_DIRECTORY, CVN_FILE_ATTRIBUTE_DIRECTORY);

    cvnOSFileInfo_t untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    cvnOSFileInfo_t probe = untouched;
    EXPECT_EQ(cvnOS_GetFileInfo(u"\\App\\missing.txt", &probe), 0);
    EXPECT_EQ(std::memcmp(&probe, &untouched, sizeof probe), 0);
}

TEST_F(cvnOSFiles, PathsOutsideTheRootAreRefused)
{
    const std::filesystem::path outside = root_ + ".outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, Host("App/Out"));
    const char16_t* paths[] = {u"\\..\\escape.txt", u"\\App\\..\\..\\escape.txt", u"\\App\\Out\\escape.txt"};
    for (const char16_t* path : paths) {
        SCOPED_TRACE(cvnHost::ToUtf8(path));
        EXPECT_EQ(cvnOS_CreateFile(path, 0x100 | 0x2), CVN_INVALID_HANDLE_VALUE);
        EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorAccessDenied);
        EXPECT_EQ(cvnOS_OpenStream(path, u"w"), nullptr);
        EXPECT_EQ(cvnOS_CreateDirectory(path), 0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root_).parent_path() / "escape.txt"));
    std::filesystem::remove_all(outside);
}

TEST_F(cvnOSFiles, StreamsOpenWithDeviceModes)
{
    FILE* out = cvnOS_OpenStream(u"\\app\\Stream.txt", u"wt");
    ASSERT_NE(out, nullptr);
    std::fputs("line\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadHost("App/Stream.txt"), "line\n");
    FILE* append = cvnOS_OpenStream(u"\\APP\\STREAM.TXT", u"a+b");
    ASSERT_NE(append, nullptr);
    std::fputs("more\n", append);
    std::fclose(append);
    EXPECT_EQ(ReadHost("App/Stream.txt"), "line\nmore\n");
    EXPECT_EQ(cvnOS_OpenStream(u"\\App\\missing.txt", u"r"), nullptr);
    EXPECT_EQ(cvnOS_OpenStream(u"\\App\\Stream.txt", u"q"), nullptr);
    EXPECT_EQ(cvnOS_OpenStream(u"\\App", u"r"), nullptr);
}

}  // namespace
