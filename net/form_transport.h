// FormTransport: posts a list of form fields to an address and returns the
// body of the answer as text. The update check and the feedback window post
// through it; tests put a fake in its place.

#ifndef RUNEWEAVE_NET_FORM_TRANSPORT_H_
#define RUNEWEAVE_NET_FORM_TRANSPORT_H_

#include <QString>
#include <QStringList>

namespace runeweave {

// Whether the update check and the feedback window try a failed HTTPS post
// again over plain HTTP (the build option RUNEWEAVE_PLAIN_HTTP_FALLBACK). Off
// unless the build turns it on: over plain HTTP the data travel in the clear
// and anyone on the way can answer, with any download address.
inline constexpr bool kPlainHttpFallbackBuilt = RUNEWEAVE_PLAIN_HTTP_FALLBACK != 0;

class FormTransport {
 public:
  virtual ~FormTransport() = default;

  // Posts `fields` (each "name=value", split at the first "=") form-encoded
  // to `url` and returns the answer's body as text. `timeout_ms` bounds the
  // connection and the whole exchange. Raises ENetHTTPClientException (or
  // another NamedError) when the post fails; see CurlTransport for the
  // rules of the real one.
  virtual QString PostForm(const QString& url, const QStringList& fields, int timeout_ms) = 0;

  // Ends a post running on another thread as soon as it can (it then fails)
  // and makes later posts fail. Safe to call from any thread.
  virtual void abort() {}
};

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_FORM_TRANSPORT_H_
