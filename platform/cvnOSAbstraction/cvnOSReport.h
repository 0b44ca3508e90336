// The layer's own failure reports, through the reporter that cvnOS_SetErrorReporter installs.
#pragma once

void cvnOSReportError(const char* source, int line, const char* text);
