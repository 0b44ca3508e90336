// What the settings objects and providers share as bus consumers: one locking item per
// setting they follow, the value copied out under that lock, and signal connectors that
// never connect twice.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <initializer_list>

#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"

class CvnDataConsumer;
class QObject;

using SettingItem = cvnCDataItem<cvnCSettingValue>;

// One item per identifier, in that order, each with its own lock; for the consumer base.
QList<cvnData*> MakeSettingItems(std::initializer_list<uint32_t> ids);
QList<cvnData*> MakeSettingItems(const QList<uint32_t>& ids);
// The items of keys 0 to keyCount - 1 of one section of the settings schema.
QList<cvnData*> MakeSectionSettingItems(int section, int keyCount);
// For a consumer of such items: the key and value of an arrival; false when the arrival is of
// another section (another object's values) or its value cannot be read.
bool ReadSectionArrival(const CvnDataConsumer& consumer, int section, int keyCount, int dataId, int index, int& key,
                        cvnCSettingValue& value);
// The item's value, copied under its lock; false (value empty) when the lock fails or the
// item is not a setting item.
bool ReadSettingItem(cvnData* item, cvnCSettingValue& value);
// A text value as a QString; empty for a value without text.
QString SettingText(const cvnCSettingValue& value);

// Any item's record, copied under its lock; false when the item carries another record or the
// lock fails.
template <class TRecord>
bool ReadItemRecord(cvnData* item, TRecord& record)
{
    auto* typed = dynamic_cast<cvnCDataItem<TRecord>*>(item);
    if (typed == nullptr || typed->Lock() != 0)
        return false;
    typed->GetRecord(record);
    typed->Unlock();
    return true;
}

// A signal or slot text as the connect operations take it: the code character stays in front,
// the rest as Qt spells the signature. Empty for none.
QByteArray NormalizedMember(const char* member);

// Disconnects the signal from the member, then connects it (automatic connection): calling
// it twice connects once. False when Qt refuses the connection.
bool ConnectOnce(const QObject* sender, const char* signal, const QObject* receiver, const char* member);
