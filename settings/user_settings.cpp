/*
 * Translates a font and a switch to and from text and integer keys in one section of a
 * SettingsIni. Reading starts from the font dialog's design font and replaces its fields one by
 * one. Writing changes the store in memory, and the caller must save it.
 */
#include "settings/user_settings.h"

#include "settings/settings_ini.h"

namespace runeweave {
namespace {

QString Key(const char* key) { return QString::fromLatin1(key); }

// The value that turns "Remove Null Characters" off, and the one that
// records it on.
constexpr char kSwitchOff[] = "OFF";
constexpr char kSwitchOn[] = "ON";

}  // namespace

StoredFont MemoDesignFont() { return StoredFont{QStringLiteral("Consolas"), kAnsiCharset, kWindowTextColor, 12, 0}; }

StoredFont FontDialogDesignFont() {
  return StoredFont{QStringLiteral("Tahoma"), kDefaultCharset, kWindowTextColor, 8, 0};
}

std::optional<StoredFont> ReadStoredFont(const SettingsIni& ini) {
  const QString section = Key(kSettingsSection);
  const QString name = ini.readString(section, Key(kFontNameKey), QString());
  // The empty fallback makes a missing name and an empty one the same case.
  if (name.isEmpty()) return std::nullopt;
  StoredFont font = FontDialogDesignFont();
  font.name = name;
  // The mask keeps a hand-edited number within 0 to 255: 460 becomes 204 and -1 becomes 255.
  font.charset = ini.readInteger(section, Key(kFontCharSetKey), font.charset) & 0xFF;
  font.color = ini.readInteger(section, Key(kFontColorKey), font.color);
  font.size = ini.readInteger(section, Key(kFontSizeKey), font.size);
  font.style = ini.readInteger(section, Key(kFontStyleKey), font.style) & 0xFF;
  return font;
}

void WriteStoredFont(SettingsIni& ini, const StoredFont& font) {
  const QString section = Key(kSettingsSection);
  ini.writeString(section, Key(kFontNameKey), font.name);
  ini.writeInteger(section, Key(kFontCharSetKey), font.charset);
  ini.writeInteger(section, Key(kFontColorKey), font.color);
  ini.writeInteger(section, Key(kFontSizeKey), font.size);
  ini.writeInteger(section, Key(kFontStyleKey), font.style);
}

bool ReadRemoveNullCharacters(const SettingsIni& ini) {
  // This comparison heeds case, unlike the store's lookup of section and key names.
  return ini.readString(Key(kSettingsSection), Key(kRemoveNullCharactersKey), QString()) != Key(kSwitchOff);
}

void WriteRemoveNullCharacters(SettingsIni& ini, bool on) {
  ini.writeString(Key(kSettingsSection), Key(kRemoveNullCharactersKey), Key(on ? kSwitchOn : kSwitchOff));
}

}  // namespace runeweave
