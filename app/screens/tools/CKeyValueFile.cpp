#include "CKeyValueFile.h"

#include "cvnHostFile.h"
#include "cvnHostReplace.h"

#include <charconv>
#include <string>

namespace {

// Reads are cut in chunks of this many bytes at most, as the file was always read.
constexpr qsizetype kChunkBytes = 254;
// The file holds a few dozen lines; anything far larger is not an awards file.
constexpr qsizetype kMaxFileBytes = 1 << 20;

std::u16string DevicePath(const QString& path)
{
    return path.toStdU16String();
}

}  // namespace

bool CKeyValueFile::Load()
{
    const std::u16string path = DevicePath(m_path);
    if (path.empty())
        return false;
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file) {
        // Only a missing file is created: emptying one that merely failed to open would lose
        // every award in it.
        if (cvnHost::StatPath(path))
            return false;
        cvnHost::Ref<cvnHost::File> created = cvnHost::OpenFile(
            path, cvnHost::kAccessWrite, cvnHost::Disposition::CreateNew, cvnHost::Sharing::ReadWrite);
        if (!created)
            return false;
        m_lines.clear();
        return true;
    }

    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const std::optional<uint32_t> got = file->Read(buffer, sizeof buffer);
        if (!got)
            return false;
        if (*got == 0)
            break;
        if (bytes.size() + static_cast<qsizetype>(*got) > kMaxFileBytes)
            return false;
        bytes.append(buffer, *got);
    }

    m_lines.clear();
    qsizetype at = 0;
    while (at < bytes.size()) {
        // One chunk: up to and including the next line feed, at most kChunkBytes bytes.
        qsizetype end = at;
        while (end < bytes.size() && end - at < kChunkBytes) {
            if (bytes[end++] == '\n')
                break;
        }
        qsizetype start = at;
        while (start < end && (bytes[start] == '\r' || bytes[start] == '\n'))
            ++start;
        qsizetype stop = start;
        while (stop < end && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        m_lines.append(bytes.mid(start, stop - start));
        at = end;
    }
    return true;
}

bool CKeyValueFile::Save()
{
    const std::u16string path = DevicePath(m_path);
    if (path.empty())
        return false;
    QByteArray bytes;
    for (const QByteArray& line : m_lines)
        bytes += line + "\r\n";

    const std::u16string temporary = path + u".tmp";
    bool ok = false;
    {
        // A temporary file left by an earlier crash is emptied and used again.
        cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(
            temporary, cvnHost::kAccessWrite, cvnHost::Disposition::CreateAlways, cvnHost::Sharing::None);
        if (!file)
            return false;
        ok = true;
        qsizetype done = 0;
        while (ok && done < bytes.size()) {
            const std::optional<uint32_t> wrote =
                file->Write(bytes.constData() + done, static_cast<uint32_t>(bytes.size() - done));
            ok = wrote && *wrote > 0;
            if (ok)
                done += *wrote;
        }
        // On the medium before the rename makes it the file.
        ok = ok && file->Flush();
    }
    ok = ok && cvnHost::ReplaceFile(temporary, path);
    if (!ok)
        cvnHost::DeleteFile(temporary);
    return ok;
}

int CKeyValueFile::FindLine(const QByteArray& key) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray& line = m_lines[i];
        if (line.size() > key.size() && line[key.size()] == ':' && line.contains(key))
            return static_cast<int>(i);
    }
    return -1;
}

int CKeyValueFile::GetValue(const QByteArray& key, int defaultValue) const
{
    const int index = FindLine(key);
    if (index < 0)
        return defaultValue;
    QByteArray text = m_lines[index].mid(key.size());
    text.removeIf([](char c) { return c == ':' || c == ' '; });
    int value = 0;
    const char* first = text.constData();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (text.isEmpty() || error != std::errc() || end != last)
        return 0;
    return value;
}

void CKeyValueFile::SetValue(const QByteArray& key, int value)
{
    const QByteArray line = key + ": " + QByteArray::number(value);
    const int index = FindLine(key);
    if (index < 0)
        m_lines.append(line);
    else
        m_lines[index] = line;
}

bool CKeyValueFile::SetValueAndSave(const QByteArray& key, int value)
{
    if (!Load())
        return false;
    SetValue(key, value);
    return Save();
}
