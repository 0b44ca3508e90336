// A store on a fresh device root for each test, a recorder of the file writes that reach the
// host layer, and the pattern the kill loop fills its chains with.
#pragma once

#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "cvnHostFileHook.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace UgdsTesting {

constexpr char16_t kBinPath[] = u"\\HDD\\USR\\UGDS.BIN";
constexpr char kBinHost[] = "HDD/USR/UGDS.BIN";

// Records the writes and syncs of files whose host path ends with a suffix; can make the
// n-th write (1-based, counted from Arm) store some bytes and then fail.
class FileRecorder {
public:
    explicit FileRecorder(std::string suffix) : suffix_(std::move(suffix))
    {
        cvnHost::SetFileHook([this](const cvnHost::FileOperation& op) { return OnOperation(op); });
    }
    ~FileRecorder() { cvnHost::SetFileHook({}); }
    FileRecorder(const FileRecorder&) = delete;
    FileRecorder& operator=(const FileRecorder&) = delete;

    void FailWrite(uint32_t nth, uint32_t bytesBefore, uint32_t error)
    {
        std::lock_guard lock(mutex_);
        failAt_ = writes_ + nth;
        fault_ = cvnHost::FileFault{bytesBefore, error};
    }
    // Fails every write from now on.
    void FailAllWrites(uint32_t error)
    {
        std::lock_guard lock(mutex_);
        failAll_ = cvnHost::FileFault{0, error};
    }
    std::vector<cvnHost::FileOperation> Operations()
    {
        std::lock_guard lock(mutex_);
        return operations_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        operations_.clear();
    }

private:
    std::optional<cvnHost::FileFault> OnOperation(const cvnHost::FileOperation& op)
    {
        const bool mine = op.kind == cvnHost::FileOperation::Kind::FolderSync ||
                          (op.hostPath.size() >= suffix_.size() &&
                           op.hostPath.compare(op.hostPath.size() - suffix_.size(), suffix_.size(), suffix_) == 0);
        if (!mine)
            return std::nullopt;
        std::lock_guard lock(mutex_);
        operations_.push_back(op);
        if (op.kind != cvnHost::FileOperation::Kind::Write)
            return std::nullopt;
        ++writes_;
        if (failAll_)
            return failAll_;
        if (writes_ == failAt_)
            return fault_;
        return std::nullopt;
    }

    std::string suffix_;
    std::mutex mutex_;
    std::vector<cvnHost::FileOperation> operations_;
    uint64_t writes_ = 0;
    uint64_t failAt_ = 0;
    std::optional<cvnHost::FileFault> fault_;
    std::optional<cvnHost::FileFault> failAll_;
};

// A store that writes back only when asked (FlushNow), on a fresh device root.
class StoreTest : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr uint32_t kNever = 3600 * 1000;

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        UgdsSetWriteBackTiming({5, kNever});
        params_.binFile = kBinPath;
    }
    void TearDown() override
    {
        api_.DeInit();
        UgdsSetWriteBackTiming({});
        // The store's messages look for a debug window, which makes the root's window folder.
        std::error_code ignored;
        std::filesystem::remove_all(cvnHost::WindowRuntimeFolder(), ignored);
        DeviceRootTest::TearDown();
    }
    bool Open()
    {
        return api_.Create() == 1 && api_.Init(params_) == 1;
    }
    UGDS& Engine() { return *api_.Engine(); }
    UgdsBlockFile& Blocks() { return api_.Engine()->Blocks(); }

    UgdsInitParams_t params_;
    UgdsApi api_;
};

// The byte at index i of a chain that session `writer` filled as chain `chain`.
inline uint8_t PatternByte(uint32_t writer, uint32_t chain, uint32_t i)
{
    return static_cast<uint8_t>((writer * 131 + chain * 17 + i * 7 + (i >> 9)) & 0xFF);
}

// The kill loop's chains: the identifier tables of eleven kinds, each as long as its counter
// says (counter times entry size bytes, as the store checks when it opens the file); the
// waypoints' table stays the store's own, for the points the loop places in the grid.
constexpr uint32_t kKillChains = 11;
constexpr UGDS_Object_e kKillKinds[kKillChains] = {
    UGDS_Object_e::Geocache,     UGDS_Object_e::MediaPoint,   UGDS_Object_e::SpeedTrap, UGDS_Object_e::CustomPoi,
    UGDS_Object_e::GeocacheChild, UGDS_Object_e::Category,    UGDS_Object_e::AddressPoint,
    UGDS_Object_e::AddressEntry, UGDS_Object_e::AddressName, UGDS_Object_e::Polygon,   UGDS_Object_e::Polyline};
struct KillChain {
    uint32_t counter = 0;  // add-header word of the entry count
    uint32_t start = 0;    // add-header word of the chain's first block
    uint32_t entrySize = 0;
};
inline KillChain KillChainOf(uint32_t chain)
{
    KillChain k;
    UGDS::KindTableOf(kKillKinds[chain], k.counter, k.start, k.entrySize);
    return k;
}
constexpr uint32_t kKillSessionWord = 96;
constexpr uint32_t kKillPointCounter = 168;
constexpr uint32_t kKillPointChain = 284;
constexpr uint32_t kKillPointEntry = 16;

}  // namespace UgdsTesting
