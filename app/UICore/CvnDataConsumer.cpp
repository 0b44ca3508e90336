#include "CvnDataConsumer.h"

#include "cvnCManager.h"

#include <QThread>

QList<cvnData*> CvnDataConsumer::FirstItems(int count, std::initializer_list<cvnData*> items)
{
    QList<cvnData*> taken;
    int index = 0;
    for (cvnData* item : items) {
        if (index++ < count)
            taken.append(item);
        else
            delete item;
    }
    return taken;
}

CvnDataConsumer::CvnDataConsumer(const QList<cvnData*>& items)
{
    TakeItems(items);
}

CvnDataConsumer::~CvnDataConsumer()
{
    Disconnect();
    UnsubscribeAll();
    DeleteItems();
}

void CvnDataConsumer::TakeItems(const QList<cvnData*>& items)
{
    if (items.isEmpty())
        return;
    m_items = new Entry[items.size()];
    m_count = static_cast<int>(items.size());
    for (int i = 0; i < m_count; ++i)
        m_items[i].item = items[i];
}

void CvnDataConsumer::DeleteItems()
{
    for (int i = 0; i < m_count; ++i)
        delete m_items[i].item;
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
}

void CvnDataConsumer::Connect()
{
    if (m_connected)
        return;
    // A plain consumer only holds its values for reading: it has no slot to call.
    if (metaObject()->indexOfSlot("OnDataArrived(int,int)") < 0)
        return;
    // By signature: the slot is the subclass's.
    m_connection = QObject::connect(this, SIGNAL(DataArrived(int,int)), this, SLOT(OnDataArrived(int,int)),
                                    Qt::AutoConnection);
    m_connected = static_cast<bool>(m_connection);
}

void CvnDataConsumer::Disconnect()
{
    if (!m_connected)
        return;
    QObject::disconnect(m_connection);
    m_connected = false;
}

void CvnDataConsumer::SubscribeEntry(Entry& entry)
{
    const uint32_t dataId = entry.item->GetDataID();
    cvnBCComponent* producer = cvnCManager::GetComponent(dataId);
    if (producer == nullptr)
        return;
    // The flag is set before the call: a held value is delivered inside it. It stays set
    // whatever the producer answered, so that the entry is not subscribed twice.
    entry.subscribed = true;
    cvnBCComponent::Subscribe(producer, dataId, CVN_DEFAULT_PRIORITY);
}

void CvnDataConsumer::UnsubscribeEntry(Entry& entry)
{
    const uint32_t dataId = entry.item->GetDataID();
    cvnBCComponent* producer = cvnCManager::GetComponent(dataId);
    if (producer == nullptr)
        return;
    cvnBCComponent::Unsubscribe(producer, dataId);
    entry.subscribed = false;
}

void CvnDataConsumer::SubscribeAll()
{
    Connect();
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i].item != nullptr && !m_items[i].subscribed)
            SubscribeEntry(m_items[i]);
    }
}

void CvnDataConsumer::Subscribe(uint32_t dataId)
{
    Connect();
    for (int i = 0; i < m_count; ++i) {
        Entry& entry = m_items[i];
        if (entry.item != nullptr && !entry.subscribed && entry.item->GetDataID() == dataId) {
            SubscribeEntry(entry);
            return;
        }
    }
}

void CvnDataConsumer::Unsubscribe(uint32_t dataId)
{
    for (int i = 0; i < m_count; ++i) {
        Entry& entry = m_items[i];
        if (entry.item != nullptr && entry.subscribed && entry.item->GetDataID() == dataId) {
            UnsubscribeEntry(entry);
            return;
        }
    }
}

void CvnDataConsumer::UnsubscribeAll()
{
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i].item != nullptr && m_items[i].subscribed)
            UnsubscribeEntry(m_items[i]);
    }
}

bool CvnDataConsumer::IsSubscribed(int index) const
{
    return index >= 0 && index < m_count && m_items[index].subscribed;
}

cvnData* CvnDataConsumer::FindData(uint32_t dataId, int index) const
{
    if (index >= 0 && index < m_count && m_items[index].item != nullptr &&
        m_items[index].item->GetDataID() == dataId)
        return m_items[index].item;
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i].item != nullptr && m_items[i].item->GetDataID() == dataId)
            return m_items[i].item;
    }
    return nullptr;
}

void CvnDataConsumer::ResetItems(const QList<cvnData*>& items)
{
    m_generation.fetch_add(1, std::memory_order_relaxed);
    Disconnect();
    UnsubscribeAll();
    DeleteItems();
    TakeItems(items);
}

cvnDataCallback CvnDataConsumer::GetCallback(uint32_t)
{
    return &CvnDataConsumer::Deliver;
}

int CvnDataConsumer::Deliver(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    // Runs under the producer's item lock: the entries cannot change meanwhile (see above).
    auto* self = static_cast<CvnDataConsumer*>(consumer);
    for (int i = 0; i < self->m_count; ++i) {
        cvnData* own = self->m_items[i].item;
        if (own == nullptr || own->GetDataID() != dataId)
            continue;
        own->SetData(item);
        if (QThread::currentThread() == self->thread()) {
            emit self->DataArrived(static_cast<int>(dataId), i);
            return 0;
        }
        // The announcement is queued to the consumer's thread and emitted there, unless the
        // items were replaced meanwhile: a queued signal would still run the slot after
        // ResetItems, against items that never received this value. Queued by the slot's name,
        // so that only the event and its copied arguments cross threads: a queued functor is an
        // object of its own, freed by whichever thread lets go of it last.
        const quint64 generation = self->m_generation.load(std::memory_order_relaxed);
        QMetaObject::invokeMethod(self, "AnnounceQueued", Qt::QueuedConnection, Q_ARG(quint64, generation),
                                  Q_ARG(int, static_cast<int>(dataId)), Q_ARG(int, i));
        return 0;
    }
    return 0;
}

void CvnDataConsumer::AnnounceQueued(quint64 generation, int dataId, int index)
{
    if (generation == m_generation.load(std::memory_order_relaxed))
        emit DataArrived(dataId, index);
}
