// File search: patterns on the last component, matched case-insensitively.
#include "cvnOSAbstraction.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

class cvnOSFind : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("App/Tracks/Track1.GPX", "1");
        WriteHost("App/Tracks/track2.gpx", "22");
        WriteHost("App/Tracks/Notes.txt", "333");
        std::filesystem::create_directories(Host("App/Tracks/Sub"));
    }

    // Every name the search returns; empty when FindFirst found nothing.
    std::set<std::string> FindAll(const char16_t* pattern)
    {
        std::set<std::string> names;
        cvnOSFindData_t data{};
        cvnHANDLE search = cvnOS_FindFirst(pattern, &data);
        if (!search)
            return names;
        do
            names.insert(cvnHost::ToUtf8(data.name));
        while (cvnOS_FindNext(search, &data));
        EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorNoMoreFiles);
        EXPECT_EQ(cvnOS_FindClose(search), 1);
        return names;
    }
};

TEST_F(cvnOSFind, PatternsMatchTheLastComponent)
{
    using Names = std::set<std::string>;
    struct Case {
        const char16_t* pattern;
        Names names;
    };
    const Case cases[] = {
        {u"\\app\\tracks\\*", {"Track1.GPX", "track2.gpx", "Notes.txt", "Sub"}},
        {u"\\APP\\TRACKS\\*.*", {"Track1.GPX", "track2.gpx", "Notes.txt", "Sub"}},
        {u"/App/Tracks/*.gpx", {"Track1.GPX", "track2.gpx"}},
        {u"\\app\\tracks\\TRACK?.gpx", {"Track1.GPX", "track2.gpx"}},
        {u"\\app\\tracks\\*.TXT", {"Notes.txt"}},
        {u"\\app\\tracks\\notes.txt", {"Notes.txt"}},
        {u"\\app\\*", {"Tracks"}},
        {u"\\app\\tracks\\*.bmp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cvnHost::ToUtf8(c.pattern));
        EXPECT_EQ(FindAll(c.pattern), c.names);
    }
}

TEST_F(cvnOSFind, EntriesCarryTheirDetails)
{
    cvnOSFindData_t data{};
    cvnHANDLE search = cvnOS_FindFirst(u"\\app\\tracks\\*", &data);
    ASSERT_NE(search, nullptr);
    int seen = 0;
    do {
        const std::string name = cvnHost::ToUtf8(data.name);
        EXPECT_EQ(cvnOS_IsDirectory(&data), name == "Sub" ? 1 : 0) << name;
        if (name == "Notes.txt") {
            EXPECT_EQ(data.sizeLow, 3u);
        }
        ++seen;
    } while (cvnOS_FindNext(search, &data));
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(cvnOS_FindNext(search, &data), 0);
    // Any handle closes with cvnOS_CloseFile, a search handle too.
    EXPECT_EQ(cvnOS_CloseFile(search), 1);
    EXPECT_EQ(cvnOS_FindClose(search), 0);
}

TEST_F(cvnOSFind, FailuresSayWhy)
{
    struct Case {
        const char16_t* pattern;
        uint32_t error;
    };
    const Case cases[] = {
        {u"\\app\\tracks\\*.bmp", cvnHost::kErrorFileNotFound},
        {u"\\app\\missing\\*", cvnHost::kErrorPathNotFound},
        {u"\\app\\tracks\\notes.txt\\*", cvnHost::kErrorPathNotFound},
        {u"\\..\\*", cvnHost::kErrorAccessDenied},
        {u"\\app\\tracks\\", cvnHost::kErrorFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cvnHost::ToUtf8(c.pattern));
        cvnOSFindData_t data{};
        EXPECT_EQ(cvnOS_FindFirst(c.pattern, &data), nullptr);
        EXPECT_EQ(cvnOS_GetLastError(), c.error);
    }
    cvnHANDLE event = cvnOS_CreateEvent(2, 2, 0, 0);
    EXPECT_EQ(cvnOS_FindClose(event), 0);
    EXPECT_EQ(cvnOS_CloseEvent(event), 1);
}

}  // namespace
