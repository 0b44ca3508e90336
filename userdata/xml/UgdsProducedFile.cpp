#include "UgdsProducedFile.h"

#include "UGDS.h"
#include "UgdsApi.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostFileHook.h"

#include <algorithm>
#include <random>

namespace {

constexpr char16_t kAlphabet[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t kMaxPathUnits = 259;
constexpr int kMaxDraws = 100;
constexpr size_t kBufferBytes = 65536;

bool Valid(cvnHANDLE h) { return h != CVN_INVALID_HANDLE_VALUE && h != nullptr; }

bool Exists(const std::u16string& path)
{
    cvnOSFileInfo_t info{};
    return cvnOS_GetFileInfo(path.c_str(), &info) == 1;
}

}  // namespace

bool UgdsIsProducedHiddenName(std::u16string_view name)
{
    if (name.size() < 10 || name[0] != u'.' || name[1] == u'.')
        return false;
    const std::u16string_view alphabet(kAlphabet, 36);
    for (size_t at = name.find(u'_', 1); at != std::u16string_view::npos; at = name.find(u'_', at + 1)) {
        const size_t end = at + 9;
        if (end > name.size() || (end < name.size() && name[end] != u'.'))
            continue;
        const std::u16string_view suffix = name.substr(at + 1, 8);
        if (std::all_of(suffix.begin(), suffix.end(), [&](char16_t c) { return alphabet.find(c) != alphabet.npos; }))
            return true;
    }
    return false;
}

UgdsProducedFile::~UgdsProducedFile()
{
    Discard();
}

bool UgdsProducedFile::Create(const std::u16string& folder, std::u16string_view source, std::u16string_view extraExtension)
{
    Discard();
    failed_ = false;
    folder_ = folder;
    if (!folder_.empty() && folder_.back() != u'/' && folder_.back() != u'\\')
        folder_ += u'\\';
    // The name helper keeps only the last part of the source and makes it safe.
    std::u16string name = UGDS::SafeFilePath(u"", std::u16string(source));
    // A name of its own must not look hidden, or the synchronisation would skip it.
    for (char16_t& c : name) {
        if (c != u'.')
            break;
        c = u'_';
    }
    const size_t dot = name.find_last_of(u'.');
    base_ = name.substr(0, dot);
    extension_ = (dot == std::u16string::npos ? std::u16string() : name.substr(dot)) + std::u16string(extraExtension);
    const size_t fixed = folder_.size() + 1 + 9 + extension_.size();  // ".", "_" and the suffix
    if (fixed >= kMaxPathUnits) {
        cvnHost::SetLastError(cvnHost::kErrorFilenameTooLong);
        return false;
    }
    if (base_.size() > kMaxPathUnits - fixed)
        base_.resize(kMaxPathUnits - fixed);
    if (!DrawNames(true))
        return false;
    open_ = true;
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    return true;
}

bool UgdsProducedFile::DrawNames(bool createHidden)
{
    static thread_local std::minstd_rand random(cvnHost::TickCount() ^ (cvnHost::CurrentProcessId() << 16));
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        std::u16string suffix = u"_";
        for (int i = 0; i < 8; ++i)
            suffix += kAlphabet[random() % 36];
        const std::u16string name = base_ + suffix + extension_;
        const std::u16string final = folder_ + name;
        if (Exists(final))
            continue;
        const std::u16string hidden = folder_ + u"." + name;
        if (createHidden) {
            file_ = cvnOS_CreateFile(hidden.c_str(), CVN_OPEN_WRITE | CVN_OPEN_CREATE_NEW);
            if (!Valid(file_)) {
                const uint32_t error = cvnOS_GetLastError();
                if (error != cvnHost::kErrorFileExists && error != cvnHost::kErrorAlreadyExists)
                    return false;
                continue;
            }
            hidden_ = hidden;
        }
        path_ = final;
        return true;
    }
    return false;
}

bool UgdsProducedFile::WriteOut(const char* bytes, size_t count)
{
    if (!failed_ && Valid(file_)) {
        const int32_t written = cvnOS_WriteFile(file_, bytes, static_cast<uint32_t>(count));
        if (written != static_cast<int32_t>(count))
            failed_ = true;
    } else {
        failed_ = true;
    }
    return !failed_;
}

bool UgdsProducedFile::FlushBuffer()
{
    if (buffer_.empty())
        return !failed_;
    WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return !failed_;
}

bool UgdsProducedFile::Write(const void* bytes, size_t count)
{
    if (failed_ || !open_)
        return false;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        // A buffer's worth (a copied track) goes out as it is, without the copy into the buffer.
        if (buffer_.empty() && count >= kBufferBytes) {
            if (!WriteOut(p, kBufferBytes))
                return false;
            p += kBufferBytes;
            count -= kBufferBytes;
            continue;
        }
        const size_t n = std::min(count, kBufferBytes - buffer_.size());
        buffer_.append(p, n);
        p += n;
        count -= n;
        if (buffer_.size() == kBufferBytes && !FlushBuffer())
            return false;
    }
    return true;
}

bool UgdsProducedFile::Commit(std::optional<int64_t> creationTime)
{
    if (!open_)
        return false;
    bool ok = WaitForBackgroundSync() && FlushBuffer() && cvnOS_FlushFile(file_) == 1;
    cvnOS_CloseFile(file_);
    file_ = CVN_INVALID_HANDLE_VALUE;
    if (ok && creationTime)
        ok = cvnOS_SetFileTime(hidden_.c_str(), *creationTime) == 1;
    // The move fails when the name was taken since it was drawn: draw again.
    for (int draw = 0; ok; ++draw) {
        if (cvnOS_MoveFile(hidden_.c_str(), path_.c_str()) == 1)
            break;
        const uint32_t error = cvnOS_GetLastError();
        // Only the visible name is drawn again; the written file keeps its hidden one.
        if (draw >= kMaxDraws || (error != cvnHost::kErrorAlreadyExists && error != cvnHost::kErrorFileExists) ||
            !DrawNames(false))
            ok = false;
    }
    if (!ok) {
        cvnOS_DeleteFile(hidden_.c_str());
        open_ = false;
        hidden_.clear();
        return false;
    }
    cvnHost::FlushFolderOf(path_);
    open_ = false;
    hidden_.clear();
    return true;
}

void UgdsProducedFile::StartWriteBack()
{
    if (!open_ || !FlushBuffer() || !Valid(file_))
        return;
    if (const cvnHost::Ref<cvnHost::File> file = cvnHost::ReferenceHandleOf<cvnHost::File>(file_))
        file->StartWriteBack();
}

bool UgdsProducedFile::WaitForBackgroundSync()
{
    if (sync_)
        sync_->Wait();
    return !syncFailed_;
}

void UgdsProducedFile::Discard()
{
    WaitForBackgroundSync();
    syncFailed_ = false;
    if (Valid(file_)) {
        cvnOS_CloseFile(file_);
        file_ = CVN_INVALID_HANDLE_VALUE;
    }
    if (open_ && !hidden_.empty())
        cvnOS_DeleteFile(hidden_.c_str());
    open_ = false;
    hidden_.clear();
    buffer_.clear();
}

void UgdsBackgroundSync::Sync(UgdsProducedFile& file)
{
    if (file.sync_ || !file.open_ || !file.FlushBuffer() || !Valid(file.file_))
        return;
    cvnHost::Ref<cvnHost::File> handle = cvnHost::ReferenceHandleOf<cvnHost::File>(file.file_);
    if (!handle)
        return;
    std::lock_guard lock(mutex_);
    if (ended_)
        return;
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (...) {
            // No thread now: the commits sync as ever.
            ended_ = true;
            return;
        }
    }
    try {
        owners_.push_back(&file);
        queue_.emplace_back(&file, std::move(handle));
    } catch (...) {
        if (!owners_.empty() && owners_.back() == &file)
            owners_.pop_back();
        return;
    }
    file.sync_ = this;
    wake_.notify_one();
}

void UgdsBackgroundSync::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        auto [owner, handle] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const bool ok = handle->Flush();
        handle = {};
        lock.lock();
        if (!ok)
            owner->syncFailed_ = true;
    }
}

void UgdsBackgroundSync::Wait()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ended_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
    for (UgdsProducedFile* owner : owners_)
        owner->sync_ = nullptr;
    owners_.clear();
}

bool UgdsFinishSplit(UGDS* engine, bool ok, const std::vector<UgdsSplitOutput>& files,
                     std::vector<std::u16string>* const (&lists)[4], int64_t creationTime)
{
    bool committed = true;
    bool writeFailed = false;
    // Every file on its way to the medium before the first commit waits for its own.
    if (ok)
        for (const auto& output : files)
            output.first->StartWriteBack();
    for (const auto& [file, list] : files) {
        if (ok && committed && file->Commit(creationTime)) {
            if (list)
                list->push_back(file->Path());
            continue;
        }
        if (ok && committed) {
            committed = false;
            writeFailed = file->Failed();
        }
        file->Discard();
    }
    if (committed)
        return true;
    for (std::vector<std::u16string>* list : lists) {
        if (!list)
            continue;
        for (const std::u16string& path : *list)
            cvnOS_DeleteFile(path.c_str());
        list->clear();
    }
    if (engine) {
        const UgdsInitParams_t& params = engine->Params();
        if (writeFailed && params.storageFull)
            params.storageFull(params.user);
        engine->SetError(UGDS_ERR_XML, 0);
    }
    return false;
}
