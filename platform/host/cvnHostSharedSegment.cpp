// Named shared segments: the contents of a shared object file, zero when created.
#include "cvnHostShared.h"
#include "cvnHostSharedObject.h"

namespace cvnHost {
namespace {

class Segment final : public SharedSegment {
public:
    explicit Segment(std::unique_ptr<SharedObjectFile> file) : file_(std::move(file)) {}
    void* Data() override { return file_->Contents(); }
    std::size_t Size() const override { return file_->Size(); }

private:
    std::unique_ptr<SharedObjectFile> file_;
};

std::unique_ptr<SharedSegment> OpenSegment(std::u16string_view name, std::size_t size, bool create, bool* created)
{
    std::unique_ptr<SharedObjectFile> file =
        SharedObjectFile::Open(name, SharedKind::Segment, size, create, nullptr, created);
    if (!file)
        return nullptr;
    return std::make_unique<Segment>(std::move(file));
}

}  // namespace

std::unique_ptr<SharedSegment> SharedSegment::OpenOrCreate(std::u16string_view name, std::size_t size, bool* created)
{
    return OpenSegment(name, size, true, created);
}

std::unique_ptr<SharedSegment> SharedSegment::Open(std::u16string_view name, std::size_t size)
{
    return OpenSegment(name, size, false, nullptr);
}

bool SharedSegment::Unlink(std::u16string_view name)
{
    return SharedObjectFile::Unlink(name);
}

}  // namespace cvnHost
