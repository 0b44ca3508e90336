// A file the import makes in a store folder. It is written under a hidden name (a leading ".",
// which the storage synchronisation skips) and renamed into place only when complete, so a
// crash or a failed import never leaves a half file where the store would read it.
#pragma once

#include "cvnHostFile.h"
#include "cvnOSAbstraction.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class UGDS;
class UgdsBackgroundSync;

class UgdsProducedFile {
public:
    UgdsProducedFile() = default;
    ~UgdsProducedFile();
    UgdsProducedFile(const UgdsProducedFile&) = delete;
    UgdsProducedFile& operator=(const UgdsProducedFile&) = delete;

    // The name: the folder, then the source's file name (after its last '/' or '\', made safe)
    // with "_" and eight random characters before its extension, then the extra extension;
    // at most 259 units (the base name is shortened to fit). Creates the hidden file.
    bool Create(const std::u16string& folder, std::u16string_view source, std::u16string_view extraExtension);
    // Buffered; false once any write failed.
    bool Write(const void* bytes, size_t count);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Writes out, syncs, closes, gives the file the creation time when one is set, renames it
    // into place (drawing a new name when the drawn one was taken meanwhile) and syncs the
    // folder. On failure the hidden file is removed.
    bool Commit(std::optional<int64_t> creationTime);
    // Writes out what is buffered and asks the system to start writing the file to its medium,
    // so that the commit's sync waits less; a failed write shows at the commit.
    void StartWriteBack();
    // Removes the hidden file (also done by the destructor when not committed). Waits for a
    // background sync of the file first.
    void Discard();

    // The path the file has once committed.
    const std::u16string& Path() const { return path_; }
    const std::u16string& HiddenPath() const { return hidden_; }
    bool Failed() const { return failed_; }

private:
    friend class UgdsBackgroundSync;
    // Waits for the background sync of the file, if one was asked for; false when it failed.
    bool WaitForBackgroundSync();
    bool FlushBuffer();
    bool WriteOut(const char* bytes, size_t count);
    // A free visible name, and with createHidden the hidden file made under it.
    bool DrawNames(bool createHidden);

    std::u16string folder_, base_, extension_;
    std::u16string path_, hidden_;
    cvnHANDLE file_ = CVN_INVALID_HANDLE_VALUE;
    std::string buffer_;
    bool failed_ = false;
    bool open_ = false;
    UgdsBackgroundSync* sync_ = nullptr;  // the worker syncing the file, until waited for
    bool syncFailed_ = false;             // set by the worker, read once it is waited for
};

// Syncs produced files on one worker thread while the import goes on, so that their commits
// wait less. A file's commit (or discard) waits for the worker first, and a failed background
// sync fails the commit as a failed sync there would; the commit still syncs what follows.
// When no thread can be started, the commits sync as ever.
class UgdsBackgroundSync {
public:
    UgdsBackgroundSync() = default;
    ~UgdsBackgroundSync() { Wait(); }
    UgdsBackgroundSync(const UgdsBackgroundSync&) = delete;
    UgdsBackgroundSync& operator=(const UgdsBackgroundSync&) = delete;

    // Writes out what the file buffers and queues its sync (a file once); the first one starts
    // the worker. Once waited for, nothing more is queued.
    void Sync(UgdsProducedFile& file);
    // Waits for every queued sync and ends the worker.
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<UgdsProducedFile*, cvnHost::Ref<cvnHost::File>>> queue_;
    std::vector<UgdsProducedFile*> owners_;  // every file queued, cleared on the wait
    bool stopping_ = false;
    bool ended_ = false;
    std::thread worker_;
};

// The hidden name a produced file has while written: "." + name + "_" and eight lower-case
// letters or digits, then the end or an extension. The synchronisation removes those a crash
// left, and no other hidden file.
bool UgdsIsProducedHiddenName(std::u16string_view name);

// The end of an import split's run. With ok, every open file is committed and its path added
// to its list; else, or when a commit fails, every file is discarded and every path the lists
// hold is removed with its file (the lists hold this run's files only). A failed commit calls
// the low-storage callback when a write failed, sets error 20 and gives false.
using UgdsSplitOutput = std::pair<UgdsProducedFile*, std::vector<std::u16string>*>;
bool UgdsFinishSplit(UGDS* engine, bool ok, const std::vector<UgdsSplitOutput>& files,
                     std::vector<std::u16string>* const (&lists)[4], int64_t creationTime);
