// The conversion logic of the main window, without widgets: the scheme, the
// direction and the options the user picked, the live pipeline from the
// input box to the output box, the key prompt of "Simple Encryption" and the
// swap of the two boxes when the direction changes.
//
// The window builds the controls and forwards their events here; tests drive
// this class directly with boxes of their own.

#ifndef RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_
#define RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_

#include <QObject>
#include <QString>

#include <cstdint>

#include "app/ui_services.h"
#include "editor/text_holder.h"
#include "engine/pipeline.h"

namespace runeweave {

class ConversionController : public QObject {
  Q_OBJECT

 public:
  // `input` and `output` must outlive the controller. Of `ui` it uses the
  // beep, the input prompt and the message box.
  ConversionController(TextHolder& input, TextHolder& output, UiServices ui,
                       QObject* parent = nullptr);

  // The selected scheme's name (the name of a row of Schemes()). Setting it runs
  // nothing: that is how the window selects the first scheme at start-up.
  const QString& scheme() const { return scheme_; }
  void setScheme(const QString& scheme) { scheme_ = scheme; }

  // The checked direction button.
  Direction direction() const { return direction_; }
  // The direction the boxes were last swapped for; true (DECODE) at start.
  bool IsDecoding() const { return is_decoding_; }

  // "Remove Null Characters", on by default; read by every run. Setting it
  // runs nothing.
  bool removeNullCharacters() const { return remove_null_characters_; }
  void setRemoveNullCharacters(bool on) { remove_null_characters_ = on; }

  // The "Simple Encryption" key, 0 until the key prompt sets it.
  std::uint16_t encryptionKey() const { return encryption_key_; }

  // One run of the pipeline: converts the whole input and sets the output
  // box. Any error ends the run with a beep; the output keeps its text.
  // Does nothing while the swap has the pipeline detached.
  void Memo1Change();

  // A pick in the scheme list: empties the output, asks for the key when
  // "Simple Encryption" was picked, then runs the pipeline once.
  void ComboBox1Change(const QString& scheme);

  // "DECODE" (1) or "ENCODE" (2) became checked: unless the boxes already
  // stand for that direction, the input takes the output's text and the
  // output the input's, with the pipeline detached, and the pipeline then
  // runs once in the new direction. An error while the boxes are set leaves
  // the pipeline attached and reaches the caller.
  void RadioButton1Click();
  void RadioButton2Click();

 signals:
  // After each run of the pipeline; `succeeded` is false when it beeped.
  void pipelineRan(bool succeeded);

 private:
  void ChangeDirection(Direction direction);
  void AskForKey();

  TextHolder& input_;
  TextHolder& output_;
  UiServices ui_;
  QString scheme_;
  Direction direction_ = Direction::kDecode;
  bool is_decoding_ = true;
  bool remove_null_characters_ = true;
  std::uint16_t encryption_key_ = 0;
  bool attached_ = true;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_
