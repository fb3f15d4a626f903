// CurlTransport: FormTransport over libcurl, one easy handle per post and no
// connection reused. Posts from several threads may run at once (the update
// check's and the feedback form's).
//
// A post to an address that begins with "https://" (letters in any case)
// goes over TLS: the peer's certificate is verified against the system's
// certificate store (plus any extra certificates of the options) and must
// name the host. It sends "Connection: close" and "Content-Type:
// application/x-www-form-urlencoded; charset=utf-8". Any other address is
// posted over plain HTTP/1.0 with "Content-Type:
// application/x-www-form-urlencoded". Either way:
//  * `timeout_ms` bounds the connection and, separately, the whole exchange:
//    an answer that drips or never ends fails when it runs out;
//  * a gzip-compressed answer is decompressed; the body is decoded as
//    DecodeResponseBody says;
//  * redirects are not followed: a 3xx answer is a failure, and so is a
//    status of 400 or above;
//  * an answer longer than the options' limit (64 KiB) is a failure.
// Failures raise ENetHTTPClientException with libcurl's account of what went
// wrong.

#ifndef RUNEWEAVE_NET_CURL_TRANSPORT_H_
#define RUNEWEAVE_NET_CURL_TRANSPORT_H_

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/form_transport.h"

namespace runeweave {

struct CurlTransportOptions {
  // A PEM file of certificates trusted for TLS besides the system's; empty
  // for none. A file that cannot be read makes every TLS post fail.
  QString extraCaFile;
  // The longest answer body taken, decompressed.
  std::int64_t maxBodyBytes = 64 * 1024;
};

// The options for posts to the maker's endpoints: the extra certificates
// named by the environment variable RUNEWEAVE_CA_FILE, if set (for trying the
// program against a local test server).
CurlTransportOptions MakerTransportOptions();

class CurlTransport : public FormTransport {
 public:
  explicit CurlTransport(CurlTransportOptions options = MakerTransportOptions());
  ~CurlTransport() override;

  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  QString PostForm(const QString& url, const QStringList& fields, int timeout_ms) override;

  // Ends a post running on another thread at once (it fails with "The
  // request was cancelled"), and makes every later post fail the same way.
  // Safe to call from any thread.
  void abort() override;

 private:
  CurlTransportOptions options_;
  std::atomic<bool> aborted_{false};
  std::mutex mutex_;           // guards active_
  std::vector<void*> active_;  // the multi handles of the posts under way
};

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_CURL_TRANSPORT_H_
