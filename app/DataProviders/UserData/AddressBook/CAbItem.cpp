#include "CAbItem.h"

#include "AbAddressFormat.h"
#include "AbStopOrder.h"
#include "ObjectIconRef.h"
#include "UnitFormatter.h"
#include "XmlTextWriter.h"
#include "cvnXml.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AddressBook {

using namespace UserDataObjects;

namespace {

constexpr uint32_t kAllFields = 0xFFFFFFFFu;
constexpr int kRequestItem = 10;  // UGDS_REC_ADDRESS_BOOK_ITEM
constexpr double kDegToRad = 0.017453292519943295;

const char* const kTypeWords[] = {"Contact", "POI",     "Home",       "VacationHome", "Mdl",         "GuidedTour",
                                  "Car",     "MST",     "DailyTrip",  "CaptLoc",      "CaptJourney", "TripLog"};

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

// The store's reason of a failure; never 0, so that a failure is never read as success.
int StoreError(UgdsManager* ugds)
{
    if (ugds == nullptr)
        return UGDS_ERR_NOT_INITIALISED;
    const int error = ugds->GetLastError();
    return error != UGDS_OK ? error : UGDS_ERR_INCONSISTENT;
}

cvnXmlElement* AddTextChild(cvnXmlElement* parent, const char16_t* name, const QString& text)
{
    cvnXmlElement* child = cvnXmlElement_AddChild(parent, name);
    if (child != nullptr && !text.isEmpty())
        cvnXmlElement_SetText(child, Wide(text).c_str());
    return child;
}

}  // namespace

QString ItemTypeWord(int type)
{
    if (type < 0 || type >= static_cast<int>(std::size(kTypeWords)))
        return QString();
    return QString::fromLatin1(kTypeWords[type]);
}

int ItemTypeOf(const QString& word)
{
    for (int i = 0; i < static_cast<int>(std::size(kTypeWords)); ++i)
        if (word == QLatin1String(kTypeWords[i]))
            return i;
    return AbOtherType;
}

int AddressTypeOf(const QString& word)
{
    if (word == QLatin1String("Home"))
        return AbAddressHome;
    if (word == QLatin1String("Work"))
        return AbAddressWork;
    return AbAddressOther;
}

// ---- one address --------------------------------------------------------------------------------

QString CAbAddress::Value(uint32_t field) const
{
    return m_record ? m_record->GetValue(field) : QString();
}

void CAbAddress::Set(uint32_t field, const QString& text)
{
    if (m_record)
        m_record->SetValue(field, text);
}

int CAbAddress::GetAddressType()
{
    return AddressTypeOf(Value(AddressField::kType));
}

QSharedPointer<CPositionInfo> CAbAddress::GetPositionInfo()
{
    return QSharedPointer<CPositionInfo>::create(UdoPosition{GetLongitude(), GetLatitude(), 0.0}, nullptr);
}

double CAbAddress::GetLatitude()
{
    return FieldNumber(Value(AddressField::kLat));
}

double CAbAddress::GetLongitude()
{
    return FieldNumber(Value(AddressField::kLon));
}

float CAbAddress::GetDistance()
{
    return static_cast<float>(FieldNumber(Value(AddressField::kDistance)));
}

int CAbAddress::GetPosType()
{
    return Value(AddressField::kPosType).trimmed().toInt(nullptr, 10);
}

unsigned int CAbAddress::GetAttribs()
{
    return Value(AddressField::kAttribs).trimmed().toUInt(nullptr, 10);
}

QString CAbAddress::FormatAddress(bool coordinatesWhenEmpty)
{
    const AbAddressParts parts{GetState(false), GetCity(), GetStreet(), GetStreetNumber(), GetZipCode()};
    const QString line = FormatAddressLine(parts);
    if (!line.isEmpty() || !coordinatesWhenEmpty)
        return line;
    return GetPositionInfo()->GetCoordinatesText(true);
}

RoutePtr CAbAddress::CreateGotoRoute()
{
    const PointInfo point =
        MakePointInfo(QString(), UdoPosition{GetLongitude(), GetLatitude(), 0.0}, 2, ObjectIconRef(), 0);
    return Services().createGotoRoute ? Services().createGotoRoute(point) : RoutePtr();
}

void CAbAddress::SetAddressType(int type)
{
    if (type == AbAddressHome)
        Set(AddressField::kType, QStringLiteral("Home"));
    else if (type == AbAddressWork)
        Set(AddressField::kType, QStringLiteral("Work"));
}

void CAbAddress::SetLatitude(double value)
{
    Set(AddressField::kLat, FixedText(value, 12));
}

void CAbAddress::SetLongitude(double value)
{
    Set(AddressField::kLon, FixedText(value, 12));
}

void CAbAddress::SetPosType(int value)
{
    Set(AddressField::kPosType, QString::number(value));
}

void CAbAddress::SetAttribs(unsigned int value)
{
    Set(AddressField::kAttribs, QString::number(value));
}

void CAbAddress::SetDistance(float value)
{
    Set(AddressField::kDistance, FixedText(value, 3));
}

void CAbAddress::CopyFrom(IAbAddressPtr other)
{
    if (!other || other.data() == this)
        return;
    SetLatitude(other->GetLatitude());
    SetLongitude(other->GetLongitude());
    SetName(other->GetName());
    SetTime(other->GetTime());
    SetSymbol(other->GetSymbol());
    SetCountry(other->GetCountry());
    SetState(other->GetState(false));
    SetCity(other->GetCity());
    SetSettlement(other->GetSettlement());
    SetStreet(other->GetStreet());
    SetStreetNumber(other->GetStreetNumber());
    SetZipCode(other->GetZipCode());
    SetPhone(other->GetPhone());
    SetPosType(other->GetPosType());
    SetAttribs(other->GetAttribs());
    SetDriverName(other->GetDriverName());
    SetDistance(other->GetDistance());
}

int CAbAddressList::Count()
{
    return m_records ? static_cast<int>(m_records->size()) : 0;
}

IAbAddressPtr CAbAddressList::GetAt(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return IAbAddressPtr(new CAbAddress((*m_records)[static_cast<size_t>(index)]));
}

// ---- the item -----------------------------------------------------------------------------------

CAbItem::CAbItem(UdoManagerBase* manager, UdoID_t id) : m_id(id), m_manager(manager)
{
    UgdsManager* ugds = Ugds();
    if (id != 0 && ugds != nullptr) {
        uint32_t mask = kAllFields;
        std::unique_ptr<UgdsXmlRecord> read = ugds->ReadObject(id, kRequestItem, mask);
        if (auto* item = dynamic_cast<AddressBookItemRecord*>(read.get())) {
            read.release();
            m_record.reset(item);
        }
    }
    if (m_record)
        return;
    m_record = CreateAddressBookItemRecord();
    if (!m_record)
        return;
    if (id == 0)
        m_record->SetValue(ItemField::kTime, UnitFormatter::FormatIsoNow());
    else
        m_record->SetValue(ItemField::kName, QStringLiteral("Error! (ID:%1)").arg(id));
    m_record->SetModified(false);
}

CAbItem::~CAbItem() = default;

UgdsManager* CAbItem::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
}

int CAbItem::OpMode() const
{
    return m_manager != nullptr ? m_manager->property("OpMode").toInt() : 0;
}

QString CAbItem::Value(uint32_t field) const
{
    return m_record ? m_record->GetValue(field) : QString();
}

void CAbItem::Set(uint32_t field, const QString& text)
{
    if (!m_record)
        return;
    if (text.isNull())
        m_record->ClearValues(field);
    else
        m_record->SetValue(field, text);
}

AbAddressRecords& CAbItem::Addresses()
{
    if (m_addresses)
        return *m_addresses;
    m_addresses = std::make_shared<AbAddressRecords>();
    UgdsManager* ugds = Ugds();
    QByteArray text;
    if (m_id != 0 && ugds != nullptr && ugds->ReadObjectData(m_id, kRequestItem, text) && !text.isEmpty()) {
        if (std::unique_ptr<AbAddressList> parsed = ParseAbAddressList(text, kAllFields))
            for (std::unique_ptr<AbAddressRecord>& record : *parsed)
                m_addresses->push_back(AbAddressRecordPtr(std::move(record)));
    }
    return *m_addresses;
}

QString CAbItem::GetTimeText()
{
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    const QString time = GetTime();
    return formatter != nullptr ? formatter->FormatIsoTime(time) : time;
}

QString CAbItem::GetFilePath()
{
    UgdsManager* ugds = Ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::AddressEntry, m_id) : QString();
}

QPixmap CAbItem::GetIcon(int width, int height)
{
    ObjectIconRef icon;
    QPixmap picture;
    if (icon.FromText(GetSymbol()))
        picture = icon.GetPixmap(width, height);
    if (!picture.isNull())
        return picture;
    switch (GetType()) {
    case AbContact: return QPixmap(QStringLiteral(":/Icons/i_assigntype_Location.mif"));
    case AbPoi: return QPixmap(QStringLiteral(":/Icons/i_poiicon.mif"));
    case AbHome:
    case AbVacationHome: return QPixmap(QStringLiteral(":/Icons/i_WP_Home.mif"));
    default: return QPixmap();
    }
}

RoutePtr CAbItem::CreateGotoRoute()
{
    const PointInfo point = MakePointInfo(GetName(), GetPosition(), 2, ObjectIconRef(), m_id);
    return Services().createGotoRoute ? Services().createGotoRoute(point) : RoutePtr();
}

UdoPosition CAbItem::GetPosition()
{
    UdoPosition position{0.0, 0.0, 0.0};
    for (const AbAddressRecordPtr& record : Addresses()) {
        CAbAddress address(record);
        position.longitude = address.GetLongitude();
        position.latitude = address.GetLatitude();
        if (address.GetAddressType() == AbAddressHome)
            break;
    }
    return position;
}

int CAbItem::GetType()
{
    return ItemTypeOf(Value(ItemField::kType));
}

bool CAbItem::IsActive()
{
    const QString text = Value(ItemField::kActive).toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

void CAbItem::GetTourInfo(uint16_t* imageId, uint32_t* tourId)
{
    if (imageId != nullptr)
        *imageId = Value(ItemField::kImageId).trimmed().toUShort(nullptr, 10);
    if (tourId != nullptr)
        *tourId = Value(ItemField::kTourId).trimmed().toUInt(nullptr, 10);
}

uint16_t CAbItem::GetRouteMethod()
{
    return Value(ItemField::kRouteMethod).trimmed().toUShort(nullptr, 10);
}

float CAbItem::GetLength()
{
    return static_cast<float>(FieldNumber(Value(ItemField::kLength)));
}

IAbAddressListPtr CAbItem::GetAddressList()
{
    Addresses();
    return IAbAddressListPtr(new CAbAddressList(m_addresses));
}

int CAbItem::IndexOfAddressType(int type)
{
    const AbAddressRecords& records = Addresses();
    for (size_t i = 0; i < records.size(); ++i)
        if (AddressTypeOf(records[i]->GetValue(AddressField::kType)) == type)
            return static_cast<int>(i);
    return -1;
}

IAbAddressPtr CAbItem::FindAddressByType(int type)
{
    return GetAddressAt(IndexOfAddressType(type));
}

IAbAddressPtr CAbItem::GetAddressAt(int index)
{
    const AbAddressRecords& records = Addresses();
    if (index < 0 || index >= static_cast<int>(records.size()))
        return {};
    return IAbAddressPtr(new CAbAddress(records[static_cast<size_t>(index)]));
}

QString CAbItem::GetAnyPhone()
{
    const QString home = GetHomePhone();
    if (!home.isEmpty())
        return home;
    const QString work = GetWorkPhone();
    return !work.isEmpty() ? work : GetMobilePhone();
}

double CAbItem::GetDistance()
{
    // Measured from the receiver's current position: the item itself names no origin.
    const IAbAddressPtr first = GetAddressAt(0);
    if (!first)
        return 0.0;
    UdoPosition current{0.0, 0.0, 0.0};
    if (Services().currentPosition)
        Services().currentPosition(current);
    const double d = GeoDistance(current.latitude * kDegToRad, current.longitude * kDegToRad,
                                 first->GetLatitude() * kDegToRad, first->GetLongitude() * kDegToRad);
    return std::isfinite(d) ? d : 0.0;
}

QString CAbItem::GetDistanceText()
{
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    return formatter != nullptr ? formatter->FormatDistanceText(GetDistance(), false) : QString();
}

void CAbItem::SetType(int type)
{
    if (m_typeLocked != 0)
        return;
    const QString word = ItemTypeWord(type);
    if (word.isEmpty())
        return;
    Set(ItemField::kType, word);
    if (type == AbCar)
        Set(ItemField::kTime, QStringLiteral("2999-01-01T00:00:00Z"));
}

void CAbItem::SetActive(bool on)
{
    Set(ItemField::kActive, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void CAbItem::SetTimeNow()
{
    Set(ItemField::kTime, UnitFormatter::FormatIsoNow());
}

void CAbItem::SetTourInfo(uint16_t imageId, uint32_t tourId)
{
    Set(ItemField::kImageId, QString::number(imageId));
    Set(ItemField::kTourId, QString::number(tourId));
}

void CAbItem::SetRouteMethod(uint16_t method)
{
    Set(ItemField::kRouteMethod, QString::number(method));
}

void CAbItem::SetLength(float length)
{
    Set(ItemField::kLength, FixedText(length, 3));
}

bool CAbItem::AddAddressFrom(int type, IAbAddressPtr source)
{
    if (!source)
        return false;
    return AddAddress(type, source->GetLatitude(), source->GetLongitude(), source->GetName(), source->GetSymbol(),
                      source->GetCountry(), source->GetState(false), source->GetCity(), source->GetSettlement(),
                      source->GetStreet(), source->GetStreetNumber(), source->GetZipCode(), source->GetPhone(),
                      source->GetPosType(), source->GetAttribs(), source->GetTime(), source->GetDriverName(),
                      source->GetDistance());
}

bool CAbItem::AddAddress(int type, double lat, double lon, const QString& name, const QString& symbol,
                         const QString& country, const QString& state, const QString& city,
                         const QString& settlement, const QString& street, const QString& streetNumber,
                         const QString& zipCode, const QString& phone, int posType, unsigned int attribs,
                         const QString& time, const QString& driverName, float distance)
{
    std::unique_ptr<AbAddressRecord> made = CreateAbAddressRecord();
    if (!made)
        return false;
    AbAddressRecordPtr record(std::move(made));
    CAbAddress address(record);
    record->SetValue(AddressField::kType, type == AbAddressHome   ? QStringLiteral("Home")
                                          : type == AbAddressWork ? QStringLiteral("Work")
                                                                  : QStringLiteral("Unknown"));
    address.SetLatitude(lat);
    address.SetLongitude(lon);
    address.SetName(name);
    address.SetSymbol(symbol);
    address.SetCountry(country);
    address.SetState(state);
    address.SetCity(city);
    address.SetSettlement(settlement);
    address.SetStreet(street);
    address.SetStreetNumber(streetNumber);
    address.SetZipCode(zipCode);
    address.SetPhone(phone);
    address.SetPosType(posType);
    address.SetAttribs(attribs);
    address.SetTime(time);
    address.SetDriverName(driverName);
    address.SetDistance(distance);
    Addresses().push_back(std::move(record));
    return true;
}

bool CAbItem::RemoveAddressAt(int index)
{
    AbAddressRecords& records = Addresses();
    if (index < 0 || index >= static_cast<int>(records.size()))
        return false;
    records.erase(records.begin() + index);
    return true;
}

bool CAbItem::RemoveAddressByType(int type)
{
    const int index = IndexOfAddressType(type);
    if (index >= 0)
        RemoveAddressAt(index);
    return true;
}

bool CAbItem::ClearAddresses()
{
    Addresses().clear();
    return true;
}

bool CAbItem::SwapAddresses(int first, int second)
{
    AbAddressRecords& records = Addresses();
    const int count = static_cast<int>(records.size());
    if (first < 0 || first >= count || second < 0 || second >= count)
        return false;
    std::swap(records[static_cast<size_t>(first)], records[static_cast<size_t>(second)]);
    return true;
}

bool CAbItem::OptimizeStopOrder(bool keepLast)
{
    const int type = GetType();
    if (type != AbMdl && type != AbMst && type != AbDailyTrip)
        return false;
    AbAddressRecords& records = Addresses();
    const int n = static_cast<int>(records.size()) - (keepLast ? 1 : 0);
    if (n <= 0)
        return false;
    if (n == 1)
        return true;
    std::vector<StopPoint> stops;
    for (const AbAddressRecordPtr& record : records) {
        CAbAddress address(record);
        stops.push_back({address.GetLatitude(), address.GetLongitude()});
    }
    UdoPosition current{0.0, 0.0, 0.0};
    if (Services().currentPosition)
        Services().currentPosition(current);
    const ITourSolverPtr solver = MakeTourSolver();
    const std::optional<std::vector<int>> order =
        OrderStops({current.latitude, current.longitude}, stops, keepLast, solver.get());
    if (!order)
        return false;
    // Appended in the new order, then the old ones dropped from the front.
    const size_t before = records.size();
    for (int index : *order)
        AddAddressFrom(AbAddressHome, IAbAddressPtr(new CAbAddress(records[static_cast<size_t>(index)])));
    const size_t appended = records.size() - before;
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(appended, before)));
    return true;
}

int CAbItem::Save()
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return UGDS_ERR_NOT_INITIALISED;
    if (!ugds->HasFreeSpace(UGDS_Object_e::AddressEntry)) {
        // Previous destinations are filed without the user asking: no warning for them.
        if (OpMode() != AbPrevDests)
            ugds->ShowObjectLowMemoryWarning();
        // Not 0: the item was not stored, and 0 would read as success.
        return UGDS_ERR_STORE_FULL;
    }
    QByteArray text;
    GetText(text);
    WriteAddresses(text);
    const UdoID_t newId = ugds->UpdateObject(m_id, kRequestItem, text, static_cast<uint32_t>(OpMode()));
    if (newId == 0)
        return StoreError(ugds);
    m_id = newId;
    if (m_record)
        m_record->SetModified(false);
    return 0;
}

int CAbItem::Delete()
{
    if (m_id == 0)
        return 0;
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return UGDS_ERR_NOT_INITIALISED;
    const UdoID_t id = m_id;
    if (!ugds->DeleteObjects(UGDS_Object_e::AddressEntry, &id, 1))
        return StoreError(ugds);
    m_id = 0;
    return 0;
}

void CAbItem::GetText(QByteArray& out)
{
    out.clear();
    if (m_record)
        m_record->Write(out, kAllFields, true, true, false);
}

bool CAbItem::WriteAddresses(QByteArray& text)
{
    if (text.isEmpty())
        return false;
    cvnXmlDocument* document = XmlParseDocument(text);
    if (document == nullptr)
        return false;
    cvnXmlElement* root = cvnXmlDocument_GetRoot(document);
    cvnXmlElement* item = root != nullptr && std::u16string_view(cvnXmlElement_GetName(root)) == u"cvnAddressBook"
                              ? cvnXmlElement_FindChild(root, u"AbItem")
                              : nullptr;
    if (item != nullptr) {
        // The list in memory is the whole of it: addresses already in the text are replaced.
        while (cvnXmlElement* old = cvnXmlElement_FindChild(item, u"AbAddress"))
            cvnXmlElement_Free(old);
        struct Optional {
            const char16_t* element;
            uint32_t field;
        };
        static constexpr Optional kOptional[] = {
            {u"time", AddressField::kTime},
            {u"Country", AddressField::kCountry},
            {u"State", AddressField::kState},
            {u"City", AddressField::kCity},
            {u"Settlement", AddressField::kSettlement},
            {u"Street", AddressField::kStreet},
            {u"StreetNumber", AddressField::kStreetNumber},
            {u"ZipCode", AddressField::kZipCode},
            {u"Phone", AddressField::kPhone},
            {u"PosType", AddressField::kPosType},
            {u"Attribs", AddressField::kAttribs},
            {u"DriverName", AddressField::kDriverName},
            {u"Distance", AddressField::kDistance},
        };
        for (const AbAddressRecordPtr& record : Addresses()) {
            cvnXmlElement* address = cvnXmlElement_AddChild(item, u"AbAddress");
            if (address == nullptr)
                continue;
            cvnXmlElement_AddAttribute(address, u"type", Wide(record->GetValue(AddressField::kType)).c_str());
            if (cvnXmlElement* pos = cvnXmlElement_AddChild(address, u"pos")) {
                cvnXmlElement_AddAttribute(pos, u"lat", Wide(record->GetValue(AddressField::kLat)).c_str());
                cvnXmlElement_AddAttribute(pos, u"lon", Wide(record->GetValue(AddressField::kLon)).c_str());
            }
            AddTextChild(address, u"name", record->GetValue(AddressField::kName));
            AddTextChild(address, u"sym", record->GetValue(AddressField::kSym));
            for (const Optional& o : kOptional) {
                const QString value = record->GetValue(o.field);
                if (!value.isEmpty())
                    AddTextChild(address, o.element, value);
            }
        }
    }
    QByteArray written;
    XmlWriteDocument(written, document, true, 0, 3);
    cvnXmlDocument_Free(document);
    text = written;
    return !text.isEmpty();
}

}  // namespace AddressBook
