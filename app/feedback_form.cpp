#include "app/feedback_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <exception>

#include "app/access_letter_style.h"
#include "app/background_task.h"
#include "app/shared_dialogs.h"
#include "feedback/feedback.h"
#include "net/form_transport.h"
#include "net/web_host.h"

namespace runeweave {
namespace {

// Sizes in device-independent pixels.
constexpr int kClientWidth = 525;
constexpr int kClientHeight = 326;
constexpr int kPanelHeight = 40;
constexpr int kPictureSize = 32;

QFont TahomaPixels(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Trimmed(const QString& text) {
  // Trim: every leading and trailing character up to U+0020.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

// How many characters of `text` (a text box's, with LF line breaks) fit in
// `limit` once each break is CR LF, two characters.
qsizetype KeptWithCrLf(const QString& text, qsizetype limit) {
  qsizetype length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    length += text[i] == u'\n' ? 2 : 1;
    if (length > limit) return i;
  }
  return text.size();
}

}  // namespace

// ---- FeedbackPanel ----------------------------------------------------------

FeedbackPanel::FeedbackPanel(const QString& picture, const QString& caption, QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setLineWidth(1);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kPanelHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  picture_ = new QLabel(this);
  picture_->setPixmap(QIcon(picture).pixmap(QSize(kPictureSize, kPictureSize), devicePixelRatio()));
  picture_->setFixedSize(kPictureSize, kPictureSize);
  caption_ = new QLabel(caption, this);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setFont(TahomaPixels(16));
  // Presses on the picture and the caption are the panel's.
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(picture_);
  row->addWidget(caption_, 1);
  setAccessibleName(caption);
  setFocusPolicy(Qt::StrongFocus);
  caption_->setBuddy(this);
  applyColours();
}

void FeedbackPanel::setShownCaption(const QString& caption) { caption_->setText(caption); }

void FeedbackPanel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) emit pressed(Qt::LeftButton);
      event->accept();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

void FeedbackPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  // Inside the bevel, in the caption's colour for the panel's state, so
  // that it shows on the button face and on the highlight alike.
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

void FeedbackPanel::setSelected(bool selected) {
  selected_ = selected;
  applyColours();
}

void FeedbackPanel::applyColours() {
  // Colours of the application's palette, not the panel's own (which this
  // sets), so that a change of theme comes through.
  const QPalette theme = QApplication::palette(this);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, theme.color(selected_ ? QPalette::Highlight : QPalette::Button));
  palette.setColor(QPalette::WindowText, theme.color(selected_ ? QPalette::HighlightedText : QPalette::WindowText));
  const QScopedValueRollback<bool> applying(applying_colours_, true);
  setPalette(palette);
  setFrameShadow(selected_ ? QFrame::Sunken : QFrame::Raised);
}

void FeedbackPanel::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button());
  event->accept();
}

void FeedbackPanel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // A new theme reaches the panel as a change of its inherited palette (its
  // own setPalette below sends one too, which is not followed again).
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) &&
      !applying_colours_) {
    applyColours();
  }
}

// ---- TFeedbackForm ----------------------------------------------------------

const bool TFeedbackForm::kDefaultFallback = kPlainHttpFallbackBuilt;

TFeedbackForm::TFeedbackForm(const QString& product_name, const QString& app_name, const QString& app_version,
                             UiServices ui, std::shared_ptr<FormTransport> transport, QWidget* parent, QString endpoint,
                             bool plain_http_fallback)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::move(ui)),
      app_name_(app_name),
      app_version_(app_version),
      transport_(std::move(transport)),
      endpoint_(endpoint.isEmpty() ? WebHost() + QLatin1String(kFeedbackEndpointPath) : std::move(endpoint)),
      plain_http_fallback_(plain_http_fallback) {
  setObjectName(QStringLiteral("FeedbackForm"));
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(TahomaPixels(11));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panels = new QHBoxLayout(Panel3);
  panels->setContentsMargins(3, 3, 3, 3);
  panels->setSpacing(6);
  Panel4 = new FeedbackPanel(QStringLiteral(":/icons/like.svg"), TranslateText("I like it!"), Panel3);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new FeedbackPanel(QStringLiteral(":/icons/dislike.svg"), TranslateText("I dislike it!"), Panel3);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  panels->addWidget(Panel4);
  panels->addWidget(Panel5);
  layout->addWidget(Panel3);

  auto* middle = new QVBoxLayout();
  middle->setContentsMargins(3, 3, 3, 3);
  middle->setSpacing(6);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(TahomaPixels(16));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFont(TahomaPixels(13, /*bold=*/true));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(TahomaPixels(13));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Label2->setBuddy(Memo1);
  middle->addWidget(Label1);
  middle->addWidget(Label2);
  middle->addWidget(Memo1, 1);
  layout->addLayout(middle, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* address = new QHBoxLayout(Panel1);
  address->setContentsMargins(3, 3, 3, 3);
  Label3 = new QLabel(Panel1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setFont(TahomaPixels(13));
  Label3->setAlignment(Qt::AlignCenter);
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFont(TahomaPixels(13));
  Edit1->setMaxLength(kMaxEmailLength);
  Label3->setBuddy(Edit1);
  address->addWidget(Label3);
  address->addWidget(Edit1, 1);
  layout->addWidget(Panel1);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->setContentsMargins(3, 3, 3, 3);
  buttons->addStretch(1);
  BitBtn1 = new QPushButton(Panel2);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setFont(TahomaPixels(16));
  BitBtn1->setIcon(QIcon(QStringLiteral(":/icons/speech_bubble.svg")));
  BitBtn1->setIconSize(QSize(24, 24));
  BitBtn1->setFixedSize(172, 33);
  BitBtn1->setAutoDefault(false);     // Enter in the address box sends nothing
  BitBtn1->installEventFilter(this);  // but Enter on the button itself does
  buttons->addWidget(BitBtn1);
  layout->addWidget(Panel2);

  connect(Panel4, &FeedbackPanel::pressed, this, &TFeedbackForm::Image1MouseDown);
  connect(Panel5, &FeedbackPanel::pressed, this, &TFeedbackForm::Image2MouseDown);
  connect(BitBtn1, &QPushButton::clicked, this, &TFeedbackForm::BitBtn1Click);
  // The message box takes at most kMaxFeedbackLength characters of its
  // text with CR LF line breaks.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = Memo1->toPlainText();
    const qsizetype kept = KeptWithCrLf(text, kMaxFeedbackLength);
    if (kept == text.size()) return;
    QTextCursor cursor = Memo1->textCursor();
    const int position = cursor.position();
    Memo1->setPlainText(text.left(kept));
    cursor = Memo1->textCursor();
    cursor.setPosition(std::min(position, int(kept)));
    Memo1->setTextCursor(cursor);
  });

  FormCreate(product_name);
  Memo1->setFocus();
}

TFeedbackForm::~TFeedbackForm() = default;

void TFeedbackForm::FormCreate(const QString& product_name) {
  setWindowTitle(product_name + u' ' + TranslateText("feedback"));
  Label1->setText(TranslateText("We would really appreciate your feedback."));
  // Every control that takes the keyboard has an access letter: the panels,
  // the message box and the address box by their captions, and Send.
  const QStringList shown = WithAccessLetters({TranslateText("I like it!"), TranslateText("I dislike it!"),
                                               TranslateText("What did you like or dislike?"),
                                               TranslateText("Include my e-mail:"), TranslateText("Send")});
  Panel4->setShownCaption(shown[0]);
  Panel5->setShownCaption(shown[1]);
  Label2->setText(shown[2]);
  Label3->setText(shown[3]);
  BitBtn1->setText(shown[4]);
}

void TFeedbackForm::Image1MouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  if (Panel4->isSelected()) {
    Panel4->setSelected(false);
    return;
  }
  Panel4->setSelected(true);
  if (Panel5->isSelected()) Panel5->setSelected(false);
}

void TFeedbackForm::Image2MouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  if (Panel5->isSelected()) {
    Panel5->setSelected(false);
    return;
  }
  Panel5->setSelected(true);
  if (Panel4->isSelected()) Panel4->setSelected(false);
}

QString TFeedbackForm::MemoText() const {
  // The box holds LF line breaks; its text has CR LF, as every text box's.
  QString text = Memo1->toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

void TFeedbackForm::BitBtn1Click() {
  // The message must not be empty; a selected panel alone is not sent.
  const QString message = Trimmed(MemoText());
  const QString feedback = FeedbackText(Panel4->isSelected(), Panel5->isSelected(), message);
  if (message.isEmpty()) {
    Memo1->setFocus();
    ui_.beep();
    return;
  }

  // The address, if any, must look like one.
  const QString email = Trimmed(Edit1->text());
  if (!email.isEmpty() && !IsValidEmail(email)) {
    Edit1->setFocus();
    ui_.messageBox(MessageIcon::kError, TranslateText("Failure"), TranslateText("Invalid e-mail address!"));
    return;
  }

  // The post, with the busy cursor while it waits for the answer.
  bool received = false;
  try {
    const QStringList fields = FeedbackFields(app_name_, app_version_, feedback, email);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    struct RestoreCursor {
      ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    received = IsFeedbackReceived(PostAndWait(fields));
  } catch (const std::exception&) {
    received = false;
  }

  // What the server answered: thanks and close, or a failure to retry later.
  if (received) {
    ui_.messageBox(MessageIcon::kInformation, TranslateText("Success"),
                   TranslateText("Your feedback is received.") + QStringLiteral("\r\r") + TranslateText("Thank you!"));
    accept();
  } else {
    ui_.messageBox(MessageIcon::kError, TranslateText("Failure"),
                   TranslateText("Something went wrong. Your feedback could not be delivered.") +
                       QStringLiteral("\r\r") + TranslateText("Please try again later."));
  }
}

QString TFeedbackForm::PostAndWait(const QStringList& fields) {
  // Painting and timers go on; the user's input waits until the answer is
  // in (the wait never shows a dialog), and the window refuses to close
  // meanwhile.
  QString answer;
  const QScopedValueRollback<bool> sending(sending_, true);
  RunInBackground(ui_, WaitSetup{},
                  [&] { answer = PostFeedback(*transport_, endpoint_, fields, plain_http_fallback_); });
  return answer;
}

bool TFeedbackForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BitBtn1 && event->type() == QEvent::KeyPress) {
    return BitBtn1KeyDown(*static_cast<QKeyEvent*>(event));
  }
  return QDialog::eventFilter(watched, event);
}

bool TFeedbackForm::BitBtn1KeyDown(const QKeyEvent& event) {
  // Enter and keypad Enter press the button as Space does; Escape goes on
  // to the window, which closes.
  if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && !sending_) {
    BitBtn1->click();
    return true;
  }
  return false;
}

void TFeedbackForm::closeEvent(QCloseEvent* event) {
  if (sending_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFeedbackForm::keyPressEvent(QKeyEvent* event) {
  if (sending_) return;
  // Escape closes the window (from the message box, the address box or the
  // Send button, the only controls that take the focus).
  QDialog::keyPressEvent(event);
}

}  // namespace runeweave
