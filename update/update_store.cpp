#include "update/update_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <string>

#include "engine/text_helpers.h"

namespace runeweave {

QString UpdateStore::DefaultPath(const QString& config_base, const QString& company,
                                 const QString& product) {
  return QDir::cleanPath(config_base + u'/' + company + u'/' + product + QStringLiteral("/update.ini"));
}

UpdateStore::UpdateStore(const QString& path, const QString& group) : path_(path), group_(group) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw ERegistryException("Cannot create the folder \"" + folder.toStdString() + "\"");
  }
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
  settings_->beginGroup(group_);
  if (settings_->status() != QSettings::NoError) {
    throw ERegistryException("Cannot read \"" + path.toStdString() + "\"");
  }
  if (!settings_->isWritable()) {
    throw ERegistryException("Cannot write \"" + path.toStdString() + "\"");
  }
}

UpdateStore::~UpdateStore() = default;

QString UpdateStore::ReadString(const QString& name) const {
  return settings_->value(name).toString();
}

std::int32_t UpdateStore::ReadInteger(const QString& name, std::int32_t fallback) const {
  const QString text = ReadString(name);
  const std::optional<std::int32_t> value = TryStrToInt(
      {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
  return value.value_or(fallback);
}

void UpdateStore::WriteString(const QString& name, const QString& value) {
  settings_->setValue(name, value);
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw ERegistryException("Failed to set data for '" + name.toStdString() + "'");
  }
}

void UpdateStore::WriteInteger(const QString& name, std::int32_t value) {
  WriteString(name, QString::number(value));
}

}  // namespace runeweave

namespace runeweave {

void UpdateStore::HandToMainThread() {
  if (const QCoreApplication* app = QCoreApplication::instance()) {
    settings_->moveToThread(app->thread());
  }
}

}  // namespace runeweave
