// UpdateStore: the per-user values of the update check, in an INI file of
// their own in the user's configuration folder, under one group named after
// the product (AppKeyHash).
//
// Every value is text; numbers are decimal text. A write reaches the file
// at once, atomically (QSettings writes a new file beside the old one and
// renames it, under a lock file), so nothing is pending at exit.

#ifndef RUNEWEAVE_UPDATE_UPDATE_STORE_H_
#define RUNEWEAVE_UPDATE_UPDATE_STORE_H_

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
class ERegistryException : public EngineError {
 public:
  using EngineError::EngineError;
  const char* ClassName() const noexcept override { return "ERegistryException"; }
};

class UpdateStore {
 public:
  // The file for the maker and product in the user's configuration folder
  // `config_base` (the one that holds the window's settings.ini, so that
  // both are found the same way): <config_base>/<company>/<product>/update.ini.
  static QString DefaultPath(const QString& config_base, const QString& company,
                             const QString& product);

  // Opens the store at `path`, values under the group `group`, creating the
  // folders as needed. Raises ERegistryException when the file cannot be
  // created or read.
  UpdateStore(const QString& path, const QString& group);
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
  std::unique_ptr<QSettings> settings_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_UPDATE_UPDATE_STORE_H_
