#include "SettingsItems.h"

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
