// The texts the update check sends and keys its state by: the product key,
// the machine identifier, the user's locale, the operating system and
// today's date.

#ifndef RUNEWEAVE_UPDATE_IDENTITY_FIELDS_H_
#define RUNEWEAVE_UPDATE_IDENTITY_FIELDS_H_

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

namespace runeweave {

// The MD5 digest (RFC 1321) of `text`, each character taken as one ASCII
// byte (a character above U+007F as "?"), as 32 upper-case hex digits.
QString Md5Hex(const QString& text);

// The machine identifier sent with the check: not the machine's own id
// (/etc/machine-id is meant to stay on the machine) but one derived from it
// for this application alone, as systemd's
// sd_id128_get_machine_app_specific() derives it: HMAC-SHA256 keyed by the
// 16 bytes of the machine id over the 16 bytes of kApplicationId, the first
// 16 bytes of the result made a version-4 UUID, written as lower-case GUID
// text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"). Empty when the file is
// missing or unreadable or does not hold 32 hex digits.
QString GetMachineGuid(const QString& machine_id_file = QStringLiteral("/etc/machine-id"));

// The derivation alone: `machine_id` is the 32 hex digits of a machine id.
QString AppSpecificGuid(const QByteArray& machine_id);

// The application id that keys the derived machine identifier. Changing it
// changes the identifier every installation sends.
inline constexpr char kApplicationId[] = "3d801a1376d84125804f3a4d06c0b083";

// The user's locale as "language-COUNTRY" (ISO 639 and ISO 3166 codes, e.g.
// "de-AT"); "xx" for the C locale or when either code is unknown.
QString UserLocaleName(const QLocale& locale = QLocale::system());

// The operating-system description:
// <pretty name> (Version <major>.<minor>, Build <rest>, <64|32>-bit Edition)
// from the PRETTY_NAME of os-release ("Linux" without one), the kernel
// release ("6.1.0-18-amd64" gives 6.1 and "0-18-amd64") and the machine
// architecture ("x86_64", "aarch64", ... ending in "64" give 64-bit).
QString OsDescription(const QString& pretty_name, const QString& kernel_release, const QString& machine);

// The description of the running system.
QString OsDescription();

// The PRETTY_NAME of an os-release file's text, unquoted; empty without one.
QString OsReleasePrettyName(const QByteArray& os_release);

// Today's date text: `date` in the locale's short date format.
QString TodayText(const QLocale& locale = QLocale::system(), const QDate& date = QDate::currentDate());

}  // namespace runeweave

#endif  // RUNEWEAVE_UPDATE_IDENTITY_FIELDS_H_
