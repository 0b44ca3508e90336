// One stored route, or a new one not yet stored: its header (the store's summary), its GPX
// record (name, description, favourite, symbol, media), its points and the makers of new
// points; saving and deleting through the user-data manager.
#pragma once

#include "CMediaAttachments.h"
#include "CRoutePoints.h"
#include "RouteInterfaces.h"
#include "UdoBases.h"
#include "UgdsRecords.h"

#include <QSharedPointer>

#include <memory>

class CElevationRetriever;

namespace Routes {

// moc wants the QObject base first.
class CRouteData : public UserDataObjects::UdoImplBase,
                   public IRouteData,
                   public UserDataObjects::CMediaAttachments,
                   public UserDataObjects::IRecordTextSource {
    Q_OBJECT

public:
    // Header fields.
    static constexpr uint32_t kHName = 0x1;
    static constexpr uint32_t kHCreationTime = 0x2;
    static constexpr uint32_t kHFirstLat = 0x10;
    static constexpr uint32_t kHFirstLon = 0x20;
    static constexpr uint32_t kHFirstEle = 0x40;
    static constexpr uint32_t kHLastLat = 0x80;
    static constexpr uint32_t kHLastLon = 0x100;
    static constexpr uint32_t kHLastEle = 0x200;
    static constexpr uint32_t kHLength = 0x400;
    static constexpr uint32_t kHNumOfPoints = 0x800;
    static constexpr uint32_t kHFavorite = 0x4000;
    static constexpr uint32_t kHArea = 0x8000;
    static constexpr uint32_t kHPerimeter = 0x10000;
    static constexpr uint32_t kHMinLat = 0x20000;
    static constexpr uint32_t kHMaxLat = 0x40000;
    static constexpr uint32_t kHMinLon = 0x80000;
    static constexpr uint32_t kHMaxLon = 0x100000;
    static constexpr uint32_t kHHasAttach = 0x200000;
    // GPX fields.
    static constexpr uint32_t kGVersion = 0x1;
    static constexpr uint32_t kGName = 0x40;
    static constexpr uint32_t kGDesc = 0x80;
    static constexpr uint32_t kGNamespace = 0x100;
    static constexpr uint32_t kGFavorite = 0x200;
    static constexpr uint32_t kGTime = 0x400;
    static constexpr uint32_t kGSymbol = 0x1000;

    static constexpr int kPointCacheSize = 16;

    // Id 0: a new route with the next free name for the saved prefix.
    CRouteData(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    ~CRouteData() override;

    int GetKind() override { return static_cast<int>(UserDataObjects::UdoKind::Routes); }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override;
    QString GetTimeText() override;
    QString GetComment() override;
    bool IsFavorite() override;
    bool HasMedia() override;
    QString GetFilePath() override;
    QString GetPointCountText() override;
    QString GetLengthText() override;
    QString GetElevationDifferenceText() override;
    QString GetPerimeterText() override;
    QString GetAreaText() override;
    void GetAreaCostTexts(QString& cost, QString& rate) override;
    IRoutePointsPtr GetPoints() override;
    bool HasMoreThanOnePoint() override;
    int GetMaxPointCount() override;
    QPixmap GetIcon(int width, int height) override;

    void SetName(const QString& name) override;
    void SetComment(const QString& comment) override;
    void SetFavorite(bool on) override;
    IRoutePointPtr CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr place) override;
    IRoutePointPtr CreatePointFromObject(UdoID_t id) override;
    IRoutePointPtr CreatePoint(double latitude, double longitude, double elevation, const QString& name) override;
    IRoutePointPtr CreatePointHere(const QString& name) override;
    QString GetSymbolName() override;
    void SetSymbolName(const QString& name) override;
    IRoutePointPtr InsertPoint(IRoutePointPtr point, int index) override;
    IRoutePointPtr GetPointForEdit(int index) override;
    bool MovePoint(int from, int to) override;
    bool DeletePoint(int index) override;
    bool Save() override;
    bool Delete() override;
    bool ConnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) override;
    IRoutePointRecords* GetPointRecords() override;

    UgdsGpxRecord* GetRecord() override { return Gpx(); }
    QByteArray GetStoredText(int selector) override;

    UgdsXmlRecord* Header() const { return m_header.get(); }

private:
    UserDataObjects::UgdsManager* Ugds() const;
    UnitFormatter* Formatter() const;
    bool ReloadHeader();
    RouteRecord* Gpx();
    CRoutePoints* Points();
    double MapElevation(double latitude, double longitude);
    double HeaderElevation(uint32_t eleField, uint32_t latField, uint32_t lonField);
    IRoutePointPtr NewPoint(const RoutePoint& record, const QString& name);

    std::unique_ptr<UgdsXmlRecord> m_header;
    std::unique_ptr<RouteRecord> m_gpx;
    QSharedPointer<CRoutePoints> m_points;
    std::unique_ptr<CElevationRetriever> m_elevation;
};

}  // namespace Routes
