#include "CShapes.h"

#include "ObjectIconRef.h"
#include "UgdsQueryText.h"

namespace Shapes {

using namespace UserDataObjects;

namespace {

constexpr int kRequestKml = 17;
constexpr uint32_t kAllFields = 0xFFFFFFFFu;

int NumberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

void CreateShapesDataManager(IShapesDataManagerPtr& out)
{
    out = IShapesDataManagerPtr(new CShapesDataManager());
}

// ---- settings --------------------------------------------------------------------------------

void CShapesSSManager::Reset()
{
    m_shapeKind = 0;
    m_sort = 2;
    m_parentCategory = kDefaultCategory;
    m_nameFilter.clear();
}

bool CShapesSSManager::GetShapeKind(int* out)
{
    if (out != nullptr)
        *out = m_shapeKind;
    return true;
}

bool CShapesSSManager::SetShapeKind(const int* kind)
{
    if (kind != nullptr)
        m_shapeKind = *kind;
    return true;
}

bool CShapesSSManager::GetSortKind(int* out)
{
    if (out != nullptr)
        *out = m_sort;
    return true;
}

bool CShapesSSManager::SetSortKind(const int* kind)
{
    if (kind != nullptr)
        m_sort = *kind;
    return true;
}

bool CShapesSSManager::GetParentCategory(UdoID_t* out)
{
    if (out != nullptr)
        *out = m_parentCategory;
    return true;
}

bool CShapesSSManager::SetParentCategory(UdoID_t id)
{
    m_parentCategory = id;
    return true;
}

bool CShapesSSManager::GetNameFilter(QString* out)
{
    if (out != nullptr)
        *out = m_nameFilter;
    return true;
}

bool CShapesSSManager::SetNameFilter(const QString& name)
{
    m_nameFilter = name;
    return true;
}

bool CShapesSSManager::BuildQuery(QString& out)
{
    out.clear();
    const char16_t* sort = nullptr;
    if (m_sort == 1)
        sort = u"NEAREST(%1, %2)";
    else if (m_sort == 2)
        sort = u"NAME";
    else
        return false;
    const char16_t* kind = nullptr;
    switch (m_shapeKind) {
    case 0: kind = u"CUSTOM_POIS"; break;
    case 1: kind = u"POLYLINES"; break;
    case 2: kind = u"POLYGONS"; break;
    default: return false;
    }
    UgdsQueryText text(kind, sort);
    if (m_parentCategory != 0)
        text.Number(u"PARENT_CATEGORY_ID", m_parentCategory);
    if (!m_nameFilter.isEmpty())
        text.Quoted(u"NAME", m_nameFilter.toStdU16String());
    out = QString::fromStdU16String(text.Text());
    return !out.isEmpty();
}

QString CShapesSSManager::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    return WithCurrentPosition(text);
}

// ---- objects ---------------------------------------------------------------------------------

CShapeObject::CShapeObject(UdoManagerBase* manager, UdoID_t id) : m_id(id), m_manager(manager)
{
    Load(false);
}

CShapeObject::~CShapeObject() = default;

void CShapeObject::Load(bool full)
{
    m_record.reset();
    if (m_id != 0) {
        UgdsManager* ugds = m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
        uint32_t mask = kAllFields;
        if (ugds != nullptr)
            m_record = ugds->ReadObject(m_id, kRequestKml, mask, nullptr, 0, full ? 0 : 1);
    }
    if (!m_record) {
        m_record = CreateKmlMapObjectRecord();
        if (m_id != 0 && m_record)
            m_record->SetValue(kName, QStringLiteral("Error! (ID:%1)").arg(m_id));
    }
}

QString CShapeObject::Field(uint32_t mask) const
{
    return m_record ? m_record->GetValue(mask) : QString();
}

QString CShapeObject::GetName()
{
    return Field(kName);
}

QString CShapeObject::GetComment()
{
    LoadFull();
    return Field(kDesc) + QLatin1Char('\n') + Field(kAddress) + QLatin1Char('\n') + Field(kPhone);
}

QString CShapeObject::GetFilePath()
{
    UgdsManager* ugds = m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::CustomPoi, m_id) : QString();
}

QPixmap CShapeObject::GetIcon(int width, int height)
{
    UgdsManager* ugds = m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
    if (m_icon.isNull() && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(static_cast<uint32_t>(StoreKindOfId(m_id)),
                                       static_cast<uint16_t>(GetSymbolNumber()), width, height);
    return m_icon;
}

RoutePtr CShapeObject::CreateGotoRoute()
{
    return Services().createGotoRoute(MakePointInfo(GetName(), GetPosition(), 2, ObjectIconRef(), m_id));
}

UdoPosition CShapeObject::GetPosition()
{
    return UdoPosition{GetLongitude(), GetLatitude(), GetElevation()};
}

double CShapeObject::GetLatitude()
{
    return FieldNumber(Field(kLat));
}

double CShapeObject::GetLongitude()
{
    return FieldNumber(Field(kLon));
}

double CShapeObject::GetElevation()
{
    return FieldNumber(Field(kEle));
}

int CShapeObject::GetShapeKind()
{
    return KindOfType(Field(kType));
}

int CShapeObject::KindOfType(const QString& type)
{
    if (type == QLatin1String("point"))
        return 0;
    if (type == QLatin1String("polyline"))
        return 1;
    if (type == QLatin1String("polygon"))
        return 2;
    return 3;
}

QString CShapeObject::GetCategory()
{
    return Field(kCategory);
}

int CShapeObject::GetCategoryId()
{
    return NumberOf(Field(kCategoryId));
}

int CShapeObject::GetSymbolNumber()
{
    return NumberOf(Field(kSym));
}

void CShapeObject::LoadFull()
{
    if (m_full)
        return;
    Load(true);
    m_full = 1;
}

// ---- list ------------------------------------------------------------------------------------

CShapeList::CShapeList(UdoManagerBase* manager, const QString& queryText) : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

IShapeObjectPtr CShapeList::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const UdoID_t id = m_ids[index];
    if (IShapeObjectPtr* cached = m_cache.object(id))
        return *cached;
    auto* held = new IShapeObjectPtr(new CShapeObject(m_manager, id));
    const IShapeObjectPtr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CShapeList::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
}

void CShapeList::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
}

// ---- manager ---------------------------------------------------------------------------------

CShapesDataManager::CShapesDataManager()
    : UdoManagerBase(UdoKind::Shapes), m_settings(IShapesSSManagerPtr(new CShapesSSManager()))
{
}

CShapesDataManager::~CShapesDataManager() = default;

IShapeListPtr CShapesDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    return IShapeListPtr(new CShapeList(this, queryText));
}

IShapeObjectPtr CShapesDataManager::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return IShapeObjectPtr(new CShapeObject(this, id));
}

IShapeObjectPtr CShapesDataManager::EditObject(IShapeObjectPtr object)
{
    if (!object)
        return {};
    emit EditObjectNotify(object->GetId());
    return object;
}

IShapeObjectPtr CShapesDataManager::CreateObject()
{
    return IShapeObjectPtr(new CShapeObject(this, 0));
}

bool CShapesDataManager::DeleteAll()
{
    return m_ugds != nullptr && m_ugds->DeleteAllOfKind(UGDS_Object_e::CustomPoi, 0);
}

bool CShapesDataManager::GetBoundingBox(IShapeListPtr list, int start, int count, double* minLat, double* minLon,
                                        double* maxLat, double* maxLon)
{
    if (!list)
        return false;
    return BoundingBoxOf(
        list->Count(), start, count,
        [&list](int index) {
            const IShapeObjectPtr item = list->GetItem(index);
            return item ? item->GetPosition() : UdoPosition{};
        },
        minLat, minLon, maxLat, maxLon);
}

bool CShapesDataManager::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::CustomPoi);
}

bool CShapesDataManager::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::CustomPoi);
}

}  // namespace Shapes
