// Feedback to the maker: the fields of the request, the e-mail check, the
// send through the form-post transport and the reading of the answer.

#ifndef RUNEWEAVE_FEEDBACK_FEEDBACK_H_
#define RUNEWEAVE_FEEDBACK_FEEDBACK_H_

#include <QString>
#include <QStringList>

#include "net/form_transport.h"

namespace runeweave {

// The path of the feedback endpoint on the maker's host.
inline constexpr char kFeedbackEndpointPath[] = "/php/feedback.php";

// The post's time-out, per attempt.
inline constexpr int kFeedbackTimeoutMs = 3000;

// The longest message and e-mail address the window takes.
inline constexpr int kMaxFeedbackLength = 10000;
inline constexpr int kMaxEmailLength = 100;

// True when the whole of `text` matches
// ^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$
// (PCRE2, case-sensitive: only ASCII letters and digits count). The caller
// trims the address first.
bool IsValidEmail(const QString& text);

// The "feedback=" text: "I like it!" or "I dislike it!" and a CR when a
// panel is selected, then the message.
QString FeedbackText(bool like, bool dislike, const QString& message);

// The request: cmd=feedback, appname, version, feedback, and email only
// when the address is not empty.
QStringList FeedbackFields(const QString& app_name, const QString& app_version, const QString& feedback,
                           const QString& email);

// True when the answer, its lines joined again with CR LF and trimmed of
// characters up to U+0020, is exactly "OK".
bool IsFeedbackReceived(const QString& response);

// Posts `fields` to "https://" + `endpoint` (host and path, no scheme); when
// that fails and `plain_http_fallback` is set, to "http://" + `endpoint`.
// Returns the answer, or the empty text when no post succeeded. Never
// raises.
QString PostFeedback(FormTransport& transport, const QString& endpoint, const QStringList& fields,
                     bool plain_http_fallback, int timeout_ms = kFeedbackTimeoutMs);

}  // namespace runeweave

#endif  // RUNEWEAVE_FEEDBACK_FEEDBACK_H_
