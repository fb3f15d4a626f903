// The update popup on its own: where it sits, what it says, how it shows
// and closes itself, where its link leads, and which presses drag it.

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

#include "app/new_version_form.h"
#include "net/web_host.h"

using namespace runeweave;

namespace {

struct Opened {
  QList<QUrl> urls;
  bool windowSystemMoves = false;  // what startSystemMove answers
  int systemMoves = 0;             // drags offered to the window system
  UiServices services() {
    UiServices ui;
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
  const QPointF local = QPointF(widget->rect().center()) + QPointF(offset);
  const QPointF global = QPointF(widget->mapToGlobal(widget->rect().center())) + QPointF(offset);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class NewVersionFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TNewVer::CloseCountdown() = 11; }

  void sitsAtTheTopRightCornerAndSaysWhatIsNew() {
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), Opened().services());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(popup.size(), QSize(320, 68));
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
    QCOMPARE(TNewVer::CloseCountdown(), 0);
  }

  void theCountdownIsSharedAndNeverReset() {
    TNewVer::CloseCountdown() = 3;
    auto first = std::make_unique<TNewVer>(QStringLiteral("R"), QStringLiteral("1"), QString(), Opened().services());
    QTRY_COMPARE_WITH_TIMEOUT(TNewVer::CloseCountdown(), 2, 3000);
    first.reset();
    TNewVer second(QStringLiteral("R"), QStringLiteral("1"), QString(), Opened().services());
    QTRY_COMPARE_WITH_TIMEOUT(TNewVer::CloseCountdown(), 1, 3000);
  }

  void linkTarget_data() {
    QTest::addColumn<QString>("downloadUrl");
    QTest::addColumn<bool>("usedAsIs");
    QTest::newRow("https") << QStringLiteral("https://dl.example/r.zip") << true;
    QTest::newRow("http in capitals") << QStringLiteral("HTTP://dl.example/r.zip") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("file path") << QStringLiteral("C:\\setup.exe") << false;
    QTest::newRow("another scheme") << QStringLiteral("ftp://dl.example/r.zip") << false;
    QTest::newRow("almost http") << QStringLiteral("httpx://dl.example") << false;
  }

  void linkTarget() {
    QFETCH(QString, downloadUrl);
    QFETCH(bool, usedAsIs);
    const QUrl expected = usedAsIs ? QUrl(downloadUrl) : QUrl(HomePageAddress());
    QCOMPARE(TNewVer::LinkTarget(downloadUrl), expected);
    QCOMPARE(HomePageAddress(), QStringLiteral("http://") + WebHost() + u'/');

    // Clicking the link opens it and closes the popup.
    Opened opened;
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), downloadUrl, opened.services());
    QTRY_VERIFY(popup.isVisible());
    QLabel* link = popup.findChild<QLabel*>(QStringLiteral("Label2"));
    QTest::mouseClick(link, Qt::LeftButton);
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
    QCOMPARE(popup.dragging, moves);
    SendMouse(widget, QEvent::MouseMove, b, QPoint(-40, 25));
    if (part == u"Label2") {
      // A release elsewhere on the link is no click on it either.
      QCOMPARE(popup.pos(), before);
      return;
    }
    SendMouse(widget, QEvent::MouseButtonRelease, b, QPoint(-40, 25));
    QVERIFY(!popup.dragging);
    QCOMPARE(opened.systemMoves, moves ? 1 : 0);  // once per drag; what it takes, it moves
    QCOMPARE(popup.pos(), moves && !system ? before + QPoint(-40, 25) : before);
    QCOMPARE(popup.size(), QSize(320, 68));
  }

  void theLinkTakesTheHighlightColourUnderThePointer() {
    TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("2.4"), QString(), Opened().services());
    QTRY_VERIFY(popup.isVisible());
    QLabel* link = popup.findChild<QLabel*>(QStringLiteral("Label2"));
    const QColor highlight = QApplication::palette(&popup).color(QPalette::Highlight);
    const QColor text = QApplication::palette(&popup).color(QPalette::WindowText);
    QCursor::setPos(link->mapToGlobal(link->rect().center()));
    QTRY_COMPARE(link->palette().color(QPalette::WindowText), highlight);
    QCursor::setPos(popup.mapToGlobal(QPoint(-50, -50)));
    QTRY_COMPARE(link->palette().color(QPalette::WindowText), text);
  }
};

QTEST_MAIN(NewVersionFormTest)
#include "new_version_form_test.moc"
