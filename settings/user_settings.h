// The settings "settings.ini" keeps, as numbers and names, and the rules
// for reading and writing them. Nothing here knows fonts or colours of a
// display; the window maps the numbers onto them.
//
// The file keeps five numbers-and-a-name for the font of the text boxes,
// whose meaning stays as written:
//   FontName     the face name
//   FontCharSet  a character-set number, 0 to 255 (0 Western, 1 default,
//                204 Cyrillic, ...)
//   FontColor    0x00BBGGRR (red in the lowest byte: 255 is pure red), or a
//                system colour: 0xFF in the top byte, its index in the lowest
//                (0xFF000008, written -16777208, is the window-text colour)
//   FontSize     points
//   FontStyle    bits: 1 bold, 2 italic, 4 underline, 8 strike-out
// and the "Remove Null Characters" switch as "ON" or "OFF".

#ifndef RUNEWEAVE_SETTINGS_USER_SETTINGS_H_
#define RUNEWEAVE_SETTINGS_USER_SETTINGS_H_

#include <QString>

#include <optional>

namespace runeweave {

class SettingsIni;

// Section and keys of "settings.ini".
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kFontNameKey[] = "FontName";
inline constexpr char kFontCharSetKey[] = "FontCharSet";
inline constexpr char kFontColorKey[] = "FontColor";
inline constexpr char kFontSizeKey[] = "FontSize";
inline constexpr char kFontStyleKey[] = "FontStyle";
inline constexpr char kRemoveNullCharactersKey[] = "RemoveNullCharacters";

// The window-text system colour, 0xFF000008.
inline constexpr qint32 kWindowTextColor = -16777208;

// Bits of FontStyle.
inline constexpr int kStyleBold = 1;
inline constexpr int kStyleItalic = 2;
inline constexpr int kStyleUnderline = 4;
inline constexpr int kStyleStrikeOut = 8;

// Character sets with a name of their own.
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;

struct StoredFont {
  QString name;
  int charset = kDefaultCharset;
  qint32 color = kWindowTextColor;
  int size = 8;  // points
  int style = 0;

  bool operator==(const StoredFont&) const = default;
};

// The text boxes' own font: Consolas, 12 points, Western, window text.
StoredFont MemoDesignFont();
// The font dialog's own font, which stored keys fall back to: Tahoma,
// 8 points, the default character set, window text, no style.
StoredFont FontDialogDesignFont();

// The stored font, or nullopt when "FontName" is absent or empty (then no
// font key counts). Each other key falls back to FontDialogDesignFont();
// the character set and the style keep only the lowest eight bits.
std::optional<StoredFont> ReadStoredFont(const SettingsIni& ini);

// Writes the five keys in the order FontName, FontCharSet, FontColor,
// FontSize, FontStyle (saving is the caller's).
void WriteStoredFont(SettingsIni& ini, const StoredFont& font);

// "Remove Null Characters": on unless stored as exactly "OFF" ("off", an
// empty value or none leave it on).
bool ReadRemoveNullCharacters(const SettingsIni& ini);

// Writes "ON" or "OFF" (saving is the caller's).
void WriteRemoveNullCharacters(SettingsIni& ini, bool on);

}  // namespace runeweave

#endif  // RUNEWEAVE_SETTINGS_USER_SETTINGS_H_
