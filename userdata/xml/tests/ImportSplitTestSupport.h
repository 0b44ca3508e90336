// A store with the four import folders and the import split of one file run on it.
#pragma once

#include "ImportTestSupport.h"
#include "UgdsTestStore.h"
#include "XmlFileReader.h"
#include "XmlParsedPoints.h"
#include "XmlParsedTrack.h"

#include <string>
#include <vector>

namespace ImportTesting {

class SplitTest : public UgdsTesting::StoreTest {
protected:
    static constexpr const char* kFolders[4] = {"SD/WPT", "SD/GC", "SD/TRK", "SD/RTE"};

    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(Open());
        for (const char* folder : kFolders)
            std::filesystem::create_directories(Host(folder));
        std::filesystem::create_directories(Host("SD/IN"));
    }
    // Splits SD/IN/<name> holding the bytes; lists[i] the host paths made of each kind, parsed
    // the tracks read while copied, points the waypoint and geocache files.
    bool Split(const std::string& name, const std::string& bytes, uint32_t kinds = 0x183,
               std::vector<XmlParsedTrack>* parsed = nullptr, std::vector<XmlParsedPoints>* points = nullptr)
    {
        WriteHost("SD/IN/" + name, bytes);
        const std::u16string source = u"\\SD\\IN\\" + std::u16string(name.begin(), name.end());
        const int type = XML_GetFileType(source.c_str());
        auto reader = XML_CreateReader(&Engine(), type == kXmlFileGpx ? kXmlReaderGpx
                                                  : type == kXmlFileLoc ? kXmlReaderLoc
                                                                        : kXmlReaderKml);
        const std::u16string (&folders)[4] = splitFolders;
        std::vector<std::u16string> made[4];
        std::vector<std::u16string>* outputs[4] = {&made[0], &made[1], &made[2], &made[3]};
        const bool ok = reader->SplitImportFile(source.c_str(), kinds, folders, outputs, parsed, points);
        for (int i = 0; i < 4; ++i) {
            lists[i].clear();
            for (const std::u16string& path : made[i]) {
                std::string relative(path.begin() + 1, path.end());
                std::replace(relative.begin(), relative.end(), '\\', '/');
                lists[i].push_back(Host(relative));
            }
        }
        return ok;
    }
    std::vector<size_t> Counts() const { return {lists[0].size(), lists[1].size(), lists[2].size(), lists[3].size()}; }
    size_t FilesLeft()
    {
        size_t n = 0;
        for (const char* folder : kFolders)
            n += Entries(Host(folder)).size();
        return n;
    }
    void ClearFolders()
    {
        for (const char* folder : kFolders)
            for (const std::string& name : Entries(Host(folder)))
                std::filesystem::remove(Host(folder) + "/" + name);
    }
    std::string Made(int kind, size_t i = 0) const { return ReadFile(lists[kind].at(i)); }

    std::vector<std::string> lists[4];
    // The destination folders the split is given; an empty one is a kind without a folder.
    std::u16string splitFolders[4] = {u"\\SD\\WPT", u"\\SD\\GC", u"\\SD\\TRK", u"\\SD\\RTE"};
};

}  // namespace ImportTesting
