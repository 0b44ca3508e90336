// The shapes' data manager, objects, list and list settings.
#pragma once

#include "ShapeInterfaces.h"
#include "UdoBases.h"
#include "UgdsRecords.h"

#include <QCache>
#include <QPixmap>

#include <memory>

namespace Shapes {

class CShapesSSManager : public IShapesSSManager, public UserDataObjects::IUdoQueryText {
public:
    // The first category object: (1 << 4) | 10.
    static constexpr UdoID_t kDefaultCategory = 26;

    CShapesSSManager() { Reset(); }

    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return {}; }
    bool GetShapeKind(int* out) override;
    bool SetShapeKind(const int* kind) override;
    bool GetSortKind(int* out) override;
    bool SetSortKind(const int* kind) override;
    bool GetParentCategory(UdoID_t* out) override;
    bool SetParentCategory(UdoID_t id) override;
    bool GetNameFilter(QString* out) override;
    bool SetNameFilter(const QString& name) override;
    UserDataObjects::IUdoQueryText* QueryText() override { return this; }

    // A stored shapes query is not read back.
    bool LoadFromSetting(int) override { return true; }
    bool Parse(const QString&) override { return true; }
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;

private:
    int m_shapeKind = 0;
    int m_sort = 2;
    UdoID_t m_parentCategory = kDefaultCategory;
    QString m_nameFilter;
};

class CShapesDataManager;

class CShapeObject : public IShapeObject {
public:
    // Record fields.
    static constexpr uint32_t kLat = 0x1;
    static constexpr uint32_t kLon = 0x2;
    static constexpr uint32_t kType = 0x4;
    static constexpr uint32_t kName = 0x8;
    static constexpr uint32_t kEle = 0x10;
    static constexpr uint32_t kCategory = 0x20;
    static constexpr uint32_t kCategoryId = 0x40;
    static constexpr uint32_t kSym = 0x80;
    static constexpr uint32_t kAddress = 0x100;
    static constexpr uint32_t kPhone = 0x200;
    static constexpr uint32_t kDesc = 0x400;

    // Reads the short form (no description); id 0 gives an empty record.
    CShapeObject(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    ~CShapeObject() override;

    int GetKind() override { return 0x10; }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override;
    QString GetTimeText() override { return QString(); }
    QString GetComment() override;
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return false; }
    QString GetFilePath() override;
    uint16_t GetSymbolId() override { return 0; }
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override { return {}; }
    UserDataObjects::UdoPosition GetPosition() override;
    double GetLatitude() override;
    double GetLongitude() override;
    double GetElevation() override;
    int GetShapeKind() override;
    // The kind of a "type" text, compared exactly.
    static int KindOfType(const QString& type);
    QString GetCategory() override;
    int GetCategoryId() override;
    int GetSymbolNumber() override;
    void LoadFull() override;

private:
    void Load(bool full);
    QString Field(uint32_t mask) const;

    UdoID_t m_id;
    std::unique_ptr<UgdsXmlRecord> m_record;
    UserDataObjects::UdoManagerBase* m_manager;
    QPixmap m_icon;
    uint8_t m_full = 0;
};

class CShapeList : public UserDataObjects::UdoListImplBase, public IShapeList {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CShapeList(UserDataObjects::UdoManagerBase* manager, const QString& queryText);

    int Count() override { return CountIds(); }
    IShapeObjectPtr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override { return SetQueryText(queryText); }
    UdoID_t GetID(int index) override { return IdAt(index); }
    bool GetIDs(std::vector<UdoID_t>& ids) override { return CopyIds(ids); }
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return ConnectChanged(receiver, member);
    }
    bool DisconnectListChanged(const QObject* receiver, const char* member) override
    {
        return DisconnectChanged(receiver, member);
    }
    void Refresh() override;

public slots:
    void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId) override;

private:
    QCache<UdoID_t, IShapeObjectPtr> m_cache;
};

class CShapesDataManager : public UserDataObjects::UdoManagerBase, public IShapesDataManager {
    Q_OBJECT

public:
    CShapesDataManager();
    ~CShapesDataManager() override;

    IShapeListPtr CreateList(const QString& queryText) override;
    IShapeObjectPtr GetObject(UdoID_t id) override;
    IShapeObjectPtr EditObject(IShapeObjectPtr object) override;
    IShapeObjectPtr CreateObject() override;
    bool DeleteAll() override;
    bool GetBoundingBox(IShapeListPtr list, int start, int count, double* minLat, double* minLon, double* maxLat,
                        double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;
    IShapesSSManagerPtr GetSSManager() override { return m_settings; }

private:
    IShapesSSManagerPtr m_settings;
};

}  // namespace Shapes
