// The address book's data manager: the list in use ("OpMode") with its saved stack, the query
// texts of its provider, lists and items, the finders and single items, the car location, the
// categories, the drivers file and the phone-book import; and the item list with its cache of
// recently used items.
#pragma once

#include "AddressBookInterfaces.h"
#include "CAbItem.h"
#include "UdoBases.h"

#include <QCache>

#include <functional>
#include <map>
#include <vector>

namespace AddressBook {

// Item texts of one batch store update, ordered by id; new items collect under id 0.
using AbBatchTexts = std::multimap<UdoID_t, QByteArray>;

// moc wants the QObject base first.
class CAddressBookDataManager : public UserDataObjects::UdoManagerBase, public IAddressBookDataManager {
    Q_OBJECT

public:
    // The drivers file.
    static const char16_t* DriversPath() { return u"\\HDD\\USR\\Drivers.xml"; }

    CAddressBookDataManager();
    ~CAddressBookDataManager() override;

    IAbItemListPtr CreateList(const QString& queryText) override;
    IAbItemPtr GetObject(UdoID_t id) override;
    IAbItemPtr EditObject(IAbItemPtr item) override;
    IAbItemPtr CreateObject() override;
    bool DeleteAll() override;
    bool GetBoundingBox(IAbItemListPtr list, int start, int count, double* minLat, double* minLon, double* maxLat,
                        double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;

    void SetOpMode(int listKind) override;
    void PushOpMode() override;
    void PopOpMode() override;
    int GetOpMode() override;
    IAbItemPtr FindItemByNameSymbolPosition(const QString& name, const QString& symbol, double lat,
                                            double lon) override;
    IAbItemPtr FindItemByNamePosition(const QString& name, double lat, double lon) override;
    IAbItemPtr FindItemByTime(const QString& time) override;
    IAbItemPtr FindItemByName(const QString& name) override;
    IAbItemPtr GetItemByType(int itemType) override;
    IAbItemPtr GetMdlItem() override;
    void SetCarLocation(const QString& name, double lat, double lon, const QString& state, const QString& city,
                        const QString& street, const QString& zipCode) override;
    bool BackupAddressFile() override;
    IAbSSProviderPtr GetSSProvider() override { return m_provider; }
    bool DeleteItems(const UdoID_t* ids, int count) override;
    bool FindNameByPhone(const QString& phone, QString& name) override;
    bool AddCategory(const QString& name) override;
    bool DeleteCategory(const QString& name) override;
    int BeginCategories() override;
    QString NextCategory() override;
    bool DeleteAllCategories() override;
    void CopyItem(IAbItemPtr source, IAbItemPtr& copy) override;
    int GetItemStoreWord(UdoID_t id) override;
    int GetStoreWord() override;
    bool ImportPhoneBook(const QByteArray& xmlText) override;
    QStringList LoadDrivers() override;
    QString GetDriver(int index) override;
    QString FindDriver(const QString& name) override;
    bool SetDriver(const QString& name, int index) override;
    bool DeleteDriverAt(int index) override;
    bool DeleteDriver(const QString& name) override;
    int GetDriverCount() override;

    bool SaveDrivers();
    size_t OpModeDepth() const { return m_opModeStack.size(); }

private:
    // The list of the provider's current query (with the position); null when it builds none.
    IAbItemListPtr CurrentList();
    // The first item of the current query that passes, opened for editing.
    IAbItemPtr FindFirst(const std::function<bool(IAbItem&)>& passes);
    bool ItemExists(UdoID_t id);
    // One batch store update of the texts, without a change notice.
    bool BatchUpdate(const AbBatchTexts& texts, uint32_t subType);

    QSharedPointer<CAbSSProvider> m_provider;
    std::vector<int> m_opModeStack;
    QStringList m_drivers;
    bool m_driversLoaded = false;
};

class CAbItemList : public UserDataObjects::UdoListImplBase, public IAbItemList {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CAbItemList(UserDataObjects::UdoManagerBase* manager, const QString& queryText);

    int Count() override { return CountIds(); }
    IAbItemPtr GetItem(int index) override;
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
    bool IsCached(UdoID_t id) const { return m_cache.contains(id); }

public slots:
    void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId) override;

private:
    QCache<UdoID_t, IAbItemPtr> m_cache;
};

}  // namespace AddressBook
