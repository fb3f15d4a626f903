// The conversion logic of the main window, without widgets: the scheme, the
// direction and the options the user picked, the live pipeline from the
// input box to the output box, the key prompt of "Simple Encryption" and the
// swap of the two boxes when the direction changes.
//
// A small input is converted at once, on the user-interface thread. A large
// one is converted on the ConversionWorker's thread, in parts on every
// core, while the window goes on answering: each change starts a
// conversion of the newest input and cancels the one before it, and the
// output box shows only the result of the newest input, which the worker
// has made ready for it (so that showing it takes no time here).
//
// The window builds the controls and forwards their events here; tests drive
// this class directly with boxes of their own. What it shows the user it
// shows through UiServices.

#ifndef RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_
#define RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_

#include <QObject>
#include <QString>

class QTimer;

#include <cstdint>
#include <memory>

#include "app/conversion_worker.h"
#include "app/ui_services.h"
#include "editor/text_holder.h"
#include "engine/schemes.h"

namespace runeweave {

class ConversionController : public QObject {
  Q_OBJECT

 public:
  using Converter = runeweave::Converter;

  // Inputs of at least this many units are converted off the
  // user-interface thread.
  static constexpr qsizetype kBackgroundUnits = qsizetype{1} << 18;
  // The worker keeps a text for the next large result (ResultBuffers)
  // until no conversion started or ended for this long.
  static constexpr int kSpareIdleMs = 10000;

  // `input` and `output` must outlive the controller. Of `ui` it uses the
  // beep, the input prompt, the message box and the progress of a wait.
  ConversionController(TextHolder& input, TextHolder& output, UiServices ui, QObject* parent = nullptr);
  ~ConversionController() override;

  // The selected scheme's name (the name of a row of Schemes()). Setting
  // it runs nothing: that is how the window selects the first scheme at
  // start-up.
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
  // box. Any error ends the run with a beep; the output keeps its text. A
  // large input is converted on the worker: the outcome comes later, unless
  // a newer run comes first. Does nothing while the swap has the pipeline
  // detached.
  void Memo1Change();

  // A pick in the scheme list: empties the output, asks for the key when
  // "Simple Encryption" was picked, then runs the pipeline once.
  void ComboBox1Change(const QString& scheme);

  // "DECODE" (1) or "ENCODE" (2) became checked: unless the boxes already
  // stand for that direction, the input takes the output's text and the
  // output the input's, with the pipeline detached, and the pipeline then
  // runs once in the new direction. The output is the newest input's result
  // first (waitForNewest); if the user cancels that wait, nothing is
  // swapped and directionRestored tells the window to check the other
  // button again. An error while the boxes are set leaves the pipeline
  // attached and reaches the caller.
  void RadioButton1Click();
  void RadioButton2Click();

  // Whether the output box shows the outcome of the newest input.
  bool isCurrent() const { return !pending_; }

  // Waits until the output box shows the outcome of the newest input,
  // taking no input meanwhile; after a quarter of a second its progress
  // shows with a Cancel button (PatientWait). False when the user
  // cancelled: the conversion is stopped and the output stays behind the
  // input (until the next change).
  bool waitForNewest();

  // What went wrong in the last run, when it failed on its input (the
  // scheme, where in the input and why); empty after a run that succeeded
  // or failed otherwise.
  const QString& failureText() const { return failure_; }

  // How far the conversion of the newest input has come, 0 to 1.
  double progress() const;

  // Tests: where the threshold of kBackgroundUnits lies, how a conversion
  // is done, and how long waitForNewest waits before its progress shows.
  void setBackgroundUnits(qsizetype units) { background_units_ = units; }
  void setConverter(Converter converter);
  void setWaitDialogDelay(int ms) { wait_dialog_delay_ms_ = ms; }
  // Tests: what the worker keeps for large results (ResultBuffers), from
  // which size on, and after how long idle it lets it go.
  ConversionWorker& worker() { return *worker_; }
  void setSpareIdleMs(int ms);

 signals:
  // After each run of the pipeline, once its outcome is shown; `succeeded`
  // is false when it beeped.
  void pipelineRan(bool succeeded);
  // The output box fell behind the input (a conversion runs on the worker)
  // or caught up again.
  void busyChanged(bool busy);
  // A swap was given up: the checked button is to be `direction` again.
  void directionRestored(Direction direction);

 private:
  void ChangeDirection(Direction direction);
  void AskForKey();
  void OnInputChange(qsizetype from, qsizetype removed, const QString& inserted);
  void Deliver(std::uint64_t generation, ConversionOutcome outcome, IndexedText* prepared);
  void SetPending(bool pending);

  TextHolder& input_;
  TextHolder& output_;
  UiServices ui_;
  QString scheme_;
  Direction direction_ = Direction::kDecode;
  bool is_decoding_ = true;
  bool remove_null_characters_ = true;
  std::uint16_t encryption_key_ = 0;
  bool attached_ = true;

  std::unique_ptr<ConversionWorker> worker_;
  bool watching_ = false;         // the input box reports its changes
  bool copy_current_ = false;     // the worker's copy of the input follows each change
  std::uint64_t generation_ = 0;  // of the newest run
  bool pending_ = false;          // its outcome is not shown yet
  QString failure_;               // see failureText
  qsizetype background_units_ = kBackgroundUnits;
  int wait_dialog_delay_ms_ = 250;
  QTimer* spare_timer_ = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_CONVERSION_CONTROLLER_H_
