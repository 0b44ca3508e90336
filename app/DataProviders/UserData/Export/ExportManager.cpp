#include "ExportManager.h"

#include "ExportUtf16Stream.h"
#include "SystemManager.h"
#include "UgdsManager.h"
#include "UgdsXmlRecord.h"
#include "UiHelpers.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace ns_Export {

namespace {

constexpr char kGpxClose[] = "</gpx>";
constexpr size_t kGpxCloseBytes = 6;

ExportServices& Services()
{
    static ExportServices services;
    return services;
}

void RegisterTypes()
{
    static const bool done = [] {
        qRegisterMetaType<cvnStatus_t>("cvnStatus_t");
        return true;
    }();
    (void)done;
}

std::u16string Device(const QString& path) { return path.toStdU16String(); }

bool Exists(const QString& path) { return cvnHost::StatPath(Device(path)).has_value(); }

bool StartsUtf16(const uint8_t* bytes, size_t count, bool& bigEndian)
{
    if (count < 2)
        return false;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bigEndian = false;
        return true;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        bigEndian = true;
        return true;
    }
    return false;
}

// Offset of the tag in the bytes (8-bit, or as 16-bit units after the mark), or -1.
int64_t FindTag(const uint8_t* bytes, size_t count, const char* tag, bool utf16, bool bigEndian)
{
    const size_t length = std::strlen(tag);
    if (!utf16) {
        const std::string_view text(reinterpret_cast<const char*>(bytes), count);
        const size_t at = text.find(tag);
        return at == std::string_view::npos ? -1 : static_cast<int64_t>(at);
    }
    for (size_t at = 2; at + 2 * length <= count; at += 2) {
        bool match = true;
        for (size_t k = 0; k < length && match; ++k) {
            const uint8_t high = bytes[at + 2 * k + (bigEndian ? 0 : 1)];
            const uint8_t low = bytes[at + 2 * k + (bigEndian ? 1 : 0)];
            match = high == 0 && low == static_cast<uint8_t>(tag[k]);
        }
        if (match)
            return static_cast<int64_t>(at);
    }
    return -1;
}

// The first "</gpx>" at or after from, else npos. Found by its 'x', a byte seldom in the
// elements, which stops the search less often than the '<' every tag starts with.
size_t FindClose(std::string_view text, size_t from)
{
    constexpr size_t kRare = 4;
    size_t at = from + kRare;
    while (at < text.size()) {
        const void* hit = std::memchr(text.data() + at, 'x', text.size() - at);
        if (hit == nullptr)
            break;
        at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        const size_t start = at - kRare;
        if (text.size() - start >= kGpxCloseBytes && std::memcmp(text.data() + start, kGpxClose, kGpxCloseBytes) == 0)
            return start;
        ++at;
    }
    return std::string_view::npos;
}

QByteArray Utf8Of(const QByteArray& text)
{
    bool bigEndian = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.constData());
    if (!StartsUtf16(bytes, static_cast<size_t>(text.size()), bigEndian))
        return text;
    Utf16Stream stream(bigEndian);
    QByteArray out(static_cast<qsizetype>(Utf16Stream::MaxOutput(static_cast<size_t>(text.size()))), Qt::Uninitialized);
    const size_t length = stream.Convert(bytes + 2, static_cast<size_t>(text.size()) - 2, true, out.data());
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

}  // namespace

void SetExportServices(ExportServices services) { Services() = std::move(services); }

// One output file of the export, written from the start. It notes where the last "</gpx>"
// written since StartScan begins, also across writes, so that the closing tag of a copied file
// is found whatever follows it (line ends, blanks).
class ExportManager::Output {
public:
    ~Output() { Close(); }

    bool Open(const QString& path)
    {
        m_file = cvnHost::OpenFile(Device(path), cvnHost::kAccessWrite, cvnHost::Disposition::CreateNew,
                                   cvnHost::Sharing::None);
        m_position = m_end = 0;
        return static_cast<bool>(m_file);
    }
    bool IsOpen() const { return static_cast<bool>(m_file); }
    void Close() { m_file = {}; }

    bool Write(const char* data, size_t count)
    {
        if (!m_file)
            return false;
        if (m_scanning)
            Scan(data, count);
        size_t done = 0;
        while (done < count) {
            const uint32_t ask = static_cast<uint32_t>(std::min<size_t>(count - done, 0x40000000));
            const std::optional<uint32_t> wrote = m_file->Write(data + done, ask);
            if (!wrote || *wrote != ask)
                return false;
            done += ask;
        }
        m_position += count;
        m_end = std::max(m_end, m_position);
        return true;
    }
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), static_cast<size_t>(bytes.size())); }

    void StartScan()
    {
        m_scanning = true;
        m_lastClose = -1;
        m_tail.clear();
    }
    // Moves back to the last "</gpx>" since StartScan and cuts the file there; false when none
    // was written.
    bool CutAtLastClose()
    {
        if (m_lastClose < 0 || !m_file)
            return false;
        const uint64_t at = static_cast<uint64_t>(m_lastClose);
        if (!m_file->Seek(static_cast<int64_t>(at), 0) || !m_file->SetLength(at))
            return false;
        m_position = m_end = at;
        return true;
    }
    uint64_t End() const { return m_end; }

private:
    void Scan(const char* data, size_t count)
    {
        const std::string_view chunk(data, count);
        const size_t inside = chunk.rfind(kGpxClose);
        if (inside != std::string_view::npos) {
            m_lastClose = static_cast<int64_t>(m_position + inside);
        } else if (!m_tail.empty()) {
            // A tag split between the previous write and this one.
            const std::string joined = m_tail + std::string(chunk.substr(0, kGpxCloseBytes - 1));
            const size_t across = joined.rfind(kGpxClose);
            if (across != std::string::npos && across < m_tail.size())
                m_lastClose = static_cast<int64_t>(m_position - m_tail.size() + across);
        }
        m_tail += chunk.substr(chunk.size() > kGpxCloseBytes ? chunk.size() - (kGpxCloseBytes - 1) : 0);
        if (m_tail.size() > kGpxCloseBytes - 1)
            m_tail.erase(0, m_tail.size() - (kGpxCloseBytes - 1));
    }

    cvnHost::Ref<cvnHost::File> m_file;
    uint64_t m_position = 0;
    uint64_t m_end = 0;
    int64_t m_lastClose = -1;
    bool m_scanning = false;  // only copied files are cut at their closing tag
    std::string m_tail;
};

ExportManager::ExportManager(bool toSdCard) : m_toSdCard(toSdCard)
{
    RegisterTypes();
    if (toSdCard && IsSdCardPresent())
        cvnHost::CreateDirectory(u"SDMMC\\Corvana");
    m_folder = toSdCard ? QStringLiteral("SDMMC\\Corvana\\") : QStringLiteral("HDD\\");
}

ExportManager::~ExportManager() = default;

IExportManagerPtr CreateExportManager(bool toSdCard)
{
    return IExportManagerPtr(new ExportManager(toSdCard));
}

bool ExportManager::IsSdCardPresent() { return Exists(QStringLiteral("SDMMC")); }

bool ExportManager::HasEnoughSpace()
{
    int64_t free = -1;
    if (Services().freeSpace) {
        free = Services().freeSpace(m_toSdCard);
    } else {
        SystemManager* system = SystemManager::Instance();
        free = m_toSdCard ? system->GetMediaFreeSpace() : system->GetHddFreeSpace();
    }
    return free > kMinFreeBytes;
}

bool ExportManager::ConnectExportCompleted(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr &&
           static_cast<bool>(connect(this, SIGNAL(sigExportCompleted(QString, cvnStatus_t)), receiver, slot));
}

bool ExportManager::ConnectExportProgress(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr &&
           static_cast<bool>(connect(this, SIGNAL(sigExportProgress(int)), receiver, slot));
}

UserDataObjects::UgdsManager* ExportManager::Ugds() const
{
    return Services().ugds ? Services().ugds() : UserDataObjects::UgdsManager::Instance();
}

QString ExportManager::MakeExportName(const cvnHost::SystemTime& time, bool folder)
{
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(QString::number(time.year - 2000), QString::number(time.month), QString::number(time.day),
             QString::number(time.hour), QString::number(time.minute), QString::number(time.second),
             folder ? QString() : QStringLiteral(".gpx"));
}

QByteArray ExportManager::GpxHeader()
{
    using namespace UserDataObjects;
    static const QByteArray header =
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" "
                        "version=\"1.1\" creator=\"%3\" xsi:schemaLocation=\"%4\" xmlns=\"%5\">\r\n")
             .arg(XmlSchemaInstanceNamespace(), XmlSchemaNamespace(), GpxCreatorText(), GpxSchemaLocation(),
                  Gpx11Namespace()))
            .toUtf8();
    return header;
}

QString ExportManager::FreeTargetPath(bool folder) const
{
    // Names count only to the second, and seconds without leading zeros make different times
    // read alike (9112345 is 2009-01-12 and 2009-11-02, both 03:04:05): never reuse one.
    const QString name = MakeExportName(cvnHost::GetSystemTime(), true);
    const QString extension = folder ? QString() : QStringLiteral(".gpx");
    const QString first = m_folder + name + extension;
    if (!Exists(first))
        return first;
    for (int suffix = 1; suffix <= kMaxNameSuffix; ++suffix) {
        const QString candidate = m_folder + name + u'_' + QString::number(suffix) + extension;
        if (!Exists(candidate))
            return candidate;
    }
    return QString();
}

void ExportManager::Export(UGDS_Object_e kind, QVector<uint> ids)
{
    m_madeFiles.clear();
    m_madeFolder.clear();
    m_lastProgress = cvnHost::TickCount();
    const bool tracks = kind == UGDS_Object_e::Track;
    const bool known = kind == UGDS_Object_e::Waypoint || kind == UGDS_Object_e::Geocache || tracks ||
                       kind == UGDS_Object_e::Route;
    if (!known) {
        m_target.clear();
        emit sigExportCompleted(QString(), kExportFailed);
        return;
    }
    m_target = FreeTargetPath(tracks);
    cvnStatus_t status = kExportFailed;
    if (m_target.isEmpty() || Ugds() == nullptr)
        qWarning("export: no free target name in %s or no store", qPrintable(m_folder));
    else if (tracks)
        status = ExportTracks(ids);
    else if (kind == UGDS_Object_e::Route)
        status = ExportRoutes(ids);
    else
        status = ExportPoints(ids);
    if (status != kExportOk && status != kExportPartial)
        RemoveWhatWasMade();
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
    m_convertBuffer.clear();
    m_convertBuffer.shrink_to_fit();
    emit sigExportCompleted(m_target, status);
}

void ExportManager::RemoveWhatWasMade()
{
    for (const QString& file : m_madeFiles) {
        if (!cvnHost::DeleteFile(Device(file)))
            qWarning("export: cannot remove %s", qPrintable(file));
    }
    m_madeFiles.clear();
    if (!m_madeFolder.isEmpty()) {
        // Only an empty folder goes: anything put there meanwhile stays.
        if (const std::optional<std::string> host = cvnHost::ResolvePath(Device(m_madeFolder))) {
            std::error_code error;
            std::filesystem::remove(*host, error);
        }
        m_madeFolder.clear();
    }
}

void ExportManager::RefreshWatchdog()
{
    if (Services().refreshWatchdog)
        Services().refreshWatchdog();
    else if (QCoreApplication* application = QCoreApplication::instance())
        InvokeBySignature(application, "1RefreshWatchDogTimer()");
}

void ExportManager::CheckProgress(int percent)
{
    const uint32_t now = cvnHost::TickCount();
    if (now - m_lastProgress < kProgressIntervalMs)
        return;
    emit sigExportProgress(percent);
    m_lastProgress = now;
    RefreshWatchdog();
}

cvnStatus_t ExportManager::ExportPoints(const QVector<uint>& ids)
{
    Output out;
    if (!out.Open(m_target))
        return kExportFailed;
    m_madeFiles << m_target;
    if (!out.Write(GpxHeader()))
        return kExportFailed;
    // The points' elements are gathered into blocks: one write per block, not per point.
    std::string block;
    block.reserve(kPointBlockBytes + 4096);
    const int count = ids.size();
    bool failed = false;
    const auto append = [&](int index, const char* data, qsizetype size) {
        const uint id = ids[index];
        if (size <= 0) {
            qWarning("export: object %u has no stored text", id);
            return !(failed = true);
        }
        QByteArray wide;
        std::string_view text(data, static_cast<size_t>(size));
        bool bigEndian = false;
        if (StartsUtf16(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size), bigEndian)) {
            wide = Utf8Of(QByteArray(data, size));
            text = std::string_view(wide.constData(), static_cast<size_t>(wide.size()));
        }
        const size_t from = text.find("<wpt");
        const size_t to = from == std::string_view::npos ? from : FindClose(text, from);
        if (to == std::string_view::npos) {
            qWarning("export: object %u has no waypoint element", id);
            return !(failed = true);
        }
        block.append(text.substr(from, to - from));
        if (block.size() >= kPointBlockBytes) {
            if (!out.Write(block.data(), block.size()))
                return !(failed = true);
            block.clear();
        }
        return true;
    };
    // The store is read in runs. A progress signal falls due after a point as before, but goes
    // out between runs, outside the store's locks: the run ends there and the next one starts
    // at the following point.
    int next = 0;
    while (next < count) {
        const int run = std::min(kPointsPerRead, count - next);
        int due = -1;
        const int visited = Ugds()->ReadPointTexts(ids.constData() + next, run,
            [&](int index, const char* data, qsizetype size) {
                if (!append(next + index, data, size))
                    return false;
                if (cvnHost::TickCount() - m_lastProgress < kProgressIntervalMs)
                    return true;
                due = next + index;
                return false;
            });
        if (failed)
            return kExportFailed;
        if (due >= 0) {
            CheckProgress(due * 100 / count);
            next = due + 1;
            continue;
        }
        if (visited != run)
            return kExportFailed;
        next += run;
    }
    block.append(kGpxClose, kGpxCloseBytes);
    return out.Write(block.data(), block.size()) ? kExportOk : kExportFailed;
}

cvnStatus_t ExportManager::CopyObjectFile(UGDS_Object_e kind, uint id, const char* startTag, Output& out,
                                          float& progress, int count)
{
    const QString path = Ugds()->GetObjectFilePath(kind, id);
    cvnHost::Ref<cvnHost::File> file;
    if (!path.isEmpty())
        file = cvnHost::OpenFile(Device(path), cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                 cvnHost::Sharing::ReadWrite);
    const std::optional<cvnHost::FileStat> stat = file ? file->Stat() : std::nullopt;
    if (!stat) {
        qWarning("export: cannot open the file of object %u (%s)", id, qPrintable(path));
        return kExportFailed;
    }
    m_readBuffer.resize(kBlockBytes);
    m_convertBuffer.resize(Utf16Stream::MaxOutput(kBlockBytes));
    const std::optional<uint32_t> head = file->Read(m_readBuffer.data(), kBlockBytes);
    bool bigEndian = false;
    const bool utf16 = head && StartsUtf16(m_readBuffer.data(), *head, bigEndian);
    const int64_t start = head ? FindTag(m_readBuffer.data(), *head, startTag, utf16, bigEndian) : -1;
    if (start < 0 || !file->Seek(start, 0)) {
        qWarning("export: no %s in %s", startTag, qPrintable(path));
        return kExportFailed;
    }
    out.StartScan();
    Utf16Stream stream(bigEndian);
    const double size = std::max<double>(1.0, static_cast<double>(stat->size));
    int blocks = 0;
    for (;;) {
        const std::optional<uint32_t> got = file->Read(m_readBuffer.data(), kBlockBytes);
        if (!got)
            return kExportFailed;
        const bool last = *got < kBlockBytes;
        bool wrote = false;
        if (utf16) {
            const size_t length = stream.Convert(m_readBuffer.data(), *got, last, m_convertBuffer.data());
            wrote = out.Write(m_convertBuffer.data(), length);
        } else {
            wrote = out.Write(reinterpret_cast<const char*>(m_readBuffer.data()), *got);
        }
        if (!wrote)
            return kExportFailed;
        if (last)
            break;
        ++blocks;
        const uint32_t now = cvnHost::TickCount();
        if (now - m_lastProgress >= kProgressIntervalMs) {
            progress += static_cast<float>(blocks * 1000000.0 / size / count);
            blocks = 0;
            emit sigExportProgress(static_cast<int>(progress));
            m_lastProgress = now;
            RefreshWatchdog();
        }
    }
    // The next object goes where this file's own closing tag began. The last one written is
    // the closing tag, whatever line ends or blanks follow it.
    if (!out.CutAtLastClose()) {
        qWarning("export: %s does not end with </gpx>", qPrintable(path));
        return kExportFailed;
    }
    return kExportOk;
}

cvnStatus_t ExportManager::ExportTracks(const QVector<uint>& ids)
{
    if (!cvnHost::CreateDirectory(Device(m_target)))
        return kExportFailed;
    m_madeFolder = m_target;
    const int count = ids.size();
    Output out;
    bool closed = true;  // the current file ends with "</gpx>" (or none is open)
    int number = 0;
    float progress = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (closed) {
            out.Close();
            const QString path = m_target + QStringLiteral("\\%1.gpx").arg(++number, 3, 10, QLatin1Char('0'));
            if (!out.Open(path))
                return kExportFailed;
            m_madeFiles << path;
            if (!out.Write(GpxHeader()))
                return kExportFailed;
            closed = false;
        }
        const cvnStatus_t copied = CopyObjectFile(UGDS_Object_e::Track, ids[i], "<trk>", out, progress, count);
        if (copied != kExportOk)
            return copied;
        const uint64_t end = out.End() + kGpxCloseBytes;
        progress = static_cast<float>((i + 1) * 100.0 / count);
        const bool more = i + 1 < count;
        // Space is only short between tracks: after the last one everything is written.
        const bool noSpace = more && !HasEnoughSpace();
        if (end > m_splitBytes || noSpace) {
            if (!out.Write(kGpxClose, kGpxCloseBytes))
                return kExportFailed;
            closed = true;
            if (noSpace)
                return kExportPartial;
        }
        RefreshWatchdog();
    }
    if (!closed && !out.Write(kGpxClose, kGpxCloseBytes))
        return kExportFailed;
    return kExportOk;
}

cvnStatus_t ExportManager::ExportRoutes(const QVector<uint>& ids)
{
    Output out;
    if (!out.Open(m_target))
        return kExportFailed;
    m_madeFiles << m_target;
    if (!out.Write(GpxHeader()))
        return kExportFailed;
    const int count = ids.size();
    float progress = 0.0f;
    for (int i = 0; i < count; ++i) {
        const cvnStatus_t copied = CopyObjectFile(UGDS_Object_e::Route, ids[i], "<rte>", out, progress, count);
        if (copied != kExportOk)
            return copied;
        progress = static_cast<float>((i + 1) * 100.0 / count);
        RefreshWatchdog();
    }
    return out.Write(kGpxClose, kGpxCloseBytes) ? kExportOk : kExportFailed;
}

}  // namespace ns_Export
