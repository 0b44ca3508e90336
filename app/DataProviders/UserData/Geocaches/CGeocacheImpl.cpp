#include "CGeocacheImpl.h"

#include "ActiveRouteServices.h"
#include "ObjectIconRef.h"
#include "ProductConfig.h"
#include "SettingsItems.h"
#include "UgdsPointRecord.h"
#include "UnitFormatter.h"
#include "cvnHostDevice.h"
#include "cvnCDataItem.h"
#include "cvnOffRoadGuidanceData.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtDebug>

namespace Geocaches {

using namespace UserDataObjects;

namespace {

constexpr int kRequestGeocache = UGDS_REC_GEOCACHE;
constexpr int kRequestNewGeocache = UGDS_REC_NEW_GEOCACHE;
constexpr int kGpx11 = 2;
// A route point's object type for a geocache.
constexpr int32_t kGeocachePoint = 1;
constexpr int kStatusLogs = kLogFound | kLogNotFound | kLogNeedsMaintenance;

uint16_t DefaultSymbol()
{
    return UgdsManager::GetDefaultSymbolId(static_cast<uint32_t>(UGDS_Object_e::Geocache), 0);
}

int SymbolTable()
{
    return UgdsManager::GetSymbolTableIndex(static_cast<uint32_t>(UGDS_Object_e::Geocache));
}

}  // namespace

// ---- logs --------------------------------------------------------------------------------------

bool CGeocacheLog::IsTextEncoded()
{
    return Value(kEncoded).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool CGeocacheLog::SetText(const QString& text)
{
    return m_record != nullptr && m_record->SetValue(kText, text) != 0;
}

QString CGeocacheLog::GetTimeToFind()
{
    static const QRegularExpression note(QStringLiteral("\\[Time to Find: (\\d+) min\\]"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = GetText();
    QRegularExpressionMatch match;
    if (text.lastIndexOf(note, -1, &match) < 0)
        return QString();
    bool ok = false;
    const int minutes = match.captured(1).toInt(&ok);
    if (!ok || minutes <= 0)
        return QString();
    return QCoreApplication::translate("Geocache log", "%1 min").arg(minutes);
}

bool CGeocacheLog::AppendMediaNote(const QString& mediaName)
{
    if (!m_editable || m_record == nullptr || mediaName.isEmpty())
        return false;
    return m_record->SetValue(kText, GetText() + QStringLiteral(" [Attached media: %1]").arg(mediaName)) != 0;
}

int CGeocacheLogList::GetCount()
{
    return RecordCount() + (m_readOnly ? static_cast<int>(m_readOnly->size()) : 0);
}

CGeocacheLogPtr CGeocacheLogList::GetLog(int index)
{
    if (index < 0)
        return {};
    if (index < RecordCount())
        return CGeocacheLogPtr::create(true, (*m_logs)[static_cast<size_t>(index)].get());
    const int rest = index - RecordCount();
    if (m_readOnly && rest < static_cast<int>(m_readOnly->size()))
        return CGeocacheLogPtr::create(false, (*m_readOnly)[static_cast<size_t>(rest)].get());
    return {};
}

CGeocacheLogPtr CGeocacheLogList::FindFirst(int logTypeMask)
{
    for (int i = 0; i < RecordCount(); ++i) {
        GeocacheLogRecord* log = (*m_logs)[static_cast<size_t>(i)].get();
        if ((ParseLogType(log->GetValue(CGeocacheLog::kType)) & logTypeMask) != 0)
            return CGeocacheLogPtr::create(true, log);
    }
    return {};
}

// ---- the cache ---------------------------------------------------------------------------------

CGeocacheImpl::CGeocacheImpl(UdoManagerBase* manager, UdoID_t id) : UdoImplBase(manager, id)
{
    // A cache may outlive the manager that made it (FindGeocacheByNameOrId hands one out from a
    // manager of its own): it then uses the application's services.
    if (manager != nullptr)
        connect(manager, &QObject::destroyed, this, [this] {
            m_manager = nullptr;
            m_positionInfo.reset();
        });
    UgdsManager* ugds = Ugds();
    if (id == 0) {
        InitNew();
        return;
    }
    QByteArray text;
    if (ugds != nullptr && ugds->ReadObjectData(id, kRequestGeocache, text)) {
        std::unique_ptr<UgdsXmlRecord> read = CreateRecordFromText(kRequestGeocache, text, ~kFavorite, this);
        if (auto* cache = dynamic_cast<GeocacheRecord*>(read.get())) {
            read.release();
            m_record.reset(cache);
        }
    }
    if (m_record) {
        UgdsCellPoint info;
        if (ugds->GetObjectShortInfo(id, info)) {
            m_flags = info.flags;
            m_symbolId = info.symbol != 0 ? info.symbol : DefaultSymbol();
            m_hasChildWaypoints = (info.flags & kFlagChildWaypoints) != 0 ? 1 : 0;
        }
        return;
    }
    MakeEmptyRecord();
    if (m_record)
        m_record->SetValue(kName, QStringLiteral("Error! (ID:%1)").arg(id));
    if (ugds != nullptr)
        ugds->RequestRecreate();
}

CGeocacheImpl::~CGeocacheImpl() = default;

UgdsManager* CGeocacheImpl::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
}

UnitFormatter* CGeocacheImpl::Formatter() const
{
    return m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
}

void CGeocacheImpl::MakeEmptyRecord()
{
    m_record = CreateGeocacheRecord(kGpx11, this);
    if (m_record && !m_record->IsValid())
        m_record.reset();
}

void CGeocacheImpl::InitNew()
{
    m_flags = kStatusNotAttempted;
    m_symbolId = DefaultSymbol();
    MakeEmptyRecord();
    if (!m_record)
        return;
    UgdsManager* ugds = Ugds();
    m_record->SetValue(kCacheId, QStringLiteral("0"));
    const QString code =
        ugds != nullptr ? ugds->MakeUniqueName(UGDS_Object_e::Geocache, QStringLiteral("CV")) : QString();
    m_record->SetValue(kCode, code);
    m_record->SetValue(kName, QStringLiteral("NewGC") + code.mid(2));
    UdoPosition current;
    Services().currentPosition(current);
    m_record->SetValue(kLat, FixedText(current.latitude, 12));
    m_record->SetValue(kLon, FixedText(current.longitude, 12));
    // Only a real altitude is written: without a fix -9999 would be stored and exported as the
    // cache's elevation.
    const double altitude =
        Services().currentAltitude(m_manager != nullptr ? m_manager->PositionProvider() : nullptr, current);
    if (IsValidAltitude(altitude))
        m_record->SetValue(kEle, FixedText(altitude, 2));
    m_record->SetValue(kTime, UnitFormatter::FormatIsoNow());
    m_record->SetValue(kCacheType, GetTypeText(0x2, false));
    m_record->SetValue(kWptType, QStringLiteral("Geocache"));
}

QString CGeocacheImpl::GetTimeText()
{
    return RecordTimeText(Formatter(), Value(kTime));
}

QString CGeocacheImpl::GetFilePath()
{
    UgdsManager* ugds = Ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::Geocache, m_id) : QString();
}

QPixmap CGeocacheImpl::GetIcon(int width, int height)
{
    UgdsManager* ugds = Ugds();
    if (m_icon.isNull() && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(static_cast<uint32_t>(UGDS_Object_e::Geocache), m_symbolId, width, height);
    return m_icon;
}

RoutePtr CGeocacheImpl::CreateGotoRoute()
{
    const ObjectIconRef icon(9, m_symbolId, static_cast<int16_t>(0xFFFF));
    return Services().createGotoRoute(MakePointInfo(Value(kName), GetPosition(), kGeocachePoint, icon, m_id));
}

QSharedPointer<CPositionInfo> CGeocacheImpl::GetPositionInfo()
{
    if (!m_positionInfo)
        m_positionInfo = QSharedPointer<CPositionInfo>::create(
            GetPosition(), m_manager != nullptr ? m_manager->PositionProvider() : nullptr);
    else if (m_positionInfoStale)
        m_positionInfo->Update();
    m_positionInfoStale = 0;
    return m_positionInfo;
}

UdoPosition CGeocacheImpl::GetPosition()
{
    const QString ele = Value(kEle);
    return UdoPosition{FieldNumber(Value(kLon)), FieldNumber(Value(kLat)), ele.isEmpty() ? kNoAltitude : FieldNumber(ele)};
}

bool CGeocacheImpl::IsUserCreated()
{
    return m_id == 0 || Value(kCode).startsWith(QLatin1String("CV"), Qt::CaseSensitive);
}

uint32_t CGeocacheImpl::GetContainer()
{
    const QString text = Value(kContainer);
    uint32_t bit = 1;
    if (!text.isEmpty() && !ParseSize(text, bit)) {
        bit = 1;
        qDebug("Unknown geocache container type: '%s', GCID: '%s' !", text.toLocal8Bit().constData(),
               GetGcId().toLocal8Bit().constData());
    }
    return bit;
}

uint32_t CGeocacheImpl::ReadRating(uint32_t field, const char* message)
{
    const QString text = Value(field);
    uint32_t bit = 1;
    if (!text.isEmpty() && !ParseRating(text, bit)) {
        bit = 1;
        qDebug(message, text.toLocal8Bit().constData(), GetGcId().toLocal8Bit().constData());
    }
    return bit;
}

uint32_t CGeocacheImpl::GetTerrain()
{
    return ReadRating(kTerrain, "Unknown geocache terrain: '%s', GCID: '%s' !");
}

uint32_t CGeocacheImpl::GetDifficulty()
{
    return ReadRating(kDifficulty, "Unknown geocache difficulty: '%s', GCID: '%s' !");
}

GeocacheStatus StatusFromFlags(uint32_t flags)
{
    switch (flags & CGeocacheImpl::kStatusMask) {
    case 0: return Found;
    case CGeocacheImpl::kStatusNotFound: return NotFound;
    case CGeocacheImpl::kStatusNeedsMaintenance: return NeedsMaintenance;
    default: return NotAttempted;
    }
}

GeocacheStatus CGeocacheImpl::GetStatus()
{
    return StatusFromFlags(m_flags);
}

int CGeocacheImpl::GetFavoritePoints()
{
    bool ok = false;
    const int points = Value(kFavoritePoints).trimmed().toInt(&ok);
    return ok ? points : 0;
}

bool CGeocacheImpl::IsRouteDestination()
{
    IActiveRouteServices& routes = GetActiveRouteServices();
    if (!routes.HasActiveRoute())
        return false;
    ActiveRouteState state;
    if (!routes.ActiveRoute(state) || state.pointCount <= 0)
        return false;
    PointInfo last;
    if (!routes.RoutePoint(state.pointCount - 1, last))
        return false;
    return last.objectType == kGeocachePoint && last.objectId == m_id;
}

CGuidanceReader::CGuidanceReader()
    : CvnDataConsumer(1, new cvnCDataItem<cvnOffRoadGuidanceData_t>(CGeocacheImpl::kGuidanceId, true))
{
}

CGuidanceReader::~CGuidanceReader()
{
    UnsubscribeAll();
}

int32_t CGuidanceReader::ReadElapsedSeconds()
{
    m_elapsed = 0;
    Subscribe(CGeocacheImpl::kGuidanceId);
    UnsubscribeAll();
    return m_elapsed;
}

void CGuidanceReader::OnDataArrived(int dataId, int index)
{
    cvnOffRoadGuidanceData_t guidance;
    if (static_cast<uint32_t>(dataId) == CGeocacheImpl::kGuidanceId &&
        ReadItemRecord(FindData(CGeocacheImpl::kGuidanceId, index), guidance))
        m_elapsed = guidance.elapsedTime;
}

int CGeocacheImpl::TimeToFindSeconds()
{
    if (!IsRouteDestination())
        return -1;
    CGuidanceReader reader;
    return reader.ReadElapsedSeconds();
}

CGeocacheLogListPtr CGeocacheImpl::GetLogs(int maximum)
{
    GeocacheLogList* logs = GetGeocacheLogs(m_record.get());
    std::unique_ptr<GeocacheLogList> readOnly;
    const int held = logs != nullptr ? static_cast<int>(logs->size()) : 0;
    UgdsManager* ugds = Ugds();
    if (!IsUserCreated() && held < kMaxGeocacheLogs && ugds != nullptr) {
        const QByteArray text = ugds->ReadObjectText(m_id, kRequestGeocache);
        if (!text.isEmpty())
            readOnly = ParseGeocacheLogs(text, maximum < 1 ? 0 : maximum, 0xFFFFFFFFu);
    }
    return CGeocacheLogListPtr::create(logs, std::move(readOnly));
}

int CGeocacheImpl::GetAttributeCount()
{
    return GetGcAttributeCount(m_record.get());
}

CGeocacheAttributesPtr CGeocacheImpl::GetAttributes()
{
    return CreateGeocacheAttributes(GetGcAttributes(m_record.get()));
}

QString CGeocacheImpl::GetSummaryHtml()
{
    const QString html = QCoreApplication::translate(
        "Geocache Summary",
        "<p><table><tr><td>Date Found:</td><td>%1</td></tr><tr><td>Time Found:</td><td>%2</td></tr><tr><td>Time to "
        "Find:</td><td>%3</td></tr><tr></tr><tr><td>Date Not Found:</td><td>%4</td></tr><tr><td>Time Not "
        "Found:</td><td>%5</td></tr><tr><td>Time to Find:</td><td>%6</td></tr></table></p>");
    UnitFormatter* formatter = Formatter();
    GeocacheLogList* logs = GetGeocacheLogs(m_record.get());
    CGeocacheLogList list(logs, nullptr);

    auto dateAndTime = [formatter](CGeocacheLog& log, QString& date, QString& time) {
        UnitFormatter::SystemTime when{};
        if (formatter != nullptr && formatter->ParseIsoTime(log.GetDate(), when))
            formatter->FormatDateTime(date, time, when);
    };
    auto duration = [formatter](int seconds) {
        return formatter != nullptr ? formatter->FormatDuration(static_cast<unsigned>(seconds)) : QString();
    };

    QString foundDate, foundTime, foundToFind;
    bool fetched = false;
    int seconds = -1;
    if (CGeocacheLogPtr found = list.FindFirst(kLogFound)) {
        dateAndTime(*found, foundDate, foundTime);
        foundToFind = found->GetTimeToFind();
    } else {
        seconds = TimeToFindSeconds();
        fetched = true;
        if (seconds >= 0)
            foundToFind = duration(seconds);
    }
    QString notFoundDate, notFoundTime, notFoundToFind;
    if (CGeocacheLogPtr notFound = list.FindFirst(kLogNotFound)) {
        dateAndTime(*notFound, notFoundDate, notFoundTime);
        notFoundToFind = notFound->GetTimeToFind();
    } else if (fetched && seconds >= 0) {
        notFoundToFind = duration(seconds);
    }
    return html.arg(foundDate, foundTime, foundToFind, notFoundDate, notFoundTime, notFoundToFind);
}

bool CGeocacheImpl::SetName(const QString& name)
{
    return SetField(kName, name);
}

bool CGeocacheImpl::SetType(uint32_t typeBit)
{
    return SetSymbol(SymbolFromType(typeBit));
}

bool CGeocacheImpl::SetSymbol(int symbolId)
{
    UgdsManager* ugds = Ugds();
    if (ProductConfig::GetModelKind() != 3 && !IsUserCreated())
        return false;
    if (ugds == nullptr || !m_record || symbolId <= 0 || symbolId > 0xFFFF)
        return false;
    SymbolEntry entry;
    entry.id = static_cast<uint16_t>(symbolId);
    if (!ugds->GetSymbolById(SymbolTable(), entry) || entry.name == nullptr)
        return false;
    if (m_record->SetValue(kCacheType, QString::fromUtf8(entry.name)) == 0)
        return false;
    m_symbolId = entry.id;
    m_icon = QPixmap();
    return true;
}

void CGeocacheImpl::SetPosition(double latitude, double longitude, double altitude)
{
    if (!m_record)
        return;
    m_record->SetValue(kLat, FixedText(latitude, 12));
    m_record->SetValue(kLon, FixedText(longitude, 12));
    if (IsValidAltitude(altitude))
        m_record->SetValue(kEle, FixedText(altitude, 2));
    else
        m_record->ClearValues(kEle);
    PositionChanged();
}

void CGeocacheImpl::PositionChanged()
{
    if (!m_positionInfo)
        return;
    const UdoPosition p = GetPosition();
    m_positionInfo->SetObjectPosition(PositionRecord{p.latitude, p.longitude, p.altitude});
    m_positionInfo->Update();
}

bool CGeocacheImpl::SetStatus(GeocacheStatus status, const QString& comment)
{
    int logType = 0;
    switch (status) {
    case Found:
        SetStatusBits(0);
        IncrementFindCount();
        logType = kLogFound;
        break;
    case NotFound:
        SetStatusBits(kStatusNotFound);
        logType = kLogNotFound;
        break;
    case NeedsMaintenance:
        SetStatusBits(kStatusNeedsMaintenance);
        logType = kLogNeedsMaintenance;
        break;
    default: return false;
    }
    return AddLog(logType, comment);
}

void CGeocacheImpl::ClearFavorite()
{
    m_flags &= ~kFlagFavorite;
    if (m_record)
        m_record->SetValue(kFavorite, QStringLiteral("0"));
}

bool CGeocacheImpl::AddLog(int logTypeBit, const QString& text)
{
    const int type = LowestIndex(static_cast<uint32_t>(logTypeBit), kLogTypeCount);
    if (type <= 0 || !m_record)
        return false;
    const int bit = 1 << type;
    QString body = text;
    if (bit == kLogFound || bit == kLogNotFound) {
        const int seconds = TimeToFindSeconds();
        if (seconds > 0) {
            if (bit == kLogFound)
                AddTimeToFind(seconds, kGcAvgTimeFind);
            AddTimeToFind(seconds, kTripAvgTimeFind);
            AddTimeToFind(seconds, kATrackAvgTimeFind);
            const int minutes = seconds / 60;
            body += QStringLiteral("[Time to Find: %1 min]").arg(minutes == 0 ? 1 : minutes);
        }
    }
    return AddGeocacheLog(m_record.get(), GetLogTypeText(static_cast<uint32_t>(bit)), UnitFormatter::FormatIsoNow(), body) != 0;
}

void CGeocacheImpl::StatusFromLogs()
{
    SetStatusBits(0);
    CGeocacheLogList list(GetGeocacheLogs(m_record.get()), nullptr);
    const CGeocacheLogPtr first = list.FindFirst(kStatusLogs);
    if (!first)
        SetStatusBits(kStatusNotAttempted);
    else if (first->GetType() == kLogNotFound)
        SetStatusBits(kStatusNotFound);
    else if (first->GetType() == kLogNeedsMaintenance)
        SetStatusBits(kStatusNeedsMaintenance);
}

bool CGeocacheImpl::DeleteLog(int index)
{
    // The stored logs are read first: indices are those GetLogs gave.
    GetGeocacheLogs(m_record.get());
    if (RemoveGeocacheLog(m_record.get(), index) == 0)
        return false;
    StatusFromLogs();
    return true;
}

int CGeocacheImpl::DeleteLogs(int logTypeMask)
{
    GeocacheLogList* logs = GetGeocacheLogs(m_record.get());
    if (logs == nullptr)
        return 0;
    int deleted = 0;
    for (int i = static_cast<int>(logs->size()) - 1; i >= 0; --i) {
        const int type = ParseLogType((*logs)[static_cast<size_t>(i)]->GetValue(CGeocacheLog::kType));
        if ((type & logTypeMask) != 0 && RemoveGeocacheLog(m_record.get(), i) != 0)
            ++deleted;
    }
    if (deleted > 0)
        StatusFromLogs();
    return deleted;
}

int CGeocacheImpl::Save(bool full)
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr || !m_record)
        return -1;
    uint32_t mask = 0;
    if (IsUserCreated() || full) {
        mask = m_record->GetSetMask();
    } else if (SetNewGeocacheForm(m_record.get()) == 1) {
        mask = kPartialSaveMask;
        if (!m_record->GetValue(kFavorite).isEmpty())
            mask |= kFavorite;
    }
    ugds->SetWriteOption(full ? 1 : 0);
    UdoID_t stored = 0;
    if (m_id != 0 && mask != 0 && m_record->GetRecordType() == kRequestNewGeocache &&
        ugds->ReadObjectText(m_id, kRequestNewGeocache).isEmpty()) {
        // The store keeps what the device changes of an imported cache apart from the imported
        // text, and has nothing there before the first such save: the record starts a text of
        // its own (the manager's save edits existing texts only, and would refuse).
        QByteArray text;
        if (m_record->Write(text, mask, true, false, full) != 0)
            stored = ugds->UpdateObject(m_id, kRequestNewGeocache, text, 0);
    } else {
        stored = ugds->SaveRecord(m_id, m_record.get(), mask);
    }
    if (stored == 0) {
        // Nothing stored is never reported as success, also when the store had no error to give
        // (an empty field mask).
        const int error = ugds->GetLastError();
        return error != 0 ? error : -1;
    }
    m_id = stored;
    return 0;
}

int CGeocacheImpl::Delete()
{
    if (m_id == 0)
        return 0;
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return -1;
    if (!ugds->DeleteObjects(UGDS_Object_e::Geocache, &m_id, 1)) {
        const int error = ugds->GetLastError();
        return error != 0 ? error : -1;
    }
    m_id = 0;
    m_symbolId = 0;
    return 0;
}

QByteArray CGeocacheImpl::GetStoredText(int selector)
{
    UgdsManager* ugds = Ugds();
    if (m_id == 0 || ugds == nullptr)
        return QByteArray();
    const int request = selector != 0 ? selector : (IsUserCreated() ? kRequestGeocache : kRequestNewGeocache);
    return ugds->ReadObjectText(m_id, request);
}

}  // namespace Geocaches
