// How every list starts the import and export flows: the flow of the store's kind, returning
// to the list's flow. Installed once at start-up.
#pragma once

void InstallImportExportLinks();
