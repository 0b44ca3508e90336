// What the screens see of the shapes imported from KML files (custom points of interest,
// polylines, polygons): the object, its list, the data manager and the list settings.
#pragma once

#include "UdoFramework.h"

#include <QSharedPointer>
#include <QString>

namespace Shapes {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

class IShapeObject : public UserDataObjects::IUdoPoint {
public:
    virtual double GetLatitude() = 0;
    virtual double GetLongitude() = 0;
    virtual double GetElevation() = 0;
    // 0 point, 1 polyline, 2 polygon, 3 any other type text.
    virtual int GetShapeKind() = 0;
    virtual QString GetCategory() = 0;
    virtual int GetCategoryId() = 0;
    virtual int GetSymbolNumber() = 0;
    // Reads the complete record once.
    virtual void LoadFull() = 0;
};
using IShapeObjectPtr = QSharedPointer<IShapeObject>;

using IShapeList = UserDataObjects::IUdoListOf<IShapeObjectPtr>;
using IShapeListPtr = QSharedPointer<IShapeList>;

class IShapesSSManager : public UserDataObjects::IUdoSSProvider {
public:
    virtual bool GetShapeKind(int* out) = 0;
    virtual bool SetShapeKind(const int* kind) = 0;
    virtual bool GetSortKind(int* out) = 0;
    virtual bool SetSortKind(const int* kind) = 0;
    virtual bool GetParentCategory(UdoID_t* out) = 0;
    virtual bool SetParentCategory(UdoID_t id) = 0;
    virtual bool GetNameFilter(QString* out) = 0;
    virtual bool SetNameFilter(const QString& name) = 0;
    virtual UserDataObjects::IUdoQueryText* QueryText() = 0;
};
using IShapesSSManagerPtr = QSharedPointer<IShapesSSManager>;

class IShapesDataManager : public UserDataObjects::IUdoDataManager<IShapeObjectPtr, IShapeListPtr> {
public:
    virtual IShapesSSManagerPtr GetSSManager() = 0;
};
using IShapesDataManagerPtr = QSharedPointer<IShapesDataManager>;

// Each call makes a new, independent manager.
void CreateShapesDataManager(IShapesDataManagerPtr& out);

}  // namespace Shapes
