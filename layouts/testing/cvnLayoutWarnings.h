// Qt's warnings while it lives, for the layout tests: the builder reports a row that does not fit
// its class or parent, or a setting that does not apply, there. One at a time.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace cvnLayoutTesting {

class WarningLog {
public:
    // builderOnly: only the builder's own reports ("layout ..."); the widgets' pass.
    explicit WarningLog(bool builderOnly = false)
    {
        s_warnings.clear();
        s_builderOnly = builderOnly;
        m_previous = qInstallMessageHandler(&Record);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<std::string>& Warnings() const { return s_warnings; }
    std::string All() const
    {
        std::string all;
        for (const std::string& warning : s_warnings)
            all += warning + "\n";
        return all;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        if (s_builderOnly && !message.startsWith(QLatin1String("layout ")))
            return;
        s_warnings.push_back(message.toStdString());
    }
    static inline std::vector<std::string> s_warnings;
    static inline bool s_builderOnly = false;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace cvnLayoutTesting
