// pictosort_icon_png SVG SIZE OUTPUT
//
// Draws the SVG at SIZE × SIZE pixels and writes it as a PNG, for the icon theme's fixed sizes, which software
// centres and desktops without an SVG renderer use.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Qt Core's application is enough for the image plugins, and asks nothing of a display or the session.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool sizeOk = false;
    const int size = arguments.size() == 4 ? arguments.at(2).toInt(&sizeOk) : 0;
    if (!sizeOk || size < 1) {
        std::fprintf(stderr, "usage: pictosort_icon_png SVG SIZE OUTPUT\n");
        return 2;
    }
    QImageReader reader(arguments.at(1), "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "pictosort_icon_png: %s: %s\n", qPrintable(arguments.at(1)),
                     qPrintable(reader.errorString()));
        return 1;
    }
    QSaveFile output(arguments.at(3));
    if (!output.open(QIODevice::WriteOnly) || !image.save(&output, "PNG") || !output.commit()) {
        std::fprintf(stderr, "pictosort_icon_png: %s: %s\n", qPrintable(arguments.at(3)),
                     qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
