/*
 * Finds which schemes a text may be in and lists them for the user to pick from. A short text is
 * judged inside Start; for a longer one Start leaves a job in a slot for one, the worker thread
 * takes it, and the answer returns as a queued call on the object's own thread. The mutex guards
 * the slot and the stop flag, while generation_ and done_ are used on the object's thread alone
 * and need no lock. The dialog works on its own copy of the candidates, with row n of the list
 * standing for candidate n.
 */
#include "app/detect_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "qt_text/qt_text.h"

namespace runeweave {

SchemeDetection::SchemeDetection(QObject* parent) : QObject(parent) {}

// The flag is set under the mutex so that the worker cannot miss it between testing its condition
// and going to sleep. The join comes while the members Work uses still exist.
SchemeDetection::~SchemeDetection() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    job_.reset();
  }
  wake_.notify_all();
  worker_.Join();
}

// A detection already under way is not interrupted: the new generation makes its answer stale, and
// the queued call then drops it.
void SchemeDetection::Cancel() {
  ++generation_;
  done_ = nullptr;
  const std::lock_guard lock(mutex_);
  job_.reset();
}

void SchemeDetection::Start(const QString& text, bool remove_nulls, Done done) {
  Cancel();
  const DetectOptions options{.remove_nulls = remove_nulls};
  // At the default threshold 65,535 units are judged here and 65,536 by the worker. done_ stays
  // empty on this path, so running() is false throughout.
  if (text.size() < background_units_) {
    done(DetectSchemes(View(text), options));
    return;
  }
  done_ = std::move(done);
  {
    const std::lock_guard lock(mutex_);
    // The job owns its sample, because the caller's text may change or go once Start has returned.
    job_ = Job{generation_, DetectSample(View(text), options), options};
  }
  // One thread, made when first needed, takes the newest job each time.
  if (!worker_.Started()) worker_ = BackgroundJob([this] { Work(); });
  wake_.notify_all();
}

void SchemeDetection::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || job_.has_value(); });
      if (stopping_) return;
      job = std::move(*job_);
      job_.reset();
    }
    // Runs without the lock, so that Start and Cancel need not wait for a detection to end.
    std::vector<DetectCandidate> found = DetectSchemes(job.sample, job.options);
    QMetaObject::invokeMethod(
        this,
        [this, generation = job.generation, found = std::move(found)] {
          // If request 5 is still being judged when Start makes request 6, the answer to 5 arrives
          // here, differs from generation_ and is dropped.
          if (generation != generation_ || !done_) return;
          // Emptied before the call, so that the receiver may call Start again without its new
          // done_ being cleared afterwards.
          const Done done = std::exchange(done_, nullptr);
          done(found);
        },
        Qt::QueuedConnection);
  }
}

namespace {

// The list's columns from left to right; kColumns comes last, so its value is their number, 4.
enum Column { kScheme, kConfidence, kPreview, kThen, kColumns };

}  // namespace

DetectDialog::DetectDialog(const std::vector<DetectCandidate>& candidates, QWidget* parent)
    : QDialog(parent), candidates_(candidates) {
  setObjectName(QStringLiteral("DetectDialog"));
  setWindowTitle(tr("Detect Encoding"));
  auto* layout = new QVBoxLayout(this);

  // Testing the front one is enough, as the candidates come best first.
  const bool any = !candidates_.empty() && candidates_.front().confidence >= kDetectThreshold;
  auto* intro = new QLabel(candidates_.empty() ? tr("No scheme decodes the input text.")
                           : any               ? tr("The input text looks like:")
                                               : tr("No scheme explains the input text well. The closest:"),
                           this);
  intro->setObjectName(QStringLiteral("DetectIntro"));
  layout->addWidget(intro);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("DetectList"));
  list_->setColumnCount(kColumns);
  list_->setHeaderLabels({tr("Scheme"), tr("Confidence"), tr("Decoded text"), tr("Decodes again as")});
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setUniformRowHeights(true);
  for (const DetectCandidate& candidate : candidates_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(kScheme, ToQString(candidate.scheme->name));
    // A confidence of 0.934 becomes 93.4, rounded to "93%".
    item->setText(kConfidence, tr("%1%").arg(qRound(candidate.confidence * 100)));
    item->setTextAlignment(kConfidence, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kPreview,
                  candidate.needs_key ? tr("(hexadecimal; the key is asked for)") : ToQString(candidate.preview));
    if (candidate.decodes_again != nullptr) item->setText(kThen, ToQString(candidate.decodes_again->name));
  }
  const bool again = std::any_of(candidates_.begin(), candidates_.end(),
                                 [](const DetectCandidate& c) { return c.decodes_again != nullptr; });
  list_->setColumnHidden(kThen, !again);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(kPreview, QHeaderView::Stretch);
  for (int column : {kScheme, kConfidence, kThen}) list_->resizeColumnToContents(column);
  list_->setMinimumWidth(560);
  // Height for six rows, the header and 8 pixels more: rows of 20 and a header of 24 give 152.
  list_->setMinimumHeight(list_->sizeHintForRow(0) * 6 + list_->header()->sizeHint().height() + 8);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  use_ = buttons->addButton(tr("&Decode with This Scheme"), QDialogButtonBox::AcceptRole);
  use_->setObjectName(QStringLiteral("DetectUse"));
  use_->setDefault(true);
  use_->setEnabled(!candidates_.empty());
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
  if (!candidates_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
  list_->setFocus();
}

// The row serves as the index, so the list must keep the order of candidates_ (sorting it would
// break this). With no current item the row is -1 and the result null. The pointer leads into the
// dialog's own vector and must not outlive the dialog.
const DetectCandidate* DetectDialog::chosen() const {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  return row >= 0 && static_cast<std::size_t>(row) < candidates_.size() ? &candidates_[static_cast<std::size_t>(row)]
                                                                        : nullptr;
}

QString DetectDialog::HintText(const DetectCandidate& candidate, const QString& key) {
  // Both values go in with one arg call, so a "%2" inside a scheme's name would not be taken for
  // the key's place.
  return tr("Looks like %1; press %2 to switch").arg(ToQString(candidate.scheme->name), key);
}

}  // namespace runeweave
