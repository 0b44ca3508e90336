// The two entry points every layout library exports. Each receives the registry of the host
// that loads the library and registers into (or unregisters from) exactly that object, through
// its virtual RegisterLayout / UnregisterLayout, so a library needs no symbol of its host.
// Both return 1.
#pragma once

class cvnCLayoutRegistry;

using cvnLayoutRegisterEntry = int (*)(cvnCLayoutRegistry* registry);
using cvnLayoutUnregisterEntry = int (*)(cvnCLayoutRegistry* registry);

constexpr const char* kRegisterLayoutEntryName = "RegisterLayout";
constexpr const char* kUnregisterLayoutEntryName = "UnregisterLayout";

// Declared here so that a library's definitions are checked against these signatures.
extern "C" int RegisterLayout(cvnCLayoutRegistry* registry);
extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry);
