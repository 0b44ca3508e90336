#include "cvnCApplication.h"

#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCloseMessage = 0x0010;
// The health monitor's window class, as the host folds class names.
constexpr char16_t kHealthMonitorClass[] = u"vigilo";

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

cvnCApplication::cvnCApplication() = default;

cvnCApplication::~cvnCApplication()
{
    if (IsRunning())
        Kill();
    m_link.reset();
    m_process.reset();
}

bool cvnCApplication::GetFullPath(QString& out) const
{
    if (m_path.isEmpty() || m_fileName.isEmpty())
        return false;
    out = m_path;
    if (!m_path.endsWith(QLatin1Char('\\')) && !m_path.endsWith(QLatin1Char('/')))
        out += QLatin1Char('\\');
    out += m_fileName;
    return true;
}

bool cvnCApplication::RefreshVersion()
{
    QString path;
    if (!GetFullPath(path))
        return false;
    cvnFileVersion_t version;
    const std::u16string wide = Wide(path);
    if (!cvnGetFileVersion(wide.c_str(), &version))
        return false;
    if (version == m_version)
        return false;
    m_version = version;
    return true;
}

bool cvnCApplication::Start(bool force)
{
    if (IsRunning())
        return true;
    if (!m_autoStart && !force)
        return true;
    QString path;
    if (!GetFullPath(path))
        return false;
    std::vector<std::u16string> arguments;
    for (const QString& argument : m_arguments)
        arguments.push_back(Wide(argument));
    // The previous process has ended by now; a program that cannot run leaves no process.
    m_process = cvnHost::Program::Start(Wide(path), arguments, Wide(m_path));
    return true;
}

bool cvnCApplication::IsRunning() const
{
    return m_process && m_process->Running();
}

uint32_t cvnCApplication::GetProcessId() const
{
    return m_process ? m_process->ProcessId() : 0;
}

bool cvnCApplication::WaitForFinished(int milliseconds)
{
    if (!m_process)
        return true;
    return m_process->Wait(milliseconds < 0 ? 0u : static_cast<uint32_t>(milliseconds));
}

bool cvnCApplication::Kill()
{
    m_link.reset();
    if (!m_process)
        return false;
    m_process->Kill();
    m_process.reset();
    return true;
}

void cvnCApplication::ReleaseProcess()
{
    m_process.reset();
    m_link.reset();
}

void cvnCApplication::CloseWindows()
{
    if (!IsRunning() || m_link)
        return;
    const uint32_t processId = GetProcessId();
    for (const cvnHost::WindowInfo& window : cvnHost::EnumWindows()) {
        if (window.processId != processId || window.className == kHealthMonitorClass)
            continue;
        cvnHost::PostMessage(window.handle, kCloseMessage, 0, 0);
    }
}

bool cvnCApplication::SetLink(const cvnClientInfo_t* link)
{
    if (link == nullptr)
        return false;
    m_link = std::make_shared<cvnClientInfo_t>(*link);
    return true;
}
