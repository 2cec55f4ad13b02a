#include "Gallery.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetGallery gallery;
    gallery.show();
    return app.exec();
}
