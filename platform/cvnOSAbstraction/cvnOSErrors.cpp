// Last error and failure reports of the operating-system abstraction.
#include "cvnOSAbstraction.h"
#include "cvnOSReport.h"

#include "cvnHost.h"

#include <atomic>
#include <string>

namespace {

void DebugReport(const char* source, int line, const char* text)
{
    std::string report = source ? source : "";
    report += " Ln:" + std::to_string(line) + "\r\n<<<ERROR>>>-->";
    report += text ? text : "";
    report += "\r\n\n";
    cvnHost::DebugOutput(cvnHost::ToUtf16(report));
}

std::atomic<cvnOSErrorReporter> g_reporter{DebugReport};

}  // namespace

void cvnOSReportError(const char* source, int line, const char* text)
{
    g_reporter.load(std::memory_order_acquire)(source, line, text);
}

void cvnOS_SetErrorReporter(cvnOSErrorReporter reporter)
{
    g_reporter.store(reporter ? reporter : DebugReport, std::memory_order_release);
}

uint32_t cvnOS_GetLastError()
{
    return cvnHost::LastError();
}
