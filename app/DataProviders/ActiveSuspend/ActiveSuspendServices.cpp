#include "ActiveSuspendServices.h"

#include "TescaApplication.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"

#include <QCoreApplication>

namespace {

class DefaultActiveSuspendServices : public IActiveSuspendServices {
public:
    QObject* ShowWaitPopup(const QString& text, const QString& iconPath, int timeoutMs) override
    {
        // Widgets need the widget application; a program without one shows nothing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            return nullptr;
        TescaMainFrame* frame = TescaMainFrame::Instance();
        auto* popup = new TescaInfoPopup(frame, text, iconPath, nullptr, 0, timeoutMs);
        // Over a still picture of the screen, on top of everything.
        popup->UseScreenshotBackground();
        popup->raise();
        popup->show();
        return popup;
    }
    void CloseWaitPopup(QObject* popup) override
    {
        if (auto* widget = qobject_cast<QWidget*>(popup))
            widget->close();
    }
    void EnableHwButtons(bool enabled) override
    {
        if (auto* application = qobject_cast<TescaApplication*>(QCoreApplication::instance()))
            application->EnableHwButtons(enabled);
    }
};

IActiveSuspendServices* g_services = nullptr;

}  // namespace

void SetActiveSuspendServices(IActiveSuspendServices* services)
{
    g_services = services;
}

IActiveSuspendServices& GetActiveSuspendServices()
{
    static DefaultActiveSuspendServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}
