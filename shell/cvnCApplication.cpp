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
    std::shared_ptr<cvnHost::Program> process = cvnHost::Program::Start(Wide(path), arguments, Wide(m_path));
    std::lock_guard lock(m_stateMutex);
    m_process = std::move(process);
    return true;
}

std::shared_ptr<cvnHost::Program> cvnCApplication::Process() const
{
    std::lock_guard lock(m_stateMutex);
    return m_process;
}

bool cvnCApplication::IsRunning() const
{
    const std::shared_ptr<cvnHost::Program> process = Process();
    return process && process->Running();
}

uint32_t cvnCApplication::GetProcessId() const
{
    const std::shared_ptr<cvnHost::Program> process = Process();
    return process ? process->ProcessId() : 0;
}

bool cvnCApplication::WaitForFinished(int milliseconds)
{
    const std::shared_ptr<cvnHost::Program> process = Process();
    if (!process)
        return true;
    return process->Wait(milliseconds < 0 ? 0u : static_cast<uint32_t>(milliseconds));
}

bool cvnCApplication::Kill()
{
    std::shared_ptr<cvnHost::Program> process;
    {
        std::lock_guard lock(m_stateMutex);
        m_link.reset();
        process = std::move(m_process);
        m_process.reset();
    }
    if (!process)
        return false;
    process->Kill();
    return true;
}

void cvnCApplication::ReleaseProcess()
{
    std::lock_guard lock(m_stateMutex);
    m_process.reset();
    m_link.reset();
}

void cvnCApplication::CloseWindows()
{
    if (!IsRunning() || GetLink())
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
    auto copy = std::make_shared<const cvnClientInfo_t>(*link);
    std::lock_guard lock(m_stateMutex);
    m_link = std::move(copy);
    return true;
}

std::shared_ptr<const cvnClientInfo_t> cvnCApplication::GetLink() const
{
    std::lock_guard lock(m_stateMutex);
    return m_link;
}

cvn_ipc_addr_t cvnCApplication::GetLinkAddress() const
{
    const std::shared_ptr<const cvnClientInfo_t> link = GetLink();
    return link ? link->address : 0;
}
