// TFeedbackForm: the modal "feedback" window. The user may mark "I like
// it!" or "I dislike it!", must write a message, may give an e-mail address,
// and presses "Send"; the window posts it to the maker's feedback endpoint
// and says whether the endpoint took it. While the post runs (up to a few
// seconds) the window shows the busy cursor, takes no input and cannot be
// closed, but keeps painting.

#ifndef RUNEWEAVE_APP_FEEDBACK_FORM_H_
#define RUNEWEAVE_APP_FEEDBACK_FORM_H_

#include <QDialog>
#include <QFrame>
#include <QString>

#include <memory>

#include "app/ui_services.h"

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QPaintEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace runeweave {

class FormTransport;

// One of the two like/dislike panels: a picture and a caption on a raised
// bevel, or, when selected, on the highlight colour with a lowered bevel.
// Its colours come from the palette, so they follow the desktop's theme.
class FeedbackPanel : public QFrame {
  Q_OBJECT

 public:
  FeedbackPanel(const QString& picture, const QString& caption, QWidget* parent);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // The caption as shown, with its access letter marked (Alt with it gives
  // the panel the keyboard focus); the accessible name stays the caption.
  void setShownCaption(const QString& caption);

 signals:
  // The panel or its picture was pressed with `button`.
  void pressed(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Space and Enter toggle the panel as a press does.
  void keyPressEvent(QKeyEvent* event) override;
  // A dotted frame shows that the panel has the keyboard focus.
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColours();

  QLabel* picture_ = nullptr;
  QLabel* caption_ = nullptr;
  bool selected_ = false;
  bool applying_colours_ = false;
};

class TFeedbackForm : public QDialog {
  Q_OBJECT

 public:
  // `app_name` and `app_version` go into the request; `product_name` into
  // the caption. Posts through `transport` to `endpoint` (host and path
  // without a scheme; the maker's feedback endpoint when empty), with the
  // plain-HTTP retry only when `plain_http_fallback` is set.
  TFeedbackForm(const QString& product_name, const QString& app_name, const QString& app_version, UiServices ui,
                std::shared_ptr<FormTransport> transport, QWidget* parent = nullptr, QString endpoint = QString(),
                bool plain_http_fallback = kDefaultFallback);
  ~TFeedbackForm() override;

  // True while a send waits for its answer.
  bool isSending() const { return sending_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static const bool kDefaultFallback;

  void FormCreate(const QString& product_name);
  void Image1MouseDown(Qt::MouseButton button);
  void Image2MouseDown(Qt::MouseButton button);
  // Memo1's whole text, with CR LF line breaks.
  QString MemoText() const;
  void BitBtn1Click();
  bool BitBtn1KeyDown(const QKeyEvent& event);
  // Runs the post on a thread of its own and waits for it, painting but
  // taking no input. Returns the answer ("" when no post succeeded).
  QString PostAndWait(const QStringList& fields);

  UiServices ui_;
  QString app_name_;
  QString app_version_;
  std::shared_ptr<FormTransport> transport_;
  QString endpoint_;
  bool plain_http_fallback_;
  bool sending_ = false;

  QWidget* Panel3 = nullptr;
  FeedbackPanel* Panel4 = nullptr;
  FeedbackPanel* Panel5 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_FEEDBACK_FORM_H_
