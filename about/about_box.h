// TAboutBox: the about window. Over a black background with the letter rain
// it shows the product's logo, the program's icon, the product name with its
// short version, "OK", "Info" with its menu (acknowledgements, uninstall
// instructions, the licence beside the executable, shown in a window of its
// own) and a link to the maker's
// web site. A double click on the icon slides the centre panel away and
// uncovers a hidden picture; a double click on the picture brings the panel
// back. The window can be dragged by its body and closes with Escape.
//
// The rain's state and rules are LetterRain's; the window paints each tick's
// strokes into a persistent image and repaints only the cells they touched.

#ifndef RUNEWEAVE_ABOUT_ABOUT_BOX_H_
#define RUNEWEAVE_ABOUT_ABOUT_BOX_H_

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "about/letter_rain.h"
#include "about/popup_menu.h"

QT_BEGIN_NAMESPACE
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class QWindow;
QT_END_NAMESPACE

namespace runeweave {

// The addresses on the maker's web host `host` (e.g. "www.example.com").
QUrl HomePageAddress(const QString& host);   // http, "/"
QUrl CreditsAddress(const QString& host);    // https, "/blog/credits-and-acknowledgements/"
QUrl UninstallAddress(const QString& host);  // http, "/blog/how-to-uninstall-kestril-software/"

// The licence agreement's file name, looked for in the executable's folder
// and then, for an installed copy, in its data folder (share/runeweave/
// beside the executable's bin/ folder).
inline constexpr char kLicenseFileName[] = "license.txt";

// What the about box shows.
struct AboutBoxSetup {
  QString productName;       // the product name of the version block
  QString version;           // "major.minor"
  QString webHost;           // the maker's web host
  QString executableFolder;  // the folder that holds kLicenseFileName, or its bin/
  QIcon programIcon;         // the program's own icon
  // The rain's random sequence; unset, it differs on every run.
  std::optional<std::uint32_t> rainSeed;
};

// The services the about box calls on; an empty one falls back to the
// real thing. Tests watch and answer them.
struct AboutBoxServices {
  // The text to display for an interface text.
  std::function<QString(const char* text)> translateText;
  // Hands an address (a web page, or a local file for the desktop's viewer)
  // to the desktop; whether that worked is not examined.
  std::function<bool(const QUrl& url)> openUrl;
  // A modal message box with the error icon and an OK button.
  std::function<void(const QString& caption, const QString& text)> errorMessage;
  // Shows a dialog modally (the licence's viewer); its result.
  std::function<int(QDialog& dialog)> execDialog;
  // Hands a drag of the window to the window system (QWindow::
  // startSystemMove, on X11 and Wayland alike); false where it cannot, and
  // the box then moves itself.
  std::function<bool(QWindow& window)> startSystemMove;
  // The clock and the menu display of PopupMenuUnderButton.
  PopupMenuUnderButton::TickClock tickCount;
  PopupMenuUnderButton::MenuShower showMenu;
};

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(AboutBoxSetup setup, AboutBoxServices services = {}, QWidget* parent = nullptr);
  ~TAboutBox() override;

  // The rain behind the window.
  const LetterRain& rain() const { return rain_; }
  // The image the rain is drawn into, at the screen's pixel ratio.
  const QImage& rainImage() const { return outCanvas; }

  // Renders the logo, the hidden picture and the program's icon at the size
  // of the screen's pixel ratio.
  void HighDPIImageYukle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void createControls();
  void createMenu();

  void FormCreate();
  void FormResize();
  void FormMouseDown(const QMouseEvent& event);
  void FormMouseMove(const QMouseEvent& event);
  void FormMouseUp();
  void FormAfterMonitorDpiChanged();

  void StartRain();
  // Starts the rain again over the window's outer size once the window
  // system has given the window its frame.
  void TakeOuterSize();
  void InitialiseRain();
  void tmTimerTimer();
  void PaintStrokes(const std::vector<RainStroke>& strokes);
  // `letter` in `color` on a black cell, drawn once and kept.
  const QImage& Glyph(char16_t letter, const RainColor& color);
  QRect CellRect(int column, int row) const;

  void TimerEggTimer();
  void Image1DblClick();
  void ImageEggDblClick();
  void BitBtn1Click();
  bool BitBtn1KeyDown(int key);
  void BitBtn2Click();
  bool BitBtn2KeyDown(int key);
  void Label5Click();
  void Credits1Click();
  void Howtouninstall1Click();
  void LicensePrivacyPolicy1Click();

  QString Translate(const char* text) const;
  void OpenUrl(const QUrl& url) const;

  AboutBoxSetup setup_;
  AboutBoxServices services_;
  LetterRain rain_;
  PopupMenuUnderButton popupMenuUnderButton_;

  // The rain's surface: the client area at the screen's pixel ratio.
  QImage outCanvas;
  QFont rain_font_;
  QHash<quint64, QImage> glyphs_;
  int rain_ascent_ = 0;
  qreal rendered_ratio_ = 0;  // pixel ratio the pictures were rendered for
  // Rain ticks left in which a frame that comes late is still taken.
  int outer_size_ticks_ = 0;
  bool shown_before_ = false;

  bool dragging = false;
  bool system_move_asked_ = false;  // this drag was offered to the window system
  int dx = 0;
  int dy = 0;

  QFrame* Panel1 = nullptr;
  QLabel* Image2 = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* PanelEgg = nullptr;
  QLabel* ImageEgg = nullptr;
  QTimer* tmTimer = nullptr;
  QTimer* TimerEgg = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Credits1 = nullptr;
  QAction* Howtouninstall1 = nullptr;
  QAction* LicensePrivacyPolicy1 = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ABOUT_ABOUT_BOX_H_
