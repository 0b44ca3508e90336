#include "CMapFileInfo.h"

#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "FileUtils.h"
#include "LookupMapSetDescriptor.h"
#include "MapProviders.h"
#include "cvnHostFile.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace ns_MapManager {

namespace {

// FEATURE_SET bits, numbered by the letters of CMapSetDescriptor::kFeatureAlphabet.
constexpr uint32_t kFeatureT = 1u << 1;
constexpr uint32_t kFeatureR = 1u << 2;
constexpr uint32_t kFeatureP = 1u << 3;

// An SDK major version above this one marks the newer map format.
constexpr int kLastOldSdkMajor = 2;

const char* const kTooLargeText = QT_TRANSLATE_NOOP("QObject", "This map is too large and cannot be loaded.");

struct SuffixKind {
    const char* suffix;
    int kind;
};

constexpr SuffixKind kSuffixKinds[] = {
    {"cvi", CMapFileInfo::kTypeBase},   {"imi", CMapFileInfo::kTypeDetailed}, {"poi", CMapFileInfo::kTypePoi},
    {"lgt", CMapFileInfo::kTypeLight},  {"tpo", CMapFileInfo::kTypeTopo},     {"rmp", CMapFileInfo::kTypeRaster},
    {"nv2", CMapFileInfo::kTypeChart},  {"osm", CMapFileInfo::kTypeOsm},      {"kml", CMapFileInfo::kTypeKml},
    {"kmz", CMapFileInfo::kTypeKml},
};

// Holds the caller's use of a looked-up descriptor and drops it on every way out.
class DescriptorUse {
public:
    explicit DescriptorUse(const QString& path)
    {
        const QByteArray path8Bit = path.toLocal8Bit();
        LookupMapSetDescriptor(&m_ref, path8Bit.constData());
    }
    ~DescriptorUse()
    {
        if (m_ref != nullptr)
            m_ref->Release();
    }
    DescriptorUse(const DescriptorUse&) = delete;
    DescriptorUse& operator=(const DescriptorUse&) = delete;

    // Null when memory ran out; the record then keeps the descriptor's defaults.
    const CMapSetDescriptor* Get() const { return m_ref != nullptr ? m_ref->Get() : nullptr; }

private:
    CMapSetDescriptorRef* m_ref = nullptr;
};

QString Text(const CMapSetDescriptor* descriptor, CMapSetDescriptor::Text text)
{
    return descriptor != nullptr ? QString::fromLocal8Bit(descriptor->GetText(text)) : QString();
}

int Counter(const CMapSetDescriptor* descriptor, CMapSetDescriptor::Counter counter)
{
    return descriptor != nullptr ? descriptor->GetCounter(counter) : 0;
}

// The size of a file as seeking to its end gives it; nullopt when it cannot be opened.
std::optional<uint64_t> SizeBySeek(const QString& path)
{
    const QString native = ToDeviceSeparators(path);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(native.constData()),
                                   static_cast<size_t>(native.size()));
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(view, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    return file->Seek(0, 2);
}

bool KeepsItsType(int type)
{
    return type == CMapFileInfo::kTypeBase || type == CMapFileInfo::kTypeRaster || type == CMapFileInfo::kTypeChart ||
           type == CMapFileInfo::kTypeOsm || type == CMapFileInfo::kTypeKml;
}

bool IsOwnFormat(int type)
{
    return type == CMapFileInfo::kTypeChart || type == CMapFileInfo::kTypeOsm || type == CMapFileInfo::kTypeKml;
}

}  // namespace

CMapFileInfo::CMapFileInfo() = default;

CMapFileInfo::CMapFileInfo(const QString& path, int inMapDataFolder)
{
    SetFile(path, inMapDataFolder);
}

void CMapFileInfo::SetFile(const QString& path, int inMapDataFolder)
{
    QString canonical = CanonicalPathOnDisk(path);
    if (canonical.isNull())
        canonical = ToDeviceSeparators(path);  // outside the root: kept as given, reads as missing
    Start(std::move(canonical), inMapDataFolder);
}

CMapFileInfo CMapFileInfo::FromPathOnDisk(const QString& path, int inMapDataFolder)
{
    CMapFileInfo info;
    info.Start(ToDeviceSeparators(path), inMapDataFolder);
    return info;
}

void CMapFileInfo::Start(QString path, int inMapDataFolder)
{
    // Nothing of an earlier file may survive (charts read no details here).
    *this = CMapFileInfo();
    m_path = std::move(path);
    m_fileName = LastPathComponent(m_path);
    m_type = m_readType = MapKindFromExtension(m_path);
    m_state = kStateUsable;
    m_inMapDataFolder = inMapDataFolder;
    if (m_type != kTypeChart)
        ReadDetails();
}

void CMapFileInfo::LoadDetails()
{
    ReadDetails();
}

int CMapFileInfo::GetType()
{
    if (!m_detailsRead && !IsOwnFormat(m_type))
        ReadDetails();
    return m_type;
}

QString CMapFileInfo::GetProductName()
{
    if (IsOwnFormat(m_type))
        return QString();
    if (!m_detailsRead)
        ReadDetails();
    return m_product;
}

QString CMapFileInfo::GetProductKey()
{
    QString key;
    if (GetType() != kTypeBase)
        key = GetProductName();
    if (key.isEmpty()) {
        if (!m_detailsRead)
            ReadDetails();
        key = m_imageName;
    }
    return key.isEmpty() ? m_fileName : key;
}

int CMapFileInfo::MapKindFromExtension(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QStringView name = QStringView(path).mid(cut + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return kTypeUnknown;
    const QStringView suffix = name.mid(dot + 1);
    for (const SuffixKind& row : kSuffixKinds) {
        if (suffix.compare(QLatin1String(row.suffix), Qt::CaseInsensitive) == 0)
            return row.kind;
    }
    return kTypeUnknown;
}

int CMapFileInfo::MapTypeFromDescriptor(int value)
{
    switch (value) {
    case CMapSetDescriptor::kTypeBase:
        return kTypeBase;
    case CMapSetDescriptor::kTypeDetailed:
        return kTypeDetailed;
    case CMapSetDescriptor::kTypePoi:
        return kTypePoi;
    case CMapSetDescriptor::kTypeLight:
        return kTypeLight;
    case CMapSetDescriptor::kTypeTopo:
        return kTypeTopo;
    case CMapSetDescriptor::kTypeRaster:
        return kTypeRaster;
    default:
        return kTypeUnknown;
    }
}

void CMapFileInfo::ClearDetails()
{
    m_productLine = 0;
    m_provider.clear();
    m_product.clear();
    m_imageName.clear();
    m_vendor.clear();
    m_imageVersion.clear();
    m_featureR = false;
    m_featureT = false;
    m_imageDate.clear();
    m_mapCount = 0;
    m_layerCount = 0;
    m_categoryCount = 0;
    m_poiCount = 0;
    m_regions.clear();
    m_comments.clear();
    m_contact.clear();
    m_sdkMap = false;
    m_sdkVersion.clear();
    m_sdkMajor = 0;
    m_sdkMinor = 0;
    m_sdkBuild = 0;
    m_sdkImageVersion.clear();
    m_noticeText.clear();
    m_noticeEntry.clear();
    m_logoEntry.clear();
    m_daySkin.clear();
    m_nightSkin.clear();
}

void CMapFileInfo::ReadDetails()
{
    if (m_path.isEmpty()) {
        m_state = kStateNoFile;
        return;
    }
    ClearDetails();
    m_state = kStateUsable;
    // By the file's own kind: classification may have changed the type.
    const int kind = MapKindFromExtension(m_path);
    switch (kind) {
    case kTypeChart:
        ReadChart();
        break;
    case kTypeOsm:
        ReadOsm();
        break;
    case kTypeKml:
        ReadKml();
        break;
    default:
        ReadDescriptor(kind);
        break;
    }
    m_detailsRead = true;
}

void CMapFileInfo::ReadChart()
{
    m_type = m_readType = kTypeChart;
    QStringList texts{m_fileName, QString(), QString()};
    IChartProvider* provider = GetChartProvider();
    const bool described = provider != nullptr && provider->DescribeChart(m_path, texts);
    m_provider = QStringLiteral("Navionics");
    m_imageName = texts.value(0);
    m_imageVersion = texts.value(1);
    m_imageDate = texts.value(2);
    if (!described)
        m_state = kStateNotLoadable;
    if (!FileExists(m_path))
        m_state = kStateMissing;
}

void CMapFileInfo::ReadOsm()
{
    m_type = m_readType = kTypeOsm;
    if (!FileExists(m_path)) {
        m_state = kStateMissing;
    } else if (const std::optional<uint64_t> size = SizeBySeek(m_path); !size) {
        m_state = kStateMissing;
    } else if (*size < 1 || *size > static_cast<uint64_t>(kMaxOsmBytes)) {
        m_state = kStateNotLoadable;
    }
    m_provider = QStringLiteral("Open Street Map");
    if (m_state == kStateNotLoadable)
        m_comments = QCoreApplication::translate("QObject", kTooLargeText);
}

void CMapFileInfo::ReadKml()
{
    m_type = m_readType = kTypeKml;
    if (!FileExists(m_path))
        m_state = kStateMissing;
    m_provider = QStringLiteral("KML Map");
}

void CMapFileInfo::ReadDescriptor(int kind)
{
    // Looked at first: the look that finds the file's name on the disk then answers it, and the
    // descriptor's read reaches the file by what that look found.
    const bool exists = FileExists(m_path);
    const DescriptorUse use(m_path);
    const CMapSetDescriptor* d = use.Get();
    m_type = MapTypeFromDescriptor(d != nullptr ? d->GetMapType() : CMapSetDescriptor::kTypeNone);
    if (m_type == kTypeUnknown)
        m_type = kind;
    m_readType = m_type;

    m_provider = Text(d, CMapSetDescriptor::kProvider);
    m_product = Text(d, CMapSetDescriptor::kProduct);
    m_imageName = Text(d, CMapSetDescriptor::kImgName);
    m_vendor = Text(d, CMapSetDescriptor::kVendorId);
    m_imageVersion = Text(d, CMapSetDescriptor::kImgVersion);
    const uint32_t features = d != nullptr ? d->GetFeatureSet() : 0;
    m_featureR = (features & kFeatureR) != 0;
    m_featureT = (features & kFeatureT) != 0;
    m_imageDate = Text(d, CMapSetDescriptor::kImgDate);
    m_mapCount = Counter(d, CMapSetDescriptor::kMapCount);
    m_layerCount = Counter(d, CMapSetDescriptor::kLayerCount);
    m_categoryCount = Counter(d, CMapSetDescriptor::kCategoryCount);
    m_poiCount = Counter(d, CMapSetDescriptor::kPoiCount);
    m_regions = Text(d, CMapSetDescriptor::kImgRegions);
    m_comments = Text(d, CMapSetDescriptor::kAdditionalComments);
    m_contact = Text(d, CMapSetDescriptor::kContactInfo);
    m_sdkMap = Counter(d, CMapSetDescriptor::kIsKovaMap) != 0;
    m_sdkVersion = Text(d, CMapSetDescriptor::kKovaVersion);
    m_sdkImageVersion = Text(d, CMapSetDescriptor::kKovaImgVersion);
    m_noticeText = Text(d, CMapSetDescriptor::kCopyRightInfo);
    m_noticeEntry = Text(d, CMapSetDescriptor::kCopyRightLocation);
    m_logoEntry = Text(d, CMapSetDescriptor::kBrandLogoLocation);
    m_daySkin = Text(d, CMapSetDescriptor::kDaySkin);
    m_nightSkin = Text(d, CMapSetDescriptor::kNightSkin);

    // A light map with contour lines but no points of interest is a topographic map.
    if (m_type == kTypeLight && m_featureT && (features & kFeatureP) == 0)
        m_type = m_readType = kTypeTopo;

    const QStringList parts = m_sdkVersion.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() == 3) {
        m_sdkMajor = parts[0].toInt(nullptr, 10);
        m_sdkMinor = parts[1].toInt(nullptr, 10);
        m_sdkBuild = parts[2].toInt(nullptr, 10);
    }
    m_state = exists ? kStateUsable : kStateMissing;
}

void CMapFileInfo::ClassifyProducts(QList<CMapFileInfo>& files)
{
    struct Product {
        QString key;
        bool hasDetailed = false;
        bool anyT = false;
        bool anyR = false;
        bool anyNewSdk = false;
    };
    std::vector<Product> products;
    QHash<QString, size_t> slotOfKey;
    std::vector<int> productOf(static_cast<size_t>(files.size()), -1);

    for (qsizetype i = 0; i < files.size(); ++i) {
        CMapFileInfo& file = files[i];
        file.GetType();
        // Start from what the file holds, not from an earlier classification: a product whose
        // detailed map has gone must not stay a product line.
        file.m_type = file.m_readType;
        file.m_productLine = 0;
        if (KeepsItsType(file.m_type))
            continue;
        const QString key = file.GetProductKey();
        auto entry = slotOfKey.constFind(key);
        if (entry == slotOfKey.constEnd()) {
            entry = slotOfKey.insert(key, products.size());
            products.push_back(Product{key});
        }
        const size_t slot = entry.value();
        Product& product = products[slot];
        product.hasDetailed = product.hasDetailed || file.m_type == kTypeDetailed;
        product.anyT = product.anyT || file.m_featureT;
        product.anyR = product.anyR || file.m_featureR;
        product.anyNewSdk = product.anyNewSdk || file.m_sdkMajor > kLastOldSdkMajor;
        productOf[static_cast<size_t>(i)] = static_cast<int>(slot);
    }

    for (qsizetype i = 0; i < files.size(); ++i) {
        const int slot = productOf[static_cast<size_t>(i)];
        if (slot < 0)
            continue;
        CMapFileInfo& file = files[i];
        const Product& product = products[static_cast<size_t>(slot)];
        if (!product.hasDetailed) {
            file.m_type = kTypeOverlay;
            continue;
        }
        file.m_type = kTypeDetailed;
        if (product.anyR)
            file.m_productLine = product.anyT ? 4 : 5;
        else
            file.m_productLine = product.anyNewSdk && product.anyT ? 3 : 2;
    }
}

}  // namespace ns_MapManager
