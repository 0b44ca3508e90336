#pragma once

// The address book's sort-and-search state and its query texts.

#include "UdoFramework.h"

#include <QString>
#include <vector>

namespace AddressBook {

// The four lists of the address book; also the sub-type a new item is filed under.
enum AbListKind : int { AbAddresses = 0, AbPrevDests = 1, AbDailyTrips = 2, AbLogbook = 3 };
enum AbSortKey : int { AbSortNearest = 1, AbSortDate = 2, AbSortName = 3, AbSortType = 4 };

struct AbFilter {
    int listKind = AbAddresses;
    int sortKey = AbSortName;
    QString name;
    QString category;
    QString homePhone;
    QString workPhone;
    QString mobilePhone;
    QString driverName;
    QString timeBegin;
    QString timeEnd;
    bool mdlsOnly = false;
    bool homeFirst = false;

    // Previous destinations sort by date, every other list by name.
    void ResetTo(int kind);
};

class IAbSSProvider : public UserDataObjects::IUdoSSProvider {
public:
    virtual void SetListKind(int listKind) = 0;
    virtual int GetSortKey() const = 0;
    virtual QString GetNameFilter() const = 0;
    virtual QString GetCategoryFilter() const = 0;
    virtual bool GetMdlsOnly() const = 0;
    virtual QString GetHomePhoneFilter() const = 0;
    virtual QString GetWorkPhoneFilter() const = 0;
    virtual QString GetMobilePhoneFilter() const = 0;
    virtual bool GetHomeFirst() const = 0;
    virtual QString GetDriverNameFilter() const = 0;
    virtual void GetTimeRange(QString& begin, QString& end) const = 0;
    virtual void SetSortKey(int sortKey) = 0;
    virtual void SetNameFilter(const QString& value) = 0;
    virtual void SetCategoryFilter(const QString& value) = 0;
    virtual void SetMdlsOnly(bool value) = 0;
    virtual void SetHomePhoneFilter(const QString& value) = 0;
    virtual void SetWorkPhoneFilter(const QString& value) = 0;
    virtual void SetMobilePhoneFilter(const QString& value) = 0;
    virtual void SetHomeFirst(bool value) = 0;
    virtual void SetDriverNameFilter(const QString& value) = 0;
    virtual void SetTimeRange(const QString& begin, const QString& end) = 0;
    virtual void PushFilter() = 0;
    // Nothing happens when no filter was pushed.
    virtual void PopFilter() = 0;
};

class CAbSSProvider : public IAbSSProvider, public UserDataObjects::IUdoQueryText {
public:
    CAbSSProvider() { m_filter.ResetTo(AbAddresses); }

    void Reset() override { m_filter.ResetTo(m_filter.listKind); }
    // The symbols of the store's address-book kind.
    UserDataObjects::ISymbolListPtr GetSymbolList() override;

    void SetListKind(int listKind) override { m_filter.ResetTo(listKind); }
    int GetSortKey() const override { return m_filter.sortKey; }
    QString GetNameFilter() const override { return m_filter.name; }
    QString GetCategoryFilter() const override { return m_filter.category; }
    bool GetMdlsOnly() const override { return m_filter.mdlsOnly; }
    QString GetHomePhoneFilter() const override { return m_filter.homePhone; }
    QString GetWorkPhoneFilter() const override { return m_filter.workPhone; }
    QString GetMobilePhoneFilter() const override { return m_filter.mobilePhone; }
    bool GetHomeFirst() const override { return m_filter.homeFirst; }
    QString GetDriverNameFilter() const override { return m_filter.driverName; }
    void GetTimeRange(QString& begin, QString& end) const override
    {
        begin = m_filter.timeBegin;
        end = m_filter.timeEnd;
    }
    void SetSortKey(int sortKey) override { m_filter.sortKey = sortKey; }
    void SetNameFilter(const QString& value) override { m_filter.name = value; }
    void SetCategoryFilter(const QString& value) override { m_filter.category = value; }
    void SetMdlsOnly(bool value) override { m_filter.mdlsOnly = value; }
    void SetHomePhoneFilter(const QString& value) override { m_filter.homePhone = value; }
    void SetWorkPhoneFilter(const QString& value) override { m_filter.workPhone = value; }
    void SetMobilePhoneFilter(const QString& value) override { m_filter.mobilePhone = value; }
    void SetHomeFirst(bool value) override { m_filter.homeFirst = value; }
    void SetDriverNameFilter(const QString& value) override { m_filter.driverName = value; }
    void SetTimeRange(const QString& begin, const QString& end) override
    {
        m_filter.timeBegin = begin;
        m_filter.timeEnd = end;
    }
    void PushFilter() override { m_saved.push_back(m_filter); }
    void PopFilter() override;

    // The address book never reads a query text back.
    bool LoadFromSetting(int) override { return false; }
    bool Parse(const QString&) override { return false; }
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;

    const AbFilter& Filter() const { return m_filter; }
    size_t SavedCount() const { return m_saved.size(); }

private:
    AbFilter m_filter;
    std::vector<AbFilter> m_saved;
};

}  // namespace AddressBook
