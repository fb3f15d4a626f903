// The about box as a user meets it: its texts and layout, the pictures at
// the screen's pixel ratio, the rain behind it, the hidden picture, the
// "Info" menu, the links and the licence, closing and dragging. Every
// address and message box goes to the test instead of the desktop.

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "about/about_box.h"
#include "about/license_viewer.h"

using namespace runeweave;

namespace {

// Given to the box as its web host and used again to build the expected addresses.
const QString kHost = QStringLiteral("www.maker.example");

// Stands in for the desktop and remembers every call.
struct Recorder {
  // The callbacks hold a pointer to this recorder, so it must stay at its address for as long as
  // the box may call them.
  AboutBoxServices services() {
    AboutBoxServices services;
    // Without a translation the box keeps whatever AboutBoxServices holds by default.
    if (translate) services.translateText = translate;
    services.openUrl = [this](const QUrl& url) {
      urls.append(url);
      return false;  // no desktop here; the box must not care
    };
    services.errorMessage = [this](const QString& caption, const QString& text) { errors.append({caption, text}); };
    services.execDialog = [this](QDialog& dialog) {
      auto* viewer = qobject_cast<LicenseViewer*>(&dialog);
      // A dialog of another class is recorded by its object name, which cannot match the
      // "caption|text" a test expects.
      viewed.append(viewer ? viewer->windowTitle() + u'|' + viewer->text() : dialog.objectName());
      // The dialog is never run, so no modal loop holds up the test; the box is told that it was
      // closed.
      return int(QDialog::Rejected);
    };
    services.startSystemMove = [this](QWindow&) {
      ++systemMoves;
      // Read at the time of the call, so a test may set it after the box has been built.
      return windowSystemMoves;
    };
    // Time stands still until a test moves "now" forward, which makes the menu's timing
    // independent of the machine's speed.
    services.tickCount = [this] { return now; };
    services.showMenu = [this](QAbstractButton& button, QMenu& menu, const QPoint& at) {
      // The menu is recorded but not opened, so no popup takes the mouse or the keyboard from the
      // steps that follow.
      menus.append({&button, &menu, at});
    };
    return services;
  }

  // One request to show a menu. The pointers belong to the box's widgets and are valid while the
  // box lives.
  struct Menu {
    QAbstractButton* button;
    QMenu* menu;
    QPoint at;
  };

  std::function<QString(const char*)> translate;
  QList<QUrl> urls;
  // The caption comes first, the message second.
  QList<std::pair<QString, QString>> errors;
  QStringList viewed;              // the licence viewers shown: "caption|text"
  bool windowSystemMoves = false;  // what startSystemMove answers
  int systemMoves = 0;             // drags offered to the window system
  QList<Menu> menus;
  std::uint32_t now = 10000;
};

// An about box wired to its own recorder. It must stay where it was constructed, since the box's
// callbacks point at the recorder inside it.
struct Box {
  explicit Box(const QString& executable_folder = QString(), std::function<QString(const char*)> translate = nullptr) {
    // Must come before services(), which copies the translation once.
    recorder.translate = std::move(translate);
    AboutBoxSetup setup;
    setup.productName = QStringLiteral("Runeweave");
    setup.version = QStringLiteral("2.3");
    setup.webHost = kHost;
    setup.executableFolder = executable_folder;
    setup.programIcon = QIcon(QStringLiteral(RUNEWEAVE_PROGRAM_ICON));
    setup.rainSeed = 7;
    box = std::make_unique<TAboutBox>(std::move(setup), recorder.services());
  }

  template <typename T>
  T* child(const QString& name) {
    // findChild() searches all levels below the box. A missing name ends the program, so callers
    // use the result unchecked.
    T* found = box->findChild<T*>(name);
    if (!found) qFatal("no child %s", qPrintable(name));
    return found;
  }
  // findChild() looks only below the box and would miss the box itself, so its own name is handled
  // here.
  QWidget* widget(const QString& name) { return name == box->objectName() ? box.get() : child<QWidget>(name); }
  void show() {
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get())) qFatal("the about box did not show");
  }

  // Declared before the box and therefore destroyed after it, so a callback made while the box is
  // torn down still finds its recorder.
  Recorder recorder;
  std::unique_ptr<TAboutBox> box;
};

// Sends one mouse event to `widget` at its local point `at`, with the
// global point `global`.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at, QPoint global) {
  // In Qt the buttons held at a release no longer include the one let go. For a move the caller's
  // button counts as held, and Qt::NoButton makes it a free move.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
  // Delivered straight to the widget and handled before the call returns, so the real pointer
  // plays no part.
  QCoreApplication::sendEvent(widget, &event);
}

// One pixel that is not fully transparent is enough to say no. An image without pixels counts as
// blank, as the loops never run.
bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).alpha() > 0) return false;
    }
  }
  return true;
}

}  // namespace

// QTest runs the private slots in the order declared here, and a slot with a "_data" partner once
// for each row of it. The tests build their own objects, so none depends on what another left
// behind.
class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheProductAndItsTexts_data();
  void showsTheProductAndItsTexts();
  void everyTextPassesThroughTheLookup();
  void laysOutItsControlsAtTheDesignSizes_data();
  void laysOutItsControlsAtTheDesignSizes();
  void rendersThePicturesForTheScreensPixelRatio();
  void rainsGreenLettersOverBlack();
  void theIconUncoversTheHiddenPicture();
  void infoOpensItsMenuUnderTheButton();
  void opensTheMakersAddresses_data();
  void opensTheMakersAddresses();
  void theLinkIsReachedByKeyboard();
  void licenseOpensTheFileBesideTheExecutable_data();
  void licenseOpensTheFileBesideTheExecutable();
  void theLicenceViewerIsReadOnlyAndScrolls();
  void closes_data();
  void closes();
  void dragsByItsBody_data();
  void dragsByItsBody();
};

// A row names an object, one of its Qt properties and the text expected there. Going through
// property names lets a single test cover the window title, labels, buttons, menu entries and a
// tooltip.
void AboutBoxTest::showsTheProductAndItsTexts_data() {
  QTest::addColumn<QString>("object");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QString>("expected");

  QTest::newRow("caption") << "AboutBox" << QByteArray("windowTitle") << "About Runeweave";
  QTest::newRow("product line") << "Label2" << QByteArray("text") << "Runeweave 2.3";
  QTest::newRow("OK") << "BitBtn1" << QByteArray("text") << "OK";
  QTest::newRow("Info") << "BitBtn2" << QByteArray("text") << "Info";
  QTest::newRow("acknowledgements") << "Credits1" << QByteArray("text") << "Acknowledgements...";
  QTest::newRow("uninstall") << "Howtouninstall1" << QByteArray("text") << "How to uninstall...";
  QTest::newRow("licence") << "LicensePrivacyPolicy1" << QByteArray("text") << "License...";
  QTest::newRow("link") << "Label5" << QByteArray("text") << kHost;
  QTest::newRow("link's tooltip") << "Label5" << QByteArray("toolTip") << "http://" + kHost + "/";
}

void AboutBoxTest::showsTheProductAndItsTexts() {
  QFETCH(QString, object);
  QFETCH(QByteArray, property);
  QFETCH(QString, expected);

  Box box;
  // Looked up as a plain QObject because the names belong to widgets and to menu actions alike.
  QObject* target = object == QLatin1String("AboutBox") ? box.box.get() : box.child<QObject>(object);
  // An unknown property reads as an empty string, which fails every row, as none expects an empty
  // text.
  QCOMPARE(target->property(property.constData()).toString(), expected);
}

void AboutBoxTest::everyTextPassesThroughTheLookup() {
  // The lookup puts brackets around whatever it is given, so a text that went past it shows up
  // without them.
  Box box(QString(), [](const char* text) { return u'<' + QString::fromUtf8(text) + u'>'; });
  QCOMPARE(box.box->windowTitle(), QStringLiteral("<About Runeweave>"));
  QCOMPARE(box.child<QPushButton>("BitBtn1")->text(), QStringLiteral("<OK>"));
  QCOMPARE(box.child<QPushButton>("BitBtn2")->text(), QStringLiteral("<Info>"));
  QStringList entries;
  for (const QAction* action : box.child<QMenu>("PopupMenu1")->actions()) entries << action->text();
  QCOMPARE(entries, QStringList({"<Acknowledgements...>", "<How to uninstall...>", "<License...>"}));

  // This box has no executable folder, so the command ends in the error message, whose caption and
  // text must have gone through the lookup as well.
  box.child<QAction>("LicensePrivacyPolicy1")->trigger();
  // A failed QCOMPARE leaves the test at once, so the element reads below never touch an empty
  // list.
  QCOMPARE(box.recorder.errors.size(), 1);
  QCOMPARE(box.recorder.errors[0].first, QStringLiteral("<License>"));
  QCOMPARE(box.recorder.errors[0].second, QStringLiteral("<File not found!>"));
}

// Geometry in Qt counts from the parent widget's corner, so the rows for controls inside a panel
// are not window coordinates.
void AboutBoxTest::laysOutItsControlsAtTheDesignSizes_data() {
  QTest::addColumn<QString>("object");
  QTest::addColumn<QRect>("geometry");

  QTest::newRow("centre panel") << "Panel1" << QRect(48, 42, 350, 291);
  QTest::newRow("logo, inside the bevel") << "Image2" << QRect(3, 4, 344, 105);
  QTest::newRow("icon frame") << "Bevel1" << QRect(9, 122, 34, 34);
  // The frame leaves one pixel around the icon on every side: 9 + 1 = 10, 122 + 1 = 123 and 34 - 2
  // = 32.
  QTest::newRow("icon") << "Image1" << QRect(10, 123, 32, 32);
  QTest::newRow("product line") << "Label2" << QRect(49, 122, 290, 40);
  QTest::newRow("OK") << "BitBtn1" << QRect(49, 226, 122, 33);
  // The gap between the buttons is six pixels: "OK" covers 49 to 170 and "Info" starts at 177.
  QTest::newRow("Info") << "BitBtn2" << QRect(177, 226, 122, 33);
  // (446 - 324) div 2 and (374 - 220) div 2.
  QTest::newRow("hidden picture's panel, centred") << "PanelEgg" << QRect(61, 77, 324, 220);
  // Leaves an even margin in its panel: 2 + 320 + 2 = 324 across and 3 + 214 + 3 = 220 down.
  QTest::newRow("hidden picture") << "ImageEgg" << QRect(2, 3, 320, 214);
}

void AboutBoxTest::laysOutItsControlsAtTheDesignSizes() {
  QFETCH(QString, object);
  QFETCH(QRect, geometry);

  Box box;
  box.show();
  QCOMPARE(box.box->size(), QSize(446, 374));
  QCOMPARE(box.widget(object)->geometry(), geometry);

  // The link along the panel's bottom edge, 3 pixels inside its bevel.
  const QRect link = box.child<QLabel>("Label5")->geometry();
  QCOMPARE(link.left(), 4);
  // QRect::right() is the last column inside the rectangle. The panel's own is 349, so four pixels
  // further in is 345; the bottom edge works out as 286 in the same way.
  QCOMPARE(link.right(), 350 - 1 - 4);
  QCOMPARE(link.bottom(), 291 - 1 - 4);
  // The hidden picture waits beneath the panel; "OK" has the focus.
  QVERIFY(!box.widget("PanelEgg")->isVisible());
  const QObjectList& layers = box.box->children();
  // Qt keeps child widgets in stacking order, the lowest first, so a smaller index means further
  // beneath.
  QVERIFY(layers.indexOf(box.widget("PanelEgg")) < layers.indexOf(box.widget("Panel1")));
  // Asks the window for its focus widget, which works even when the window is not the active one.
  QCOMPARE(box.box->focusWidget(), box.widget("BitBtn1"));
}

void AboutBoxTest::rendersThePicturesForTheScreensPixelRatio() {
  Box box;
  box.show();
  // Read after showing, when the window is on its screen.
  const qreal ratio = box.box->devicePixelRatioF();
  const struct {
    const char* label;
    QSize size;
  } pictures[] = {{"Image2", {344, 105}}, {"ImageEgg", {320, 214}}, {"Image1", {32, 32}}};
  for (const auto& picture : pictures) {
    const QPixmap pixmap = box.child<QLabel>(picture.label)->pixmap();
    QVERIFY2(!pixmap.isNull(), picture.label);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    // A pixmap's size is in device pixels: at ratio 2 the logo's 344 by 105 must be 688 by 210. A
    // picture drawn small and then enlarged by the label would fail here.
    QCOMPARE(pixmap.size(), picture.size * ratio);
    QVERIFY2(!IsBlank(pixmap.toImage()), picture.label);
  }
  QCOMPARE(box.box->rainImage().size(), QSize(446, 374) * ratio);
  QCOMPARE(box.box->rainImage().devicePixelRatio(), ratio);
}

void AboutBoxTest::rainsGreenLettersOverBlack() {
  Box box;
  // The grid over the window's size, two drops per column.
  QCOMPARE(box.box->rain().matrixWidth(), 446 / 8);
  // Whole columns only: 446 / 8 is 55, which makes 110 drops.
  QCOMPARE(box.box->rain().dropCount(), 2 * (446 / 8));
  QCOMPARE(box.box->rain().rainChars(), std::u16string(u"kez"));

  box.show();
  // Once shown, the grid over the window's outer size, frame included, as
  // the window system gives it (offscreen windows have a frame of 2 pixels).
  const QSize outer = box.box->frameGeometry().size();
  qInfo("outer size %dx%d, client %dx%d", outer.width(), outer.height(), box.box->width(), box.box->height());
  // The comparisons below tell the outer size from the client size only if there is a frame. With
  // two pixels on each side the width is 450, which gives 56 columns and 112 drops instead of 55
  // and 110.
  QVERIFY(outer.width() > box.box->width());
  // Waits, as the outer size may reach the rain some time after the window is exposed. Once the
  // width is right, the other numbers are compared directly.
  QTRY_COMPARE(box.box->rain().bitmapWidth(), outer.width());
  QCOMPARE(box.box->rain().bitmapHeight(), outer.height());
  QCOMPARE(box.box->rain().matrixWidth(), outer.width() / 8);
  QCOMPARE(box.box->rain().matrixHeight(), outer.height() / 12);
  QCOMPARE(box.box->rain().dropCount(), 2 * (outer.width() / 8));
  // Lets the rain run for ten ticks, so that there are letters to find in the picture taken next.
  QTRY_VERIFY(box.box->rain().tickCount() >= 10);
  // What the window shows around the panel: black, with green letters.
  const QImage shown = box.box->grab().toImage();
  const QRect panel = box.widget("Panel1")->geometry();
  const qreal ratio = shown.devicePixelRatio();
  int green = 0;
  int other = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      // The grabbed image counts device pixels and the panel's geometry does not: at ratio 2
      // column 97 belongs to point 48, the panel's first column.
      const QPoint point(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
      // The panel has colours of its own and would spoil the count.
      if (panel.contains(point)) continue;
      const QColor c = shown.pixelColor(x, y);
      // Counts a pixel when green is at least as strong as red and blue, so pale and dark shades
      // pass too. Black fails the first test and is let through by the second branch.
      if (c.green() > 0 && c.green() >= c.red() && c.green() >= c.blue()) {
        ++green;
      } else if (c != Qt::black) {
        ++other;
      }
    }
  }
  QVERIFY(green > 0);
  // A single pixel of another colour, such as window background showing through, fails the test.
  QCOMPARE(other, 0);
}

void AboutBoxTest::theIconUncoversTheHiddenPicture() {
  Box box;
  box.show();
  QWidget* panel = box.widget("Panel1");
  QWidget* egg = box.widget("PanelEgg");
  auto* slide = box.child<QTimer>("TimerEgg");
  QList<int> lefts;
  // Qt calls slots in the order they were connected, so this one runs after the box's own and
  // notes where the panel stands once it has moved. The first value is therefore 53 and not 48.
  QObject::connect(slide, &QTimer::timeout, slide, [&] { lefts.append(panel->x()); });

  // Two double clicks in quick succession start one slide.
  QTest::mouseDClick(box.widget("Image1"), Qt::LeftButton);
  // If this started a second slide, or began the first one again, the positions recorded below
  // would break their even steps of five.
  QTest::mouseDClick(box.widget("Image1"), Qt::LeftButton);
  QVERIFY(egg->isVisible());
  QVERIFY(slide->isActive());
  QCOMPARE(slide->interval(), 5);

  // A double click on the picture while the panel slides changes nothing.
  QTest::mouseDClick(box.widget("ImageEgg"), Qt::LeftButton);
  QVERIFY(egg->isVisible());
  QVERIFY(slide->isActive());

  // Five pixels a tick, until the panel's left edge lies past the client
  // area's width.
  QTRY_VERIFY(!slide->isActive());
  // From 48 in steps of five the panel passes 443, still inside the width of 446, and stops at
  // 448. That takes 80 ticks, about 0.4 seconds at the 5 millisecond interval, well within the
  // wait above.
  QCOMPARE(panel->pos(), QPoint(448, 42));
  QVERIFY(!lefts.isEmpty());
  for (qsizetype i = 0; i < lefts.size(); ++i) QCOMPARE(lefts[i], 53 + 5 * static_cast<int>(i));

  // Then a double click on the picture brings the panel back at once.
  QTest::mouseDClick(box.widget("ImageEgg"), Qt::LeftButton);
  QVERIFY(!egg->isVisible());
  // Checked without waiting: the way back is a jump, not a slide.
  QCOMPARE(panel->pos(), QPoint(48, 42));
}

void AboutBoxTest::infoOpensItsMenuUnderTheButton() {
  Box box;
  box.show();
  auto* info = box.child<QPushButton>("BitBtn2");
  auto& menus = box.recorder.menus;

  QTest::mouseClick(info, Qt::LeftButton);
  QCOMPARE(menus.size(), 1);
  QCOMPARE(menus[0].button, info);
  QCOMPARE(menus[0].menu, box.child<QMenu>("PopupMenu1"));
  // The menu belongs at the button's lower left corner, in screen coordinates.
  QCOMPARE(menus[0].at, info->mapToGlobal(QPoint(0, info->height())));

  // The click that closes the menu comes at once; it only closes it.
  box.recorder.now += 20;
  QTest::mouseClick(info, Qt::LeftButton);
  // Still one menu: the click 20 milliseconds after the first was swallowed.
  QCOMPARE(menus.size(), 1);
  // The third click follows the second as closely as that followed the first, yet it must open the
  // menu. Only one click may be swallowed per opening.
  box.recorder.now += 20;
  QTest::mouseClick(info, Qt::LeftButton);
  QCOMPARE(menus.size(), 2);

  // From the keyboard: Space, Enter and keypad Enter on the focused button.
  info->setFocus();
  int shown = 2;
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    // A full second passes, so the key press cannot be taken for the click that closes the menu.
    box.recorder.now += 1000;
    QTest::keyClick(info, key);
    QCOMPARE(menus.size(), ++shown);
    // Enter in a dialog can also press its default button. Here it must open the menu and leave
    // the box open.
    QVERIFY(box.box->isVisible());
  }
}

// A command is the object name of either a menu action or the link label; the test finds out
// which.
void AboutBoxTest::opensTheMakersAddresses_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QUrl>("address");

  QTest::newRow("link: home page") << "Label5" << QUrl("http://" + kHost + "/");
  QTest::newRow("Acknowledgements...") << "Credits1"
                                       << QUrl("https://" + kHost + "/blog/credits-and-acknowledgements/");
  QTest::newRow("How to uninstall...") << "Howtouninstall1"
                                       << QUrl("http://" + kHost + "/blog/how-to-uninstall-kestril-software/");
}

void AboutBoxTest::opensTheMakersAddresses() {
  QFETCH(QString, command);
  QFETCH(QUrl, address);

  Box box;
  box.show();
  // No action is called "Label5", so the search gives null for the link and it is clicked like any
  // widget.
  if (auto* action = box.box->findChild<QAction*>(command)) {
    action->trigger();
  } else {
    QTest::mouseClick(box.widget(command), Qt::LeftButton);
  }
  // Compares the whole list, so an address opened twice fails as well.
  QCOMPARE(box.recorder.urls, QList<QUrl>({address}));
  // The recorder answered that the address could not be opened, and still no message may appear.
  QVERIFY(box.recorder.errors.isEmpty());
}

// Tab from "Info" reaches the web link, which then shows a frame, and
// Enter, keypad Enter or Space opens it.
void AboutBoxTest::theLinkIsReachedByKeyboard() {
  Box box;
  box.show();
  box.box->activateWindow();
  // QApplication::focusWidget() is null unless a window of the program is active, so the Tab below
  // needs this wait.
  QVERIFY(QTest::qWaitForWindowActive(box.box.get()));
  QWidget* link = box.widget("Label5");
  // Taken before the link has the focus, to compare with its look afterwards.
  const QImage before = link->grab().toImage();
  box.widget("BitBtn2")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), link);
  // Any difference in the pixels will do; the shape of the focus frame is left open.
  QVERIFY(link->grab().toImage() != before);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QTest::keyClick(link, key);
  }
  const QUrl home("http://" + kHost + "/");
  QCOMPARE(box.recorder.urls, QList<QUrl>({home, home, home}));
  // Escape has no meaning for the link and must still reach the dialog and close it.
  QTest::keyClick(link, Qt::Key_Escape);
  QVERIFY(!box.box->isVisible());
}

// The rows combine what lies beside the executable with whether the installed copy has a licence.
// They fix the order of the search: the file beside wins, and a folder of that name is passed
// over.
void AboutBoxTest::licenseOpensTheFileBesideTheExecutable_data() {
  QTest::addColumn<QString>("present");  // beside the executable: "file", "folder" or "none"
  QTest::addColumn<bool>("installed");   // a licence in the installed copy's data folder too
  QTest::addColumn<QString>("shows");    // the text shown, or "" (the error)

  QTest::newRow("license.txt beside the executable") << "file" << false << "Beside: caf\u00e9.\n";
  QTest::newRow("no license.txt") << "none" << false << "";
  QTest::newRow("a folder named license.txt") << "folder" << false << "";
  QTest::newRow("installed copy: in share/runeweave") << "none" << true << "Installed.\n";
  QTest::newRow("installed copy: a folder beside, the file in share") << "folder" << true << "Installed.\n";
  QTest::newRow("the one beside the executable first") << "file" << true << "Beside: caf\u00e9.\n";
}

void AboutBoxTest::licenseOpensTheFileBesideTheExecutable() {
  QFETCH(QString, present);
  QFETCH(bool, installed);
  QFETCH(QString, shows);

  // The executable's folder is root/bin, an installed copy's data folder
  // root/share/runeweave.
  QTemporaryDir root;
  const QString bin = root.filePath(QStringLiteral("bin"));
  // The macro is a path relative to bin/; cleanPath() resolves its steps upwards by text alone, so
  // the folder need not exist yet.
  const QString data = QDir::cleanPath(bin + QStringLiteral("/" RUNEWEAVE_DATA_FROM_BIN));
  QVERIFY(QDir().mkpath(bin));
  // A failed QVERIFY in here leaves only the lambda: the row is marked as failed, but the test
  // carries on. The file is closed when the lambda ends, so its text is complete before the box
  // looks for it.
  const auto write_licence = [](const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The accented letter takes two bytes in UTF-8, so reading the file in another encoding would
    // change the text shown.
    file.write(text.toUtf8());
  };
  const QString beside = bin + QStringLiteral("/license.txt");
  if (present == QLatin1String("file")) write_licence(beside, QStringLiteral("Beside: caf\u00e9.\n"));
  if (present == QLatin1String("folder")) QVERIFY(QDir().mkdir(beside));
  if (installed) {
    QVERIFY(QDir().mkpath(data));
    write_licence(data + QStringLiteral("/license.txt"), QStringLiteral("Installed.\n"));
  }

  Box box(bin);
  box.child<QAction>("LicensePrivacyPolicy1")->trigger();
  // Never handed to the desktop, whose viewer for text may be this program.
  QVERIFY(box.recorder.urls.isEmpty());
  if (!shows.isEmpty()) {
    // The recorder joins caption and text with "|", so one comparison covers both, and the list
    // also shows that a single viewer was opened.
    QCOMPARE(box.recorder.viewed, QStringList{QStringLiteral("License|") + shows});
    QVERIFY(box.recorder.errors.isEmpty());
  } else {
    QVERIFY(box.recorder.viewed.isEmpty());
    QCOMPARE(box.recorder.errors.size(), 1);
    QCOMPARE(box.recorder.errors[0].first, QStringLiteral("License"));
    QCOMPARE(box.recorder.errors[0].second, QStringLiteral("File not found!"));
  }
}

void AboutBoxTest::theLicenceViewerIsReadOnlyAndScrolls() {
  QString text;
  // Far more lines than the viewer can show at once, so that there is something to scroll.
  for (int line = 1; line <= 300; ++line) text += QStringLiteral("Line %1 of the licence.\n").arg(line);
  LicenseViewer viewer(QStringLiteral("License"), text);
  viewer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewer));
  auto* edit = viewer.findChild<QPlainTextEdit*>(QStringLiteral("LicenseText"));
  QVERIFY(edit);
  QVERIFY(edit->isReadOnly());
  QVERIFY(edit->hasFocus());
  // The typed letters must be ignored; the next line compares the whole text.
  QTest::keyClicks(edit, QStringLiteral("typed"));
  QCOMPARE(viewer.text(), text);
  QVERIFY(edit->verticalScrollBar()->maximum() > 0);
  QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
  // This scroll bar counts lines, not pixels, so the allowance is a single line.
  QVERIFY(edit->verticalScrollBar()->value() >= edit->verticalScrollBar()->maximum() - 1);  // at the end
  // Close, as Qt's standard button.
  auto* buttons = viewer.findChild<QDialogButtonBox*>();
  QVERIFY(buttons);
  buttons->button(QDialogButtonBox::Close)->click();
  // Close has the reject role in Qt's button box, hence Rejected although nothing was refused.
  QCOMPARE(viewer.result(), int(QDialog::Rejected));
  QVERIFY(!viewer.isVisible());
}

void AboutBoxTest::closes_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");  // 0: a click

  QTest::newRow("OK clicked") << "BitBtn1" << 0;
  QTest::newRow("Escape on OK") << "BitBtn1" << int(Qt::Key_Escape);
  // Enter and Space on "Info" are missing from these rows because they open its menu.
  QTest::newRow("Escape on Info") << "BitBtn2" << int(Qt::Key_Escape);
  QTest::newRow("Enter on OK") << "BitBtn1" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter on OK") << "BitBtn1" << int(Qt::Key_Enter);
  QTest::newRow("Space on OK") << "BitBtn1" << int(Qt::Key_Space);
}

void AboutBoxTest::closes() {
  QFETCH(QString, button);
  QFETCH(int, key);

  Box box;
  box.show();
  // Must be connected before the click or key, since the signal comes while that is being handled.
  QSignalSpy finished(box.box.get(), &QDialog::finished);
  QWidget* target = box.widget(button);
  if (key == 0) {
    QTest::mouseClick(target, Qt::LeftButton);
  } else {
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  }
  // Exactly once: a key handled by both the button and the dialog would finish the box twice.
  QCOMPARE(finished.size(), 1);
  QVERIFY(!box.box->isVisible());
}

// "moves" says whether the drag is taken up at all, "system" whether the window system then
// carries it out. Only in the last row do both hold, and there the box must not move itself.
void AboutBoxTest::dragsByItsBody_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<bool>("moves");
  QTest::addColumn<bool>("system");  // the window system takes the drag

  QTest::newRow("background, left button") << "AboutBox" << Qt::LeftButton << true << false;
  QTest::newRow("panel, middle button") << "Panel1" << Qt::MiddleButton << true << false;
  QTest::newRow("logo") << "Image2" << Qt::LeftButton << true << false;
  QTest::newRow("icon") << "Image1" << Qt::LeftButton << true << false;
  QTest::newRow("product line") << "Label2" << Qt::LeftButton << true << false;
  QTest::newRow("right button") << "Panel1" << Qt::RightButton << false << false;
  QTest::newRow("the link is no handle") << "Label5" << Qt::LeftButton << false << false;
  QTest::newRow("window system moves it") << "Panel1" << Qt::LeftButton << true << true;
}

void AboutBoxTest::dragsByItsBody() {
  QFETCH(QString, where);
  QFETCH(Qt::MouseButton, button);
  QFETCH(bool, moves);
  QFETCH(bool, system);

  Box box;
  // Set after the box was built but before the first mouse event, which is early enough because
  // the callback reads it when called.
  box.recorder.windowSystemMoves = system;
  box.show();
  QWidget* handle = box.widget(where);
  const QPoint start = box.box->pos();
  const QPoint at(5, 5);
  // Worked out once, before anything moves. The later global points are offsets from it and stay
  // right while the box itself is moving.
  const QPoint global = handle->mapToGlobal(at);

  SendMouse(handle, QEvent::MouseButtonPress, button, at, global);
  SendMouse(handle, QEvent::MouseMove, button, at + QPoint(30, 20), global + QPoint(30, 20));
  const QPoint end(40, 10);
  // Measured from the press, not from the previous move, so the two moves must not add up: the box
  // ends at (40, 10) from its start and not at (70, 30).
  SendMouse(handle, QEvent::MouseMove, button, at + end, global + end);
  SendMouse(handle, QEvent::MouseButtonRelease, button, at + end, global + end);
  // Offered to the window system once per drag; what it takes, the box
  // leaves alone.
  QCOMPARE(box.recorder.systemMoves, moves ? 1 : 0);
  const QPoint expected = moves && !system ? start + end : start;
  // Waits, as a window system may apply a new position late.
  QTRY_COMPARE(box.box->pos(), expected);

  // Once let go, moving the mouse moves nothing.
  SendMouse(handle, QEvent::MouseMove, Qt::NoButton, at, global + QPoint(90, 90));
  // The event has been handled by now, so a drag still in progress would have set another
  // position.
  QCOMPARE(box.box->pos(), expected);
}

// Supplies main() with a QApplication. The include after it is needed because a class with
// Q_OBJECT defined in a .cpp file has its generated code compiled into that same file.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
