#include "about/about_box.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

#include "about/license_viewer.h"

namespace runeweave {
namespace {

// Sizes in device-independent pixels (96 DPI); Qt scales them to the screen.
constexpr int kClientWidth = 446;
constexpr int kClientHeight = 374;
constexpr QRect kPanel1Rect(48, 42, 350, 291);
constexpr int kPanelBevel = 1;
// Aligned along the panel's top edge, inside its bevel: 2 pixels from the
// sides, 3 from the top.
constexpr QRect kImage2Rect(kPanelBevel + 2, kPanelBevel + 3, 344, 105);
constexpr QRect kBevel1Rect(9, 122, 34, 34);
constexpr QRect kImage1Rect(10, 123, 32, 32);
constexpr QSize kIconSize(32, 32);
constexpr QRect kLabel2Rect(49, 122, 290, 40);
constexpr QRect kBitBtn1Rect(49, 226, 122, 33);
constexpr QRect kBitBtn2Rect(177, 226, 122, 33);
constexpr int kLabel5Margin = 3;
constexpr QRect kPanelEggRect(60, 54, 324, 220);
constexpr QRect kImageEggRect(2, 3, 320, 214);
constexpr int kArrowSize = 10;

constexpr int kRainIntervalMs = 50;
constexpr int kSlideIntervalMs = 5;
constexpr int kSlideStep = 5;

const QColor kLime(0, 255, 0);

QFont PixelFont(const QString& family, int pixels) {
  // The family stays as asked for; where it is not installed, Qt's font
  // matching picks the nearest face of the same kind.
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

// The platform's default dialog font, as large as fits a cell's height.
QFont RainFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  int pixels = LetterRain::charHeight;
  font.setPixelSize(pixels);
  while (pixels > 6 && QFontMetrics(font).height() > LetterRain::charHeight) {
    font.setPixelSize(--pixels);
  }
  return font;
}

QPixmap RenderSvg(const QString& file, QSize size, qreal ratio) {
  QSvgRenderer renderer(file);
  QImage image(
      QSize(static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio))),
      QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QUrl MakerAddress(const char* scheme, const QString& host, const char* path) {
  return QUrl(QString::fromLatin1(scheme) + QStringLiteral("://") + host + QString::fromLatin1(path));
}

// `format` with its first "%s" replaced by `argument`.
QString FormatText(QString format, const QString& argument) {
  const qsizetype at = format.indexOf(QStringLiteral("%s"));
  if (at >= 0) format.replace(at, 2, argument);
  return format;
}

}  // namespace

QUrl HomePageAddress(const QString& host) { return MakerAddress("http", host, "/"); }

QUrl CreditsAddress(const QString& host) { return MakerAddress("https", host, "/blog/credits-and-acknowledgements/"); }

QUrl UninstallAddress(const QString& host) {
  return MakerAddress("http", host, "/blog/how-to-uninstall-kestril-software/");
}

TAboutBox::TAboutBox(AboutBoxSetup setup, AboutBoxServices services, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(std::move(setup)),
      services_(std::move(services)),
      rain_(setup_.rainSeed ? *setup_.rainSeed : LetterRain::RandomSeed()),
      popupMenuUnderButton_(services_.tickCount ? services_.tickCount : PopupMenuUnderButton::SystemTickCount,
                            services_.showMenu ? services_.showMenu : PopupMenuUnderButton::ExecMenuUnderButton) {
  setObjectName(QStringLiteral("AboutBox"));
  // Every pixel of the client area comes from the rain's image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFont(PixelFont(QStringLiteral("Tahoma"), 11));
  setFixedSize(kClientWidth, kClientHeight);
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  createControls();
  createMenu();

  tmTimer = new QTimer(this);
  tmTimer->setObjectName(QStringLiteral("tmTimer"));
  connect(tmTimer, &QTimer::timeout, this, &TAboutBox::tmTimerTimer);
  TimerEgg = new QTimer(this);
  TimerEgg->setObjectName(QStringLiteral("TimerEgg"));
  TimerEgg->setTimerType(Qt::PreciseTimer);
  TimerEgg->setInterval(kSlideIntervalMs);
  connect(TimerEgg, &QTimer::timeout, this, &TAboutBox::TimerEggTimer);

  rain_font_ = RainFont();
  rain_ascent_ = QFontMetrics(rain_font_).ascent();

  FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::createControls() {
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);
  black.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
  black.setColor(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
  setPalette(black);

  // The hidden picture lies beneath the centre panel; it is created first.
  PanelEgg = new QFrame(this);
  PanelEgg->setObjectName(QStringLiteral("PanelEgg"));
  PanelEgg->setGeometry(kPanelEggRect);
  PanelEgg->setAutoFillBackground(true);
  PanelEgg->setAttribute(Qt::WA_NoMousePropagation);
  PanelEgg->hide();
  ImageEgg = new QLabel(PanelEgg);
  ImageEgg->setObjectName(QStringLiteral("ImageEgg"));
  ImageEgg->setGeometry(kImageEggRect);
  ImageEgg->setScaledContents(true);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(kPanel1Rect);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(kPanelBevel);
  Panel1->setAutoFillBackground(true);

  Image2 = new QLabel(Panel1);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(kImage2Rect);
  Image2->setScaledContents(true);

  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(kBevel1Rect);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Bevel1->setLineWidth(1);
  Bevel1->setAttribute(Qt::WA_NoMousePropagation);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(kImage1Rect);
  Image1->setAlignment(Qt::AlignCenter);

  const QFont large = PixelFont(QStringLiteral("Tahoma"), 16);
  Label2 = new QLabel(Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(kLabel2Rect);
  Label2->setFont(large);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Light text on a dark face, so that the white captions read well.
  const QString button_style = QStringLiteral(
      "QPushButton { color: white; background-color: #1c1c1c; border: 1px solid #6a6a6a;"
      " border-radius: 2px; padding: 0 10px; }"
      "QPushButton:hover { background-color: #2c2c2c; border-color: #9a9a9a; }"
      "QPushButton:pressed { background-color: #0c0c0c; }"
      "QPushButton:focus { border-color: #32cd32; }");
  BitBtn1 = new QPushButton(Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(kBitBtn1Rect);
  BitBtn1->setFont(large);
  BitBtn1->setStyleSheet(button_style);
  BitBtn2 = new QPushButton(Panel1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(kBitBtn2Rect);
  BitBtn2->setFont(large);
  BitBtn2->setStyleSheet(button_style);
  // The arrow stands on the caption's right.
  BitBtn2->setLayoutDirection(Qt::RightToLeft);
  BitBtn2->setIcon(QIcon(QStringLiteral(":/about/arrow.svg")));
  BitBtn2->setIconSize(QSize(kArrowSize, kArrowSize));
  setTabOrder(BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TAboutBox::BitBtn2Click);

  Label5 = new QLabel(Panel1);
  Label5->setObjectName(QStringLiteral("Label5"));
  QFont link = PixelFont(QStringLiteral("MS Sans Serif"), 11);
  link.setUnderline(true);
  Label5->setFont(link);
  QPalette lime = Label5->palette();
  lime.setColor(QPalette::WindowText, kLime);
  Label5->setPalette(lime);
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setCursor(Qt::PointingHandCursor);
  // Tab reaches the link after the buttons; a thin frame in its colour
  // shows that it has the keyboard, and Enter or Space opens it.
  Label5->setFocusPolicy(Qt::StrongFocus);
  Label5->setFrameShape(QFrame::NoFrame);
  const int link_height = QFontMetrics(link).height();
  const int inner = kPanelBevel + kLabel5Margin;
  Label5->setGeometry(inner, kPanel1Rect.height() - inner - link_height, kPanel1Rect.width() - 2 * inner, link_height);

  for (QWidget* widget : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2),
                          static_cast<QWidget*>(Label2), static_cast<QWidget*>(ImageEgg), static_cast<QWidget*>(Label5),
                          static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2)}) {
    widget->installEventFilter(this);
  }
  BitBtn1->setFocus();
}

void TAboutBox::createMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Credits1 = PopupMenu1->addAction(QString());
  Credits1->setObjectName(QStringLiteral("Credits1"));
  Howtouninstall1 = PopupMenu1->addAction(QString());
  Howtouninstall1->setObjectName(QStringLiteral("Howtouninstall1"));
  LicensePrivacyPolicy1 = PopupMenu1->addAction(QString());
  LicensePrivacyPolicy1->setObjectName(QStringLiteral("LicensePrivacyPolicy1"));
  connect(Credits1, &QAction::triggered, this, &TAboutBox::Credits1Click);
  connect(Howtouninstall1, &QAction::triggered, this, &TAboutBox::Howtouninstall1Click);
  connect(LicensePrivacyPolicy1, &QAction::triggered, this, &TAboutBox::LicensePrivacyPolicy1Click);
}

void TAboutBox::FormCreate() {
  // The rain.
  rain_.setRainChars(u"kez");
  StartRain();

  // The caption.
  setWindowTitle(FormatText(Translate("About %s"), setup_.productName));

  // The program's icon is rendered with the other pictures below.

  // The product line.
  Label2->setText(setup_.productName + u' ' + setup_.version);

  // The buttons and the menu.
  BitBtn1->setText(Translate("OK"));
  BitBtn2->setText(Translate("Info"));
  Credits1->setText(Translate("Acknowledgements..."));
  Howtouninstall1->setText(Translate("How to uninstall..."));
  LicensePrivacyPolicy1->setText(Translate("License..."));

  // The link shows the host and names the whole address.
  Label5->setText(setup_.webHost);
  Label5->setToolTip(HomePageAddress(setup_.webHost).toString());

  // The pictures at the screen's pixel ratio.
  HighDPIImageYukle();

  // The hidden picture in the middle of the client area.
  PanelEgg->move((width() - PanelEgg->width()) / 2, (height() - PanelEgg->height()) / 2);
}

void TAboutBox::HighDPIImageYukle() {
  const qreal ratio = devicePixelRatioF();
  rendered_ratio_ = ratio;
  Image2->setPixmap(RenderSvg(QStringLiteral(":/about/logo.svg"), kImage2Rect.size(), ratio));
  ImageEgg->setPixmap(RenderSvg(QStringLiteral(":/about/cat.svg"), kImageEggRect.size(), ratio));
  Image1->setPixmap(setup_.programIcon.pixmap(kIconSize, ratio));
}

QString TAboutBox::Translate(const char* text) const {
  return services_.translateText ? services_.translateText(text) : QString::fromUtf8(text);
}

void TAboutBox::OpenUrl(const QUrl& url) const {
  if (services_.openUrl) {
    services_.openUrl(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

// ---- The letter rain --------------------------------------------------------

void TAboutBox::StartRain() {
  // The window's outer size, frame included. Before the first show the
  // window has no frame yet, so the size taken here is the client's; the
  // first show takes the outer one (TakeOuterSize).
  const QRect outer = frameGeometry();
  rain_.Start(outer.width(), outer.height());
  InitialiseRain();
  tmTimer->start(kRainIntervalMs);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  // A window manager may give the frame a little after the show; the first
  // second of ticks still looks for it.
  outer_size_ticks_ = 1000 / kRainIntervalMs;
  TakeOuterSize();
}

void TAboutBox::TakeOuterSize() {
  const QSize outer = frameGeometry().size();
  if (outer == QSize(rain_.bitmapWidth(), rain_.bitmapHeight())) return;
  rain_.Start(outer.width(), outer.height());
  InitialiseRain();
}

void TAboutBox::InitialiseRain() {
  const qreal ratio = devicePixelRatioF();
  outCanvas =
      QImage(QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))),
             QImage::Format_RGB32);
  outCanvas.setDevicePixelRatio(ratio);
  outCanvas.fill(Qt::black);
  glyphs_.clear();  // drawn for the old ratio, perhaps
  rain_.Initialise();
  update();
}

QRect TAboutBox::CellRect(int column, int row) const {
  return QRect(column * LetterRain::charWidth, row * LetterRain::charHeight, LetterRain::charWidth,
               LetterRain::charHeight);
}

const QImage& TAboutBox::Glyph(char16_t letter, const RainColor& color) {
  // A few hundred at most: three letters in two shades of a hundred
  // brightnesses.
  const quint64 key =
      (quint64{letter} << 32) | (quint64(color.red) << 16) | (quint64(color.green) << 8) | quint64(color.blue);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return *found;
  const qreal ratio = outCanvas.devicePixelRatio();
  QImage glyph(QSize(static_cast<int>(std::lround(LetterRain::charWidth * ratio)),
                     static_cast<int>(std::lround(LetterRain::charHeight * ratio))),
               QImage::Format_RGB32);
  glyph.setDevicePixelRatio(ratio);
  glyph.fill(Qt::black);
  QPainter painter(&glyph);
  painter.setFont(rain_font_);
  painter.setPen(QColor(color.red, color.green, color.blue));
  painter.drawText(QPoint(0, rain_ascent_), QString(QChar(letter)));
  painter.end();
  return *glyphs_.insert(key, std::move(glyph));
}

void TAboutBox::tmTimerTimer() {
  if (outer_size_ticks_ > 0) {
    --outer_size_ticks_;
    TakeOuterSize();
  }
  PaintStrokes(rain_.Tick());
}

void TAboutBox::PaintStrokes(const std::vector<RainStroke>& strokes) {
  if (strokes.empty() || outCanvas.isNull()) return;
  // The cells of the client area that this tick touches.
  const int columns = (width() + LetterRain::charWidth - 1) / LetterRain::charWidth;
  const int rows = (height() + LetterRain::charHeight - 1) / LetterRain::charHeight;
  std::vector<char> touched(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);

  QPainter painter(&outCanvas);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const RainStroke& stroke : strokes) {
    if (stroke.column < 0 || stroke.column >= columns || stroke.row < 0 || stroke.row >= rows) {
      continue;  // outside the client area: clipped
    }
    const QRect cell = CellRect(stroke.column, stroke.row);
    if (stroke.letter == 0) {
      painter.fillRect(cell, Qt::black);
    } else {
      painter.drawImage(cell.topLeft(), Glyph(stroke.letter, stroke.color));
    }
    touched[static_cast<std::size_t>(stroke.row) * static_cast<std::size_t>(columns) +
            static_cast<std::size_t>(stroke.column)] = 1;
  }
  painter.end();

  // Runs of touched cells, row by row from the top and left to right in each
  // row: the sorted, banded form QRegion takes as it is.
  std::vector<QRect> runs;
  for (int row = 0; row < rows; ++row) {
    const char* line = touched.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
    for (int column = 0; column < columns;) {
      if (!line[column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns && line[column]) ++column;
      runs.push_back(QRect(first * LetterRain::charWidth, row * LetterRain::charHeight,
                           (column - first) * LetterRain::charWidth, LetterRain::charHeight));
    }
  }
  QRegion dirty;
  dirty.setRects(runs.data(), static_cast<int>(runs.size()));
  // The panels lie on top and hide what is under them.
  dirty -= Panel1->geometry();
  if (PanelEgg->isVisible()) dirty -= PanelEgg->geometry();
  if (!dirty.isEmpty()) update(dirty);
}

void TAboutBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!qFuzzyCompare(devicePixelRatioF(), outCanvas.devicePixelRatio()) ||
      !qFuzzyCompare(devicePixelRatioF(), rendered_ratio_)) {
    // The window is on a screen of another pixel ratio now; the rain and the
    // pictures start over at that ratio once this paint is done.
    painter.fillRect(event->rect(), Qt::black);
    QMetaObject::invokeMethod(this, &TAboutBox::FormAfterMonitorDpiChanged, Qt::QueuedConnection);
    return;
  }
  const qreal ratio = outCanvas.devicePixelRatio();
  for (const QRect& rect : event->region()) {
    painter.drawImage(QRectF(rect), outCanvas,
                      QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
  }
}

void TAboutBox::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TAboutBox::FormResize() { InitialiseRain(); }

void TAboutBox::FormAfterMonitorDpiChanged() {
  if (qFuzzyCompare(devicePixelRatioF(), outCanvas.devicePixelRatio()) &&
      qFuzzyCompare(devicePixelRatioF(), rendered_ratio_)) {
    return;  // already done
  }
  HighDPIImageYukle();
  InitialiseRain();
}

// ---- The hidden picture ---------------------------------------------------

void TAboutBox::Image1DblClick() {
  if (TimerEgg->isActive()) return;
  PanelEgg->show();
  TimerEgg->start();
}

void TAboutBox::TimerEggTimer() {
  Panel1->move(Panel1->x() + kSlideStep, Panel1->y());
  if (Panel1->x() > width()) TimerEgg->stop();
}

void TAboutBox::ImageEggDblClick() {
  if (TimerEgg->isActive()) return;
  PanelEgg->hide();
  Panel1->move((width() - Panel1->width()) / 2, Panel1->y());
}

// ---- Dragging and the controls' mouse and keys -----------------------------

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == BitBtn1 || watched == BitBtn2) {
    if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      return watched == BitBtn1 ? BitBtn1KeyDown(key) : BitBtn2KeyDown(key);
    }
    return false;
  }
  if (watched == Label5) {
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
      Label5->setFrameShape(type == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
      return false;
    }
    if (type == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
        Label5Click();
        return true;
      }
      return BitBtn1KeyDown(key->key());  // Escape closes, as on the buttons
    }
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  const auto& mouse = *static_cast<QMouseEvent*>(event);
  if (watched == Label5) {
    // The link is clicked as a label is: left button released over it.
    if (type == QEvent::MouseButtonRelease && mouse.button() == Qt::LeftButton &&
        Label5->rect().contains(mouse.position().toPoint())) {
      Label5Click();
    }
    return true;
  }
  // The window's body: the panel, the pictures and the product line.
  switch (type) {
    case QEvent::MouseButtonPress:
      FormMouseDown(mouse);
      break;
    case QEvent::MouseButtonDblClick:
      FormMouseDown(mouse);
      if (mouse.button() == Qt::LeftButton) {
        if (watched == Image1) Image1DblClick();
        if (watched == ImageEgg) ImageEggDblClick();
      }
      break;
    case QEvent::MouseMove:
      FormMouseMove(mouse);
      break;
    default:
      FormMouseUp();
      break;
  }
  return true;
}

void TAboutBox::mousePressEvent(QMouseEvent* event) { FormMouseDown(*event); }

void TAboutBox::mouseMoveEvent(QMouseEvent* event) { FormMouseMove(*event); }

void TAboutBox::mouseReleaseEvent(QMouseEvent* /*event*/) { FormMouseUp(); }

void TAboutBox::FormMouseDown(const QMouseEvent& event) {
  if (event.button() == Qt::RightButton) return;
  const QPoint global = event.globalPosition().toPoint();
  dx = global.x();
  dy = global.y();
  dragging = true;
  system_move_asked_ = false;
}

void TAboutBox::FormMouseMove(const QMouseEvent& event) {
  if (!dragging) return;
  // The first move of a drag (not the press, so that a double click still
  // reaches the icon) offers it to the window system, which alone can move
  // a window on Wayland; where it declines, the box follows the mouse.
  if (!system_move_asked_) {
    system_move_asked_ = true;
    QWindow* window = windowHandle();
    const bool taken =
        window && (services_.startSystemMove ? services_.startSystemMove(*window) : window->startSystemMove());
    if (taken) {
      dragging = false;
      return;
    }
  }
  const QPoint global = event.globalPosition().toPoint();
  move(pos() + QPoint(global.x() - dx, global.y() - dy));
  dx = global.x();
  dy = global.y();
}

void TAboutBox::FormMouseUp() { dragging = false; }

// ---- Commands -------------------------------------------------------------

void TAboutBox::BitBtn1Click() { close(); }

bool TAboutBox::BitBtn1KeyDown(int key) {
  if (key != Qt::Key_Escape) return false;
  close();
  return true;
}

void TAboutBox::BitBtn2Click() { popupMenuUnderButton_(*BitBtn2, *PopupMenu1); }

bool TAboutBox::BitBtn2KeyDown(int key) { return BitBtn1KeyDown(key); }

void TAboutBox::Label5Click() { OpenUrl(HomePageAddress(setup_.webHost)); }

void TAboutBox::Credits1Click() { OpenUrl(CreditsAddress(setup_.webHost)); }

void TAboutBox::Howtouninstall1Click() { OpenUrl(UninstallAddress(setup_.webHost)); }

void TAboutBox::LicensePrivacyPolicy1Click() {
  // Beside the executable; an installed copy keeps it in its data folder.
  const QDir folder(setup_.executableFolder);
  QFileInfo license(folder.filePath(QLatin1String(kLicenseFileName)));
  if (!license.isFile()) {
    license.setFile(folder.filePath(QStringLiteral(RUNEWEAVE_DATA_FROM_BIN "/") + QLatin1String(kLicenseFileName)));
  }
  QFile file(license.absoluteFilePath());
  if (license.isFile() && file.open(QIODevice::ReadOnly)) {
    // Our own viewer rather than the desktop's for text files: that may be
    // this program, which would take the licence for input to decode.
    LicenseViewer viewer(Translate("License"), QString::fromUtf8(file.readAll()), this);
    if (services_.execDialog) {
      services_.execDialog(viewer);
    } else {
      viewer.exec();
    }
    return;
  }
  const QString caption = Translate("License");
  const QString text = Translate("File not found!");
  if (services_.errorMessage) {
    services_.errorMessage(caption, text);
  } else {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
    box.exec();
  }
}

}  // namespace runeweave
