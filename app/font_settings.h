// The font of the two text boxes as "settings.ini" keeps it, and how its
// numbers map onto Qt's fonts and palettes.
//
// The file keeps five numbers-and-a-name, whose meaning stays as written:
//   FontName     the face name
//   FontCharSet  a character-set number, 0 to 255 (0 Western, 1 default,
//                204 Cyrillic, ...); Qt fonts have none, so it is kept for
//                writing back and offered as the "Script" of the font dialog
//   FontColor    0x00BBGGRR (red in the lowest byte: 255 is pure red), or a
//                system colour: 0xFF in the top byte, its index in the lowest
//                (0xFF000008, written -16777208, is the window-text colour)
//   FontSize     points
//   FontStyle    bits: 1 bold, 2 italic, 4 underline, 8 strike-out

#ifndef RUNEWEAVE_APP_FONT_SETTINGS_H_
#define RUNEWEAVE_APP_FONT_SETTINGS_H_

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QString>

#include <optional>
#include <span>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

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

// The Qt font: family, point size, bold, italic, underline, strike-out.
// A size of 0 means the dialog's 8 points and a negative one its magnitude;
// sizes are capped at kMaxPointSize so a mistyped value cannot make the
// boxes unusable.
inline constexpr int kMaxPointSize = 1638;
QFont ToQFont(const StoredFont& font);

// FontStyle bits of a Qt font; any weight from semi-bold up counts as bold.
int StyleBits(const QFont& font);

// The colour a FontColor number stands for; system colours are taken from
// `system` (the colour group's Text for 0xFF000008, and so on). Other
// numbers with a top byte that is neither 0x00 nor 0xFF show as window text.
QColor ToQColor(qint32 color, const QPalette& system,
                QPalette::ColorGroup group = QPalette::Active);

// The FontColor number of a plain colour (0x00BBGGRR).
qint32 ColorNumber(const QColor& color);

// Gives `widget` the font and makes the colour its palette's Text colour in
// every colour group; system colours follow the application palette.
void ApplyStoredFont(QWidget& widget, const StoredFont& font);

// The character sets the font dialog offers, each with the Qt writing
// system that stands for it (Any where none does).
struct CharsetInfo {
  int number;
  const char* name;
  QFontDatabase::WritingSystem writingSystem;
};
std::span<const CharsetInfo> KnownCharsets();

// The entry of `charset`, or nullptr for a number without a name.
const CharsetInfo* FindCharset(int charset);

// How the dialog names a character set: its name, or "Character set <n>".
QString CharsetName(int charset);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_FONT_SETTINGS_H_
