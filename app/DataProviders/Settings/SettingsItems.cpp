#include "SettingsItems.h"

#include <QMetaObject>

#include "CvnDataConsumer.h"
#include "SettingsSchema.h"

#include <QObject>

QList<cvnData*> MakeSettingItems(const QList<uint32_t>& ids)
{
    QList<cvnData*> items;
    items.reserve(ids.size());
    for (uint32_t id : ids)
        items.append(new SettingItem(id, true));
    return items;
}

QList<cvnData*> MakeSettingItems(std::initializer_list<uint32_t> ids)
{
    return MakeSettingItems(QList<uint32_t>(ids));
}

QList<cvnData*> MakeSectionSettingItems(int section, int keyCount)
{
    QList<uint32_t> ids;
    for (int key = 0; key < keyCount; ++key)
        ids.append(SettingsSchema::SettingId(section, key));
    return MakeSettingItems(ids);
}

bool ReadSectionArrival(const CvnDataConsumer& consumer, int section, int keyCount, int dataId, int index, int& key,
                        cvnCSettingValue& value)
{
    const auto id = static_cast<uint32_t>(dataId);
    key = static_cast<int>(id & 0xFF);
    if (key >= keyCount || id != SettingsSchema::SettingId(section, key))
        return false;
    return ReadSettingItem(consumer.FindData(id, index), value);
}

bool ReadSettingItem(cvnData* item, cvnCSettingValue& value)
{
    value.Clear();
    auto* setting = dynamic_cast<SettingItem*>(item);
    if (setting == nullptr || setting->Lock() != 0)
        return false;
    setting->GetRecord(value);
    setting->Unlock();
    return true;
}

QString SettingText(const cvnCSettingValue& value)
{
    const char16_t* text = value.GetText();
    return text != nullptr ? QString::fromUtf16(text) : QStringLiteral("");
}

bool ConnectOnce(const QObject* sender, const char* signal, const QObject* receiver, const char* member)
{
    if (sender == nullptr || receiver == nullptr || signal == nullptr || member == nullptr)
        return false;
    QObject::disconnect(sender, signal, receiver, member);
    return static_cast<bool>(QObject::connect(sender, signal, receiver, member, Qt::AutoConnection));
}

QByteArray NormalizedMember(const char* member)
{
    if (member == nullptr || member[0] == 0)
        return QByteArray();
    return QByteArray(1, member[0]) + QMetaObject::normalizedSignature(member + 1);
}
