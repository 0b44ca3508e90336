#include "VigiloCapture.h"

#include "VigiloConfig.h"
#include "VigiloLog.h"
#include "VigiloResetLog.h"
#include "VigiloSounds.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostProcesses.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostRegistry.h"
#include "cvnHostShared.h"
#include "cvnScreenService.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cwctype>
#include <vector>

namespace {

constexpr std::size_t kMaxExcluded = 25;
constexpr std::size_t kMaxPriorities = 1024;
constexpr uint32_t kDumpFilesWaitMs = 300000;
constexpr uint32_t kDumpSettleMs = 3000;
constexpr std::size_t kMaxDumpDirectoryUnits = 260;

struct PriorityPair {
    uint32_t thread;
    int priority;
};
std::vector<PriorityPair> g_priorities;
uint32_t g_dumpProcess = 0;
uint32_t g_dumpThread = 0;

struct StepRect {
    int left, top, right, bottom;
};

std::u16string Lower(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return text;
}

// The step's line goes into lines, for the sequence to take away again.
void ShowStepResult(const VigiloConfig& config, std::u16string text, bool ok, StepRect& rect,
                    std::vector<cvnScreenService::WindowId>& lines)
{
    text += ok ? u"Success." : u"Fail.";
    if (ok)
        PlaySuccessSound(config);
    else
        PlayFailSound(config);
    if (cvnScreenService::Open()) {
        if (const cvnScreenService::WindowId line =
                cvnScreenService::ShowText(rect.left, rect.top, rect.right, rect.bottom, text))
            lines.push_back(line);
    }
    rect.top += 15;
    rect.bottom += 15;
    if (rect.top > 320) {
        rect.top -= 320;
        rect.bottom -= 320;
        rect.left += 240;
        rect.right += 240;
    }
}

struct FolderEntry {
    std::u16string name;
    bool directory = false;
    uint64_t size = 0;
};

// The entries of a folder (without "." and ".."); the search is closed before it returns.
std::vector<FolderEntry> ListFolder(const std::u16string& folder)
{
    std::vector<FolderEntry> entries;
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(folder + u"*.*", entry);
    if (!search)
        return entries;
    do {
        if (entry.name == u"." || entry.name == u"..")
            continue;
        entries.push_back({entry.name, entry.stat.directory, entry.stat.size});
    } while (search->Next(entry));
    return entries;
}

std::u16string WithoutLastChar(const std::u16string& path)
{
    return path.empty() ? path : path.substr(0, path.size() - 1);
}

// Moves the tree below source into destination, sub-folders kept as sub-folders; a file is
// deleted at its source only by its move. -1 at the first failure, what was not moved stays.
int32_t MoveTree(const std::u16string& destination, const std::u16string& source)
{
    int32_t total = 0;
    for (const FolderEntry& entry : ListFolder(source)) {
        if (entry.directory) {
            const std::u16string target = destination + entry.name + u"\\";
            if (!cvnHost::CreateDirectory(WithoutLastChar(target)) && cvnHost::LastError() != cvnHost::kErrorAlreadyExists)
                return -1;
            const int32_t moved = MoveTree(target, source + entry.name + u"\\");
            if (moved < 0)
                return -1;
            total += moved;
        } else {
            if (!cvnHost::MoveFile(source + entry.name, destination + entry.name))
                return -1;
            total += int32_t(uint32_t(entry.size));
        }
    }
    if (!cvnHost::RemoveDirectory(WithoutLastChar(source)))
        return -1;
    return total;
}

}  // namespace

bool CreateSystemReport(const VigiloConfig& config, bool quiet)
{
    LogPrintf("Suspend all threads...\r\n");
    SuspendAllThreads();
    StepRect rect {100, 40, 1300, 60};
    std::vector<cvnScreenService::WindowId> lines;
    LogPrintf("CreateDump...\r\n");
    const bool dump = CreateFullDump();
    if (!quiet)
        ShowStepResult(config, u"CreateDump: ", dump, rect, lines);
    LogPrintf("CreateSystemReportText...\r\n");
    const bool text = CreateSystemReportText(config.reportTextFileName);
    if (!quiet)
        ShowStepResult(config, u"CreateSystemReportText: ", text, rect, lines);
    LogPrintf("CreateScreenShot...\r\n");
    const bool shot = CreateScreenShot(config.shotFileName, config.shotWidth, config.shotHeight);
    if (!quiet)
        ShowStepResult(config, u"CreateScreenShot: ", shot, rect, lines);
    LogPrintf("Resume all threads...\r\n");
    ResumeAllThreads();
    // The step lines are drawn over the screen as it was: the application, running again,
    // paints over them. Windows of their own would stay on top of it until this program ends.
    for (const cvnScreenService::WindowId line : lines)
        cvnScreenService::Close(line);
    LogPrintf("CreateSystemReport done.\r\n");
    return true;
}

void SuspendAllThreads()
{
    const std::vector<cvnHost::ProcessEntry> processes = cvnHost::ListProcesses();
    std::vector<uint32_t> excluded;
    for (const cvnHost::ProcessEntry& process : processes) {
        const std::u16string name = Lower(process.exeName);
        if (name == u"nk.exe")
            g_dumpProcess = process.processId;
        else if (name == u"vigilo.exe") {
            excluded.push_back(process.processId);
            if (excluded.size() >= kMaxExcluded) {
                LogPrintf("Error during suspend all threads: system modules count is very big! 8-()\r\n");
                break;
            }
        }
    }
    for (const cvnHost::ProcessEntry& process : processes) {
        const bool skip = std::find(excluded.begin(), excluded.end(), process.processId) != excluded.end();
        for (const uint32_t thread : process.threads) {
            if (g_priorities.size() >= kMaxPriorities)
                return;
            if (g_dumpThread == 0 && g_dumpProcess != 0 && process.processId == g_dumpProcess)
                g_dumpThread = thread;
            if (skip)
                continue;
            g_priorities.push_back({thread, cvnHost::GetThreadPriority(thread)});
            cvnHost::SetThreadPriority(thread, cvnHost::kThreadPriorityIdle);
        }
    }
}

void ResumeAllThreads()
{
    for (const PriorityPair& pair : g_priorities)
        cvnHost::SetThreadPriority(pair.thread, pair.priority);
    g_priorities.clear();
}

bool CreateFullDump()
{
    LogPrintf("CreateFullDump begin.\r\n");
    std::unique_ptr<cvnHost::NamedMutex> mutex = cvnHost::NamedMutex::OpenOrCreate(kDumpFilesMutex);
    if (!mutex) {
        LogPrintf("Error create WATSON_MUTEX_DUMP_FILES: %i.", int(cvnHost::LastError()));
        return false;
    }
    // This device has no dump writer: the capture call fails (0) even with the mutex held.
    int captured = 0;
    const cvnHost::LockResult wait = mutex->Lock(kDumpFilesWaitMs);
    if (wait == cvnHost::LockResult::Acquired) {
        LogPrintf("Waiting for dump file mutex OK. CaptureDump...\r\n");
        mutex->Unlock();
        LogPrintf("CaptureDumpFileOnDevice (PID=%08X, TID=%08X) = %i\r\n", g_dumpProcess, g_dumpThread, captured);
    } else {
        // An abandoned mutex is ours now: released again, and the dump counts as failed.
        if (wait == cvnHost::LockResult::Abandoned)
            mutex->Unlock();
        LogPrintf("Error WATSON_TIMEOUT_MUTEX_DUMP_FILES: (WAIT_TIMEOUT == dwWait) = %i\r\n",
                  int(wait == cvnHost::LockResult::Timeout));
    }
    mutex.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(kDumpSettleMs));
    if (captured == 1) {
        LogPrintf("Done.\r\n");
        return true;
    }
    LogPrintf("Error.\r\n");
    return false;
}

bool StartFaultWatch(const VigiloConfig& config, bool reset)
{
    std::shared_ptr<cvnHost::Program> program =
        cvnHost::StartProgram(Widen(config.faultWatchExeFilename), reset ? u"-Reset" : u"-FullDump");
    if (!program) {
        LogPrintf("DUMP_CREATOR start Error.");
        return false;
    }
    program->Detach();  // nothing waits for it
    LogPrintf("DUMP_CREATOR started.");
    return true;
}

void GenerateFault()
{
    LogPrintf("Generate FLT.\r\n");
    std::abort();
}

void EnsureDumpType()
{
    const std::optional<cvnHost::RegistryData> type = RegReadValue(RegistryType::Dword, u"DumpType");
    if (!type)
        return;
    const uint32_t value = std::get<uint32_t>(*type);
    LogPrintf("DrWatson DumpType = %i", int(value));
    if (value != 2)
        RegWriteValue(u"DumpType", 2);
}

std::string DumpFolderFromSettings()
{
    const std::optional<cvnHost::RegistryData> enabled = RegReadValue(RegistryType::Dword, u"DumpEnabled");
    std::optional<cvnHost::RegistryData> directory;
    if (enabled)
        directory = RegReadValue(RegistryType::String, u"DumpDirectory");
    // Without a folder the dumps are off: the root must never stand for the dump folder, whose
    // whole contents every start moves away.
    if (!enabled || std::get<uint32_t>(*enabled) == 0 || !directory) {
        LogPrintf("OS doesn't support CrashDumps!!\r\n");
        return "\\NULL\\";
    }
    return Narrow(std::get<std::u16string>(*directory)) + "\\";
}

std::optional<cvnHost::RegistryData> RegReadValue(RegistryType type, std::u16string_view name)
{
    std::optional<cvnHost::RegistryData> value =
        cvnHost::RegistryGetValue(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, name);
    if (!value)
        return std::nullopt;
    if (std::holds_alternative<uint32_t>(*value) != (type == RegistryType::Dword)) {
        cvnHost::DebugOutput(u"Registry value exist, but have invalid type: " + std::u16string(name) + u"\r\n");
        return std::nullopt;
    }
    // A text fills at most the reader's 260 units, its terminator included.
    if (const auto* text = std::get_if<std::u16string>(&*value); text && text->size() >= kMaxDumpDirectoryUnits)
        return std::nullopt;
    cvnHost::DebugOutput(u"Registry value read: " + std::u16string(name) + u"\r\n");
    return value;
}

bool RegWriteValue(std::u16string_view name, uint32_t data)
{
    const std::optional<cvnHost::RegistryData> value =
        cvnHost::RegistryGetValue(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, name);
    if (!value)
        return false;  // never created here
    if (!std::holds_alternative<uint32_t>(*value)) {
        cvnHost::DebugOutput(u"Registry value exist, but have invalid type: " + std::u16string(name) + u"\r\n");
        return false;
    }
    return cvnHost::RegistrySetDword(cvnHost::RegistryRoot::LocalMachine, kDumpSettingsKey, name, data);
}

int32_t MoveFolderContents(const std::u16string& destination, const std::u16string& source)
{
    return MoveTree(destination, source);
}

bool DeleteFolderTree(const std::u16string& folder)
{
    bool ok = true;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.directory)
            ok = DeleteFolderTree(folder + entry.name + u"\\");
        else
            ok = cvnHost::DeleteFile(folder + entry.name);
        if (!ok)
            break;
    }
    return cvnHost::RemoveDirectory(WithoutLastChar(folder)) && ok;
}

int32_t GetFolderSize(const std::u16string& folder)
{
    int32_t total = 0;
    for (const FolderEntry& entry : ListFolder(folder))
        total += entry.directory ? GetFolderSize(folder + entry.name + u"\\") : int32_t(uint32_t(entry.size));
    return total;
}

bool ArrangeCrashDumps(const std::string& roundRobinFolder, const std::string& dumpFolder, int32_t sizeLimit)
{
    const std::u16string r = Widen(roundRobinFolder);
    const std::u16string d = Widen(dumpFolder);
    if (!cvnHost::StatPath(WithoutLastChar(r)) && !cvnHost::CreateDirectory(WithoutLastChar(r))) {
        LogPrintf("Can't create directory (1) \"%s\". LastError = %i.\r\n", roundRobinFolder.c_str(),
                  int(cvnHost::LastError()));
        return false;
    }
    struct Entry {
        std::u16string path;
        int32_t number;
        int32_t size;
    };
    std::vector<Entry> entries;
    int32_t highest = 0;
    int64_t total = 0;
    for (const FolderEntry& entry : ListFolder(r)) {
        if (!entry.directory) {
            cvnHost::DeleteFile(r + entry.name);
            continue;
        }
        int32_t number = 0;
        for (std::size_t i = 0; i < entry.name.size() && entry.name[i] >= u'0' && entry.name[i] <= u'9'; ++i)
            number = int32_t(uint32_t(number) * 10 + uint32_t(entry.name[i] - u'0'));
        highest = std::max(highest, number);
        const std::u16string path = r + entry.name + u"\\";
        const int32_t size = GetFolderSize(path);
        total += size;
        entries.push_back({path, number, size});
    }
    const std::vector<FolderEntry> dumps = ListFolder(d);
    if (!dumps.empty()) {
        char name[16];
        std::snprintf(name, sizeof name, "%08i", highest + 1);
        const std::u16string n = r + Widen(name) + u"\\";
        if (!cvnHost::CreateDirectory(WithoutLastChar(n))) {
            LogPrintf("Can't create directory (2) \"%s\". LastError = %i.\r\n", Narrow(n).c_str(),
                      int(cvnHost::LastError()));
            return false;
        }
        for (const FolderEntry& entry : dumps) {
            if (!entry.directory) {
                if (cvnHost::MoveFile(d + entry.name, n + entry.name)) {
                    total += int32_t(uint32_t(entry.size));
                    continue;
                }
                LogPrintf("Can't move file \"%s\" to \"%s\". LastError = %i. Try to delete.\r\n",
                          Narrow(d + entry.name).c_str(), Narrow(n + entry.name).c_str(), int(cvnHost::LastError()));
                if (!cvnHost::DeleteFile(d + entry.name))
                    LogPrintf("Can't delete also: LastError = %i. May not be able to create CrashDump...\r\n",
                              int(cvnHost::LastError()));
                continue;
            }
            // A sub-folder keeps its place in the tree, so that same-named dumps of two folders
            // both survive; whatever cannot be moved stays where it is.
            const std::u16string source = d + entry.name + u"\\";
            const std::u16string target = n + entry.name + u"\\";
            int32_t moved = -1;
            if (cvnHost::CreateDirectory(WithoutLastChar(target)) || cvnHost::LastError() == cvnHost::kErrorAlreadyExists)
                moved = MoveFolderContents(target, source);
            if (moved >= 0) {
                total += moved;
                continue;
            }
            LogPrintf("Can't move folder \"%s\" to \"%s\". LastError = %i.\r\n", Narrow(source).c_str(),
                      Narrow(n).c_str(), int(cvnHost::LastError()));
            total += GetFolderSize(target);
        }
    }
    if (total <= sizeLimit)
        return true;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    for (const Entry& entry : entries) {
        if (total <= sizeLimit)
            return true;
        if (DeleteFolderTree(entry.path))
            total -= entry.size;
        else
            LogPrintf("Can't delete folder \"%s\". LastError = %i.\r\n", Narrow(entry.path).c_str(),
                      int(cvnHost::LastError()));
    }
    if (total > sizeLimit)
        LogPrintf("Attention! Some entries were NOT moved to RoundRobin folder. Lost entries size is %i bytes\r\n",
                  int(total - sizeLimit));
    return true;
}
