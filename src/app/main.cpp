#include "app/splashform.h"
#include "ui/hoofdform.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnek"));

    // The splash checks for the settings file as it is created and stays up while the main window
    // is created, the PTC start-up dialogue included.
    auto splash = std::unique_ptr<TSplashForm>(TSplashForm::showDesignTime());

    THoofdForm mainWindow;
    if (!mainWindow.FormCreate())
        return 0;
    mainWindow.CreateDialogs();
    splash.reset();

    mainWindow.show();
    return QApplication::exec();
}
