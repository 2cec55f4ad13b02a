#include "Gallery.h"

#include <QApplication>
#include <QTimer>

// widget_gallery [--snapshot file.png]: shows the gallery, or writes one
// picture of it (after the busy animations have started) and ends.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetGallery gallery;
    gallery.show();
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--snapshot"));
    if (at > 0 && at + 1 < args.size()) {
        QTimer::singleShot(300, &gallery, [&] {
            const bool saved = gallery.grab().save(args.at(at + 1));
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
