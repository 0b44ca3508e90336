#include "StorageUsage.h"

#include "CvnTextBox.h"
#include "cvnHostFile.h"
#include "cvnHostWait.h"

#include <QPointer>

#include <array>

namespace {

// Deeper trees are left out: links are never followed, so only a real tree that deep stops here,
// and the recursion stays within a worker's stack.
constexpr int kMaxDepth = 64;

// A manual-reset event: signalled while scans may run.
cvnHost::Event& ScanSwitch()
{
    static cvnHost::Ref<cvnHost::Event> event = cvnHost::CreateEvent(u"PathEvent", true, false);
    return *event;
}

bool ScansAllowed()
{
    cvnHost::Waitable* objects[] = {&ScanSwitch()};
    return cvnHost::WaitAny(objects, 0) == 0;
}

QPointer<CvnTextBox>& CurrentBox()
{
    static QPointer<CvnTextBox> box;
    return box;
}

}  // namespace

FolderSizeScanner::FolderSizeScanner() { ScanSwitch(); }

FolderSizeScanner& FolderSizeScanner::Instance()
{
    static FolderSizeScanner* scanner = new FolderSizeScanner;
    return *scanner;
}

void FolderSizeScanner::Allow() { ScanSwitch().Set(); }

void FolderSizeScanner::Cancel() { ScanSwitch().Reset(); }

bool FolderSizeScanner::Allowed() { return ScansAllowed(); }

void FolderSizeScanner::SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

uint64_t FolderSizeScanner::ScanFolderSize(const QString& folder, bool recursive)
{
    m_total = 0;
    Scan(folder, recursive, 0);
    if (m_progress)
        m_progress(m_total);
    return m_total;
}

uint64_t FolderSizeScanner::Scan(const QString& folder, bool recursive, int depth)
{
    uint64_t sum = 0;
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst((folder + QStringLiteral("/*.*")).toStdU16String(), entry);
    for (bool more = static_cast<bool>(search); more && ScansAllowed(); more = search->Next(entry)) {
        if (entry.link)
            continue;
        if (!entry.stat.directory) {
            sum += entry.stat.size;
            m_total += entry.stat.size;
        } else if (recursive && depth < kMaxDepth) {
            sum += Scan(folder + QLatin1Char('/') + QString::fromStdU16String(entry.name), true, depth + 1);
            if (m_progress)
                m_progress(m_total);
        }
    }
    return sum;
}

uint64_t ScanFolderSizeInto(const QString& folder, CvnTextBox* box)
{
    CurrentBox() = box;
    FolderSizeScanner& scanner = FolderSizeScanner::Instance();
    scanner.SetProgressCallback([](uint64_t total) {
        if (CvnTextBox* current = CurrentBox().data())
            current->setContent(FormatSize(total));
    });
    return scanner.ScanFolderSize(folder, true);
}

QString FormatSize(uint64_t bytes)
{
    constexpr float kBytesPerMebibyte = 1048576.0f;
    constexpr float kMebibytesPerGibibyte = 1024.0f;
    const float mebibytes = static_cast<float>(bytes) / kBytesPerMebibyte;
    if (mebibytes < kMebibytesPerGibibyte)
        return QString::number(mebibytes, 'f', 2) + QStringLiteral("MB");
    return QString::number(mebibytes / kMebibytesPerGibibyte, 'f', 2) + QStringLiteral("GB");
}
