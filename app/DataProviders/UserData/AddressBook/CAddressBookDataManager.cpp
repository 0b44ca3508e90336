#include "CAddressBookDataManager.h"

#include "UgdsApi.h"

#include <QMutexLocker>
#include <QVariant>

#include <cmath>
#include <string>

namespace AddressBook {

using namespace UserDataObjects;

namespace {

// Degrees between a Home address and the position looked for (some 20 m).
constexpr double kPositionTolerance = 0.0002;

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

}  // namespace

IAddressBookDataManagerPtr CreateAddressBookDataManager()
{
    return IAddressBookDataManagerPtr(new CAddressBookDataManager());
}

CAddressBookDataManager::CAddressBookDataManager()
    : UdoManagerBase(UdoKind::AddressBook), m_provider(QSharedPointer<CAbSSProvider>::create())
{
    setProperty("OpMode", QVariant(static_cast<int>(AbAddresses)));
}

CAddressBookDataManager::~CAddressBookDataManager() = default;

IAbItemListPtr CAddressBookDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    return IAbItemListPtr(new CAbItemList(this, queryText));
}

IAbItemPtr CAddressBookDataManager::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return IAbItemPtr(new CAbItem(this, id));
}

IAbItemPtr CAddressBookDataManager::EditObject(IAbItemPtr item)
{
    if (!item)
        return {};
    const UdoID_t id = item->GetId();
    item.reset();
    emit EditObjectNotify(id);
    return IAbItemPtr(new CAbItem(this, id));
}

IAbItemPtr CAddressBookDataManager::CreateObject()
{
    return IAbItemPtr(new CAbItem(this, 0));
}

bool CAddressBookDataManager::DeleteAll()
{
    // The store takes the lists as a mask, one bit per list kind.
    const int kind = GetOpMode();
    if (m_ugds == nullptr || kind < AbAddresses || kind > AbLogbook)
        return false;
    return m_ugds->DeleteAllOfKind(UGDS_Object_e::AddressEntry, 1u << kind);
}

bool CAddressBookDataManager::GetBoundingBox(IAbItemListPtr list, int start, int count, double* minLat,
                                             double* minLon, double* maxLat, double* maxLon)
{
    if (!list)
        return false;
    const bool done = BoundingBoxOf(
        list->Count(), start, count,
        [&list](int index) {
            const IAbItemPtr item = list->GetItem(index);
            return item ? item->GetPosition() : UdoPosition{0.0, 0.0, 0.0};
        },
        minLat, minLon, maxLat, maxLon);
    list.reset();
    return done;
}

bool CAddressBookDataManager::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::AddressEntry);
}

bool CAddressBookDataManager::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::AddressEntry);
}

// ---- list kind ----------------------------------------------------------------------------------

void CAddressBookDataManager::SetOpMode(int listKind)
{
    setProperty("OpMode", QVariant(listKind));
    m_provider->SetListKind(listKind);
}

void CAddressBookDataManager::PushOpMode()
{
    m_opModeStack.push_back(GetOpMode());
    m_provider->PushFilter();
}

void CAddressBookDataManager::PopOpMode()
{
    if (m_opModeStack.empty())
        return;
    m_provider->PopFilter();
    setProperty("OpMode", QVariant(m_opModeStack.back()));
    m_opModeStack.pop_back();
}

int CAddressBookDataManager::GetOpMode()
{
    return property("OpMode").toInt();
}

// ---- finders ------------------------------------------------------------------------------------

IAbItemListPtr CAddressBookDataManager::CurrentList()
{
    return CreateList(m_provider->BuildQueryWithPosition());
}

IAbItemPtr CAddressBookDataManager::FindFirst(const std::function<bool(IAbItem&)>& passes)
{
    const IAbItemListPtr list = CurrentList();
    if (!list)
        return {};
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        IAbItemPtr item = list->GetItem(i);
        if (item && passes(*item))
            return EditObject(item);
    }
    return {};
}

IAbItemPtr CAddressBookDataManager::FindItemByNameSymbolPosition(const QString& name, const QString& symbol,
                                                                 double lat, double lon)
{
    return FindFirst([&](IAbItem& item) {
        if (item.GetName() != name || item.GetSymbol() != symbol)
            return false;
        const IAbAddressPtr home = item.FindAddressByType(AbAddressHome);
        return home && std::fabs(home->GetLatitude() - lat) < kPositionTolerance &&
               std::fabs(home->GetLongitude() - lon) < kPositionTolerance;
    });
}

IAbItemPtr CAddressBookDataManager::FindItemByNamePosition(const QString& name, double lat, double lon)
{
    return FindFirst([&](IAbItem& item) {
        if (item.GetName() != name)
            return false;
        const IAbAddressPtr home = item.FindAddressByType(AbAddressHome);
        return home && std::fabs(home->GetLatitude() - lat) < kPositionTolerance &&
               std::fabs(home->GetLongitude() - lon) < kPositionTolerance;
    });
}

IAbItemPtr CAddressBookDataManager::FindItemByTime(const QString& time)
{
    return FindFirst([&](IAbItem& item) { return item.GetTime() == time; });
}

IAbItemPtr CAddressBookDataManager::FindItemByName(const QString& name)
{
    if (name.isEmpty())
        return {};
    m_provider->PushFilter();
    m_provider->Reset();
    IAbItemPtr found = FindFirst([&](IAbItem& item) { return item.GetName() == name; });
    m_provider->PopFilter();
    return found;
}

bool CAddressBookDataManager::ItemExists(UdoID_t id)
{
    return m_ugds != nullptr && m_ugds->Store() != nullptr && m_ugds->Store()->AB_IsEntryUsed(id) != 0;
}

IAbItemPtr CAddressBookDataManager::GetItemByType(int itemType)
{
    UdoID_t fixed = 0;
    switch (itemType) {
    case AbHome: fixed = kHomeId; break;
    case AbVacationHome: fixed = kVacationHomeId; break;
    case AbCar: fixed = kCarId; break;
    case AbMst: fixed = kMstId; break;
    default: break;
    }
    if (fixed != 0)
        return ItemExists(fixed) ? GetObject(fixed) : IAbItemPtr();
    m_provider->PushFilter();
    m_provider->Reset();
    IAbItemPtr found = FindFirst([&](IAbItem& item) { return item.GetType() == itemType; });
    m_provider->PopFilter();
    return found;
}

IAbItemPtr CAddressBookDataManager::GetMdlItem()
{
    return ItemExists(kMdlId) ? GetObject(kMdlId) : IAbItemPtr();
}

void CAddressBookDataManager::SetCarLocation(const QString& name, double lat, double lon, const QString& state,
                                             const QString& city, const QString& street, const QString& zipCode)
{
    IAbItemPtr item = GetItemByType(AbCar);
    if (!item) {
        item = CreateObject();
        item->SetType(AbCar);
        item->SetName(name);
    }
    item->ClearAddresses();
    item->AddAddress(AbAddressHome, lat, lon, QString(), QString(), QString(), state, city, QString(), street,
                     QString(), zipCode, QString(), 0, 0, QString(), QString(), 0.0f);
    item->Save();
}

bool CAddressBookDataManager::BackupAddressFile()
{
    return m_ugds != nullptr && m_ugds->BackupAddressBookFile();
}

bool CAddressBookDataManager::DeleteItems(const UdoID_t* ids, int count)
{
    if (m_ugds == nullptr || ids == nullptr || count <= 0)
        return false;
    return m_ugds->DeleteObjects(UGDS_Object_e::AddressEntry, ids, count);
}

// ---- categories ---------------------------------------------------------------------------------

bool CAddressBookDataManager::AddCategory(const QString& name)
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    return store != nullptr && store->CAT_Add(Wide(name).c_str()) != 0;
}

bool CAddressBookDataManager::BatchUpdate(const AbBatchTexts& texts, uint32_t subType)
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    if (store == nullptr)
        return false;
    if (texts.empty())
        return true;
    std::vector<UdoID_t> ids;
    std::vector<const char*> pointers;
    std::vector<uint32_t> lengths;
    for (const auto& [id, text] : texts) {
        ids.push_back(id);
        pointers.push_back(text.constData());
        lengths.push_back(static_cast<uint32_t>(text.size()));
    }
    return store->AB_UpdateEntries(ids.data(), pointers.data(), lengths.data(), static_cast<int>(ids.size()),
                                   subType) != 0;
}

bool CAddressBookDataManager::DeleteCategory(const QString& name)
{
    const QString remembered = m_provider->GetCategoryFilter();
    m_provider->SetCategoryFilter(name);
    std::vector<IAbItemPtr> items;
    if (const IAbItemListPtr list = CurrentList()) {
        const int count = list->Count();
        for (int i = 0; i < count; ++i)
            if (IAbItemPtr item = EditObject(list->GetItem(i)))
                items.push_back(item);
    }
    AbBatchTexts texts;
    for (const IAbItemPtr& item : items) {
        item->SetCategory(QString());
        QByteArray text;
        item->GetText(text);
        item->WriteAddresses(text);
        texts.emplace(item->GetId(), text);
    }
    const bool updated = BatchUpdate(texts, AbAddresses);
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    const bool removed = store != nullptr && store->CAT_Delete(Wide(name).c_str()) != 0;
    m_provider->SetCategoryFilter(remembered);
    return updated && removed;
}

int CAddressBookDataManager::BeginCategories()
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    if (store == nullptr)
        return 0;
    store->CAT_Rewind();
    return 1;
}

QString CAddressBookDataManager::NextCategory()
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    if (store == nullptr)
        return QString();
    // The name lives in the store only until its next call.
    QMutexLocker lock(&m_ugds->TextLock());
    const char16_t* name = store->CAT_GetNext();
    return name != nullptr ? QString::fromUtf16(name) : QString();
}

bool CAddressBookDataManager::DeleteAllCategories()
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    return store != nullptr && store->CAT_DeleteAll() != 0;
}

// ---- items and store words ----------------------------------------------------------------------

void CAddressBookDataManager::CopyItem(IAbItemPtr source, IAbItemPtr& copy)
{
    copy.reset();
    if (!source)
        return;
    copy = CreateObject();
    copy->SetType(source->GetType());
    copy->SetName(source->GetName());
    copy->SetCategory(source->GetCategory());
    copy->SetCompany(source->GetCompany());
    copy->SetSymbol(source->GetSymbol());
    copy->SetHomePhone(source->GetHomePhone());
    copy->SetWorkPhone(source->GetWorkPhone());
    copy->SetMobilePhone(source->GetMobilePhone());
    copy->SetNotes(source->GetComment());
    copy->SetRouteMethod(source->GetRouteMethod());
    uint16_t imageId = 0;
    uint32_t tourId = 0;
    source->GetTourInfo(&imageId, &tourId);
    copy->SetTourInfo(imageId, tourId);
    const IAbAddressListPtr addresses = source->GetAddressList();
    for (int i = 0; addresses && i < addresses->Count(); ++i) {
        const IAbAddressPtr address = addresses->GetAt(i);
        if (address)
            copy->AddAddressFrom(address->GetAddressType(), address);
    }
}

int CAddressBookDataManager::GetItemStoreWord(UdoID_t id)
{
    return m_ugds != nullptr ? m_ugds->GetIdTableWord(id) : 0;
}

int CAddressBookDataManager::GetStoreWord()
{
    UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr;
    return store != nullptr ? store->AB_GetListCount() : 0;
}

// ---- the list -----------------------------------------------------------------------------------

CAbItemList::CAbItemList(UdoManagerBase* manager, const QString& queryText) : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

IAbItemPtr CAbItemList::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const UdoID_t id = m_ids[index];
    if (IAbItemPtr* cached = m_cache.object(id))
        return *cached;
    auto* held = new IAbItemPtr(new CAbItem(m_manager, id));
    const IAbItemPtr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CAbItemList::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
}

void CAbItemList::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
}

}  // namespace AddressBook
