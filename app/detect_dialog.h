// "Detect Encoding": which scheme the input text is in.
//
// SchemeDetection runs the detector (engine/detect.h) on a text: at once on
// the user-interface thread when the text is short, else on a thread of its
// own, over the sample the detector reads (the first and last few hundred
// KiB, copied on this thread in well under a millisecond), so the window
// never waits for it. Only the newest request is answered.
//
// DetectDialog lists the candidates, best first, and lets the user pick one.

#ifndef RUNEWEAVE_APP_DETECT_DIALOG_H_
#define RUNEWEAVE_APP_DETECT_DIALOG_H_

#include <QDialog>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/detect.h"
#include "engine/jobs.h"

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QPushButton;
QT_END_NAMESPACE

namespace runeweave {

class SchemeDetection : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(const std::vector<DetectCandidate>&)>;

  // Texts of at least this many units are judged off this thread.
  static constexpr qsizetype kBackgroundUnits = qsizetype{1} << 16;

  explicit SchemeDetection(QObject* parent = nullptr);
  ~SchemeDetection() override;

  // Judges `text`; `done` is called on this thread with the candidates,
  // before Start returns for a short text, later for a long one, and never
  // when another Start or Cancel comes first.
  void Start(const QString& text, bool remove_nulls, Done done);
  void Cancel();

  // Tests: where the background threshold lies.
  void setBackgroundUnits(qsizetype units) { background_units_ = units; }
  // Whether an answer is still to come.
  bool running() const { return static_cast<bool>(done_); }

 private:
  void Work();

  struct Job {
    std::uint64_t generation = 0;
    std::u16string sample;
    DetectOptions options;
  };

  qsizetype background_units_ = kBackgroundUnits;
  std::uint64_t generation_ = 0;  // of the newest request
  Done done_;                     // its answer's receiver

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> job_;  // waiting for the thread
  bool stopping_ = false;
  BackgroundJob worker_;  // made on the first long text
};

class DetectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DetectDialog(const std::vector<DetectCandidate>& candidates, QWidget* parent = nullptr);

  // "Looks like URL Encoding; press F6 to switch": the status bar's hint
  // after a failed DECODE, naming the best candidate and the switch's key.
  static QString HintText(const DetectCandidate& candidate, const QString& key);

  // The candidate picked when the dialog was accepted.
  const DetectCandidate* chosen() const;

  QTreeWidget* list() const { return list_; }
  QPushButton* useButton() const { return use_; }

 private:
  std::vector<DetectCandidate> candidates_;
  QTreeWidget* list_ = nullptr;
  QPushButton* use_ = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_DETECT_DIALOG_H_
