/*
 * Converts stored font settings to Qt fonts and palette colours and back, and looks up character
 * sets by number. ApplyStoredFont ties the first direction together: ToQFont builds the font, then
 * ToQColor resolves the colour number once per colour group. StyleBits and ColorNumber go the
 * other way, from Qt values to numbers. The two constant tables are the only shared data, so the
 * functions need no particular order of calls.
 */
#include "app/font_settings.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>

#include "app/shared_dialogs.h"

namespace runeweave {
namespace {

// The palette role each system colour index stands for. Indexes past the
// end, and the few without a counterpart, show as Text.
constexpr std::array kSystemColorRoles = {
    QPalette::Button,           //  0 scroll bar
    QPalette::Window,           //  1 desktop
    QPalette::Highlight,        //  2 active caption
    QPalette::Mid,              //  3 inactive caption
    QPalette::Window,           //  4 menu
    QPalette::Base,             //  5 window
    QPalette::Shadow,           //  6 window frame
    QPalette::WindowText,       //  7 menu text
    QPalette::Text,             //  8 window text
    QPalette::HighlightedText,  //  9 caption text
    QPalette::Window,           // 10 active border
    QPalette::Window,           // 11 inactive border
    QPalette::Dark,             // 12 application workspace
    QPalette::Highlight,        // 13 highlight
    QPalette::HighlightedText,  // 14 highlighted text
    QPalette::Button,           // 15 button face
    QPalette::Dark,             // 16 button shadow
    QPalette::PlaceholderText,  // 17 grey text
    QPalette::ButtonText,       // 18 button text
    QPalette::WindowText,       // 19 inactive caption text
    QPalette::Light,            // 20 button highlight
    QPalette::Shadow,           // 21 3-D dark shadow
    QPalette::Midlight,         // 22 3-D light
    QPalette::ToolTipText,      // 23 tooltip text
    QPalette::ToolTipBase,      // 24 tooltip background
    QPalette::Text,             // 25 (unused)
    QPalette::Link,             // 26 hot-tracked item
    QPalette::Highlight,        // 27 active caption gradient
    QPalette::Mid,              // 28 inactive caption gradient
    QPalette::Highlight,        // 29 menu highlight
    QPalette::Window,           // 30 menu bar
};

// QT_TRANSLATE_NOOP only marks the names for translation and leaves the source text in the table;
// CharsetName translates it on each call. Numbers are unique but writing systems are not: Latin
// stands for 0, 162, 186 and 238, so a writing system alone does not lead back to one number.
constexpr CharsetInfo kCharsets[] = {
    {0, QT_TRANSLATE_NOOP("Runeweave", "Western"), QFontDatabase::Latin},
    {1, QT_TRANSLATE_NOOP("Runeweave", "Default"), QFontDatabase::Any},
    {2, QT_TRANSLATE_NOOP("Runeweave", "Symbol"), QFontDatabase::Symbol},
    {77, QT_TRANSLATE_NOOP("Runeweave", "Mac"), QFontDatabase::Any},
    {128, QT_TRANSLATE_NOOP("Runeweave", "Japanese"), QFontDatabase::Japanese},
    {129, QT_TRANSLATE_NOOP("Runeweave", "Hangul"), QFontDatabase::Korean},
    {130, QT_TRANSLATE_NOOP("Runeweave", "Hangul (Johab)"), QFontDatabase::Korean},
    {134, QT_TRANSLATE_NOOP("Runeweave", "Chinese Simplified"), QFontDatabase::SimplifiedChinese},
    {136, QT_TRANSLATE_NOOP("Runeweave", "Chinese Traditional"), QFontDatabase::TraditionalChinese},
    {161, QT_TRANSLATE_NOOP("Runeweave", "Greek"), QFontDatabase::Greek},
    {162, QT_TRANSLATE_NOOP("Runeweave", "Turkish"), QFontDatabase::Latin},
    {163, QT_TRANSLATE_NOOP("Runeweave", "Vietnamese"), QFontDatabase::Vietnamese},
    {177, QT_TRANSLATE_NOOP("Runeweave", "Hebrew"), QFontDatabase::Hebrew},
    {178, QT_TRANSLATE_NOOP("Runeweave", "Arabic"), QFontDatabase::Arabic},
    {186, QT_TRANSLATE_NOOP("Runeweave", "Baltic"), QFontDatabase::Latin},
    {204, QT_TRANSLATE_NOOP("Runeweave", "Cyrillic"), QFontDatabase::Cyrillic},
    {222, QT_TRANSLATE_NOOP("Runeweave", "Thai"), QFontDatabase::Thai},
    {238, QT_TRANSLATE_NOOP("Runeweave", "Central European"), QFontDatabase::Latin},
    {255, QT_TRANSLATE_NOOP("Runeweave", "OEM/DOS"), QFontDatabase::Any},
};

}  // namespace

QFont ToQFont(const StoredFont& font) {
  QFont qfont(font.name);
  // Where the design face is not installed, another fixed-pitch face stands
  // in for it, not the default proportional one.
  if (font.name.compare(MemoDesignFont().name, Qt::CaseInsensitive) == 0) {
    qfont.setStyleHint(QFont::Monospace);
  }
  // Qt accepts only point sizes above zero, hence the separate case for 0. A size of -12 gives 12,
  // and 5000 is cut to 1638.
  const int points =
      font.size == 0 ? FontDialogDesignFont().size : std::min(font.size < 0 ? -font.size : font.size, kMaxPointSize);
  qfont.setPointSize(points);
  qfont.setBold((font.style & kStyleBold) != 0);
  qfont.setItalic((font.style & kStyleItalic) != 0);
  qfont.setUnderline((font.style & kStyleUnderline) != 0);
  qfont.setStrikeOut((font.style & kStyleStrikeOut) != 0);
  return qfont;
}

// The inverse of ToQFont's style flags, though coarser than a Qt font: semi-bold comes back as
// bold, and oblique as italic.
int StyleBits(const QFont& font) {
  int bits = 0;
  if (font.weight() >= QFont::DemiBold) bits |= kStyleBold;
  if (font.style() != QFont::StyleNormal) bits |= kStyleItalic;
  if (font.underline()) bits |= kStyleUnderline;
  if (font.strikeOut()) bits |= kStyleStrikeOut;
  return bits;
}

QColor ToQColor(qint32 color, const QPalette& system, QPalette::ColorGroup group) {
  // Unsigned, so that the shift brings in zeros: 0xFF000008 is stored as -16777208, and shifting
  // that as a signed number would give -1, which matches no case.
  const auto value = static_cast<quint32>(color);
  switch (value >> 24) {
    case 0x00:
      // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
      return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    case 0xFF: {
      const quint32 index = value & 0xFF;
      // The table ends at index 30, so 0xFF00000F gives Button (entry 15) while 0xFF00001F, index
      // 31, falls back to Text.
      const QPalette::ColorRole role = index < kSystemColorRoles.size() ? kSystemColorRoles[index] : QPalette::Text;
      return system.color(group, role);
    }
    default:
      return system.color(group, QPalette::Text);
  }
}

// The top byte stays 0, so ToQColor reads the result back as a plain colour. Alpha is dropped, and
// a colour that came from a system index becomes a fixed one.
qint32 ColorNumber(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<qint32>(static_cast<quint32>(rgb.red()) | static_cast<quint32>(rgb.green()) << 8 |
                             static_cast<quint32>(rgb.blue()) << 16);
}

void ApplyStoredFont(QWidget& widget, const StoredFont& font) {
  widget.setFont(ToQFont(font));
  // Not the widget's own palette: an earlier call has already replaced its Text, and system colour
  // 8 would then resolve to that old colour.
  const QPalette system = QGuiApplication::palette();
  QPalette palette = widget.palette();
  // A system colour can differ between groups, such as a paler Text when disabled; a plain colour
  // comes out the same in all three.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Text, ToQColor(font.color, system, group));
  }
  widget.setPalette(palette);
}

std::span<const CharsetInfo> KnownCharsets() { return kCharsets; }

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const CharsetInfo* FindCharset(int charset) {
  for (const CharsetInfo& info : kCharsets) {
    if (info.number == charset) return &info;
  }
  return nullptr;
}

QString CharsetName(int charset) {
  if (const CharsetInfo* info = FindCharset(charset)) {
    return TranslateText(info->name);
  }
  // The number goes in after translation, so the lookup text is the same for every number; 200 is
  // filled in at %1.
  return TranslateText("Character set %1").arg(charset);
}

}  // namespace runeweave
