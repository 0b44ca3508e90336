// The satellite screen's provider: follows the positioning component's satellites item while
// at least one receiver is connected, keeps the last record and hands it on flattened into the
// satellite view's plain record. Interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "ISatelliteDataProvider.h"
#include "cvnSatelliteInfo.h"
#include "cvnSatelliteView.h"

#include <QList>
#include <QPointer>

#include <cstdint>

class SatelliteDataProvider : public CvnDataConsumer, public ISatelliteDataProvider {
    Q_OBJECT

public:
    // LDP_SATELLITES.
    static constexpr uint32_t kSatellitesId = 0x02000005;

    SatelliteDataProvider();
    ~SatelliteDataProvider() override;

    void Connect(QObject* receiver, const char* slot) override;
    void Disconnect(QObject* receiver, const char* slot) override;

    // Counts and both lists, then all 14 details field by field (those past the in-view count
    // as the record holds them).
    static cvnSatellites Flatten(const cvnSatelliteInfo_t& record);

    int ReceiverCount() const;

signals:
    void satelliteDataSig(cvnSatellites satellites);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    // Receivers that were destroyed without disconnecting drop out here.
    void ForgetDestroyedReceivers();

    cvnSatelliteInfo_t m_last;
    // Guarded: a destroyed receiver's address may come back as a new object.
    QList<QPointer<QObject>> m_receivers;
};
