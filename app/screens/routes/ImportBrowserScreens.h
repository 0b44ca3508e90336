// Puts the browser screens into the import and export flows: the source choice (also the
// export target, titled "Export To") and the file browser. Called once at start-up.
#pragma once

void InstallImportBrowserScreens();
