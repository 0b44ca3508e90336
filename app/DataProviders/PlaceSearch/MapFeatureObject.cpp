#include "MapFeatureObject.h"

#include "ObjectIcons.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace ns_PlaceSearch {

namespace {

constexpr int kPickLatitudeOffset = 16;
constexpr int kPickLongitudeOffset = 24;

QMutex g_readerMutex;
MapFeatureReader g_reader;

MapFeatureReader CurrentReader()
{
    QMutexLocker lock(&g_readerMutex);
    return g_reader ? g_reader : MapFeatureReader(&ReadMapFeatureFromEngine);
}

double DoubleAt(const MapPickRecord& pick, int offset)
{
    double value = 0.0;
    std::memcpy(&value, pick.data() + offset, sizeof value);
    return value;
}

}  // namespace

MapPickRecord MakePickRecord(const uint8_t (&featureId)[kPickFeatureIdSize], double latitude, double longitude)
{
    MapPickRecord pick{};
    std::memcpy(pick.data() + kPickFeatureIdOffset, featureId, kPickFeatureIdSize);
    std::memcpy(pick.data() + kPickLatitudeOffset, &latitude, sizeof latitude);
    std::memcpy(pick.data() + kPickLongitudeOffset, &longitude, sizeof longitude);
    return pick;
}

double PickLatitude(const MapPickRecord& pick)
{
    return DoubleAt(pick, kPickLatitudeOffset);
}

double PickLongitude(const MapPickRecord& pick)
{
    return DoubleAt(pick, kPickLongitudeOffset);
}

void SetMapFeatureReader(MapFeatureReader reader)
{
    QMutexLocker lock(&g_readerMutex);
    g_reader = std::move(reader);
}

// ---- Attachments over map media ----

CMapMediaAttachment::CMapMediaAttachment(std::unique_ptr<IMapMediaItem> item) : m_item(std::move(item))
{
    if (m_item != nullptr) {
        m_type = m_item->GetTypeText();
        m_kind = GetAttachmentKind(m_type);
    }
}

int CMapMediaAttachment::GetSize()
{
    const int size = m_item != nullptr ? m_item->GetSize() : 0;
    // The size comes from the map's media file: a negative or oversized one reads as no data.
    return size > 0 && size <= kMaxDataBytes ? size : 0;
}

const void* CMapMediaAttachment::GetData()
{
    const int size = GetSize();
    if (size == 0)
        return nullptr;
    if (m_data.isEmpty()) {
        if (!m_item->Open())
            return nullptr;
        // One byte more than the data, left 0, so that a text file's bytes end in a NUL.
        QByteArray data(size + 1, '\0');
        int done = 0;
        while (done < size) {
            const int read = m_item->Read(data.data() + done, size - done);
            if (read <= 0 || read > size - done)
                break;
            done += read;
        }
        m_item->Close();
        m_data = data;
    }
    return m_data.constData();
}

// ---- The feature object ----

int CMapFeatureObject::TypeOfCategory(int category)
{
    if (category < 11)
        return kAreaFeatureType;
    if (category <= 13)
        return kPointLineFeatureType;
    if (category == 16)
        return kPoiFeatureType;
    return kAreaFeatureType;
}

CMapFeatureObject::CMapFeatureObject(const MapPickRecord& pick, bool withoutDescription)
    : m_pick(pick), m_withoutDescription(withoutDescription)
{
    m_position = GeoPosition3D{PickLongitude(pick), PickLatitude(pick), GeoPosition3D::kNoAltitude};
    GetOrCreateSharedPositionProvider(m_provider);

    MapFeatureFacts facts;
    facts.longitude = m_position.longitude;
    facts.latitude = m_position.latitude;
    const bool withDetails = !m_withoutDescription;
    if (!CurrentReader()(m_pick, withDetails, m_details, facts))
        return;
    m_read = true;

    m_type = TypeOfCategory(facts.category);
    m_categoryCodes.append(PlaceCategoryCodes{static_cast<int16_t>(facts.nameKind),
                                              static_cast<int16_t>(facts.nameFlags), 0});

    QString extraText;
    if (withDetails) {
        for (std::unique_ptr<IMapMediaItem>& item : facts.media) {
            if (item == nullptr)
                continue;
            auto attachment = QSharedPointer<CMapMediaAttachment>::create(std::move(item));
            const int kind = attachment->GetKind();
            if (kind == kOtherAttachment)
                continue;
            m_attachments[kind].append(attachment);
            if (kind == kTextAttachment) {
                // The file's text is map data: it must not act as markup in the description.
                const QString text = AttachmentText(attachment->GetData(), attachment->GetSize());
                extraText += QStringLiteral("<br><br>%1").arg(text.toHtmlEscaped());
            }
        }
    }

    m_position.longitude = facts.longitude;
    m_position.latitude = facts.latitude;
    if (m_provider)
        m_position.altitude = m_provider->GetElevation(
            false, GeoPosition{m_position.longitude, m_position.latitude, GeoPosition3D::kNoAltitude});

    m_name = facts.name;
    m_symbolKind = FeatureCategoryToSymbolKind(facts.category);
    m_typeCode = facts.typeCode;
    m_specificCode = facts.specificCode;
    m_addressData = MakePOIAddressData(m_name, m_position, m_symbolKind, m_typeCode, m_specificCode);

    if (withDetails)
        m_description = facts.description + extraText;
}

QString& CMapFeatureObject::GetName(QString& out)
{
    out = m_name;
    return out;
}

QPixmap& CMapFeatureObject::GetIcon(QPixmap& out, int width, int height)
{
    out = m_read ? GetSymbolIcon(m_symbolKind, m_typeCode, m_specificCode, width, height) : GetDefaultObjectIcon();
    return out;
}

int CMapFeatureObject::GetAttachmentCount(int kind)
{
    return kind >= 0 && kind < kAttachmentListCount ? static_cast<int>(m_attachments[kind].size()) : 0;
}

void CMapFeatureObject::GetAttachment(IAttachment_Ptr& out, int kind, int index)
{
    out.reset();
    if (kind < 0 || kind >= kAttachmentListCount || index < 0 || index >= m_attachments[kind].size())
        return;
    out = m_attachments[kind].at(index);
}

void CMapFeatureObject::Clone(ISearchableMapObject_Ptr& out)
{
    out = ISearchableMapObject_Ptr(new CMapFeatureObject(m_pick, m_withoutDescription));
}

void CMapFeatureObject::GetIconRef(ObjectIconRef& out)
{
    if (!m_read) {
        out = ObjectIconRef();
        return;
    }
    out = ObjectIconRef(static_cast<uint32_t>(m_symbolKind), static_cast<uint16_t>(m_typeCode),
                        static_cast<int16_t>(m_specificCode));
}

void CMapFeatureObject::GetCategoryCodes(QList<uint32_t>& out)
{
    out.clear();
    for (const PlaceCategoryCodes& codes : m_categoryCodes)
        out.append(CategoryCode(static_cast<uint16_t>(codes.category), static_cast<uint16_t>(codes.subcategory)));
}

ISearchableMapObject_Ptr CreateMapFeatureObject(const MapPickRecord& pick)
{
    return ISearchableMapObject_Ptr(new CMapFeatureObject(pick, false));
}

}  // namespace ns_PlaceSearch
