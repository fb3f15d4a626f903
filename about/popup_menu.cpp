#include "about/popup_menu.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPoint>

#include <utility>

namespace runeweave {
namespace {

// Qt closes a popup on a mouse press outside it and then hands the same
// press on to the widget beneath. A press on the menu's own button would
// then click the button on release and open the menu again at once; this
// filter stops that press, as Qt's own menu buttons do.
class PressOnButtonEndsHere : public QObject {
 public:
  PressOnButtonEndsHere(QAbstractButton& button, QMenu& menu) : button_(button), menu_(menu) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &menu_ && event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint global = mouse->globalPosition().toPoint();
      if (!menu_.rect().contains(menu_.mapFromGlobal(global)) &&
          button_.rect().contains(button_.mapFromGlobal(global))) {
        menu_.setAttribute(Qt::WA_NoMouseReplay);
      }
    }
    return false;
  }

 private:
  QAbstractButton& button_;
  QMenu& menu_;
};

}  // namespace

PopupMenuUnderButton::PopupMenuUnderButton(TickClock clock, MenuShower show)
    : clock_(std::move(clock)), show_(std::move(show)) {}

bool PopupMenuUnderButton::operator()(QAbstractButton& button, QMenu& menu) {
  if (last_button_ == &button && last_menu_ == &menu &&
      static_cast<std::uint32_t>(clock_() - closed_at_) < kReopenDelayMs) {
    last_button_ = nullptr;
    last_menu_ = nullptr;
    return false;
  }
  show_(button, menu, button.mapToGlobal(QPoint(0, button.height())));
  closed_at_ = clock_();
  last_button_ = &button;
  last_menu_ = &menu;
  return true;
}

std::uint32_t PopupMenuUnderButton::SystemTickCount() {
  // Milliseconds of the monotonic clock, cut to 32 bits like a tick count.
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return static_cast<std::uint32_t>(started.elapsed());
}

void PopupMenuUnderButton::ExecMenuUnderButton(QAbstractButton& button, QMenu& menu, const QPoint& at) {
  PressOnButtonEndsHere filter(button, menu);
  menu.setAttribute(Qt::WA_NoMouseReplay, false);
  menu.installEventFilter(&filter);
  menu.exec(at);
  menu.removeEventFilter(&filter);
}

}  // namespace runeweave
