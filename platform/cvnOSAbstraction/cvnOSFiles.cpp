// Files, folders, file search and streams of the operating-system abstraction.
#include "cvnOSAbstraction.h"

#include "cvnHostFile.h"

#include <string_view>

using namespace cvnHost;

namespace {

// The result of a file operation on 32 bits: -1 stands for failure.
constexpr int32_t kFailed = -1;
constexpr uint32_t kSeekFailed = 0xFFFFFFFF;

// The open flags: 0x4 is read and write whatever 0x1 and 0x2 say, 0x8 adds append.
unsigned AccessOf(uint32_t flags)
{
    unsigned access = 0;
    if (flags & CVN_OPEN_READWRITE)
        access = kAccessRead | kAccessWrite;
    else
        access = ((flags & CVN_OPEN_READ) ? kAccessRead : 0) | ((flags & CVN_OPEN_WRITE) ? kAccessWrite : 0);
    if (flags & CVN_OPEN_APPEND)
        access |= kAccessAppend;
    return access;
}

Disposition DispositionOf(uint32_t flags)
{
    if (flags & CVN_OPEN_CREATE_NEW)
        return Disposition::CreateNew;
    if ((flags & CVN_OPEN_ALWAYS) && (flags & CVN_OPEN_TRUNCATE))
        return Disposition::CreateAlways;
    if (flags & CVN_OPEN_ALWAYS)
        return Disposition::OpenAlways;
    if (flags & CVN_OPEN_TRUNCATE)
        return Disposition::TruncateExisting;
    return Disposition::OpenExisting;
}

// A null path is a caller's error; an empty one names nothing.
bool PathGiven(const char16_t* path)
{
    if (!path) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    return true;
}

void SplitSeconds(int64_t seconds, uint32_t words[2])
{
    words[0] = static_cast<uint32_t>(static_cast<uint64_t>(seconds));
    words[1] = static_cast<uint32_t>(static_cast<uint64_t>(seconds) >> 32);
}

template <class Record>
void FillRecord(Record& record, const FileStat& stat)
{
    record.attributes = stat.directory ? CVN_FILE_ATTRIBUTE_DIRECTORY : 0;
    if (stat.readOnly)
        record.attributes |= CVN_FILE_ATTRIBUTE_READONLY;
    if (record.attributes == 0)
        record.attributes = CVN_FILE_ATTRIBUTE_NORMAL;
    SplitSeconds(stat.creationTime, record.creationTime);
    SplitSeconds(stat.accessTime, record.lastAccessTime);
    SplitSeconds(stat.writeTime, record.lastWriteTime);
    record.sizeHigh = static_cast<uint32_t>(stat.size >> 32);
    record.sizeLow = static_cast<uint32_t>(stat.size);
}

// Names that do not fit the record's 260 characters are passed over rather than cut.
bool NextFitting(Search& search, FindEntry& entry)
{
    while (entry.name.size() >= static_cast<size_t>(CVN_MAX_PATH))
        if (!search.Next(entry))
            return false;
    return true;
}

void FillFindData(cvnOSFindData_t& data, const FindEntry& entry)
{
    FillRecord(data, entry.stat);
    entry.name.copy(data.name, entry.name.size());
    data.name[entry.name.size()] = u'\0';
}

}  // namespace

cvnHANDLE cvnOS_CreateFile(const char16_t* path, uint32_t flags)
{
    if (!PathGiven(path))
        return CVN_INVALID_HANDLE_VALUE;
    Ref<File> file = OpenFile(path, AccessOf(flags), DispositionOf(flags), Sharing::ReadWrite);
    if (!file)
        return CVN_INVALID_HANDLE_VALUE;
    const uint32_t opened = LastError();  // kErrorAlreadyExists tells an opened file from a created one
    cvnHANDLE handle = OpenHandle(std::move(file));
    if (!handle)
        return CVN_INVALID_HANDLE_VALUE;
    SetLastError(opened);
    return handle;
}

int cvnOS_CloseFile(cvnHANDLE handle)
{
    return CloseHandle(handle) ? 1 : 0;
}

int cvnOS_FlushFile(cvnHANDLE file)
{
    Ref<File> f = ReferenceHandleOf<File>(file);
    return f && f->Flush() ? 1 : 0;
}

uint32_t cvnOS_SeekFile(cvnHANDLE file, int32_t distance, int origin)
{
    Ref<File> f = ReferenceHandleOf<File>(file);
    if (!f)
        return kSeekFailed;
    const std::optional<uint64_t> position = f->Seek(distance, origin);
    return position ? static_cast<uint32_t>(*position) : kSeekFailed;
}

int32_t cvnOS_ReadFile(cvnHANDLE file, void* buffer, uint32_t count)
{
    Ref<File> f = ReferenceHandleOf<File>(file);
    if (!f)
        return kFailed;
    const std::optional<uint32_t> done = f->Read(buffer, count);
    return done ? static_cast<int32_t>(*done) : kFailed;
}

int32_t cvnOS_WriteFile(cvnHANDLE file, const void* buffer, uint32_t count)
{
    Ref<File> f = ReferenceHandleOf<File>(file);
    if (!f)
        return kFailed;
    const std::optional<uint32_t> done = f->Write(buffer, count);
    return done ? static_cast<int32_t>(*done) : kFailed;
}

int cvnOS_GetFileInfo(const char16_t* path, cvnOSFileInfo_t* info)
{
    if (!PathGiven(path) || !info) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    const std::optional<FileStat> stat = StatPath(path);
    if (!stat)
        return 0;
    FillRecord(*info, *stat);
    return 1;
}

// The time functions open the file without sharing: they fail while another handle holds it.
int cvnOS_GetFileTime(const char16_t* path, int64_t* seconds)
{
    if (!PathGiven(path) || !seconds) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    Ref<File> file = OpenFile(path, kAccessRead, Disposition::OpenExisting, Sharing::None);
    if (!file)
        return 0;
    const std::optional<FileStat> stat = file->Stat();
    if (!stat)
        return 0;
    *seconds = stat->creationTime;
    return 1;
}

int cvnOS_SetFileTime(const char16_t* path, int64_t seconds)
{
    if (!PathGiven(path))
        return 0;
    Ref<File> file = OpenFile(path, 0, Disposition::OpenExisting, Sharing::None);
    return file && file->SetCreationTime(seconds) ? 1 : 0;
}

int cvnOS_GetFileSize(cvnHANDLE file, uint32_t* size)
{
    if (!size) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    *size = 0;
    Ref<File> f = ReferenceHandleOf<File>(file);
    if (!f)
        return 0;
    const std::optional<FileStat> stat = f->Stat();
    if (!stat)
        return 0;
    *size = static_cast<uint32_t>(stat->size);
    return 1;
}

int cvnOS_TruncateFileByName(const char16_t* path, uint32_t length)
{
    if (!PathGiven(path))
        return 0;
    Ref<File> file = OpenFile(path, kAccessWrite, Disposition::OpenExisting, Sharing::None);
    return file && file->SetLength(length) ? 1 : 0;
}

int cvnOS_TruncateFile(cvnHANDLE file, uint32_t length)
{
    Ref<File> f = ReferenceHandleOf<File>(file);
    if (!f)
        return 0;
    // The device sets the end of a file at its position: the position moves to the new end.
    return f->Seek(length, 0) && f->SetLength(length) ? 1 : 0;
}

int cvnOS_MoveFile(const char16_t* from, const char16_t* to)
{
    if (!PathGiven(from) || !PathGiven(to))
        return 0;
    return MoveFile(from, to) ? 1 : 0;
}

int cvnOS_CopyFile(const char16_t* from, const char16_t* to, int failIfExists)
{
    if (!PathGiven(from) || !PathGiven(to))
        return 0;
    return CopyFile(from, to, failIfExists != 0) ? 1 : 0;
}

int cvnOS_CreateDirectory(const char16_t* path)
{
    if (!PathGiven(path))
        return 0;
    return CreateDirectory(path) ? 1 : 0;
}

int cvnOS_DeleteFile(const char16_t* path)
{
    if (!PathGiven(path))
        return 0;
    return DeleteFile(path) ? 1 : 0;
}

cvnHANDLE cvnOS_FindFirst(const char16_t* pattern, cvnOSFindData_t* data)
{
    if (!PathGiven(pattern) || !data) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    FindEntry entry;
    Ref<Search> search = FindFirst(pattern, entry);
    if (!search)
        return nullptr;
    if (!NextFitting(*search, entry)) {
        SetLastError(kErrorFileNotFound);
        return nullptr;
    }
    cvnHANDLE handle = OpenHandle(search);
    if (!handle)
        return nullptr;
    FillFindData(*data, entry);
    return handle;
}

int cvnOS_FindNext(cvnHANDLE search, cvnOSFindData_t* data)
{
    if (!data) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    Ref<Search> s = ReferenceHandleOf<Search>(search);
    if (!s)
        return 0;
    FindEntry entry;
    if (!s->Next(entry) || !NextFitting(*s, entry))
        return 0;
    FillFindData(*data, entry);
    return 1;
}

int cvnOS_FindClose(cvnHANDLE search)
{
    if (!ReferenceHandleOf<Search>(search))
        return 0;
    return CloseHandle(search) ? 1 : 0;
}

int cvnOS_IsDirectory(const cvnOSFindData_t* data)
{
    return data && (data->attributes & CVN_FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

FILE* cvnOS_OpenStream(const char16_t* path, const char16_t* mode)
{
    if (!PathGiven(path) || !PathGiven(mode))
        return nullptr;
    return OpenStream(path, mode);
}
