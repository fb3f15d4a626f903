// UpdateStore: the per-user values of the update check, in an INI file of
// their own in the user's configuration folder, under one group named after
// the product (AppKeyHash).
//
// Every value is text; numbers are decimal text. A write reaches the file
// at once, atomically (QSettings writes a new file beside the old one and
// renames it, under a lock file), so nothing is pending at exit.
//
// The file holds a few hundred bytes. One that cannot be used (not INI,
// unreadable, a folder, larger than kMaxFileBytes) is taken for absent: it
// is removed and written afresh. Where that is not possible either (a
// folder with files in it, a read-only file or folder), the values live in
// memory for the rest of the run, so the check and the menu toggle still
// work.

#ifndef RUNEWEAVE_UPDATE_UPDATE_STORE_H_
#define RUNEWEAVE_UPDATE_UPDATE_STORE_H_

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

#include "engine/errors.h"

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace runeweave {

// A value of the store could not be read or written, or the store could not
// be opened.
RUNEWEAVE_ERROR_CLASS(ERegistryException);

class UpdateStore {
 public:
  // The file for the maker and product in the user's configuration folder
  // `config_base` (the one that holds the window's settings.ini, so that
  // both are found the same way): <config_base>/<company>/<product>/update.ini.
  static QString DefaultPath(const QString& config_base, const QString& company, const QString& product);

  // Opens the store at `path`, values under the group `group`, creating the
  // folders as needed. Raises ERegistryException when the folder cannot be
  // created.
  UpdateStore(const QString& path, const QString& group);

  static constexpr qint64 kMaxFileBytes = qint64{1} << 20;
  ~UpdateStore();

  UpdateStore(const UpdateStore&) = delete;
  UpdateStore& operator=(const UpdateStore&) = delete;

  const QString& fileName() const { return path_; }

  // The text of value `name`; the empty text when it is absent.
  QString ReadString(const QString& name) const;

  // Value `name` by the integer text rule; `fallback` when it is absent,
  // empty or not a number.
  std::int32_t ReadInteger(const QString& name, std::int32_t fallback) const;

  // Writes value `name` and puts it into the file at once. Raises
  // ERegistryException ("Failed to set data for '<name>'") when the file
  // cannot be written.
  void WriteString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, std::int32_t value);

  // Hands the store to the application's main thread. Called by the thread
  // that opened it, once it is done with it.
  void HandToMainThread();

 private:
  QString path_;
  QString group_;
  std::unique_ptr<QSettings> settings_;  // null: the values live in memory_
  QHash<QString, QString> memory_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_UPDATE_UPDATE_STORE_H_
