// A drag source for scripts/try-window-keys.sh, as a file manager is one:
// a small window titled "drag source" that, on a left mouse press, drags
// the file named on its command line (text/uri-list, copy only) through
// the X server to wherever the pointer lets go. When the drag is over it
// prints what the target did ("copy", or "none" when nothing took it) and,
// two seconds later, exits: 0 for a copy and 1 otherwise.
//
//   drag_source FILE

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

constexpr int kStayMs = 2000;

class DragSource : public QWidget {
 public:
  explicit DragSource(QUrl file) : file_(std::move(file)) {
    setWindowTitle(QStringLiteral("drag source"));
    resize(160, 100);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || started_) return;
    started_ = true;
    auto* mime = new QMimeData;
    mime->setUrls({file_});
    auto* drag = new QDrag(this);  // owns the data
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    QTextStream(stdout) << (action == Qt::CopyAction     ? "copy"
                            : action == Qt::IgnoreAction ? "none"
                                                         : "other")
                        << Qt::endl;
    // The target reads the file's name from this program while it takes
    // the drop, after exec() is back: stay for that.
    QTimer::singleShot(kStayMs, [action] { QCoreApplication::exit(action == Qt::CopyAction ? 0 : 1); });
  }

 private:
  QUrl file_;
  bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) {
    std::fputs("usage: drag_source FILE\n", stderr);
    return 2;
  }
  DragSource window(QUrl::fromLocalFile(arguments.at(1)));
  window.show();
  return app.exec();
}
