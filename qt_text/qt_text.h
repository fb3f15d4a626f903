// Moving text between Qt and the engine. Both hold UTF-16 code units, so
// nothing is converted: a QString is viewed as it is, and engine text is
// copied into a QString unit for unit (lone surrogates included).

#ifndef RUNEWEAVE_QT_TEXT_QT_TEXT_H_
#define RUNEWEAVE_QT_TEXT_QT_TEXT_H_

#include <QString>

#include <string>
#include <string_view>

namespace runeweave {

inline std::u16string_view View(const QString& text) noexcept {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace runeweave

#endif  // RUNEWEAVE_QT_TEXT_QT_TEXT_H_
