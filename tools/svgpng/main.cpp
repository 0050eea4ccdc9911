// svgpng <in.svg> <out.png> <size>
//
// Draws an SVG picture as a square PNG of size x size pixels with a transparent
// background, through Qt's SVG image plugin (the program's own renderer for its
// pictures). Exit status: 0 done, 1 the picture could not be read or written, 2 a command
// line that cannot be used.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int size = args.size() == 4 ? args.at(3).toInt(&ok) : 0;
    if (!ok || size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: svgpng <in.svg> <out.png> <size 1..4096>\n");
        return 2;
    }
    QImageReader reader(args.at(1), "svg");
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "svgpng: cannot read %s: %s\n", qPrintable(args.at(1)), qPrintable(reader.errorString()));
        return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "svgpng: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
