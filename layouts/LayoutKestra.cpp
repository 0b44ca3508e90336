// The layouts library: one descriptor per layout record, registered in the records' order.
#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"

#include "cvnCLayoutFactory.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnLayoutEntryPoints.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <utility>

namespace {

using cvnLayoutKestra::kLayoutCount;
using cvnLayoutKestra::kLayouts;
using cvnLayoutKestra::LayoutRecord;

constexpr const char* kSizeSuffix = "240x320";

QString ProxyName(const LayoutRecord& record)
{
    return QString::fromLatin1(record.baseName) + QLatin1String(kSizeSuffix) + QLatin1String("_proxy");
}

class TableLayout final : public cvnCLayoutFactory {
public:
    constexpr explicit TableLayout(const LayoutRecord* record) : m_record(record) {}

    void setupUi(int reserved, QWidget* target) override
    {
        const LayoutRecord& record = *m_record;
        auto* proxy = new cvnCLayoutProxy(target);
        proxy->setObjectName(ProxyName(record));
        if (target->objectName().isEmpty())
            target->setObjectName(QString::fromLatin1(record.baseName) + QLatin1String(kSizeSuffix));
        cvnLayoutKestra::ResizeTarget(record.table, target, record.width, record.height);
        if (record.table)
            cvnLayoutKestra::BuildRows(*record.table, proxy);
        QMetaObject::connectSlotsByName(target);
        proxy->setGeometry(target->rect());
        retranslateUi(reserved, target);
    }

    void retranslateUi(int, QWidget* target) override
    {
        QWidget* proxy = target->findChild<QWidget*>(ProxyName(*m_record));
        if (!proxy)
            return;
        cvnLayoutKestra::ApplyTexts(*m_record, proxy, target);
    }

    const char* BaseName() const { return m_record->baseName; }

private:
    const LayoutRecord* m_record;
};

template <std::size_t... I>
constexpr std::array<TableLayout, kLayoutCount> MakeDescriptors(std::index_sequence<I...>)
{
    return {TableLayout(&kLayouts[I])...};
}

// Built at compile time: loading and unloading the library do no work for them.
constinit std::array<TableLayout, kLayoutCount> g_descriptors =
    MakeDescriptors(std::make_index_sequence<kLayoutCount>());

std::string LayoutName(const TableLayout& descriptor)
{
    return std::string(descriptor.BaseName()) + kSizeSuffix;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int RegisterLayout(cvnCLayoutRegistry* registry)
{
    for (TableLayout& descriptor : g_descriptors)
        registry->RegisterLayout(LayoutName(descriptor).c_str(), &descriptor);
    return 1;
}

extern "C" __attribute__((visibility("default"))) int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    for (TableLayout& descriptor : g_descriptors)
        registry->UnregisterLayout(LayoutName(descriptor).c_str(), &descriptor);
    return 1;
}
