#include "settings/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace runeweave {
namespace {

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

}  // namespace

bool IsFolderWritable(const QString& folder) {
  if (folder.isEmpty()) return false;  // not "/" by accident
  const QByteArray probe = QFile::encodeName(WithSlash(folder) + QLatin1String(kWritableProbeName));
  // O_EXCL also refuses to follow a symbolic link of that name.
  const int fd = ::open(probe.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.constData());
  return true;
}

QString UserConfigBase() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
  // QDir::homePath() falls back to the root folder when $HOME is unset; the
  // folders below it then cannot be made and the first save says so.
  return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}

bool IsInstalledCopy(const QString& executable_folder) {
  return !executable_folder.isEmpty() &&
         QFileInfo(WithSlash(executable_folder) + QStringLiteral(RUNEWEAVE_DATA_FROM_BIN)).isDir();
}

QString ChooseDataFolder(const QString& executable_folder, const QString& config_base, const QString& company,
                         const QString& product) {
  // The probe is not even tried in an installed copy's folder.
  if (!IsInstalledCopy(executable_folder) && IsFolderWritable(executable_folder)) {
    return WithSlash(QDir::cleanPath(executable_folder));
  }
  const QString folder = QDir::cleanPath(config_base + u'/' + company + u'/' + product);
  QDir().mkpath(folder);  // the outcome shows at the first save
  return WithSlash(folder);
}

SettingsIni OpenSettingsIni(const QString& path) {
  SettingsIni ini(path);
  if (!ini.loadFile()) {
    // Unreadable or not UTF-8: thrown away, as if it had never been there.
    QFile::remove(path);
    if (!ini.loadFile()) ini = SettingsIni(path);
  }
  return ini;
}

}  // namespace runeweave
