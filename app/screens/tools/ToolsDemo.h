// The product demonstration as the tools menu runs it: it is running while the layout host
// holds the demo screen ("ProductDemoScreen"). The demo screen comes with the service screens,
// which install its maker; until then starting the demonstration shows nothing.
#pragma once

#include <functional>

class QWidget;

// Makes and runs the demo screen under the layout host.
using ProductDemoMaker = std::function<void()>;
// An empty maker removes the one there is.
void SetProductDemoMaker(ProductDemoMaker maker);

// The demo screen, or null.
QWidget* FindProductDemoScreen();
// Runs the maker when no demo screen exists.
void StartProductDemo();
// Closes the demo screen when there is one.
void StopProductDemo();
