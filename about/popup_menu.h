// PopupMenuUnderButton: a button that opens a menu below itself, where a
// second press on the button while its menu is open only closes the menu.

#ifndef RUNEWEAVE_ABOUT_POPUP_MENU_H_
#define RUNEWEAVE_ABOUT_POPUP_MENU_H_

#include <QPointer>

#include <cstdint>
#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QMenu;
class QPoint;
QT_END_NAMESPACE

namespace runeweave {

class PopupMenuUnderButton {
 public:
  // The system's millisecond tick count, a 32-bit count that wraps around.
  using TickClock = std::function<std::uint32_t()>;
  // Shows `menu` for `button` with its top-left corner at the screen point
  // `at` and returns once the menu has closed.
  using MenuShower = std::function<void(QAbstractButton& button, QMenu& menu, const QPoint& at)>;

  // A click that comes sooner than this after the button's menu closed is
  // the click that closed it.
  static constexpr std::uint32_t kReopenDelayMs = 100;

  explicit PopupMenuUnderButton(TickClock clock = SystemTickCount, MenuShower show = ExecMenuUnderButton);

  // Shows `menu` with its top-left corner at the button's bottom-left corner
  // and remembers, once it has closed, the button, the menu and the time.
  // But if the same button and menu are the remembered ones and fewer than
  // kReopenDelayMs have passed (an unsigned difference of tick counts), it
  // only forgets them and shows nothing. Returns whether the menu was shown.
  bool operator()(QAbstractButton& button, QMenu& menu);

  static std::uint32_t SystemTickCount();

  // Runs `menu` modally at `at`. A mouse press on `button` that closes the
  // menu ends there: it neither presses nor clicks the button, as with a
  // button's own drop-down menu.
  static void ExecMenuUnderButton(QAbstractButton& button, QMenu& menu, const QPoint& at);

 private:
  TickClock clock_;
  MenuShower show_;
  // What was shown last; these clear themselves when the objects go.
  QPointer<QAbstractButton> last_button_;
  QPointer<QMenu> last_menu_;
  std::uint32_t closed_at_ = 0;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ABOUT_POPUP_MENU_H_
