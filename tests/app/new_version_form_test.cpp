// The update popup on its own: where it sits, what it says, how it shows
// and closes itself, where its link leads, and which presses drag it.

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <memory>

#include "app/new_version_form.h"
#include "net/web_host.h"

using namespace runeweave;

namespace {

// Builds real TNewVer popups on the desktop, lets the event loop show them, then clicks, drags or
// photographs them and compares what came of it. The popup reaches the outside through the
// services handed to it, so a recorder stands in for the browser and the window system and keeps
// what was asked of them. The popup shows itself some time after construction, so tests that need
// it on the screen wait for that first. The closing countdown is one value shared by all popups,
// so it has to be set again before each test. The painting test reads pixels back from the popup
// and judges them by contrast instead of by fixed colours.
struct Opened {
  QList<QUrl> urls;
  bool windowSystemMoves = false;  // what startSystemMove answers
  int systemMoves = 0;             // drags offered to the window system
  UiServices services() {
    UiServices ui;
    // The lambdas hold this recorder by pointer, so it has to outlive any popup that may call
    // them. The tests that click or drag therefore declare it as a local ahead of the popup.
    ui.openUrl = [this](const QUrl& url) {
      urls.append(url);
      return true;
    };
    ui.startSystemMove = [this](QWindow&) {
      ++systemMoves;
      return windowSystemMoves;
    };
    return ui;
  }
};

// Sends a mouse event to `widget` at its centre, moved by `offset` on the
// screen, as the pointer would.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint offset = {}) {
  // Local and global positions get the same offset, so they describe one point. Both start from
  // where the widget stands now, not from where it stood at the press.
  const QPointF local = QPointF(widget->rect().center()) + QPointF(offset);
  const QPointF global = QPointF(widget->mapToGlobal(widget->rect().center())) + QPointF(offset);
  // The buttons still down after the event: none after a release. A move names no button as its
  // cause, so this mask is how a handler learns that one is held.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  // sendEvent returns after the handlers have run, so the caller can check the popup on its next
  // line.
  QApplication::sendEvent(widget, &event);
}

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance: each channel is made linear, then weighted. White gives 1 and black 0, so
  // their contrast is 1.05 / 0.05 = 21, and two equal colours give 1. Taking the larger and the
  // smaller value below makes the order of the arguments irrelevant.
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What `popup` paints where `part` lies: the colour most of it has (the
// background) and the one that stands out from it most (the letters).
struct Painted {
  QColor background;
  QColor ink;
};

// Counts the pixels of each colour in the area, takes the most frequent one as background, then
// looks for the colour with the highest contrast to it. Smoothed letter edges lie between the two,
// so the solid core of a letter wins. `part` has to be a descendant of `popup`, as mapTo needs it.
Painted PaintedColours(QWidget& popup, QWidget* part) {
  // The popup is grabbed, not the part alone, so whatever lies behind a part that paints no
  // background of its own is in the picture too.
  const QImage image = popup.grab(QRect(part->mapTo(&popup, QPoint(0, 0)), part->size()))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb background = 0;
  // Starting below zero lets the first colour in, whatever its count.
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  }
  // Ink starts as the background itself, so an area of a single colour reports a contrast of 1 and
  // fails the tests' limits.
  QColor ink = QColor(background);
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (Contrast(QColor(it.key()), QColor(background)) > Contrast(ink, QColor(background))) ink = QColor(it.key());
  }
  return {QColor(background), ink};
}

// A dark palette of the kind dark desktop themes give.
QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35);
  const QColor text(0xE8, 0xE8, 0xE8);
  // This constructor derives a whole palette from one button colour; the roles the popup may draw
  // with are then set outright, for all colour groups.
  QPalette palette(window);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

}  // namespace

class NewVersionFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() before each test function and each data row. Without it a countdown run
  // down by one test would carry over and could close the next test's popup early.
  void init() { TNewVer::CloseCountdown() = 11; }

  void sitsAtTheTopRightCornerAndSaysWhatIsNew() {
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), Opened().services());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(popup.size(), QSize(320, 68));
    // The place is 5 pixels in from the top and right edges of the full screen, not of the area
    // left free by panels. On a screen 1920 wide at the origin that is x = 1920 - 320 - 5 = 1595,
    // y = 5.
    QCOMPARE(popup.pos(), QPoint(screen.x() + screen.width() - 320 - 5, screen.y() + 5));
    QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(popup.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("UPDATE AVAILABLE"));
    QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral("Click to download Runeweave 2.4"));
  }

  void showsItselfAndClosesWhenTheCountdownRunsOut() {
    TNewVer::CloseCountdown() = 2;
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), Opened().services());
    QVERIFY(!popup.isVisible());  // created hidden
    QTRY_VERIFY(popup.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 5000);
    // The value stays at 0 after closing; nothing winds it up again.
    QCOMPARE(TNewVer::CloseCountdown(), 0);
  }

  void theCountdownIsSharedAndNeverReset() {
    TNewVer::CloseCountdown() = 3;
    auto first = std::make_unique<TNewVer>(QStringLiteral("R"), QStringLiteral("1"), QString(), Opened().services());
    QTRY_COMPARE_WITH_TIMEOUT(TNewVer::CloseCountdown(), 2, 3000);
    // The first popup goes while the count stands at 2. The second has to carry on from there, so
    // its first step gives 1.
    first.reset();
    TNewVer second(QStringLiteral("R"), QStringLiteral("1"), QString(), Opened().services());
    QTRY_COMPARE_WITH_TIMEOUT(TNewVer::CloseCountdown(), 1, 3000);
  }

  void linkTarget_data() {
    QTest::addColumn<QString>("downloadUrl");
    QTest::addColumn<bool>("usedAsIs");
    QTest::newRow("https") << QStringLiteral("https://dl.example/r.zip") << true;
    // The scheme is matched without regard to case.
    QTest::newRow("http in capitals") << QStringLiteral("HTTP://dl.example/r.zip") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("file path") << QStringLiteral("C:\\setup.exe") << false;
    QTest::newRow("another scheme") << QStringLiteral("ftp://dl.example/r.zip") << false;
    // Begins with the letters "http" yet is another scheme, so comparing that prefix alone would
    // wrongly let it through.
    QTest::newRow("almost http") << QStringLiteral("httpx://dl.example") << false;
  }

  void linkTarget() {
    QFETCH(QString, downloadUrl);
    QFETCH(bool, usedAsIs);
    // Both sides are QUrl values, so they go through the same normalising: the scheme written in
    // capitals comes out in lower case on either side.
    const QUrl expected = usedAsIs ? QUrl(downloadUrl) : QUrl(HomePageAddress());
    QCOMPARE(TNewVer::LinkTarget(downloadUrl), expected);
    QCOMPARE(HomePageAddress(), QStringLiteral("http://") + WebHost() + u'/');

    // Clicking the link opens it and closes the popup.
    Opened opened;
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), downloadUrl, opened.services());
    QTRY_VERIFY(popup.isVisible());
    QLabel* link = popup.findChild<QLabel*>(QStringLiteral("Label2"));
    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also proves that one click opens the address once.
    QCOMPARE(opened.urls, QList<QUrl>{expected});
    QVERIFY(!popup.isVisible());
  }

  void theCloseButtonClosesWithoutOpeningAnything() {
    Opened opened;
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), opened.services());
    QTRY_VERIFY(popup.isVisible());
    auto* close = popup.findChild<QPushButton*>(QStringLiteral("Button1"));
    QCOMPARE(close->size(), QSize(22, 22));
    QVERIFY(!close->icon().isNull());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!popup.isVisible());
    QVERIFY(opened.urls.isEmpty());
  }

  void dragging_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("system");  // the window system takes the drag
    // Left and middle presses start a drag on the picture, title, strip and panel; the right
    // button does not, and neither does a press on the link, which is there to be clicked.
    QTest::newRow("picture, left") << QStringLiteral("Image1") << int(Qt::LeftButton) << true << false;
    QTest::newRow("title, middle") << QStringLiteral("Label1") << int(Qt::MiddleButton) << true << false;
    QTest::newRow("right strip, left") << QStringLiteral("Panel3") << int(Qt::LeftButton) << true << false;
    QTest::newRow("panel, left") << QStringLiteral("Panel1") << int(Qt::LeftButton) << true << false;
    QTest::newRow("picture, right button") << QStringLiteral("Image1") << int(Qt::RightButton) << false << false;
    QTest::newRow("the link") << QStringLiteral("Label2") << int(Qt::LeftButton) << false << false;
    QTest::newRow("window system moves it") << QStringLiteral("Panel1") << int(Qt::LeftButton) << true << true;
  }

  void dragging() {
    QFETCH(QString, part);
    QFETCH(int, button);
    QFETCH(bool, moves);
    QFETCH(bool, system);
    Opened opened;
    opened.windowSystemMoves = system;
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), opened.services());
    QTRY_VERIFY(popup.isVisible());
    QWidget* widget = popup.findChild<QWidget*>(part);
    QVERIFY(widget);
    const QPoint before = popup.pos();
    const auto b = Qt::MouseButton(button);
    SendMouse(widget, QEvent::MouseButtonPress, b);
    // The flag is set by the press alone, before any movement, and also when the window system is
    // going to take the drag.
    QCOMPARE(popup.dragging, moves);
    SendMouse(widget, QEvent::MouseMove, b, QPoint(-40, 25));
    if (part == u"Label2") {
      // A release elsewhere on the link is no click on it either.
      QCOMPARE(popup.pos(), before);
      return;
    }
    // If the popup followed the move, this offset is counted from its new place, so the release
    // arrives 80 pixels left and 50 down from the press. The position checked below is still one
    // step of (-40, 25), so the release itself must not move the popup.
    SendMouse(widget, QEvent::MouseButtonRelease, b, QPoint(-40, 25));
    QVERIFY(!popup.dragging);
    QCOMPARE(opened.systemMoves, moves ? 1 : 0);  // once per drag; what it takes, it moves
    QCOMPARE(popup.pos(), moves && !system ? before + QPoint(-40, 25) : before);
    QCOMPARE(popup.size(), QSize(320, 68));
  }

  // What is painted, under the palette the desktop gives and a dark one:
  // the link changes colour under the pointer, every text stands out from
  // its background at least 4.5 to 1, and a thin line of its own colour
  // frames the popup.
  void paintsItsTextsAndFrame_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void paintsItsTextsAndFrame() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    if (dark) QApplication::setPalette(DarkPalette());
    // A failed check returns from the function at once; the guard still gives the desktop palette
    // back to the tests that follow.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), Opened().services());
    QTRY_VERIFY(popup.isVisible());
    QLabel* title = popup.findChild<QLabel*>(QStringLiteral("Label1"));
    QLabel* link = popup.findChild<QLabel*>(QStringLiteral("Label2"));

    // The popup sits near the top of the screen, so the height may be cut off at the edge, but 50
    // pixels to the left is outside it anyway.
    QCursor::setPos(popup.mapToGlobal(QPoint(-50, -50)));
    QTest::qWait(250);  // the link's timer looks every 100 ms
    const Painted outside = PaintedColours(popup, link);
    QCursor::setPos(link->mapToGlobal(link->rect().center()));
    QTest::qWait(250);
    const Painted over = PaintedColours(popup, link);
    const Painted heading = PaintedColours(popup, title);
    // The letters are compared with each other, not with the background, so this fails if the link
    // keeps its colour under the pointer.
    QVERIFY2(Contrast(over.ink, outside.ink) > 1.5,
             qPrintable(over.ink.name() + QStringLiteral(" against ") + outside.ink.name()));
    for (const Painted& text : {outside, over, heading}) {
      QVERIFY2(Contrast(text.ink, text.background) >= 4.5,
               qPrintable(text.ink.name() + QStringLiteral(" on ") + text.background.name()));
    }

    const QImage whole = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The top left corner gives the line's colour; the middles of three sides and the opposite
    // corner then have to match it exactly, so a gap or a missing side shows.
    const QColor line(whole.pixel(0, 0));
    for (const QPoint edge :
         {QPoint(whole.width() / 2, 0), QPoint(0, whole.height() / 2), QPoint(whole.width() - 1, whole.height() - 1),
          QPoint(whole.width() / 2, whole.height() - 1)}) {
      QCOMPARE(QColor(whole.pixel(edge)), line);
    }
    QVERIFY2(Contrast(line, outside.background) >= 1.5,
             qPrintable(line.name() + QStringLiteral(" around ") + outside.background.name()));
  }
};

QTEST_MAIN(NewVersionFormTest)
#include "new_version_form_test.moc"
