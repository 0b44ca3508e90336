#include "ToolsDemo.h"

#include "AppScreen.h"

#include <QWidget>

namespace {

ProductDemoMaker& Maker()
{
    static ProductDemoMaker maker;
    return maker;
}

}  // namespace

void SetProductDemoMaker(ProductDemoMaker maker) { Maker() = std::move(maker); }

QWidget* FindProductDemoScreen()
{
    AppLayout* host = AppLayout::Existing();
    if (host == nullptr)
        return nullptr;
    return host->findChild<QWidget*>(QStringLiteral("ProductDemoScreen"));
}

void StartProductDemo()
{
    if (FindProductDemoScreen() == nullptr && Maker())
        Maker()();
}

void StopProductDemo()
{
    if (QWidget* screen = FindProductDemoScreen()) {
        // A closed screen may wait for its deletion; it no longer counts as running.
        screen->setObjectName(QString());
        screen->close();
    }
}
