#include "UdoBases.h"

#include <QMetaObject>

namespace UserDataObjects {

namespace {

void RegisterTypes()
{
    static const bool done = [] {
        qRegisterMetaType<UGDS_Object_e>("UGDS_Object_e");
        qRegisterMetaType<UgdsManager::UgdsID_t>("UgdsManager::UgdsID_t");
        qRegisterMetaType<UdoID_t>("UserDataObjects::UdoID_t");
        return true;
    }();
    (void)done;
}

}  // namespace

UdoManagerBase::UdoManagerBase(UdoKind kind)
    : QObject(nullptr), m_positionProvider(this), m_kind(kind)
{
    RegisterTypes();
    m_ugds = Services().ugds();
    m_formatter = Services().formatter();
    if (m_ugds != nullptr) {
        // The store's notices are connected by their signature text, as every subscriber does.
        connect(m_ugds,
                QMetaObject::normalizedSignature(
                    "2ObjectChangeNotify( UGDS_Object_e, UgdsManager::UgdsID_t, UgdsManager::UgdsID_t)")
                    .constData(),
                this,
                QMetaObject::normalizedSignature(
                    "1OnUgdsChange( UGDS_Object_e, UgdsManager::UgdsID_t, UgdsManager::UgdsID_t)")
                    .constData());
    }
}

UdoManagerBase::~UdoManagerBase() = default;

void UdoManagerBase::OnMovingChanged()
{
    emit PositionChangeNotify();
}

void UdoManagerBase::OnUgdsChange(UGDS_Object_e kind, UgdsManager::UgdsID_t firstId, UgdsManager::UgdsID_t secondId)
{
    if (UdoKindOf(kind) == m_kind)
        emit ObjectChangeNotify(firstId, secondId);
}

UdoImplBase::UdoImplBase(UdoManagerBase* manager, UdoID_t id) : m_manager(manager), m_id(id)
{
    if (manager != nullptr)
        connect(manager, SIGNAL(PositionChangeNotify()), this, SLOT(OnPositionChange()));
}

UdoListImplBase::UdoListImplBase(UdoManagerBase* manager, const QString& queryText, int subscribe)
    : m_manager(manager), m_queryText(queryText)
{
    if (manager != nullptr && subscribe == 1)
        connect(manager, SIGNAL(ObjectChangeNotify(UserDataObjects::UdoID_t, UserDataObjects::UdoID_t)), this,
                SLOT(OnObjectChange(UserDataObjects::UdoID_t, UserDataObjects::UdoID_t)));
}

void UdoListImplBase::Refresh()
{
    QVector<UdoID_t> found;
    const auto& search = Services().search;
    m_searched = search && search(m_queryText, found);
    m_ids = m_searched ? QList<UdoID_t>(found.begin(), found.end()) : QList<UdoID_t>();
}

void UdoListImplBase::EnsureSearched()
{
    if (!m_searched)
        Refresh();
}

int UdoListImplBase::CountIds()
{
    EnsureSearched();
    return static_cast<int>(m_ids.size());
}

bool UdoListImplBase::SetQueryText(const QString& queryText)
{
    m_queryText = queryText;
    m_searched = false;
    emit ListChangeNotify();
    return true;
}

UdoID_t UdoListImplBase::IdAt(int index)
{
    EnsureSearched();
    if (index < 0 || index >= m_ids.size())
        return 0;
    return m_ids[index];
}

bool UdoListImplBase::CopyIds(std::vector<UdoID_t>& ids)
{
    ids.clear();
    EnsureSearched();
    ids.assign(m_ids.begin(), m_ids.end());
    return true;
}

bool UdoListImplBase::ConnectChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && member != nullptr &&
           static_cast<bool>(connect(this, SIGNAL(ListChangeNotify()), receiver, member));
}

bool UdoListImplBase::DisconnectChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(this, SIGNAL(ListChangeNotify()), receiver, member);
}

void UdoListImplBase::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (secondId == 0 && firstId != 0) {
        const qsizetype at = m_ids.indexOf(firstId);
        if (at < 0)
            return;
        m_ids.removeAt(at);
        emit ListChangeNotify();
        return;
    }
    m_searched = false;
    emit ListChangeNotify();
}

}  // namespace UserDataObjects
