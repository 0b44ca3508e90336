#include "cvnFlashLibraries.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

namespace {

std::optional<std::string> ReadWhole(std::u16string_view path)
{
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::optional<uint32_t> read = file->Read(chunk, sizeof chunk);
        if (!read)
            return std::nullopt;
        if (*read == 0)
            return bytes;
        bytes.append(chunk, *read);
    }
}

std::u16string Widened(const char* text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

}  // namespace

uint32_t cvnFlashImageSum(const std::string& bytes)
{
    uint32_t sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

void cvnRecordingFlashLibraries::Record(const char* function, std::string path)
{
    cvnHost::DebugOutput(cvnHost::ToUtf16(std::string("flash ") + function + " " + path + " (recorded)\r\n"));
    std::lock_guard lock(mutex_);
    calls_.push_back({function, std::move(path)});
}

int cvnRecordingFlashLibraries::FileChecksum(const char* path)
{
    Record("FileChecksum", path);
    const std::optional<std::string> image = ReadWhole(Widened(path));
    if (!image || image->size() < 4)
        return 0;
    const std::size_t body = image->size() - 4;
    uint32_t trailer = 0;
    for (int i = 3; i >= 0; --i)
        trailer = (trailer << 8) | static_cast<unsigned char>((*image)[body + static_cast<std::size_t>(i)]);
    return trailer == cvnFlashImageSum(image->substr(0, body)) ? 1 : 0;
}

uint32_t cvnRecordingFlashLibraries::UpdateGPSFw(const char16_t* path)
{
    Record("UpdateGPSFw", cvnHost::ToUtf8(path));
    {
        std::lock_guard lock(mutex_);
        if (gpsAnswer_)
            return *gpsAnswer_;
    }
    const std::optional<std::string> firmware = ReadWhole(path);
    return firmware && !firmware->empty() ? 1 : 0;
}

int cvnRecordingFlashLibraries::WriteEboot(const char* path)
{
    Record("WriteEboot", path);
    return 1;
}

int cvnRecordingFlashLibraries::WriteNboot(const char* path)
{
    Record("WriteNboot", path);
    return 1;
}

int cvnRecordingFlashLibraries::WriteNK(const char* path)
{
    Record("WriteNK", path);
    return 1;
}

std::vector<cvnRecordingFlashLibraries::Call> cvnRecordingFlashLibraries::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

void cvnRecordingFlashLibraries::SetGpsAnswer(std::optional<uint32_t> answer)
{
    std::lock_guard lock(mutex_);
    gpsAnswer_ = answer;
}
