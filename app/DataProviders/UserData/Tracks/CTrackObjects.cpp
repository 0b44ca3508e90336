#include "CTrackObjects.h"

#include "InterfaceNames.h"
#include "RouteManagerHelpers.h"
#include "UgdsApi.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Tracks {

using namespace UserDataObjects;

namespace {

constexpr int kRequestHeader = 6;
constexpr int kRequestGpx = 7;
constexpr int kRequestMediaEntry = 13;
constexpr int kGpx11 = 2;
constexpr uint32_t kTrackKind = 0x80;
constexpr int kLineStyleTable = 1;
constexpr int kIconSize = 38;

uint16_t DefaultSymbol()
{
    return UgdsManager::GetDefaultSymbolId(kTrackKind, 0);
}

// A decimal integer; nullopt when the text is none.
std::optional<long long> DecimalOf(const QString& text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

std::optional<double> NumberOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// True only for a text that converts to the decimal 1.
bool IsOne(const QString& text)
{
    return DecimalOf(text) == 1;
}

QString Bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

// ---- read side --------------------------------------------------------------------------------

CTrackInfoImpl::CTrackInfoImpl(UdoManagerBase* manager, UdoID_t id) : CTrackInfoImpl(manager, id, false) {}

CTrackInfoImpl::CTrackInfoImpl(UdoManagerBase* manager, UdoID_t id, bool activeEntry)
    : UdoImplBase(manager, id), m_activeEntry(activeEntry ? 1 : 0)
{
    m_formatter = manager != nullptr ? manager->Formatter() : UserDataObjects::Services().formatter();
    if (id == 0 || (activeEntry && id == kActiveTrackId)) {
        m_header = CreateTrackHeaderRecord();
    } else {
        ReadHeader(Tracks::Services().fixedPosition());
        if (!m_header)
            return;
    }
    if (IsActiveTrack())
        SetHeaderValue(Header::kSym1, QStringLiteral("4"));
    if (id == 0)
        SetHeaderValue(Header::kSym1, QString::number(DefaultSymbol(), 16).toUpper());
    PrepareTexts();
}

CTrackInfoImpl::~CTrackInfoImpl() = default;

UgdsManager* CTrackInfoImpl::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : UserDataObjects::Services().ugds();
}

QString CTrackInfoImpl::HeaderValue(uint32_t mask) const
{
    return m_header ? m_header->GetValue(mask) : QString();
}

void CTrackInfoImpl::SetHeaderValue(uint32_t mask, const QString& text)
{
    if (m_header)
        m_header->SetValue(mask, text);
}

QString CTrackInfoImpl::NotAvailable() const
{
    // The lists' text, fixed before main: it stays the same whatever language follows.
    return InterfaceNames::kTrackListNotAvailable;
}

void CTrackInfoImpl::ReadHeader(const std::optional<UdoPosition>& reference)
{
    m_header.reset();
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return;
    TrackPoint point{};
    if (reference) {
        UgdsStorePoint_t store;
        point.lat = UgdsApi::LatToStoreUnits(store, reference->latitude);
        point.lon = UgdsApi::LonToStoreUnits(store, reference->longitude);
    }
    uint32_t mask = 0xFFFFFFFFu;
    const UdoID_t id = m_id != 0 ? m_id : kActiveTrackId;
    m_header = ugds->ReadObject(id, kRequestHeader, mask, reference ? &point : nullptr);
}

void CTrackInfoImpl::PrepareTexts()
{
    m_elevationChangeText.clear();
    m_lengthText.clear();
    m_creationDateText.clear();
    const double last = NumberOf(HeaderValue(Header::kLastEle)).value_or(0.0);
    const double first = NumberOf(HeaderValue(Header::kFirstEle)).value_or(0.0);
    const double length = NumberOf(HeaderValue(Header::kLength)).value_or(0.0);
    if (m_formatter != nullptr) {
        m_elevationChangeText =
            m_formatter->FormatElevation(static_cast<double>(static_cast<float>(last) - static_cast<float>(first)),
                                         true);
        m_lengthText = m_formatter->FormatDistanceText(length, false);
    }
    bool ok = false;
    const uint32_t symbol = HeaderValue(Header::kSym1).trimmed().toUInt(&ok, 16);
    m_symbolId = ok && symbol != 0 && symbol <= 0xFFFF ? static_cast<uint16_t>(symbol) : DefaultSymbol();
    const QString created = HeaderValue(Header::kCreationTime);
    SystemTime local{};
    if (m_formatter != nullptr && !created.isEmpty() && m_formatter->ParseIsoTime(created, local)) {
        QString date, time;
        m_formatter->FormatDateTime(date, time, local);
        m_creationDateText = date;
    }
}

void CTrackInfoImpl::GetName(QString& out)
{
    out = IsActiveTrack() ? tr("Active Track") : HeaderValue(Header::kName);
}

bool CTrackInfoImpl::IsFavorite()
{
    return IsOne(HeaderValue(Header::kFavorite));
}

bool CTrackInfoImpl::HasMedia()
{
    const QString text = HeaderValue(Header::kHasAttach).trimmed();
    return !text.isEmpty() && text != QLatin1String("0");
}

void CTrackInfoImpl::GetFilePath(QString& out)
{
    UgdsManager* ugds = Ugds();
    out = m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::Track, m_id) : QString();
    if (out.isEmpty())
        out = QString();
}

void CTrackInfoImpl::GetPointCountText(QString& out)
{
    out = HeaderValue(Header::kNumOfPoints);
}

void CTrackInfoImpl::GetLengthText(QString& out)
{
    out = m_activeEntry ? NotAvailable() : m_lengthText;
}

void CTrackInfoImpl::GetElevationChangeText(QString& out)
{
    out = m_activeEntry ? NotAvailable() : m_elevationChangeText;
}

void CTrackInfoImpl::GetPerimeterText(QString& out)
{
    const std::optional<double> perimeter = NumberOf(HeaderValue(Header::kPerimeter));
    out = perimeter && m_formatter != nullptr ? m_formatter->FormatDistanceText(*perimeter, false)
                                              : UnitFormatter::MissingText();
}

void CTrackInfoImpl::GetAreaText(QString& out)
{
    const std::optional<double> area = NumberOf(HeaderValue(Header::kArea));
    out = area && m_formatter != nullptr ? m_formatter->FormatArea(*area) : UnitFormatter::MissingText();
}

void CTrackInfoImpl::GetAreaCostTexts(QString& costText, QString& rateText)
{
    costText.clear();
    rateText.clear();
    if (m_formatter != nullptr)
        m_formatter->FormatAreaCost(NumberOf(HeaderValue(Header::kArea)).value_or(0.0), costText, rateText);
}

bool CTrackInfoImpl::ConnectTrackUpdated(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return false;
    disconnect(this, SIGNAL(sigTrackUpdated(const Tracks::ITrackInfo*, unsigned int)), receiver, member);
    return static_cast<bool>(
        connect(this, SIGNAL(sigTrackUpdated(const Tracks::ITrackInfo*, unsigned int)), receiver, member));
}

bool CTrackInfoImpl::DisconnectTrackUpdated(const QObject* receiver, const char* member)
{
    return receiver != nullptr &&
           disconnect(this, SIGNAL(sigTrackUpdated(const Tracks::ITrackInfo*, unsigned int)), receiver, member);
}

bool CTrackInfoImpl::IsVisible()
{
    return DecimalOf(HeaderValue(Header::kShowOnMap)).value_or(0) != 0;
}

int CTrackInfoImpl::GetMinElevation()
{
    return static_cast<int>(DecimalOf(HeaderValue(Header::kMinEle)).value_or(0));
}

int CTrackInfoImpl::GetMaxElevation()
{
    return static_cast<int>(DecimalOf(HeaderValue(Header::kMaxEle)).value_or(0));
}

RouteManager::IRoutePtr CTrackInfoImpl::CreateRoute(bool trackRoute)
{
    return Tracks::Services().createRoute(m_id != 0 ? m_id : kActiveTrackId, trackRoute);
}

bool CTrackInfoImpl::GetRouteBounds(RouteManager::IRoutePtr route, RouteManager::RouteCorner& out1,
                                    RouteManager::RouteCorner& out2)
{
    const RouteManager::IRoutePtr held = route;
    return held && held->GetBounds(out1, out2);
}

void CTrackInfoImpl::GetPoints(std::vector<TrackPoint>& out)
{
    out.clear();
    UgdsManager* ugds = Ugds();
    UgdsApi* store = ugds != nullptr ? ugds->Store() : nullptr;
    const long long headerCount = DecimalOf(HeaderValue(Header::kNumOfPoints)).value_or(0);
    if (headerCount <= 0 || store == nullptr)
        return;
    const UdoID_t id = m_id != 0 ? m_id : kActiveTrackId;
    // The header may be older than the track (the active track moves on): the store's own count
    // decides, and only points the store filled are handed out.
    int wanted = store->TRK_ReadTrackPoints(id, 0, 0, nullptr);
    for (int attempt = 0; attempt < 2 && wanted > 0; ++attempt) {
        out.assign(static_cast<size_t>(wanted), TrackPoint{});
        const int read = store->TRK_ReadTrackPoints(id, 0, wanted, out.data());
        if (read == wanted)
            return;
        wanted = store->TRK_ReadTrackPoints(id, 0, 0, nullptr);
    }
    out.clear();
}

void CTrackInfoImpl::GetCreationTimeText(QString& out)
{
    if (m_activeEntry) {
        out = NotAvailable();
        return;
    }
    out = RecordTimeText(m_formatter, HeaderValue(Header::kCreationTime));
}

void CTrackInfoImpl::GetCreationDateText(QString& out)
{
    out = m_activeEntry ? NotAvailable() : m_creationDateText;
}

bool CTrackInfoImpl::IsReversed()
{
    return IsOne(HeaderValue(Header::kReversed));
}

void CTrackInfoImpl::FollowActiveTrack(bool follow)
{
    if (!(IsActiveTrack() || m_id == 0) || m_manager == nullptr)
        return;
    const QObject* self = this;
    const char* slot = "1OnActiveTrackUpdated(const cvnDGeodeticPos3D_t &)";
    InvokeBySignature(m_manager,
                      follow ? "1InvokeConnectToActiveTrackUpdated(const QObject*,const char*)"
                             : "1InvokeDisconnectToActiveTrackUpdated(const QObject*,const char*)",
                      Q_ARG(const QObject*, self), Q_ARG(const char*, slot));
}

void CTrackInfoImpl::GetIcon(QPixmap& out)
{
    UgdsManager* ugds = Ugds();
    if (m_icon.isNull() && m_symbolId != 0 && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(kTrackKind, m_symbolId, kIconSize, kIconSize);
    out = m_icon;
}

void CTrackInfoImpl::CopyHeaderFrom(const CTrackInfoImpl* other)
{
    if (other == nullptr || !m_header)
        return;
    auto* source = const_cast<CTrackInfoImpl*>(other);
    QString text;
    source->GetName(text);
    SetHeaderValue(Header::kName, text);
    source->GetPointCountText(text);
    SetHeaderValue(Header::kNumOfPoints, text);
    for (uint32_t mask : {Header::kMaxTime, Header::kMaxEle, Header::kMaxLon, Header::kMaxLat, Header::kMinTime,
                          Header::kMinEle, Header::kMinLon, Header::kMinLat, Header::kFirstEle, Header::kFirstLon,
                          Header::kFirstLat, Header::kLastEle, Header::kLastLon, Header::kLastLat})
        SetHeaderValue(mask, other->HeaderValue(mask));
}

void CTrackInfoImpl::OnActiveTrackUpdated(const cvnDGeodeticPos3D_t& position)
{
    // The provider passes on the last position with a fix; without one there is no reference.
    std::optional<UdoPosition> reference;
    if (position.IsPosition())
        reference = UdoPosition{position.longitude, position.latitude, position.altitude};
    ReadHeader(reference);
    PrepareTexts();
    EmitUpdated(TrackUpdate::kHeader);
}

// ---- editable track ---------------------------------------------------------------------------

CTrack::CTrack(UdoManagerBase* manager, UdoID_t id) : CTrackInfoImpl(manager, id, false)
{
    UgdsManager* ugds = Ugds();
    if (id != 0) {
        const QByteArray text = ugds != nullptr ? ugds->ReadObjectText(id, kRequestGpx) : QByteArray();
        std::unique_ptr<UgdsXmlRecord> read =
            text.isEmpty() ? nullptr : CreateRecordFromText(kRequestGpx, text, 0xFFFFFFFFu, this);
        if (auto* track = dynamic_cast<TrackRecord*>(read.get())) {
            read.release();
            m_gpx.reset(track);
        }
    } else {
        m_gpx = CreateTrackRecord(kGpx11, this);
        if (m_gpx && !m_gpx->IsValid())
            m_gpx.reset();
        if (m_gpx) {
            m_gpx->SetValue(Gpx::kVersion, QStringLiteral("1.1"));
            m_gpx->SetValue(Gpx::kNamespace, CvnExtNamespace());
        }
    }
    if (!m_gpx)
        return;
    if (id == 0) {
        const std::optional<QString> prefix = UserDataObjects::Services().readTextSetting(kTrackNamePrefix);
        m_gpx->SetValue(Gpx::kName,
                        ugds != nullptr ? ugds->MakeUniqueName(UGDS_Object_e::Track, prefix.value_or(QString()))
                                        : QString());
        m_gpx->SetValue(Gpx::kDesc, tr("From Active Track"));
        m_gpx->SetValue(Gpx::kFavorite, QStringLiteral("0"));
        m_gpx->SetValue(Gpx::kReverse, QStringLiteral("0"));
        m_gpx->SetValue(Gpx::kVisibility, QStringLiteral("1"));
        m_gpx->SetValue(Gpx::kTime2Find, QStringLiteral("0"));
    }
    if (IsActiveTrack())
        WriteSymbolNames(QStringLiteral("ACTIVE TRACK LINE"));
}

CTrack::~CTrack() = default;

void CTrack::GetName(QString& out)
{
    if (!m_gpx)
        out.clear();
    else
        out = IsActiveTrack() ? tr("Active Track") : m_gpx->GetValue(Gpx::kName);
}

void CTrack::GetComment(QString& out)
{
    out = m_gpx ? m_gpx->GetValue(Gpx::kDesc) : QString();
}

bool CTrack::IsFavorite()
{
    return m_gpx && IsOne(m_gpx->GetValue(Gpx::kFavorite));
}

bool CTrack::HasMedia()
{
    if (!m_gpx)
        return false;
    const MediaList* list = m_gpx->GetMediaList();
    return list != nullptr && !list->empty();
}

bool CTrack::IsVisible()
{
    if (!m_gpx)
        return false;
    const QString text = m_gpx->GetValue(Gpx::kVisibility);
    return text.isEmpty() || IsOne(text);
}

bool CTrack::IsReversed()
{
    return m_gpx && IsOne(m_gpx->GetValue(Gpx::kReverse));
}

void CTrack::GetIcon(QPixmap& out)
{
    UgdsManager* ugds = Ugds();
    const uint16_t symbol = GetEditSymbolId();
    out = symbol != 0 && ugds != nullptr ? ugds->GetSymbolPixmap(kTrackKind, symbol, kIconSize, kIconSize) : QPixmap();
}

int CTrack::MediaChanged(int result)
{
    if (result >= 0)
        EmitUpdated(TrackUpdate::kMedia);
    return result;
}

IMediaItemPtr CTrack::AddMedia(const QString& path, int kind)
{
    IMediaItemPtr item = CMediaAttachments::AddMedia(path, kind);
    if (item)
        EmitUpdated(TrackUpdate::kMedia);
    return item;
}

int CTrack::RemoveMedia(int index)
{
    return MediaChanged(CMediaAttachments::RemoveMedia(index));
}

int CTrack::RemoveMedia(const QString& path)
{
    return MediaChanged(CMediaAttachments::RemoveMedia(path));
}

int CTrack::RemoveMediaOfKind(int kind)
{
    return MediaChanged(CMediaAttachments::RemoveMediaOfKind(kind));
}

int CTrack::SyncMedia(QStringList paths, int kind)
{
    return MediaChanged(CMediaAttachments::SyncMedia(std::move(paths), kind));
}

bool CTrack::ConnectSlot(const QObject* sender, const char* signal, const char* slot)
{
    if (sender == nullptr || signal == nullptr)
        return false;
    disconnect(sender, signal, this, slot);
    return static_cast<bool>(connect(sender, signal, this, slot));
}

bool CTrack::DisconnectSlot(const QObject* sender, const char* signal, const char* slot)
{
    return sender != nullptr && signal != nullptr && disconnect(sender, signal, this, slot);
}

#define CVN_TRACK_SLOT_PAIR(Name, SlotText)                                                     \
    bool CTrack::Connect##Name(const QObject* sender, const char* signal)                       \
    {                                                                                           \
        return ConnectSlot(sender, signal, SlotText);                                           \
    }                                                                                           \
    bool CTrack::Disconnect##Name(const QObject* sender, const char* signal)                    \
    {                                                                                           \
        return DisconnectSlot(sender, signal, SlotText);                                        \
    }

CVN_TRACK_SLOT_PAIR(OnSetName, "1OnSetName(const QString &)")
CVN_TRACK_SLOT_PAIR(OnSetSymbolID, "1OnSetSymbolID(unsigned short)")
CVN_TRACK_SLOT_PAIR(OnSetIsVisible, "1OnSetIsVisible(bool)")
CVN_TRACK_SLOT_PAIR(OnTogleIsVisible, "1OnTogleIsVisible()")
CVN_TRACK_SLOT_PAIR(OnSave, "1OnSave()")
CVN_TRACK_SLOT_PAIR(OnSetDescription, "1OnSetDescription(const QString &)")
CVN_TRACK_SLOT_PAIR(OnSetFavoriteStatus, "1OnSetFavoriteStatus(bool )")
CVN_TRACK_SLOT_PAIR(OnSetIsReversed, "1OnSetIsReversed(bool)")
CVN_TRACK_SLOT_PAIR(OnTogleIsFavorite, "1OnTogleIsFavorite()")

#undef CVN_TRACK_SLOT_PAIR

int CTrack::SetName(const QString& name)
{
    if (!m_gpx)
        return 0;
    m_modified = 1;
    const int result = m_gpx->SetValue(Gpx::kName, name);
    if (result != 0)
        EmitUpdated(TrackUpdate::kName);
    return result;
}

void CTrack::SetVisible(bool visible)
{
    if (!m_gpx)
        return;
    const QString text = m_gpx->GetValue(Gpx::kVisibility);
    const bool current = text.isEmpty() ? true : DecimalOf(text).value_or(0) != 0;
    if (current == visible)
        return;
    m_modified = 1;
    m_gpx->SetValue(Gpx::kVisibility, Bit(visible));
    EmitUpdated(TrackUpdate::kVisibility);
}

void CTrack::SetDescription(const QString& text)
{
    if (!m_gpx)
        return;
    m_modified = 1;
    m_gpx->SetValue(Gpx::kDesc, text);
    EmitUpdated(TrackUpdate::kDescription);
}

void CTrack::SetFavorite(bool favourite)
{
    if (!m_gpx)
        return;
    m_modified = 1;
    m_gpx->SetValue(Gpx::kFavorite, Bit(favourite));
    EmitUpdated(TrackUpdate::kFavorite);
}

void CTrack::SetReversed(bool reversed)
{
    if (!m_gpx)
        return;
    if ((DecimalOf(m_gpx->GetValue(Gpx::kReverse)).value_or(0) != 0) == reversed)
        return;
    m_modified = 1;
    m_gpx->SetValue(Gpx::kReverse, Bit(reversed));
    EmitUpdated(TrackUpdate::kReversed);
}

void CTrack::WriteSymbolNames(const QString& name)
{
    m_gpx->SetValue(Gpx::kSym1, name);
    m_gpx->SetValue(Gpx::kSym2, name + QLatin1Char('1'));
    m_gpx->SetValue(Gpx::kSym3, name + QLatin1Char('2'));
}

int CTrack::SetSymbolName(const QString& name)
{
    if (!m_gpx)
        return 0;
    WriteSymbolNames(name);
    m_modified = 1;
    EmitUpdated(TrackUpdate::kSymbol);
    return 1;
}

void CTrack::SetSymbolById(int symbolId)
{
    UgdsManager* ugds = Ugds();
    SymbolEntry entry;
    entry.id = static_cast<uint16_t>(symbolId);
    QString name;
    if (symbolId >= 0 && symbolId <= 0xFFFF && ugds != nullptr && ugds->GetSymbolById(kLineStyleTable, entry) &&
        entry.name != nullptr)
        name = QString::fromUtf8(entry.name);
    SetSymbolName(name);
}

void CTrack::GetSymbolName(QString& out)
{
    out = m_gpx ? m_gpx->GetValue(Gpx::kSym1) : QString();
}

uint16_t CTrack::GetEditSymbolId()
{
    QString name;
    GetSymbolName(name);
    if (name.isEmpty())
        return DefaultSymbol();
    UgdsManager* ugds = Ugds();
    return ugds != nullptr ? ugds->FindSymbolByName(kLineStyleTable, name.toUtf8().constData(), nullptr) : 0;
}

void CTrack::GetDurationText(QString& out)
{
    out.clear();
    if (!m_gpx || m_formatter == nullptr)
        return;
    SystemTime first{}, last{};
    if (!m_formatter->ParseIsoTime(HeaderValue(Header::kMinTime), first) ||
        !m_formatter->ParseIsoTime(HeaderValue(Header::kMaxTime), last))
        return;
    const auto toDateTime = [](const SystemTime& t) {
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    };
    const qint64 seconds = toDateTime(first).secsTo(toDateTime(last));
    out = m_formatter->FormatDuration(static_cast<unsigned>(std::max<qint64>(seconds, 0)));
}

void CTrack::GetTimeToFindText(QString& out)
{
    out.clear();
    if (!m_gpx)
        return;
    const unsigned seconds = IsActiveTrack()
                                 ? ReadAverageSetting(kActiveTrackAvgTimeToFind)
                                 : static_cast<unsigned>(std::max<long long>(
                                       DecimalOf(m_gpx->GetValue(Gpx::kTime2Find)).value_or(0), 0));
    if (seconds == 0)
        out = NotAvailable();
    else if (m_formatter != nullptr)
        out = m_formatter->FormatDuration(seconds);
}

void CTrack::SetCreationTimeNow()
{
    if (!m_gpx)
        return;
    const QString now = UnitFormatter::FormatIsoNow();
    m_gpx->SetValue(Gpx::kTime, now);
    SetHeaderValue(Header::kCreationTime, now);
}

QByteArray CTrack::GetStoredText(int selector)
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return QByteArray();
    const UdoID_t id = m_id != 0 ? m_id : kActiveTrackId;
    if (selector == kRequestMediaEntry) {
        QByteArray text;
        return ugds->ReadTrackInfoText(id, 1, text) ? text : QByteArray();
    }
    return ugds->ReadObjectText(id, kRequestGpx);
}

void CTrack::CompleteGpxHeader()
{
    if (m_gpx->GetValue(Gpx::kXsi).isEmpty())
        m_gpx->SetValue(Gpx::kXsi, XmlSchemaInstanceNamespace());
    if (m_gpx->GetValue(Gpx::kCreator).isEmpty())
        m_gpx->SetValue(Gpx::kCreator, GpxCreatorText());
    if (m_gpx->GetValue(Gpx::kXmlns).isEmpty())
        m_gpx->SetValue(Gpx::kXmlns, Gpx11Namespace());
    const QString location = m_gpx->GetValue(Gpx::kSchemaLocation);
    if (location.isEmpty())
        m_gpx->SetValue(Gpx::kSchemaLocation, GpxSchemaLocation());
    else if (!location.contains(CvnExtNamespace(), Qt::CaseSensitive))
        m_gpx->SetValue(Gpx::kSchemaLocation, location + QLatin1Char(' ') + CvnExtSchemaLocation());
}

int CTrack::Save()
{
    if (!m_gpx)
        return 0;
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return 0;
    CompleteGpxHeader();
    UdoID_t stored = 0;
    if (m_id != 0) {
        uint32_t mask = m_gpx->GetSetMask();
        stored = ugds->SaveRecord(m_id, m_gpx.get(), mask);
    } else {
        FollowActiveTrack(false);
        const QString fileName = m_gpx->GetValue(Gpx::kName) + QStringLiteral(".gpx");
        m_gpx->SetValue(Gpx::kTime2Find, QString::number(ReadAverageSetting(kActiveTrackAvgTimeToFind)));
        m_gpx->SetValue(Gpx::kTime, UnitFormatter::FormatIsoNow());
        stored = ugds->SaveActiveTrack(m_gpx.get(), fileName, 0);
        m_id = stored;
    }
    // A refused save is no save: the caller keeps the track to try again, and the prefix of a
    // name that was never stored is not remembered.
    if (stored == 0)
        return 0;
    // The active track's shown name is no name of the user's (its visibility is saved here too).
    if (IsActiveTrack())
        return 1;
    QString name;
    GetName(name);
    name.remove(QRegularExpression(QStringLiteral("[\\d\\s]*$")));
    UserDataObjects::Services().writeTextSetting(kTrackNamePrefix, name, false);
    return 1;
}

}  // namespace Tracks
