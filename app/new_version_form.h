// TNewVer: the small popup that says a new version is published. Frameless,
// always on top and never taking the focus, 320 x 68 at the top-right corner
// of the primary screen. It grows into view, offers a link to the download
// (or the maker's home page), can be dragged by any button but the right
// one, and shrinks away when the process-wide countdown (eleven seconds from
// the program's start of counting) runs out.

#ifndef RUNEWEAVE_APP_NEW_VERSION_FORM_H_
#define RUNEWEAVE_APP_NEW_VERSION_FORM_H_

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstdint>

#include "app/ui_services.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;
QT_END_NAMESPACE

namespace runeweave {

class TNewVer : public QWidget {
  Q_OBJECT

 public:
  // The link reads "Click to download <product_name> <latest_version>".
  // `main_window` gets the keyboard focus back once the popup shows.
  TNewVer(const QString& product_name, const QString& latest_version, const QString& download_url, UiServices ui,
          QWidget* main_window = nullptr);
  ~TNewVer() override;

  // Seconds left before a popup closes itself; 11 at program start, counted
  // down by every popup's TimerClose and never reset.
  static std::int64_t& CloseCountdown();

  // Where the link leads: `download_url` when it begins with "http://" or
  // "https://" (either case), otherwise the maker's home page.
  static QUrl LinkTarget(const QString& download_url);

  // A drag with the mouse is in progress; (dx, dy) is the pointer's screen
  // position at its last step.
  bool dragging = false;
  bool system_move_asked_ = false;  // this drag was offered to the window system
  int dx = 0;
  int dy = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate(const QString& product_name, const QString& latest_version);
  void TimerStartTimer();
  void TimerCloseTimer();
  void TimerLinkTimer();
  void ApplyColours();
  void Label2Click();
  void Button1Click();
  void FormMouseDown(const QPointF& global, Qt::MouseButton button);
  void FormMouseMove(const QPointF& global);
  void FormMouseUp();
  // Shows or hides the popup with a 100 ms effect that grows from, or
  // shrinks to, its centre.
  void AnimateWindow(bool show);

  QString download_url_;
  bool link_hovered_ = false;
  UiServices ui_;
  QPointer<QWidget> main_window_;

  QWidget* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* Panel3 = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer* TimerStart = nullptr;
  QTimer* TimerClose = nullptr;
  QTimer* TimerLink = nullptr;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_NEW_VERSION_FORM_H_
