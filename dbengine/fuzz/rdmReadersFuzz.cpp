// libFuzzer target of the engine's readers: the input's files (DbFuzzInput.h) are mounted as a
// container held in memory and opened as one database; every table entry is copied through
// d_internals, every record type scanned both ways with its records and fields read, and every
// set walked from the records reached. Whatever the files hold, every call must end, keep
// within its buffers and answer a status.
#include "CContainerImageWriter.h"
#include "CFileProvider.h"
#include "CMemoryContainerStream.h"
#include "CVFileSystem.h"
#include "DbFuzzInput.h"
#include "EngContainers.h"
#include "EngFileCallbacks.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "rdmEngine.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kBuffer = 32768;   // above any record or field: lengths are 16-bit
constexpr int kSteps = 64;
constexpr const char* kContainer = "fuzz.img";

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void Discard(const char*) {}

void SetUpOnce()
{
    static const bool done = [] {
        static const EngLogCallbacks log{&Discard, nullptr};
        EngSetLogCallbacks(&log);
        static EngFileCallbacks table{};
        EngSetFileProviderMaker(&CFileProvider::Create);
        EngGetServices()->FileProvider()->GetCallbacks(&table);
        EngSetDbPortState(&table);
        return true;
    }();
    (void)done;
}

int16_t Count(rdmTask task, int32_t item)
{
    int16_t count = 0;
    d_internals(task, 0, item, 0, &count, sizeof count);
    return count;
}

void CopyTables(rdmTask task, std::vector<uint8_t>& buffer)
{
    const struct {
        int32_t topic;
        int32_t countItem;
    } tables[] = {{2, 19}, {3, 20}, {4, 21}, {5, 22}, {6, 23}, {7, 24}, {8, 25}, {9, 45}, {16, 21}, {17, 21},
                  {18, 19}, {19, 20}, {20, 21}, {21, 24}};
    for (const auto& t : tables) {
        const int16_t count = Count(task, t.countItem);
        for (int32_t i = 0; i <= count && i < 512; ++i) {
            const int32_t status = d_internals(task, t.topic, 0, i, buffer.data(), 600);
            Check(status == 0 || status == kRdmInvalidId || status < -900);
        }
    }
    for (int32_t item : {0, 6, 10, 16, 17, 35, 42, 43, 44, 46, 47, 69, 71, 72, -1}) {
        d_internals(task, 0, item, 0, buffer.data(), 600);
    }
}

void ReadCurrent(rdmTask task, int16_t records, std::vector<uint8_t>& buffer)
{
    const int32_t read = d_recread(buffer.data(), kBuffer, task, 0);
    Check(read <= kRdmDeleted);
    int32_t type = 0;
    if (d_crtype(&type, task, 0) == 0) {
        Check(type >= 10000 && type < 10000 + records);
    }
    for (int32_t k = 0; k < records && k < 32; ++k) {
        for (int32_t j = 0; j < 40; ++j) {
            if (d_crread(k * 1000 + j, buffer.data(), kBuffer, task, 0) == kRdmInvalidField && j > 0) {
                break;
            }
        }
    }
    rdmDba current = 0;
    if (d_crget(&current, task, 0) == 0) {
        const uint8_t* slot = nullptr;
        if (rdmBeginRecordAt(0, current >> 24, current & 0xFFFFFF, task) == 0 && rdmReadCurrent(&slot, task) == 0) {
            rdmReadField(0, buffer.data(), kBuffer, task, slot);
            rdmReleaseCurrent(task);
        }
        rdmEnd(task);
    }
}

void Walk(rdmTask task, int32_t set)
{
    int32_t members = 0;
    d_members(set, &members, task, 0);
    int steps = 0;
    for (int32_t s = d_findfm(set, task, 0); s == 0 && steps < kSteps; s = d_findnm(set, task, 0)) {
        ++steps;
    }
    steps = 0;
    for (int32_t s = d_findlm(set, task, 0); s == 0 && steps < kSteps; s = d_findpm(set, task, 0)) {
        ++steps;
    }
}

void Exercise(rdmTask task)
{
    std::vector<uint8_t> buffer(kBuffer + 600);
    CopyTables(task, buffer);
    const int16_t records = Count(task, 20);
    const int16_t sets = Count(task, 21);
    for (int32_t set = 0; set < sets && set < 16; ++set) {
        Walk(task, 20000 + set);   // from the system record, where it owns the set
    }
    for (int32_t k = 0; k < records && k < 16; ++k) {
        int steps = 0;
        for (int32_t s = d_recfrst(10000 + k, task, 0); s == 0 && steps < kSteps; s = d_recnext(task, 0), ++steps) {
            ReadCurrent(task, records, buffer);
            for (int32_t set = 0; set < sets && set < 16; ++set) {
                d_ismember(20000 + set, task, 0);
                if (d_isowner(20000 + set, task, 0) == 0 && d_setor(20000 + set, task, 0) == 0) {
                    Walk(task, 20000 + set);
                }
                rdmDba back = 0;
                d_crget(&back, task, 0);
                if (d_findco(20000 + set, task, 0) == 0) {
                    d_crset(&back, task, 0);
                }
            }
        }
        steps = 0;
        for (int32_t s = d_reclast(10000 + k, task, 0); s == 0 && steps < 8; s = d_recprev(task, 0), ++steps) {
            ReadCurrent(task, records, buffer);
        }
    }
    rdmDba* snapshot = nullptr;
    int32_t size = 0;
    if (d_rdcurr(&snapshot, &size, task, 0) == 0) {
        Check(size == 4 + 8 * sets);
        d_wrcurr(snapshot, task, 0);
    }
    for (uint32_t file = 0; file < 6; ++file) {
        for (uint32_t slot = 1; slot < 4; ++slot) {
            rdmReadRecordAt(0, buffer.data(), kBuffer, 0, file, slot, task);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpOnce();
    cvnDbFuzz::Input input;
    if (!cvnDbFuzz::Unpack(data, size, &input)) {
        return 0;
    }
    cvnMapTesting::ContainerImage image;
    std::string name;
    for (const auto& [file, bytes] : input.files) {
        image.files.push_back({file, bytes});
        if (name.empty() && file.size() > 4 && file.compare(file.size() - 4, 4, ".dbd") == 0) {
            name = file.substr(0, file.size() - 4);
        }
    }
    std::string bytes;
    try {
        bytes = cvnMapTesting::CContainerImageWriter::Build(image);
    } catch (const std::invalid_argument&) {
        return 0;   // a name the container cannot hold
    }
    EngMountRecord record;
    record.path = kContainer;
    record.stream = new cvnMapTesting::CMemoryContainerStream(kContainer, bytes);
    record.ownsStream = 1;
    const int container = CVFileSystem::MountImage(record, nullptr);
    if (container < 0) {
        return 0;
    }
    rdmTask task = nullptr;
    Check(d_opentask(&task, nullptr) == 0);
    Check(d_setpages(5, 5, task) == 0);
    Check(d_on_opt(input.options, task) == 0);
    const std::string path = std::string("\\\\.\\") + kContainer + "|" + name;
    if (d_open(path.c_str(), "s", task) == 0) {
        Exercise(task);
        Check(d_close(task) == 0);
    }
    Check(d_closetask(task) == 0);
    EngReleaseContainer(container);
    return 0;
}
