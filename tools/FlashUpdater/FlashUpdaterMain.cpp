// The firmware updater: run once after the reset that the navigation application prepares,
// without arguments, with the image files in the root of the internal storage. Its worker ends
// the program when it is done; nothing else closes the dialog.
#include "cvnFlashLibraries.h"
#include "cvnFlashUpdaterDialog.h"

#include <QApplication>
#include <QMetaObject>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    cvnRecordingFlashLibraries libraries;
    FlashUpdaterDialog dialog(libraries, [] {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    dialog.show();
    return application.exec();
}
