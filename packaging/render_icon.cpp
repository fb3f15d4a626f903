// render_icon: draws an SVG picture into a square PNG file of a given size,
// for the icon theme's fixed-size folders. It renders with Qt SVG, as the
// window does, so every size shows the picture the window and the about box
// show. It needs no display: the picture is shapes only, which paint into
// an image without the application object (text would need its fonts).
//
//   render_icon INPUT.svg SIZE OUTPUT.png

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: render_icon INPUT.svg SIZE OUTPUT.png\n", stderr);
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  bool ok = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
  const QString output = QString::fromLocal8Bit(argv[3]);
  if (!ok || size < 1 || size > 4096) {
    std::fprintf(stderr, "render_icon: bad size \"%s\"\n", argv[2]);
    return 2;
  }

  QSvgRenderer renderer(input);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read \"%s\"\n", argv[1]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, size, size));
  }
  if (!image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write \"%s\"\n", argv[3]);
    return 1;
  }
  return 0;
}
