// What the satellite screen asks of its flow: the satellites in view as the widget's record,
// through the signal satelliteDataSig(cvnSatellites). The slot text is Qt's SLOT() form.
#pragma once

class QObject;

class ISatelliteDataProvider {
public:
    virtual ~ISatelliteDataProvider() = default;

    // Connects the receiver once however often it asks (direct connection); the first
    // receiver starts the subscription to the satellites item.
    virtual void Connect(QObject* receiver, const char* slot) = 0;
    // The last receiver to leave ends the subscription.
    virtual void Disconnect(QObject* receiver, const char* slot) = 0;
};
