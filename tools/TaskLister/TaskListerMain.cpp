// The process manager, started from the navigation application's hidden menu. No arguments.
#include "cvnTaskListerDialog.h"

#include "cvnHostWindows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Its hidden main window: a second instance finds it and ends.
    std::unique_ptr<cvnHost::Window> window = cvnHost::Window::Create(
        u"TARNIVEL", [](cvnHost::WindowHandle, uint32_t, cvnHost::WParam, cvnHost::LParam) -> cvnHost::LResult { return 0; });
    if (!window)
        return 0;
    std::unique_ptr<cvnITaskSource> source = cvnMakeHostTaskSource();
    cvnTaskListerDialog dialog(*source);
    dialog.exec();
    return 0;
}
