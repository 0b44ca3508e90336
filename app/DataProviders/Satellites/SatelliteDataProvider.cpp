#include "SatelliteDataProvider.h"

#include "SettingsItems.h"
#include "cvnCDataItem.h"

#include <algorithm>
#include <cstring>

SatelliteDataProvider::SatelliteDataProvider()
    : CvnDataConsumer(1, new cvnCDataItem<cvnSatelliteInfo_t>(kSatellitesId, true))
{
}

SatelliteDataProvider::~SatelliteDataProvider()
{
    // The slot reads m_last: no delivery may reach it while this object is torn down.
    UnsubscribeAll();
}

void SatelliteDataProvider::ForgetDestroyedReceivers()
{
    m_receivers.removeIf([](const QPointer<QObject>& receiver) { return receiver.isNull(); });
}

int SatelliteDataProvider::ReceiverCount() const
{
    return static_cast<int>(
        std::count_if(m_receivers.begin(), m_receivers.end(), [](const QPointer<QObject>& r) { return !r.isNull(); }));
}

void SatelliteDataProvider::Connect(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return;
    ForgetDestroyedReceivers();
    if (!m_receivers.contains(receiver)) {
        // Only a receiver that is really connected keeps the subscription alive.
        if (!QObject::connect(this, SIGNAL(satelliteDataSig(cvnSatellites)), receiver, NormalizedMember(slot).constData(),
                              Qt::DirectConnection))
            return;
        m_receivers.append(receiver);
    }
    if (m_receivers.size() == 1)
        Subscribe(kSatellitesId);
}

void SatelliteDataProvider::Disconnect(QObject* receiver, const char* slot)
{
    ForgetDestroyedReceivers();
    if (receiver != nullptr && m_receivers.contains(receiver)) {
        QObject::disconnect(this, SIGNAL(satelliteDataSig(cvnSatellites)), receiver,
                            slot != nullptr ? NormalizedMember(slot).constData() : nullptr);
        m_receivers.removeAll(receiver);
    }
    if (m_receivers.isEmpty())
        Unsubscribe(kSatellitesId);
}

cvnSatellites SatelliteDataProvider::Flatten(const cvnSatelliteInfo_t& record)
{
    static_assert(cvnSatellites::kMaxSatellites == cvnSatelliteInfo_t::kMaxSatellites);
    cvnSatellites flat{};
    flat.listLength = record.usedCount;
    flat.satCount = record.inViewCount;
    std::memcpy(flat.list, record.usedList, sizeof flat.list);
    std::memcpy(flat.present, record.inViewList, sizeof flat.present);
    for (int i = 0; i < cvnSatellites::kMaxSatellites; ++i) {
        const cvnSatelliteEntry_t& entry = record.details[i];
        flat.sats[i] = {entry.number, entry.azimuth, entry.elevation, entry.signal, entry.used};
    }
    return flat;
}

void SatelliteDataProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kSatellitesId)
        return;
    if (!ReadItemRecord(FindData(kSatellitesId, index), m_last))
        return;
    emit satelliteDataSig(Flatten(m_last));
}
