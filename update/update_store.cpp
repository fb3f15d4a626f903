#include "update/update_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <string>

#include "engine/text_helpers.h"

namespace runeweave {

QString UpdateStore::DefaultPath(const QString& config_base, const QString& company, const QString& product) {
  return QDir::cleanPath(config_base + u'/' + company + u'/' + product + QStringLiteral("/update.ini"));
}

namespace {

// Whether the file at `path` (absent counts as fine) is something QSettings
// may read: a regular file of at most `limit` bytes.
bool Readable(const QString& path, qint64 limit) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  return info.isFile() && info.size() <= limit;
}

}  // namespace

UpdateStore::UpdateStore(const QString& path, const QString& group) : path_(path), group_(group) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw ERegistryException("Cannot create the folder \"" + folder.toStdString() + "\"");
  }
  const auto open = [&] {
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings_->beginGroup(group_);
  };
  if (Readable(path, kMaxFileBytes)) open();
  if (!settings_ || settings_->status() != QSettings::NoError) {
    // Damaged: as if it had never been there.
    settings_.reset();
    if (QFileInfo(path).isDir()) {
      QDir().rmdir(path);  // only when empty: nothing of anyone's is lost
    } else {
      QFile::remove(path);
    }
    if (Readable(path, kMaxFileBytes)) open();
  }
  if (settings_ && settings_->status() == QSettings::NoError && settings_->isWritable()) return;
  // Neither usable nor replaceable: keep what could be read, in memory.
  if (settings_ && settings_->status() == QSettings::NoError) {
    for (const QString& key : settings_->childKeys()) memory_.insert(key, settings_->value(key).toString());
  }
  settings_.reset();
}

UpdateStore::~UpdateStore() = default;

QString UpdateStore::ReadString(const QString& name) const {
  if (!settings_) return memory_.value(name);
  return settings_->value(name).toString();
}

std::int32_t UpdateStore::ReadInteger(const QString& name, std::int32_t fallback) const {
  const QString text = ReadString(name);
  const std::optional<std::int32_t> value =
      TryStrToInt({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
  return value.value_or(fallback);
}

void UpdateStore::WriteString(const QString& name, const QString& value) {
  if (!settings_) {
    memory_.insert(name, value);
    return;
  }
  settings_->setValue(name, value);
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw ERegistryException("Failed to set data for '" + name.toStdString() + "'");
  }
}

void UpdateStore::WriteInteger(const QString& name, std::int32_t value) { WriteString(name, QString::number(value)); }

}  // namespace runeweave

namespace runeweave {

void UpdateStore::HandToMainThread() {
  if (const QCoreApplication* app = QCoreApplication::instance(); app && settings_) {
    settings_->moveToThread(app->thread());
  }
}

}  // namespace runeweave
