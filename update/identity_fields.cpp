#include "update/identity_fields.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QMessageAuthenticationCode>

#include <algorithm>

#include <sys/utsname.h>

#include "engine/errors.h"

namespace runeweave {

QString Md5Hex(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) bytes.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString AppSpecificGuid(const QByteArray& machine_id) {
  const QByteArray key = QByteArray::fromHex(machine_id);
  const bool hex_only = machine_id.size() == 32 && std::all_of(machine_id.begin(), machine_id.end(), [](char c) {
                          return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                        });
  if (!hex_only || key.size() != 16) throw EConvertError("The machine id is not 32 hex digits");
  QByteArray id =
      QMessageAuthenticationCode::hash(QByteArray::fromHex(kApplicationId), key, QCryptographicHash::Sha256).left(16);
  // Version 4, variant 1 (RFC 4122), as systemd marks its derived ids.
  id[6] = static_cast<char>((id[6] & 0x0F) | 0x40);
  id[8] = static_cast<char>((id[8] & 0x3F) | 0x80);
  const QString hex = QString::fromLatin1(id.toHex());
  return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20, 12);
}

QString GetMachineGuid(const QString& machine_id_file) {
  QFile file(machine_id_file);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = file.read(4096).trimmed();
  // A file that holds no id ("uninitialized" before the first boot, or
  // damaged) is no id.
  try {
    return AppSpecificGuid(text);
  } catch (const EConvertError&) {
    return {};
  }
}

QString UserLocaleName(const QLocale& locale) {
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage ||
      locale.territory() == QLocale::AnyTerritory) {
    return QStringLiteral("xx");
  }
  const QString language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
  const QString country = QLocale::territoryToCode(locale.territory());
  if (language.isEmpty() || country.isEmpty()) return QStringLiteral("xx");
  return language + u'-' + country;
}

QString OsDescription(const QString& pretty_name, const QString& kernel_release, const QString& machine) {
  // "6.1.0-18-amd64": the first two numbers, then the rest after the next
  // separator.
  const QList<QString> numbers = kernel_release.split(u'.');
  QString major = numbers.value(0);
  QString minor;
  QString rest;
  if (numbers.size() > 1) {
    qsizetype end = 0;
    const QString& second = numbers[1];
    while (end < second.size() && second[end].isDigit()) ++end;
    minor = second.left(end);
    rest = second.mid(end);
    for (qsizetype i = 2; i < numbers.size(); ++i) rest += u'.' + numbers[i];
    if (rest.startsWith(u'.') || rest.startsWith(u'-')) rest.remove(0, 1);
  }
  const QString version = minor.isEmpty() ? major : major + u'.' + minor;
  const QString edition =
      machine.endsWith(QLatin1String("64")) ? QStringLiteral("64-bit Edition") : QStringLiteral("32-bit Edition");
  const QString name = pretty_name.isEmpty() ? QStringLiteral("Linux") : pretty_name;
  return name + QStringLiteral(" (Version ") + version + QStringLiteral(", Build ") + rest + QStringLiteral(", ") +
         edition + u')';
}

QString OsReleasePrettyName(const QByteArray& os_release) {
  for (const QByteArray& raw : os_release.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (!line.startsWith("PRETTY_NAME=")) continue;
    QByteArray value = line.mid(12);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.mid(1, value.size() - 2);
    }
    // Shell-style escapes of the double-quoted form.
    QByteArray plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      plain.append(value[i]);
    }
    return QString::fromUtf8(plain);
  }
  return {};
}

QString OsDescription() {
  QByteArray os_release;
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile file(QString::fromLatin1(path));
    if (file.open(QIODevice::ReadOnly)) {
      os_release = file.read(64 * 1024);
      break;
    }
  }
  utsname names{};
  QString release;
  QString machine;
  if (uname(&names) == 0) {
    release = QString::fromLocal8Bit(names.release);
    machine = QString::fromLocal8Bit(names.machine);
  }
  return OsDescription(OsReleasePrettyName(os_release), release, machine);
}

QString TodayText(const QLocale& locale, const QDate& date) { return locale.toString(date, QLocale::ShortFormat); }

}  // namespace runeweave
