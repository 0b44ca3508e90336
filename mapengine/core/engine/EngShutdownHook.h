// What closing the maps (also at engine shutdown) runs for the layers above the core: one hook, installed by the map
// service (the guided tour closes through it). The core knows nothing of what it closes.
#pragma once

using EngShutdownHook = void (*)();

// Null uninstalls.
void EngSetShutdownHook(EngShutdownHook hook);
// Runs the installed hook, if any.
void EngRunShutdownHook();
