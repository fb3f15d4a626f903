/*
 * Builds a feedback request, posts it and judges the reply. The text from FeedbackText goes into
 * the list FeedbackFields makes, PostFeedback sends that list, and IsFeedbackReceived reads what
 * comes back. FeedbackFields accepts any address, so checking it with IsValidEmail is up to the
 * caller.
 */
#include "feedback/feedback.h"

#include <QRegularExpression>

#include <exception>
#include <string_view>

#include "engine/text_helpers.h"

namespace runeweave {

bool IsValidEmail(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
  return pattern.match(text).hasMatch();
}

QString FeedbackText(bool like, bool dislike, const QString& message) {
  QString text;
  if (like) text = QStringLiteral("I like it!\r");
  // With both flags set this replaces the line above, so the text opens with the dislike line
  // alone.
  if (dislike) text = QStringLiteral("I dislike it!\r");
  return text + message;
}

QStringList FeedbackFields(const QString& app_name, const QString& app_version, const QString& feedback,
                           const QString& email) {
  QStringList fields{QStringLiteral("cmd=feedback"), QStringLiteral("appname=") + app_name,
                     QStringLiteral("version=") + app_version, QStringLiteral("feedback=") + feedback};
  if (!email.isEmpty()) fields << QStringLiteral("email=") + email;
  return fields;
}

bool IsFeedbackReceived(const QString& response) {
  QString joined = response;
  // CR LF pairs go first, or the next step would turn each into two line breaks.
  joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  joined.replace(u'\r', u'\n');
  joined.replace(u'\n', QStringLiteral("\r\n"));
  // The view points into joined, which must stay alive and unchanged until the comparison.
  const std::u16string_view trimmed =
      Trim({reinterpret_cast<const char16_t*>(joined.utf16()), static_cast<std::size_t>(joined.size())});
  return trimmed == u"OK";
}

QString PostFeedback(FormTransport& transport, const QString& endpoint, const QStringList& fields,
                     bool plain_http_fallback, int timeout_ms) {
  try {
    // Only an exception leads to the second attempt; a returned answer, even an empty one, ends
    // the call.
    return transport.PostForm(QStringLiteral("https://") + endpoint, fields, timeout_ms);
  } catch (const std::exception&) {
  }
  if (!plain_http_fallback) return {};
  try {
    return transport.PostForm(QStringLiteral("http://") + endpoint, fields, timeout_ms);
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace runeweave
