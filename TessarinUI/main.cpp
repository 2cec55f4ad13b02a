#include "LogClient.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    writeLog(L"TessarinUI started (pid %d)", static_cast<int>(QCoreApplication::applicationPid()));
    QLabel label(QStringLiteral("Tessarin: the build works."));
    label.setWindowTitle(QStringLiteral("Tessarin"));
    label.setMinimumSize(360, 120);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
