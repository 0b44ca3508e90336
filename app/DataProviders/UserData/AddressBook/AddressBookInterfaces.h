// What the screens see of the address book: an item (contact, previous destination, daily trip,
// logbook entry or single item), its addresses, the item list and the data manager, each as a
// shared pointer made by the factory below.
#pragma once

#include "AbSSProvider.h"
#include "UdoFramework.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace AddressBook {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

// The word in an item's type attribute decides its type; words compare exactly.
enum AbItemType : int {
    AbContact = 0,
    AbPoi = 1,
    AbHome = 2,
    AbVacationHome = 3,
    AbMdl = 4,
    AbGuidedTour = 5,
    AbCar = 6,
    AbMst = 7,
    AbDailyTrip = 8,
    AbCaptLoc = 9,
    AbCaptJourney = 10,
    AbTripLog = 11,
    AbOtherType = 12,
};

enum AbAddressType : int { AbAddressHome = 0, AbAddressWork = 1, AbAddressOther = 2 };

// The store's fixed ids of the single items: (n << 4) | 9.
inline constexpr UdoID_t kHomeId = 25;
inline constexpr UdoID_t kVacationHomeId = 41;
inline constexpr UdoID_t kCarId = 57;
inline constexpr UdoID_t kMdlId = 73;
inline constexpr UdoID_t kMstId = 89;

class IAbAddress;
using IAbAddressPtr = QSharedPointer<IAbAddress>;

// One address of an item; it keeps its record alive, so it may outlive the item.
class IAbAddress {
public:
    virtual ~IAbAddress() = default;
    virtual int GetAddressType() = 0;
    virtual QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() = 0;
    virtual double GetLatitude() = 0;
    virtual double GetLongitude() = 0;
    virtual QString GetName() = 0;
    virtual QString GetTime() = 0;
    virtual QString GetSymbol() = 0;
    virtual QString GetCountry() = 0;
    virtual QString GetState(bool abbreviated) = 0;
    virtual QString GetCity() = 0;
    virtual QString GetSettlement() = 0;
    virtual QString GetStreet() = 0;
    virtual QString GetStreetNumber() = 0;
    virtual QString GetZipCode() = 0;
    virtual QString GetPhone() = 0;
    virtual QString GetDriverName() = 0;
    virtual float GetDistance() = 0;
    virtual int GetPosType() = 0;
    virtual unsigned int GetAttribs() = 0;
    virtual QString FormatAddress(bool coordinatesWhenEmpty) = 0;
    virtual UserDataObjects::RoutePtr CreateGotoRoute() = 0;
    // Only Home (0) and Work (1) are written; other values change nothing.
    virtual void SetAddressType(int type) = 0;
    virtual void SetLatitude(double value) = 0;
    virtual void SetLongitude(double value) = 0;
    virtual void SetName(const QString& text) = 0;
    virtual void SetTime(const QString& text) = 0;
    virtual void SetSymbol(const QString& text) = 0;
    virtual void SetCountry(const QString& text) = 0;
    virtual void SetState(const QString& text) = 0;
    virtual void SetCity(const QString& text) = 0;
    virtual void SetSettlement(const QString& text) = 0;
    virtual void SetStreet(const QString& text) = 0;
    virtual void SetStreetNumber(const QString& text) = 0;
    virtual void SetZipCode(const QString& text) = 0;
    virtual void SetPhone(const QString& text) = 0;
    virtual void SetPosType(int value) = 0;
    virtual void SetAttribs(unsigned int value) = 0;
    virtual void SetDriverName(const QString& text) = 0;
    virtual void SetDistance(float value) = 0;
    // Every field but the type.
    virtual void CopyFrom(IAbAddressPtr other) = 0;
};

class IAbAddressList {
public:
    virtual int Count() = 0;
    // Null outside 0 .. Count() - 1.
    virtual IAbAddressPtr GetAt(int index) = 0;
    virtual ~IAbAddressList() = default;
};
using IAbAddressListPtr = QSharedPointer<IAbAddressList>;

using AbExtraList = QList<QPair<QString, int>>;

class IAbItem : public UserDataObjects::IUdoPoint {
public:
    using UserDataObjects::IUdoPoint::GetText;

    virtual int GetType() = 0;
    virtual bool IsActive() = 0;
    virtual QString GetTime() = 0;
    virtual QString GetCategory() = 0;
    virtual QString GetCompany() = 0;
    virtual QString GetSymbol() = 0;
    virtual QString GetHomePhone() = 0;
    virtual QString GetWorkPhone() = 0;
    virtual QString GetMobilePhone() = 0;
    // Either output may be null.
    virtual void GetTourInfo(uint16_t* imageId, uint32_t* tourId) = 0;
    virtual uint16_t GetRouteMethod() = 0;
    virtual float GetLength() = 0;
    virtual IAbAddressListPtr GetAddressList() = 0;
    virtual IAbAddressPtr FindAddressByType(int type) = 0;
    virtual IAbAddressPtr GetAddressAt(int index) = 0;
    virtual int IndexOfAddressType(int type) = 0;
    // Home, else work, else mobile.
    virtual QString GetAnyPhone() = 0;
    // Metres from the current position to the first address; 0 without addresses.
    virtual double GetDistance() = 0;
    virtual QString GetDistanceText() = 0;
    virtual AbExtraList GetExtraList() = 0;
    // While locked (not 0) SetType does nothing.
    virtual void LockType(int locked) = 0;
    virtual void SetType(int type) = 0;
    virtual void SetActive(bool on) = 0;
    virtual void SetName(const QString& text) = 0;
    virtual void SetCategory(const QString& text) = 0;
    virtual void SetCompany(const QString& text) = 0;
    virtual void SetSymbol(const QString& text) = 0;
    virtual void SetTime(const QString& text) = 0;
    virtual void SetTimeNow() = 0;
    virtual void SetHomePhone(const QString& text) = 0;
    virtual void SetWorkPhone(const QString& text) = 0;
    virtual void SetMobilePhone(const QString& text) = 0;
    virtual void SetNotes(const QString& text) = 0;
    virtual void SetTourInfo(uint16_t imageId, uint32_t tourId) = 0;
    virtual void SetRouteMethod(uint16_t method) = 0;
    virtual void SetLength(float length) = 0;
    virtual bool AddAddressFrom(int type, IAbAddressPtr source) = 0;
    virtual bool AddAddress(int type, double lat, double lon, const QString& name, const QString& symbol,
                            const QString& country, const QString& state, const QString& city,
                            const QString& settlement, const QString& street, const QString& streetNumber,
                            const QString& zipCode, const QString& phone, int posType, unsigned int attribs,
                            const QString& time, const QString& driverName, float distance) = 0;
    virtual bool RemoveAddressAt(int index) = 0;
    virtual bool RemoveAddressByType(int type) = 0;
    virtual bool ClearAddresses() = 0;
    virtual bool SwapAddresses(int first, int second) = 0;
    // Mdl, MST and daily-trip items only; false when nothing could be ordered.
    virtual bool OptimizeStopOrder(bool keepLast) = 0;
    // 0, or the store's error code (7 when the storage is full).
    virtual int Save() = 0;
    virtual int Delete() = 0;
    // The record's stored text (UTF-8 with declaration), without addresses.
    virtual void GetText(QByteArray& out) = 0;
    // Replaces the AbAddress elements of a stored text by the item's addresses.
    virtual bool WriteAddresses(QByteArray& text) = 0;
};
using IAbItemPtr = QSharedPointer<IAbItem>;

using IAbItemList = UserDataObjects::IUdoListOf<IAbItemPtr>;
using IAbItemListPtr = QSharedPointer<IAbItemList>;
using IAbSSProviderPtr = QSharedPointer<CAbSSProvider>;

class IAddressBookDataManager : public UserDataObjects::IUdoDataManager<IAbItemPtr, IAbItemListPtr> {
public:
    virtual void SetOpMode(int listKind) = 0;
    virtual void PushOpMode() = 0;
    // Nothing happens when no list kind was pushed.
    virtual void PopOpMode() = 0;
    virtual int GetOpMode() = 0;
    virtual IAbItemPtr FindItemByNameSymbolPosition(const QString& name, const QString& symbol, double lat,
                                                    double lon) = 0;
    virtual IAbItemPtr FindItemByNamePosition(const QString& name, double lat, double lon) = 0;
    virtual IAbItemPtr FindItemByTime(const QString& time) = 0;
    virtual IAbItemPtr FindItemByName(const QString& name) = 0;
    virtual IAbItemPtr GetItemByType(int itemType) = 0;
    virtual IAbItemPtr GetMdlItem() = 0;
    virtual void SetCarLocation(const QString& name, double lat, double lon, const QString& state,
                                const QString& city, const QString& street, const QString& zipCode) = 0;
    virtual bool BackupAddressFile() = 0;
    virtual IAbSSProviderPtr GetSSProvider() = 0;
    virtual bool DeleteItems(const UdoID_t* ids, int count) = 0;
    virtual bool FindNameByPhone(const QString& phone, QString& name) = 0;
    virtual bool AddCategory(const QString& name) = 0;
    virtual bool DeleteCategory(const QString& name) = 0;
    virtual int BeginCategories() = 0;
    // A null text at the end.
    virtual QString NextCategory() = 0;
    virtual bool DeleteAllCategories() = 0;
    // A new, unsaved item with the source's fields and addresses.
    virtual void CopyItem(IAbItemPtr source, IAbItemPtr& copy) = 0;
    virtual int GetItemStoreWord(UdoID_t id) = 0;
    virtual int GetStoreWord() = 0;
    virtual bool ImportPhoneBook(const QByteArray& xmlText) = 0;
    virtual QStringList LoadDrivers() = 0;
    virtual QString GetDriver(int index) = 0;
    virtual QString FindDriver(const QString& name) = 0;
    // index -1 adds, 0 .. count - 1 renames (also in the logbook).
    virtual bool SetDriver(const QString& name, int index) = 0;
    virtual bool DeleteDriverAt(int index) = 0;
    virtual bool DeleteDriver(const QString& name) = 0;
    virtual int GetDriverCount() = 0;
};
using IAddressBookDataManagerPtr = QSharedPointer<IAddressBookDataManager>;

// Each call makes a new, independent manager.
IAddressBookDataManagerPtr CreateAddressBookDataManager();

}  // namespace AddressBook
