/*
 * Turns a conversion error into one translated sentence. DescribeFailure gets the failed spot from
 * FailureInText, its line and column from LineColumnOf and its printable text from ShownPiece,
 * then picks the wording by the spot's reason. An error without a known spot gives only the
 * scheme's name and the error's own message.
 */
#include "app/conversion_failure.h"

#include <QCoreApplication>

#include <algorithm>

#include "engine/errors.h"

namespace runeweave {
namespace {

// Pieces longer than this are shown cut, with an ellipsis.
constexpr std::size_t kShownPieceUnits = 24;

// The failed piece as the status bar shows it: control characters as their
// visible pictures (U+2400 on), a long piece cut.
QString ShownPiece(std::u16string_view text, const FailureSpot& spot) {
  // Both ends are clamped to the text, as substr throws for a start past the end: with 10 units,
  // position 8 and length 5 give the last 2 units, and position 12 gives an empty piece.
  const std::size_t from = std::min(spot.position, text.size());
  std::u16string_view piece = text.substr(from, std::min(spot.length, text.size() - from));
  const bool cut = piece.size() > kShownPieceUnits;
  if (cut) piece = piece.substr(0, kShownPieceUnits);
  QString shown;
  for (const char16_t c : piece) {
    // A tab (0x09) becomes U+2409; DEL lies outside that run and has its own picture, U+2421.
    shown += c < 0x20 ? QChar(char16_t(0x2400 + c)) : c == 0x7F ? QChar(char16_t(0x2421)) : QChar(c);
  }
  if (cut) shown += QChar(char16_t(0x2026));
  return shown;
}

}  // namespace

QString DescribeFailure(const Scheme& scheme, Direction direction, std::u16string_view text,
                        const SchemeOptions& options, const NamedError& error) {
  const QString name = QString::fromUtf16(scheme.name.data(), static_cast<qsizetype>(scheme.name.size()));
  const FailureSpot spot = FailureInText(scheme, direction, text, options, error);
  const QString message = QString::fromUtf8(error.what());
  // Returns before the position is used, since an unknown spot has no place to name.
  if (!spot.Known()) return QCoreApplication::translate("ConversionFailure", "%1: %2").arg(name, message);
  const LineColumn place = LineColumnOf(text, spot.position);
  const QString line = QString::number(place.line);
  const QString column = QString::number(place.column);
  const QString piece = ShownPiece(text, spot);
  switch (spot.reason) {
    case FailureReason::kNotANumber:
      // One arg() call fills all the markers in a single pass, so a "%1" inside the user's piece
      // is not replaced in turn.
      return QCoreApplication::translate("ConversionFailure", "%1: \"%2\" at line %3, column %4 is not a number")
          .arg(name, piece, line, column);
    case FailureReason::kEmptyPiece:
      return QCoreApplication::translate("ConversionFailure", "%1: empty piece at line %2, column %3")
          .arg(name, line, column);
    case FailureReason::kBadEscape:
      return QCoreApplication::translate("ConversionFailure", "%1: \"%2\" at line %3, column %4 is not a valid escape")
          .arg(name, piece, line, column);
    case FailureReason::kCutEscape:
      return QCoreApplication::translate("ConversionFailure", "%1: \"%2\" at line %3, column %4 is cut short")
          .arg(name, piece, line, column);
    case FailureReason::kNotUtf8:
      return QCoreApplication::translate("ConversionFailure",
                                         "%1: \"%2\" at line %3, column %4 does not decode to UTF-8 text")
          .arg(name, piece, line, column);
    case FailureReason::kUnpairedSurrogate:
      return QCoreApplication::translate("ConversionFailure", "%1: unpaired surrogate at line %2, column %3")
          .arg(name, line, column);
    case FailureReason::kUnknown:
      break;
  }
  // The place is known but not the reason, so the error's own message stands in for the wording.
  return QCoreApplication::translate("ConversionFailure", "%1: %2 at line %3, column %4")
      .arg(name, message, line, column);
}

}  // namespace runeweave
