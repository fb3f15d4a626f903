// How the font numbers of "settings.ini" (settings/user_settings.h) map
// onto Qt's fonts and palettes, and the character sets the font dialog
// offers for FontCharSet (Qt fonts have none, so it is kept for writing
// back and offered as the "Script" of the font dialog).

#ifndef RUNEWEAVE_APP_FONT_SETTINGS_H_
#define RUNEWEAVE_APP_FONT_SETTINGS_H_

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QString>

#include <span>

#include "settings/user_settings.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace runeweave {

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
QColor ToQColor(qint32 color, const QPalette& system, QPalette::ColorGroup group = QPalette::Active);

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
