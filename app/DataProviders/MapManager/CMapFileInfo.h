// One installed map file as the map manager and the selection screens see it: its kind, the
// texts and counters of its map-set descriptor, whether it can be loaded and the skins it
// asks for. After a scan the manager classifies all records by product, so that a product
// holding a detailed map shows as one product line and everything else as overlays.
#pragma once

#include <QList>
#include <QString>

namespace ns_MapManager {

class CMapFileInfo {
public:
    enum : int {
        kStateUsable = 0,
        kStateNotLoadable = 2,
        kStateMissing = 4,
        kStateNoFile = 5,  // constructed without a file
    };

    // Map types, shared with the selection screens.
    enum : int {
        kTypeUnknown = 0,
        kTypeBase = 1,
        kTypeDetailed = 2,
        kTypePoi = 3,
        kTypeLight = 4,
        kTypeTopo = 5,
        kTypeOverlay = 6,  // set by classification only
        kTypeRaster = 7,
        kTypeChart = 8,
        kTypeOsm = 9,
        kTypeKml = 10,
    };

    // The largest OSM file that can be loaded, in bytes (20 MiB).
    static constexpr qint64 kMaxOsmBytes = 0x1400000;

    // No file: every text empty, type 0, state kStateNoFile.
    CMapFileInfo();
    // See SetFile.
    CMapFileInfo(const QString& path, int inMapDataFolder);

    // Starts the record afresh for a file (path made canonical) and reads its details, except
    // for charts, whose details wait for LoadDetails.
    void SetFile(const QString& path, int inMapDataFolder);
    // The record SetFile makes for a path that is canonical and spelt as on the disk already (a
    // folder search's hit below a canonical folder), without resolving it once more.
    static CMapFileInfo FromPathOnDisk(const QString& path, int inMapDataFolder);
    // Reads the details (again). A record without a file has none.
    void LoadDetails();

    // The type, reading the details first when they are not read and the file is neither a
    // chart, an OSM nor a KML/KMZ file.
    int GetType();
    // Empty for charts, OSM and KML/KMZ files; else the descriptor's product.
    QString GetProductName();
    // What classification groups by: the product name (not for base maps), else the image
    // name, else the file name.
    QString GetProductKey();

    // The kind named by the complete suffix (everything after the first "." of the file name),
    // compared without case; kTypeUnknown for any other suffix.
    static int MapKindFromExtension(const QString& path);
    // The type of a descriptor MAP_TYPE value; kTypeUnknown for values without one.
    static int MapTypeFromDescriptor(int value);
    // Classifies the records by product: every record of a product holding a detailed map
    // becomes a detailed map of that product's line, every record of a product without one an
    // overlay. Base, raster, chart, OSM and KML/KMZ records keep their types. Runs again over
    // the same records give the same result for the files that are left.
    static void ClassifyProducts(QList<CMapFileInfo>& files);

    const QString& Path() const { return m_path; }
    const QString& FileName() const { return m_fileName; }
    // The type field as it stands (no reading); see GetType.
    int Type() const { return m_type; }
    // The type as read from the file; classification never changes it.
    int ReadType() const { return m_readType; }
    int ProductLine() const { return m_productLine; }
    const QString& Provider() const { return m_provider; }
    const QString& Product() const { return m_product; }
    const QString& ImageName() const { return m_imageName; }
    const QString& Vendor() const { return m_vendor; }
    const QString& ImageVersion() const { return m_imageVersion; }
    bool FeatureR() const { return m_featureR; }
    bool FeatureT() const { return m_featureT; }
    const QString& ImageDate() const { return m_imageDate; }
    int MapCount() const { return m_mapCount; }
    int LayerCount() const { return m_layerCount; }
    int CategoryCount() const { return m_categoryCount; }
    int PoiCount() const { return m_poiCount; }
    const QString& Regions() const { return m_regions; }
    const QString& Comments() const { return m_comments; }
    const QString& Contact() const { return m_contact; }
    bool IsSdkMap() const { return m_sdkMap; }
    const QString& SdkVersion() const { return m_sdkVersion; }
    int SdkMajor() const { return m_sdkMajor; }
    int SdkMinor() const { return m_sdkMinor; }
    int SdkBuild() const { return m_sdkBuild; }
    const QString& SdkImageVersion() const { return m_sdkImageVersion; }
    const QString& NoticeText() const { return m_noticeText; }
    // Names of resources in the file's resource directory.
    const QString& NoticeEntry() const { return m_noticeEntry; }
    const QString& LogoEntry() const { return m_logoEntry; }
    int InMapDataFolder() const { return m_inMapDataFolder; }
    int State() const { return m_state; }
    const QString& DaySkin() const { return m_daySkin; }
    const QString& NightSkin() const { return m_nightSkin; }
    bool DetailsRead() const { return m_detailsRead; }

private:
    void Start(QString path, int inMapDataFolder);
    void ReadDetails();
    void ReadChart();
    void ReadOsm();
    void ReadKml();
    void ReadDescriptor(int kind);
    // Empties the texts and numbers that the details set.
    void ClearDetails();

    QString m_path;
    QString m_fileName;
    int m_type = kTypeUnknown;
    int m_readType = kTypeUnknown;
    int m_productLine = 0;
    QString m_provider;
    QString m_product;
    QString m_imageName;
    QString m_vendor;
    QString m_imageVersion;
    bool m_featureR = false;
    bool m_featureT = false;
    QString m_imageDate;
    int m_mapCount = 0;
    int m_layerCount = 0;
    int m_categoryCount = 0;
    int m_poiCount = 0;
    QString m_regions;
    QString m_comments;
    QString m_contact;
    bool m_sdkMap = false;
    QString m_sdkVersion;
    int m_sdkMajor = 0;
    int m_sdkMinor = 0;
    int m_sdkBuild = 0;
    QString m_sdkImageVersion;
    QString m_noticeText;
    QString m_noticeEntry;
    QString m_logoEntry;
    int m_inMapDataFolder = 0;
    int m_state = kStateNoFile;
    QString m_daySkin;
    QString m_nightSkin;
    bool m_detailsRead = false;
};

}  // namespace ns_MapManager
