// PopupMenuUnderButton: where the menu shows, the 100 ms rule on a clock of
// the test's own and on the system's, and a real menu closed by a press on
// its button.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <vector>

#include "about/popup_menu.h"

using namespace runeweave;

namespace {

// One click on a button: how long after the previous menu closed it comes,
// which button and menu it names, and whether the menu should show.
struct Click {
  std::uint32_t after_ms;
  int button;
  int menu;
  bool shows;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Click>)

class PopupMenuUnderButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheMenuAtTheButtonsBottomLeftCorner();
  void clicksRightAfterTheMenuClosed_data();
  void clicksRightAfterTheMenuClosed();
  void aPressOnTheButtonOnlyClosesItsOpenMenu_data();
  void aPressOnTheButtonOnlyClosesItsOpenMenu();
  void theSystemClockMoves();
};

void PopupMenuUnderButtonTest::showsTheMenuAtTheButtonsBottomLeftCorner() {
  QWidget window;
  window.resize(300, 200);
  QPushButton button(QStringLiteral("Info"), &window);
  button.setGeometry(40, 60, 122, 33);
  QMenu menu(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QAbstractButton* shown_for = nullptr;
  QMenu* shown = nullptr;
  QPoint shown_at;
  PopupMenuUnderButton popup([] { return std::uint32_t{1000}; },
                             [&](QAbstractButton& b, QMenu& m, const QPoint& at) {
                               shown_for = &b;
                               shown = &m;
                               shown_at = at;
                             });
  QVERIFY(popup(button, menu));
  QCOMPARE(shown_for, &button);
  QCOMPARE(shown, &menu);
  QCOMPARE(shown_at, window.mapToGlobal(QPoint(40, 60 + 33)));
}

void PopupMenuUnderButtonTest::clicksRightAfterTheMenuClosed_data() {
  QTest::addColumn<std::uint32_t>("start");
  QTest::addColumn<std::vector<Click>>("clicks");

  QTest::newRow("a second click only closes, a third opens")
      << std::uint32_t{5000} << std::vector<Click>{{0, 0, 0, true}, {30, 0, 0, false}, {30, 0, 0, true}};
  QTest::newRow("99 ms after closing: still the closing click")
      << std::uint32_t{5000} << std::vector<Click>{{0, 0, 0, true}, {99, 0, 0, false}};
  QTest::newRow("100 ms after closing: a click of its own")
      << std::uint32_t{5000} << std::vector<Click>{{0, 0, 0, true}, {100, 0, 0, true}};
  QTest::newRow("the tick count wraps around while the menu is closed")
      << std::uint32_t{0xFFFFFFC0u} << std::vector<Click>{{0, 0, 0, true}, {80, 0, 0, false}, {500, 0, 0, true}};
  QTest::newRow("another button opens its menu at once")
      << std::uint32_t{5000} << std::vector<Click>{{0, 0, 0, true}, {10, 1, 0, true}};
  QTest::newRow("another menu on the same button opens at once")
      << std::uint32_t{5000} << std::vector<Click>{{0, 0, 0, true}, {10, 0, 1, true}};
}

void PopupMenuUnderButtonTest::clicksRightAfterTheMenuClosed() {
  QFETCH(std::uint32_t, start);
  QFETCH(std::vector<Click>, clicks);

  QWidget window;
  QPushButton buttons[2] = {QPushButton(&window), QPushButton(&window)};
  QMenu menus[2] = {QMenu(&window), QMenu(&window)};

  // Each menu stays open for 40 ms of the test's clock.
  std::uint32_t now = start;
  int shown = 0;
  PopupMenuUnderButton popup([&] { return now; },
                             [&](QAbstractButton&, QMenu&, const QPoint&) {
                               ++shown;
                               now += 40;
                             });
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    const Click& click = clicks[i];
    now += click.after_ms;
    const int before = shown;
    const bool showed = popup(buttons[click.button], menus[click.menu]);
    QVERIFY2(showed == click.shows, qPrintable(QStringLiteral("click %1").arg(i + 1)));
    QCOMPARE(shown - before, click.shows ? 1 : 0);
  }
}

void PopupMenuUnderButtonTest::aPressOnTheButtonOnlyClosesItsOpenMenu_data() {
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<bool>("handedOn");

  // Qt closes a popup on a press outside it and hands the press on to the
  // widget beneath, unless the popup says no: a press on "Info" would
  // otherwise click it on release and open the menu again.
  QTest::newRow("on the button") << QPoint(100, 76) << false;
  QTest::newRow("beside the button") << QPoint(250, 30) << true;
}

void PopupMenuUnderButtonTest::aPressOnTheButtonOnlyClosesItsOpenMenu() {
  QFETCH(QPoint, press);
  QFETCH(bool, handedOn);

  QWidget window;
  window.resize(300, 200);
  QPushButton button(QStringLiteral("Info"), &window);
  button.setGeometry(40, 60, 122, 33);
  QMenu menu(&window);
  menu.addAction(QStringLiteral("Acknowledgements..."));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // The real menu, pressed while open.
  std::uint32_t now = 1000;
  PopupMenuUnderButton popup([&] { return now; });
  QTimer::singleShot(0, &window, [&] {
    QVERIFY(menu.isVisible());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, press);
  });
  QTimer failsafe;  // a menu left open would block the test
  connect(&failsafe, &QTimer::timeout, &menu, &QMenu::close);
  failsafe.start(5000);
  QVERIFY(popup(button, menu));
  QVERIFY(!menu.isVisible());
  QCOMPARE(!menu.testAttribute(Qt::WA_NoMouseReplay), handedOn);
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, press);

  // The menu opens as usual on the next click.
  QTimer::singleShot(0, &menu, &QMenu::close);
  now += PopupMenuUnderButton::kReopenDelayMs;
  QVERIFY(popup(button, menu));
  QVERIFY(!menu.testAttribute(Qt::WA_NoMouseReplay));
}

void PopupMenuUnderButtonTest::theSystemClockMoves() {
  // On the system's own clock two clicks 300 ms apart both open the menu,
  // and the clock counts the time between them.
  QWidget window;
  QPushButton button(&window);
  QMenu menu(&window);
  int shown = 0;
  PopupMenuUnderButton popup(PopupMenuUnderButton::SystemTickCount,
                             [&](QAbstractButton&, QMenu&, const QPoint&) { ++shown; });
  const std::uint32_t before = PopupMenuUnderButton::SystemTickCount();
  QVERIFY(popup(button, menu));
  QTest::qSleep(300);
  QVERIFY(popup(button, menu));
  QCOMPARE(shown, 2);
  const std::uint32_t elapsed = PopupMenuUnderButton::SystemTickCount() - before;
  QVERIFY2(elapsed >= 300 && elapsed < 60000, qPrintable(QString::number(elapsed)));
}

QTEST_MAIN(PopupMenuUnderButtonTest)
#include "popup_menu_test.moc"
