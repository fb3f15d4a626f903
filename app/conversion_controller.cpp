#include "app/conversion_controller.h"

#include <QScopedValueRollback>

#include <exception>

#include "editor/qt_text.h"
#include "engine/simple_cipher.h"

namespace runeweave {

ConversionController::ConversionController(TextHolder& input, TextHolder& output, UiServices ui,
                                           QObject* parent)
    : QObject(parent), input_(input), output_(output), ui_(std::move(ui)) {}

void ConversionController::Memo1Change() {
  if (!attached_) return;
  bool succeeded = true;
  try {
    const QString input = input_.text();
    const std::u16string result = ConvertText(View(scheme_), direction_, View(input),
                                              remove_null_characters_, encryption_key_);
    output_.setConverted(result);
  } catch (const std::exception&) {
    // Engine errors, a result too large for the output box, memory: the
    // output keeps what it showed, and only a beep tells.
    succeeded = false;
    ui_.beep();
  }
  emit pipelineRan(succeeded);
}

void ConversionController::ComboBox1Change(const QString& scheme) {
  scheme_ = scheme;
  output_.setText(QString());
  if (const Scheme* row = FindScheme(View(scheme_)); row != nullptr && row->asks_for_key) AskForKey();
  Memo1Change();
}

void ConversionController::AskForKey() {
  const std::optional<QString> answer =
      ui_.inputQuery(tr("Simple Encryption"), tr("Please enter key: (0 - 65535)"));
  // A cancelled prompt counts as an empty answer, which is no key either.
  const std::optional<std::uint16_t> key = KeyFromText(answer ? View(*answer) : u"");
  if (!key) {
    ui_.messageBox(MessageIcon::kWarning, tr("Warning"), tr("Key must be between 0 and 65535!"));
  }
  encryption_key_ = key.value_or(0);
}

void ConversionController::RadioButton1Click() { ChangeDirection(Direction::kDecode); }

void ConversionController::RadioButton2Click() { ChangeDirection(Direction::kEncode); }

void ConversionController::ChangeDirection(Direction direction) {
  direction_ = direction;
  const bool decoding = direction == Direction::kDecode;
  if (is_decoding_ == decoding) return;
  is_decoding_ = decoding;

  const QString input = input_.text();
  const QString output = output_.text();
  {
    // Setting the input box reports a change; the pipeline must not run on
    // half-swapped boxes, and runs exactly once below.
    const QScopedValueRollback<bool> detached(attached_, false);
    input_.setText(output);
    output_.setText(input);
  }
  Memo1Change();
}

}  // namespace runeweave
