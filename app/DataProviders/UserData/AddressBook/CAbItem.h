// One address-book item, stored or new: its record, its addresses (read from the stored text on
// first use and then edited in memory), saving and deleting through the user-data manager, and
// the views of one address and of the address list.
#pragma once

#include "AddressBookInterfaces.h"
#include "UdoBases.h"
#include "UgdsRecords.h"

#include <memory>
#include <vector>

namespace AddressBook {

// Item fields.
namespace ItemField {
inline constexpr uint32_t kVersion = 0x1;
inline constexpr uint32_t kType = 0x2;
inline constexpr uint32_t kActive = 0x4;
inline constexpr uint32_t kName = 0x8;
inline constexpr uint32_t kCategory = 0x10;
inline constexpr uint32_t kCompany = 0x20;
inline constexpr uint32_t kTime = 0x40;
inline constexpr uint32_t kSym = 0x80;
inline constexpr uint32_t kHomePhone = 0x100;
inline constexpr uint32_t kWorkPhone = 0x200;
inline constexpr uint32_t kMobilePhone = 0x400;
inline constexpr uint32_t kNotes = 0x800;
inline constexpr uint32_t kRouteMethod = 0x1000;
inline constexpr uint32_t kImageId = 0x2000;
inline constexpr uint32_t kTourId = 0x4000;
inline constexpr uint32_t kLength = 0x8000;
}  // namespace ItemField

// Address fields.
namespace AddressField {
inline constexpr uint32_t kType = 0x1;
inline constexpr uint32_t kLat = 0x2;
inline constexpr uint32_t kLon = 0x4;
inline constexpr uint32_t kName = 0x8;
inline constexpr uint32_t kTime = 0x10;
inline constexpr uint32_t kSym = 0x20;
inline constexpr uint32_t kCountry = 0x40;
inline constexpr uint32_t kState = 0x80;
inline constexpr uint32_t kCity = 0x100;
inline constexpr uint32_t kSettlement = 0x200;
inline constexpr uint32_t kStreet = 0x400;
inline constexpr uint32_t kStreetNumber = 0x800;
inline constexpr uint32_t kZipCode = 0x1000;
inline constexpr uint32_t kPhone = 0x2000;
inline constexpr uint32_t kPosType = 0x4000;
inline constexpr uint32_t kAttribs = 0x8000;
inline constexpr uint32_t kDriverName = 0x10000;
inline constexpr uint32_t kDistance = 0x20000;
}  // namespace AddressField

// The word of an item type (0 .. 11), else empty; and the type of a word (12 for any other).
QString ItemTypeWord(int type);
int ItemTypeOf(const QString& word);
// The type of an address type word: Home 0, Work 1, anything else 2.
int AddressTypeOf(const QString& word);

using AbAddressRecordPtr = std::shared_ptr<AbAddressRecord>;
using AbAddressRecords = std::vector<AbAddressRecordPtr>;

class CAbAddress final : public IAbAddress {
public:
    explicit CAbAddress(AbAddressRecordPtr record) : m_record(std::move(record)) {}

    int GetAddressType() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override;
    double GetLatitude() override;
    double GetLongitude() override;
    QString GetName() override { return Value(AddressField::kName); }
    QString GetTime() override { return Value(AddressField::kTime); }
    QString GetSymbol() override { return Value(AddressField::kSym); }
    QString GetCountry() override { return Value(AddressField::kCountry); }
    QString GetState(bool) override { return Value(AddressField::kState); }
    QString GetCity() override { return Value(AddressField::kCity); }
    QString GetSettlement() override { return Value(AddressField::kSettlement); }
    QString GetStreet() override { return Value(AddressField::kStreet); }
    QString GetStreetNumber() override { return Value(AddressField::kStreetNumber); }
    QString GetZipCode() override { return Value(AddressField::kZipCode); }
    QString GetPhone() override { return Value(AddressField::kPhone); }
    QString GetDriverName() override { return Value(AddressField::kDriverName); }
    float GetDistance() override;
    int GetPosType() override;
    unsigned int GetAttribs() override;
    QString FormatAddress(bool coordinatesWhenEmpty) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    void SetAddressType(int type) override;
    void SetLatitude(double value) override;
    void SetLongitude(double value) override;
    void SetName(const QString& text) override { Set(AddressField::kName, text); }
    void SetTime(const QString& text) override { Set(AddressField::kTime, text); }
    void SetSymbol(const QString& text) override { Set(AddressField::kSym, text); }
    void SetCountry(const QString& text) override { Set(AddressField::kCountry, text); }
    void SetState(const QString& text) override { Set(AddressField::kState, text); }
    void SetCity(const QString& text) override { Set(AddressField::kCity, text); }
    void SetSettlement(const QString& text) override { Set(AddressField::kSettlement, text); }
    void SetStreet(const QString& text) override { Set(AddressField::kStreet, text); }
    void SetStreetNumber(const QString& text) override { Set(AddressField::kStreetNumber, text); }
    void SetZipCode(const QString& text) override { Set(AddressField::kZipCode, text); }
    void SetPhone(const QString& text) override { Set(AddressField::kPhone, text); }
    void SetPosType(int value) override;
    void SetAttribs(unsigned int value) override;
    void SetDriverName(const QString& text) override { Set(AddressField::kDriverName, text); }
    void SetDistance(float value) override;
    void CopyFrom(IAbAddressPtr other) override;

private:
    QString Value(uint32_t field) const;
    void Set(uint32_t field, const QString& text);

    AbAddressRecordPtr m_record;
};

class CAbAddressList final : public IAbAddressList {
public:
    explicit CAbAddressList(std::shared_ptr<AbAddressRecords> records) : m_records(std::move(records)) {}
    int Count() override;
    IAbAddressPtr GetAt(int index) override;

private:
    std::shared_ptr<AbAddressRecords> m_records;
};

class CAbItem final : public IAbItem {
public:
    // Id 0: a new item, its time now. A stored item whose record cannot be read is named
    // "Error! (ID:<id>)" and keeps its id.
    CAbItem(UserDataObjects::UdoManagerBase* manager, UdoID_t id);
    ~CAbItem() override;

    int GetKind() override { return static_cast<int>(UserDataObjects::UdoKind::AddressBook); }
    UdoID_t GetId() override { return m_id; }
    QString GetName() override { return Value(ItemField::kName); }
    QString GetTimeText() override;
    QString GetComment() override { return Value(ItemField::kNotes); }
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return false; }
    QString GetFilePath() override;
    uint16_t GetSymbolId() override { return 0; }
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override;
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override { return {}; }
    UserDataObjects::UdoPosition GetPosition() override;

    int GetType() override;
    bool IsActive() override;
    QString GetTime() override { return Value(ItemField::kTime); }
    QString GetCategory() override { return Value(ItemField::kCategory); }
    QString GetCompany() override { return Value(ItemField::kCompany); }
    QString GetSymbol() override { return Value(ItemField::kSym); }
    QString GetHomePhone() override { return Value(ItemField::kHomePhone); }
    QString GetWorkPhone() override { return Value(ItemField::kWorkPhone); }
    QString GetMobilePhone() override { return Value(ItemField::kMobilePhone); }
    void GetTourInfo(uint16_t* imageId, uint32_t* tourId) override;
    uint16_t GetRouteMethod() override;
    float GetLength() override;
    IAbAddressListPtr GetAddressList() override;
    IAbAddressPtr FindAddressByType(int type) override;
    IAbAddressPtr GetAddressAt(int index) override;
    int IndexOfAddressType(int type) override;
    QString GetAnyPhone() override;
    double GetDistance() override;
    QString GetDistanceText() override;
    AbExtraList GetExtraList() override { return m_extra; }
    void LockType(int locked) override { m_typeLocked = locked; }
    void SetType(int type) override;
    void SetActive(bool on) override;
    void SetName(const QString& text) override { Set(ItemField::kName, text); }
    void SetCategory(const QString& text) override { Set(ItemField::kCategory, text); }
    void SetCompany(const QString& text) override { Set(ItemField::kCompany, text); }
    void SetSymbol(const QString& text) override { Set(ItemField::kSym, text); }
    void SetTime(const QString& text) override { Set(ItemField::kTime, text); }
    void SetTimeNow() override;
    void SetHomePhone(const QString& text) override { Set(ItemField::kHomePhone, text); }
    void SetWorkPhone(const QString& text) override { Set(ItemField::kWorkPhone, text); }
    void SetMobilePhone(const QString& text) override { Set(ItemField::kMobilePhone, text); }
    void SetNotes(const QString& text) override { Set(ItemField::kNotes, text); }
    void SetTourInfo(uint16_t imageId, uint32_t tourId) override;
    void SetRouteMethod(uint16_t method) override;
    void SetLength(float length) override;
    bool AddAddressFrom(int type, IAbAddressPtr source) override;
    bool AddAddress(int type, double lat, double lon, const QString& name, const QString& symbol,
                    const QString& country, const QString& state, const QString& city, const QString& settlement,
                    const QString& street, const QString& streetNumber, const QString& zipCode, const QString& phone,
                    int posType, unsigned int attribs, const QString& time, const QString& driverName,
                    float distance) override;
    bool RemoveAddressAt(int index) override;
    bool RemoveAddressByType(int type) override;
    bool ClearAddresses() override;
    bool SwapAddresses(int first, int second) override;
    bool OptimizeStopOrder(bool keepLast) override;
    int Save() override;
    int Delete() override;
    void GetText(QByteArray& out) override;
    bool WriteAddresses(QByteArray& text) override;

    // The addresses, read on first use.
    AbAddressRecords& Addresses();

private:
    UserDataObjects::UgdsManager* Ugds() const;
    int OpMode() const;
    QString Value(uint32_t field) const;
    void Set(uint32_t field, const QString& text);

    UdoID_t m_id = 0;
    std::unique_ptr<AddressBookItemRecord> m_record;
    UserDataObjects::UdoManagerBase* m_manager = nullptr;
    // Shared with the address-list views, which may outlive the item.
    std::shared_ptr<AbAddressRecords> m_addresses;
    int m_typeLocked = 0;
    AbExtraList m_extra;
};

}  // namespace AddressBook
