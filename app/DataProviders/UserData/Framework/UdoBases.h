// The Qt bases of the kinds: the manager of one kind (the store's change notices as the
// kind's notices, the current-position provider), one stored object, and the ids a query
// text selects, kept up to date from the notices and queried lazily.
#pragma once

#include "UdoFramework.h"

#include <QList>
#include <QObject>
#include <QString>

namespace UserDataObjects {

class UdoManagerBase : public QObject, public IPositionListener {
    Q_OBJECT

public:
    explicit UdoManagerBase(UdoKind kind);
    ~UdoManagerBase() override;

    UdoKind Kind() const { return m_kind; }
    UgdsManager* Ugds() const { return m_ugds; }
    UnitFormatter* Formatter() const { return m_formatter; }
    CCurrentPositionProvider* PositionProvider() { return &m_positionProvider; }

    // The current-position provider's notice.
    void OnMovingChanged() override;

signals:
    void PositionChangeNotify();
    void EditObjectNotify(UserDataObjects::UdoID_t id);
    void ObjectChangeNotify(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId);

public slots:
    virtual void OnUgdsChange(UGDS_Object_e kind, UgdsManager::UgdsID_t firstId, UgdsManager::UgdsID_t secondId);

protected:
    UgdsManager* m_ugds = nullptr;
    UnitFormatter* m_formatter = nullptr;
    CCurrentPositionProvider m_positionProvider;
    UdoKind m_kind;
    uint8_t m_flag = 0;
};

class UdoImplBase : public QObject {
    Q_OBJECT

public:
    UdoImplBase(UdoManagerBase* manager, UdoID_t id);

public slots:
    virtual void OnPositionChange() {}

protected:
    UdoManagerBase* m_manager = nullptr;
    UdoID_t m_id = 0;
};

class UdoListImplBase : public QObject {
    Q_OBJECT

public:
    UdoListImplBase(UdoManagerBase* manager, const QString& queryText, int subscribe);

    // The IUdoList operations every kind's list forwards to.
    int CountIds();
    bool SetQueryText(const QString& queryText);
    UdoID_t IdAt(int index);
    bool CopyIds(std::vector<UdoID_t>& ids);
    bool ConnectChanged(const QObject* receiver, const char* member);
    bool DisconnectChanged(const QObject* receiver, const char* member);

    bool IsSearched() const { return m_searched; }
    const QString& QueryText() const { return m_queryText; }

    // Runs the query.
    virtual void Refresh();

signals:
    void ListChangeNotify();

public slots:
    virtual void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId);

protected:
    void EnsureSearched();

    UdoManagerBase* m_manager = nullptr;
    QString m_queryText;
    bool m_searched = false;
    QList<UdoID_t> m_ids;
};

}  // namespace UserDataObjects
