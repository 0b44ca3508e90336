#include "CContainerImageWriter.h"
#include "CMemoryContainerStream.h"
#include "CVFSImageHandler.h"
#include "EngHooks.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::CMemoryContainerStream;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::ContainerNameLayout;

namespace {

std::vector<int> g_errors;

int Record(int code, int)
{
    g_errors.push_back(code);
    return code;
}

class FilesImageHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        EngSetErrorCallback(&Record);
    }
    void TearDown() override
    {
        handler_.reset();
        EngSetErrorCallback(nullptr);
        EngFreeServices();
    }

    // A handler over the image in memory; Open's result.
    int Load(const std::string& bytes)
    {
        stream_ = new CMemoryContainerStream("mem.img", bytes);
        handler_ = std::make_unique<CVFSImageHandler>("mem.img", stream_, true, false);
        return handler_->Open();
    }
    std::string NameOf(int index)
    {
        char name[17];
        return handler_->GetFileName(index, name, sizeof name) ? name : "";
    }

    CMemoryContainerStream* stream_ = nullptr;
    std::unique_ptr<CVFSImageHandler> handler_;
};

TEST_F(FilesImageHandler, NamesOfBothLayoutsAreFoundIgnoringCase)
{
    ASSERT_EQ(Load(CContainerImageWriter::Build({.files = {
                                                     {"MAP.INI", "a", ContainerNameLayout::Split},
                                                     {"README", "b", ContainerNameLayout::Split},
                                                     {"Layer.dat", "c"},
                                                     {"ABCDEFGH", "d", ContainerNameLayout::Split},
                                                     {"ABCDEFGHIJKLMNOP", "e", ContainerNameLayout::Raw},
                                                     {"NOEXT", "f"},
                                                 }})),
              1);
    EXPECT_TRUE(g_errors.empty());
    struct Case {
        const char* request;
        const char* found;   // "" when absent
    };
    const Case cases[] = {
        {"map.ini", "MAP.INI"},
        {"MAP.INI", "MAP.INI"},
        {"readme", "README."},
        {"README.", "README."},
        {"layer.DAT", "LAYER.DAT"},
        {"abcdefgh", "ABCDEFGH."},
        {"abcdefghijklmnopXYZ", "ABCDEFGHIJKLMNOP"},   // compared on the first 16
        {"abcdefghijklmno", ""},
        {"noext", "NOEXT."},
        {"map", ""},
        {"map.in", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const int index = handler_->FindFile(c.request);
        EXPECT_EQ(index < 0 ? "" : NameOf(index), std::string(c.found)) << c.request;
    }
    EXPECT_EQ(handler_->GetFileCount(), 6);
}

TEST_F(FilesImageHandler, ReadingPastTheEndReadsWhatIsLeftAndFails)
{
    ASSERT_EQ(Load(CContainerImageWriter::Build({.files = {{"a.bin", "0123456789"}, {"b.bin", "tail"}}})), 1);
    const uint16_t slot = handler_->OpenByName("a.bin");
    ASSERT_NE(slot, CVFSSubsystem::kNoSlot);

    EXPECT_EQ(handler_->Seek(slot, -4, 2), 6);
    char buffer[10] = {};
    EXPECT_EQ(handler_->Read(slot, buffer, 10), -1);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(handler_->IsEof(slot), 1);
    EXPECT_EQ(handler_->Tell(slot), 10);

    // Seeking keeps the end-of-file flag and stops at the file size.
    EXPECT_EQ(handler_->Seek(slot, 0, 0), 0);
    EXPECT_EQ(handler_->IsEof(slot), 1);
    EXPECT_EQ(handler_->Seek(slot, 5, 2), 10);
    EXPECT_EQ(handler_->Seek(slot, -11, 1), -1);
    EXPECT_EQ(handler_->Seek(slot, 0, 3), -1);
    EXPECT_EQ(handler_->Tell(slot), 10);

    EXPECT_EQ(handler_->Seek(slot, 2, 0), 2);
    EXPECT_EQ(handler_->Read(slot, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(handler_->Read(slot, buffer, -1), -1);
}

TEST_F(FilesImageHandler, OpenFileSlotsAreReusedAndClosedSlotsRefused)
{
    ASSERT_EQ(Load(CContainerImageWriter::Build({.files = {{"a.bin", "A"}, {"b.bin", "B"}}})), 1);
    const uint16_t first = handler_->OpenByIndex(0);
    const uint16_t second = handler_->OpenByIndex(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(handler_->OpenByIndex(2), CVFSSubsystem::kNoSlot);
    EXPECT_EQ(handler_->OpenByIndex(-1), CVFSSubsystem::kNoSlot);
    EXPECT_EQ(handler_->OpenByName("c.bin"), CVFSSubsystem::kNoSlot);

    EXPECT_EQ(handler_->CloseFile(first), 1);
    EXPECT_EQ(handler_->CloseFile(first), 0);
    char c = 0;
    EXPECT_EQ(handler_->Read(first, &c, 1), -1);
    EXPECT_EQ(handler_->Tell(first), -1);
    EXPECT_EQ(handler_->IsEof(first), -1);
    EXPECT_EQ(handler_->OpenByName("B.BIN"), first);
    EXPECT_EQ(handler_->Read(first, &c, 1), 1);
    EXPECT_EQ(c, 'B');
}

TEST_F(FilesImageHandler, DamagedImagesAreRefusedWithoutAReport)
{
    const ContainerFile file{"a.bin", "content"};
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string good = CContainerImageWriter::Build({.files = {file}});
    const Case cases[] = {
        {"no files", CContainerImageWriter::Build({.files = {}})},
        {"count beyond the table", CContainerImageWriter::Build({.files = {file}, .count = 2})},
        {"count whose table overflows", CContainerImageWriter::Build({.files = {file}, .count = 0xFFFFFFFF})},
        {"count of 32 bits of table", CContainerImageWriter::Build({.files = {file}, .count = 0x0AAAAAAB})},
        {"start beyond the image", CContainerImageWriter::Build({.files = {{"a.bin", "x", ContainerNameLayout::Dotted, 4096}}})},
        {"size beyond the image", CContainerImageWriter::Build({.files = {{"a.bin", "x", ContainerNameLayout::Dotted, {}, 64}}})},
        {"start and size wrap", CContainerImageWriter::Build(
                                    {.files = {{"a.bin", "x", ContainerNameLayout::Dotted, 0xFFFFFFF0u, 0x20}}})},
        {"image shorter than the count", std::string("\x01\x00", 2)},
        {"image shorter than its header", good.substr(0, 6)},
        {"table cut", good.substr(0, 20)},
        {"empty image", ""},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        EXPECT_EQ(Load(c.bytes), 0) << c.what;
        EXPECT_EQ(handler_->IsReady(), 0) << c.what;
        EXPECT_EQ(handler_->FindFile("a.bin"), -1) << c.what;
        EXPECT_EQ(handler_->OpenByIndex(0), CVFSSubsystem::kNoSlot) << c.what;
        EXPECT_TRUE(g_errors.empty()) << c.what << ": a refusal is a return value only";
    }
    g_errors.clear();
    EXPECT_EQ(Load(good), 1);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(FilesImageHandler, AnImageCutAfterLoadingGivesShortReads)
{
    ASSERT_EQ(Load(CContainerImageWriter::Build({.files = {{"a.bin", "0123456789"}}})), 1);
    const uint16_t slot = handler_->OpenByName("a.bin");
    const uint32_t start = CContainerImageWriter::kTableOffset + CContainerImageWriter::kRecordSize;
    stream_->Truncate(start + 3);
    char buffer[10] = {};
    EXPECT_EQ(handler_->Read(slot, buffer, 10), -1);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(handler_->Tell(slot), 3);
    EXPECT_EQ(handler_->Read(slot, buffer, 1), -1);
    EXPECT_EQ(handler_->Tell(slot), 3);
}

TEST_F(FilesImageHandler, TheCheckSumIsKeptAndShownByTheDump)
{
    const std::string bytes = CContainerImageWriter::Build({.files = {{"a.bin", "xyz"}}});
    ASSERT_EQ(Load(bytes), 1);
    EXPECT_EQ(handler_->GetCheckSum(), CContainerImageWriter::CheckSum(std::string_view(bytes).substr(0, bytes.size() - 2)));

    static std::vector<std::string> printed;
    printed.clear();
    const EngLogCallbacks log{[](const char* text) { printed.emplace_back(text); }, nullptr};
    EngSetLogCallbacks(&log);
    handler_->OpenByName("a.bin");
    handler_->Dump();
    EngClearLogCallbacks();
    ASSERT_EQ(printed.size(), 11u);
    EXPECT_EQ(printed[1], "  Image: name=mem.img");
    EXPECT_EQ(printed[2], "  chk sum=" + std::to_string(handler_->GetCheckSum()));
    EXPECT_EQ(printed[5], "      0) #  0(       A.BIN) pos=0 eof=0");
    EXPECT_EQ(printed[8], "                A.BIN  strat=       32  size=       3");
}

}  // namespace
