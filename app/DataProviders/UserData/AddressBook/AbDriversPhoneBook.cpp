// The manager's operations on texts outside one item: the drivers file, the phone-book import and
// the look-up of a caller's name.

#include "CAddressBookDataManager.h"

#include "UgdsApi.h"
#include "cvnXml.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AddressBook {

using namespace UserDataObjects;

namespace {

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

QString Text(const char16_t* text)
{
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

bool NameIs(const cvnXmlElement* element, std::u16string_view name)
{
    const char16_t* own = element != nullptr ? cvnXmlElement_GetName(element) : nullptr;
    return own != nullptr && name == own;
}

struct DocumentDeleter {
    void operator()(cvnXmlDocument* document) const { cvnXmlDocument_Free(document); }
};
using Document = std::unique_ptr<cvnXmlDocument, DocumentDeleter>;

// The tree of a file or text with the reader's own settings; null when it does not parse.
Document Parse(const char16_t* path, const QByteArray* bytes)
{
    cvnXmlParser* parser = cvnXmlParser_New();
    if (parser == nullptr)
        return nullptr;
    const int32_t parsed = path != nullptr
                               ? cvnXmlParser_ParseFile(parser, path)
                               : cvnXmlParser_Parse(parser, bytes->constData(), static_cast<size_t>(bytes->size()));
    Document document(cvnXmlParser_GetDocument(parser));
    cvnXmlParser_Free(parser);
    return parsed == 1 ? std::move(document) : nullptr;
}

QString ChildText(const cvnXmlElement* parent, const char16_t* name)
{
    const cvnXmlElement* child = cvnXmlElement_FindChild(parent, name);
    return child != nullptr ? Text(cvnXmlElement_GetText(child)) : QString();
}

}  // namespace

// ---- drivers ------------------------------------------------------------------------------------

QStringList CAddressBookDataManager::LoadDrivers()
{
    if (m_driversLoaded)
        return m_drivers;
    m_drivers.clear();
    const Document document = Parse(DriversPath(), nullptr);
    const cvnXmlElement* root = document ? cvnXmlDocument_GetRoot(document.get()) : nullptr;
    // A file that cannot be read is read again next time.
    if (!NameIs(root, u"DriverList"))
        return m_drivers;
    for (const cvnXmlElement* child = cvnXmlElement_NextChild(root, nullptr); child != nullptr;
         child = cvnXmlElement_NextChild(root, child)) {
        if (!NameIs(child, u"Driver"))
            continue;
        const cvnXmlAttribute* attribute = cvnXmlElement_FindAttribute(child, u"name");
        const QString name = attribute != nullptr ? Text(cvnXmlAttribute_GetValue(attribute)) : QString();
        if (!name.isEmpty())
            m_drivers.append(name);
    }
    m_driversLoaded = true;
    return m_drivers;
}

bool CAddressBookDataManager::SaveDrivers()
{
    const Document document(cvnXmlDocument_New());
    if (!document || cvnXmlDocument_SetEncoding(document.get(), u"utf-8") != 1)
        return false;
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"DriverList");
    if (root == nullptr)
        return false;
    for (const QString& name : m_drivers) {
        cvnXmlElement* driver = cvnXmlElement_AddChild(root, u"Driver");
        if (driver == nullptr || cvnXmlElement_AddAttribute(driver, u"name", Wide(name).c_str()) == nullptr)
            return false;
    }
    return cvnXmlDocument_Save(document.get(), DriversPath()) == 1;
}

QString CAddressBookDataManager::GetDriver(int index)
{
    LoadDrivers();
    return index >= 0 && index < m_drivers.size() ? m_drivers[index] : QString();
}

QString CAddressBookDataManager::FindDriver(const QString& name)
{
    LoadDrivers();
    for (const QString& driver : m_drivers)
        if (driver == name)
            return driver;
    return QString();
}

int CAddressBookDataManager::GetDriverCount()
{
    LoadDrivers();
    return static_cast<int>(m_drivers.size());
}

bool CAddressBookDataManager::SetDriver(const QString& name, int index)
{
    LoadDrivers();
    const int count = static_cast<int>(m_drivers.size());
    if (index < -1 || index >= count)
        return false;
    const QString lower = name.toLower();
    for (int i = 0; i < count; ++i)
        if (i != index && m_drivers[i].toLower() == lower)
            return false;
    if (index == -1) {
        m_drivers.append(name);
        return SaveDrivers();
    }

    const QString old = m_drivers[index];
    if (UgdsApi* store = m_ugds != nullptr ? m_ugds->Store() : nullptr) {
        const int record = store->AB_FindNameRecord(Wide(old).c_str());
        if (record >= 0)
            store->AB_SetNameRecord(record, Wide(name).c_str());
    }
    // The logbook only for the rename: the caller's list and filter come back afterwards.
    PushOpMode();
    SetOpMode(AbLogbook);
    m_provider->SetDriverNameFilter(old);
    std::vector<IAbItemPtr> items;
    if (const IAbItemListPtr list = CurrentList()) {
        const int found = list->Count();
        for (int i = 0; i < found; ++i)
            if (IAbItemPtr item = EditObject(list->GetItem(i)))
                items.push_back(item);
    }
    AbBatchTexts texts;
    for (const IAbItemPtr& item : items) {
        const IAbAddressListPtr addresses = item->GetAddressList();
        for (int i = 0; addresses && i < addresses->Count(); ++i) {
            const IAbAddressPtr address = addresses->GetAt(i);
            if (address && address->GetDriverName() == old)
                address->SetDriverName(name);
        }
        QByteArray text;
        item->GetText(text);
        item->WriteAddresses(text);
        texts.emplace(item->GetId(), text);
    }
    BatchUpdate(texts, AbLogbook);
    PopOpMode();
    m_drivers[index] = name;
    return SaveDrivers();
}

bool CAddressBookDataManager::DeleteDriverAt(int index)
{
    LoadDrivers();
    if (index < 0 || index >= m_drivers.size())
        return false;
    m_drivers.removeAt(index);
    return SaveDrivers();
}

bool CAddressBookDataManager::DeleteDriver(const QString& name)
{
    LoadDrivers();
    for (qsizetype i = 0; i < m_drivers.size(); ++i) {
        if (m_drivers[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_drivers.removeAt(i);
            return SaveDrivers();
        }
    }
    return false;
}

// ---- phone book ---------------------------------------------------------------------------------

bool CAddressBookDataManager::ImportPhoneBook(const QByteArray& xmlText)
{
    // The list kind stays as the caller chose it; only the filter is put aside.
    m_provider->PushFilter();
    m_provider->Reset();
    const IAbItemListPtr list = CurrentList();
    QStringList names;
    const int count = list ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const IAbItemPtr item = list->GetItem(i);
        names.append(item ? item->GetName() : QString());
    }

    bool result = false;
    const Document document = xmlText.isEmpty() ? nullptr : Parse(nullptr, &xmlText);
    const cvnXmlElement* root = document ? cvnXmlDocument_GetRoot(document.get()) : nullptr;
    if (NameIs(root, u"PhoneBook")) {
        AbBatchTexts texts;
        for (const cvnXmlElement* contact = cvnXmlElement_NextChild(root, nullptr); contact != nullptr;
             contact = cvnXmlElement_NextChild(root, contact)) {
            if (!NameIs(contact, u"Contact"))
                continue;
            const QString name = ChildText(contact, u"Name");
            const qsizetype at = names.indexOf(name);
            IAbItemPtr item;
            if (at >= 0 && list) {
                item = EditObject(list->GetItem(static_cast<int>(at)));
            } else {
                item = CreateObject();
                item->SetType(AbContact);
                item->SetName(name);
            }
            if (!item)
                continue;
            item->SetHomePhone(ChildText(contact, u"HomePhone"));
            item->SetWorkPhone(ChildText(contact, u"WorkPhone"));
            item->SetMobilePhone(ChildText(contact, u"MobilePhone"));
            QByteArray text;
            item->GetText(text);
            item->WriteAddresses(text);
            texts.emplace(item->GetId(), text);
        }
        result = BatchUpdate(texts, AbAddresses);
    }
    m_provider->PopFilter();
    return result;
}

bool CAddressBookDataManager::FindNameByPhone(const QString& phone, QString& name)
{
    if (phone.isEmpty())
        return false;
    // A name or category filter the caller set would outrank the phone filters.
    m_provider->PushFilter();
    m_provider->Reset();
    m_provider->SetMobilePhoneFilter(QStringLiteral("M:") + phone);
    IAbItemListPtr list = CurrentList();
    if (!list || list->Count() == 0) {
        m_provider->SetWorkPhoneFilter(QStringLiteral("W:") + phone);
        list = CurrentList();
    }
    if (!list || list->Count() == 0) {
        m_provider->SetHomePhoneFilter(QStringLiteral("H:") + phone);
        list = CurrentList();
    }
    bool found = false;
    if (list && list->Count() > 0) {
        if (const IAbItemPtr item = list->GetItem(0)) {
            name = item->GetName();
            found = true;
        }
    }
    m_provider->PopFilter();
    return found;
}

}  // namespace AddressBook
