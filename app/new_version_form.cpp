#include "app/new_version_form.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "app/shared_dialogs.h"
#include "net/web_host.h"

namespace runeweave {
namespace {

// Sizes in device-independent pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 68;
constexpr int kScreenGap = 5;  // from the top and right edges of the screen
constexpr int kImageSize = 60;
constexpr int kCloseSize = 22;
constexpr int kEffectMs = 100;
constexpr int kFrameLine = 1;

QFont TahomaPixels(int pixels, bool bold = false, bool underline = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

// WCAG's relative luminance of a colour, 0 (black) to 1 (white).
double Luminance(const QColor& colour) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `colour`, or where it stands out from `background` less than 4.5 to 1 (a
// theme's highlight on its own button face, say), `colour` moved toward
// black or white, whichever lies farther from the background, until it
// does with a little to spare (the letters' own pixels round).
QColor ReadableOn(const QColor& colour, const QColor& background) {
  constexpr double kMinimum = 4.8;
  if (ContrastRatio(colour, background) >= kMinimum) return colour;
  const QColor end = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  QColor mixed = colour;
  for (int step = 1; step <= 20 && ContrastRatio(mixed, background) < kMinimum; ++step) {
    const double t = step / 20.0;
    mixed = QColor::fromRgbF(float(colour.redF() + (end.redF() - colour.redF()) * t),
                             float(colour.greenF() + (end.greenF() - colour.greenF()) * t),
                             float(colour.blueF() + (end.blueF() - colour.blueF()) * t));
  }
  return mixed;
}

}  // namespace

std::int64_t& TNewVer::CloseCountdown() {
  static std::int64_t countdown = 11;
  return countdown;
}

QUrl TNewVer::LinkTarget(const QString& download_url) {
  const bool web = download_url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                   download_url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
  return QUrl(web ? download_url : HomePageAddress());
}

TNewVer::TNewVer(const QString& product_name, const QString& latest_version, const QString& download_url, UiServices ui,
                 QWidget* main_window)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      download_url_(download_url),
      ui_(std::move(ui)),
      main_window_(main_window) {
  setObjectName(QStringLiteral("NewVer"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(kWidth, kHeight);
  setFont(TahomaPixels(11));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  // A line of one pixel frames the popup (paintEvent), so that it stands
  // out from a window of the same colour beneath it.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kFrameLine, kFrameLine, kFrameLine, kFrameLine);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(Panel1);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(4 - kFrameLine, 0, 0, 0);
  row->setSpacing(3);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(kImageSize, kImageSize);
  Image1->setAlignment(Qt::AlignCenter);
  row->addWidget(Image1);

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setAttribute(Qt::WA_NoMousePropagation);  // its own bare area starts no drag
  auto* column = new QVBoxLayout(Panel2);
  column->setContentsMargins(3, 3, 3, 0);
  column->setSpacing(3);
  Label1 = new QLabel(Panel2);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(TahomaPixels(13, /*bold=*/true));
  column->addWidget(Label1);
  Label2 = new QLabel(Panel2);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setFont(TahomaPixels(13, /*bold=*/false, /*underline=*/true));
  Label2->setCursor(Qt::PointingHandCursor);
  Label2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // Both texts paint in the colours ApplyColours gives them.
  Label1->setForegroundRole(QPalette::WindowText);
  Label2->setForegroundRole(QPalette::WindowText);
  column->addWidget(Label2, 1);
  row->addWidget(Panel2, 1);

  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedWidth(kCloseSize);
  auto* strip = new QVBoxLayout(Panel3);
  strip->setContentsMargins(0, 0, 0, 0);
  Button1 = new QPushButton(Panel3);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setFixedSize(kCloseSize, kCloseSize);
  Button1->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
  Button1->setIconSize(QSize(kCloseSize - 4, kCloseSize - 4));
  Button1->setFlat(true);
  Button1->setCursor(Qt::PointingHandCursor);
  Button1->setFocusPolicy(Qt::NoFocus);
  Button1->setAccessibleName(tr("Close"));
  strip->addWidget(Button1);
  strip->addStretch(1);
  row->addWidget(Panel3);

  // The window, the panel, the picture, the title and the close strip drag
  // the popup; the link and the close button have their own clicks.
  for (QObject* part : {static_cast<QObject*>(this), static_cast<QObject*>(Panel1), static_cast<QObject*>(Image1),
                        static_cast<QObject*>(Label1), static_cast<QObject*>(Panel3)}) {
    part->installEventFilter(this);
  }
  Label2->installEventFilter(this);
  connect(Button1, &QPushButton::clicked, this, &TNewVer::Button1Click);

  TimerStart = new QTimer(this);
  TimerStart->setObjectName(QStringLiteral("TimerStart"));
  TimerStart->setInterval(1);
  connect(TimerStart, &QTimer::timeout, this, &TNewVer::TimerStartTimer);
  TimerClose = new QTimer(this);
  TimerClose->setObjectName(QStringLiteral("TimerClose"));
  TimerClose->setInterval(1000);
  connect(TimerClose, &QTimer::timeout, this, &TNewVer::TimerCloseTimer);
  TimerLink = new QTimer(this);
  TimerLink->setObjectName(QStringLiteral("TimerLink"));
  TimerLink->setInterval(100);
  connect(TimerLink, &QTimer::timeout, this, &TNewVer::TimerLinkTimer);

  FormCreate(product_name, latest_version);
  TimerStart->start();
  TimerClose->start();
  TimerLink->start();
}

TNewVer::~TNewVer() = default;

void TNewVer::FormCreate(const QString& product_name, const QString& latest_version) {
  // The application's icon, or the picture of a download when it has none.
  const QIcon icon = QApplication::windowIcon().isNull() ? QIcon(QStringLiteral(":/icons/new_version.svg"))
                                                         : QApplication::windowIcon();
  Image1->setPixmap(icon.pixmap(QSize(48, 48), devicePixelRatio()));

  // Top-right corner of the primary screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + area.width() - kWidth - kScreenGap, area.y() + kScreenGap);
  }

  // The heading, and the link that names the new version.
  Label1->setText(TranslateText("UPDATE AVAILABLE"));
  Label2->setText(TranslateText("Click to download") + u' ' + product_name + u' ' + latest_version);
  TimerLinkTimer();
}

void TNewVer::TimerStartTimer() {
  TimerStart->stop();
  AnimateWindow(true);
  // Typing goes on in the main window.
  if (main_window_) main_window_->activateWindow();
}

void TNewVer::TimerCloseTimer() {
  --CloseCountdown();
  if (CloseCountdown() > 0) return;
  TimerClose->stop();
  if (isVisible()) AnimateWindow(false);
}

void TNewVer::TimerLinkTimer() {
  const QPoint pointer = Label2->mapFromGlobal(QCursor::pos());
  link_hovered_ = Label2->rect().contains(pointer);
  ApplyColours();
}

void TNewVer::ApplyColours() {
  // From the application's palette, so that a change of theme comes
  // through; the link is the theme's highlight under the pointer and its
  // window text elsewhere, each made readable on the popup's face.
  const QPalette theme = QApplication::palette(this);
  const QColor face = theme.color(QPalette::Button);
  auto paint = [&](QLabel* label, QPalette::ColorRole role) {
    const QColor colour = ReadableOn(theme.color(role), face);
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  };
  paint(Label1, QPalette::ButtonText);
  paint(Label2, link_hovered_ ? QPalette::Highlight : QPalette::WindowText);
}

void TNewVer::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  const QPalette theme = palette();
  const QColor text = theme.color(QPalette::ButtonText);
  const QColor face = theme.color(QPalette::Button);
  constexpr double kTextShare = 0.55;
  const QColor line = QColor::fromRgbF(float(face.redF() + (text.redF() - face.redF()) * kTextShare),
                                       float(face.greenF() + (text.greenF() - face.greenF()) * kTextShare),
                                       float(face.blueF() + (text.blueF() - face.blueF()) * kTextShare));
  QPainter painter(this);
  painter.setPen(QPen(line, 0));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TNewVer::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) && Label2) {
    ApplyColours();
  }
}

void TNewVer::Label2Click() {
  ui_.openUrl(LinkTarget(download_url_));  // whether a browser took it is not examined
  close();
}

void TNewVer::Button1Click() {
  if (animation_) animation_->stop();
  close();
}

void TNewVer::FormMouseDown(const QPointF& global, Qt::MouseButton button) {
  if (button == Qt::RightButton) return;
  const QPoint point = global.toPoint();
  dx = point.x();
  dy = point.y();
  dragging = true;
  system_move_asked_ = false;
}

void TNewVer::FormMouseMove(const QPointF& global) {
  if (!dragging) return;
  // The drag's first move offers it to the window system (Wayland moves no
  // window for its client); where it declines, the popup follows the mouse.
  if (!system_move_asked_) {
    system_move_asked_ = true;
    QWindow* window = windowHandle();
    const bool taken = window && (ui_.startSystemMove ? ui_.startSystemMove(*window) : window->startSystemMove());
    if (taken) {
      dragging = false;
      return;
    }
  }
  const QPoint point = global.toPoint();
  move(pos() + QPoint(point.x() - dx, point.y() - dy));
  dx = point.x();
  dy = point.y();
}

void TNewVer::FormMouseUp() { dragging = false; }

bool TNewVer::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == Label2) {
    // The link takes its own presses, so they start no drag; a release over
    // it after a left press there is a click.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
        Label2->rect().contains(mouse->position().toPoint())) {
      Label2Click();
    }
    return true;
  }
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      FormMouseDown(mouse->globalPosition(), mouse->button());
      break;
    case QEvent::MouseMove:
      FormMouseMove(mouse->globalPosition());
      break;
    default:
      FormMouseUp();
      break;
  }
  return true;
}

void TNewVer::AnimateWindow(bool show) {
  // The window keeps its place and size; a mask that grows from, or
  // shrinks to, its centre decides how much of it shows.
  // A platform that cannot shape windows (offscreen) just shows or hides it.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    if (show) {
      QWidget::show();
    } else {
      close();
    }
    return;
  }
  if (!animation_) {
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kEffectMs);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setMask(value.toRect()); });
  }
  animation_->stop();
  disconnect(animation_, &QVariantAnimation::finished, this, nullptr);
  const QRect full = rect();
  const QRect centre(full.center(), QSize(1, 1));
  animation_->setStartValue(show ? centre : full);
  animation_->setEndValue(show ? full : centre);
  connect(animation_, &QVariantAnimation::finished, this, [this, show] {
    clearMask();
    if (!show) close();
  });
  setMask(show ? centre : full);
  if (show) QWidget::show();
  animation_->start();
}

}  // namespace runeweave
