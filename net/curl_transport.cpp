// The only file that sees libcurl.

#include "net/curl_transport.h"

#include <QByteArray>
#include <QFile>

#include <curl/curl.h>

#include <memory>
#include <string>

#include "net/form_encoding.h"
#include "net/net_errors.h"
#include "net/response_body.h"

namespace runeweave {
namespace {

// curl_global_init sets up state for the whole process, so it runs once however many transports
// are made; a second thread arriving during the first call waits until it has finished.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the write callback collects.
struct Received {
  QByteArray body;
  std::int64_t limit = 0;
  // Set only by WriteBody, so that PostForm can tell its own stop from another write error.
  bool tooLong = false;
};

// Libcurl hands over the answer piece by piece, already decompressed. The limit itself is allowed:
// with a limit of 65536 and 65000 bytes held, a piece of 536 is taken and one of 537 ends the
// transfer, with nothing of it stored.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const std::size_t bytes = size * count;
  if (static_cast<std::int64_t>(received->body.size()) + static_cast<std::int64_t>(bytes) > received->limit) {
    received->tooLong = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  received->body.append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

[[noreturn]] void Fail(const std::string& message) { throw ENetHTTPClientException(message); }

void Check(CURLcode code, const char* what) {
  if (code != CURLE_OK) Fail(std::string(what) + ": " + curl_easy_strerror(code));
}

bool StartsWithHttps(const QString& url) {
  return url.left(8).compare(QLatin1String("https://"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CurlTransportOptions MakerTransportOptions() {
  CurlTransportOptions options;
  options.extraCaFile = qEnvironmentVariable("RUNEWEAVE_CA_FILE");
  return options;
}

CurlTransport::CurlTransport(CurlTransportOptions options) : options_(std::move(options)) { InitCurlOnce(); }

CurlTransport::~CurlTransport() = default;

// The flag is set before the lock is taken: a post that registers after this loop finds it set at
// its next check, and one already registered is woken from its poll. Holding the mutex keeps each
// handle alive meanwhile, because a post removes its handle from active_ under the same mutex
// before freeing it. The flag is never cleared.
void CurlTransport::abort() {
  aborted_.store(true);
  const std::lock_guard<std::mutex> lock(mutex_);
  for (void* multi : active_) curl_multi_wakeup(static_cast<CURLM*>(multi));
}

QString CurlTransport::PostForm(const QString& url, const QStringList& fields, int timeout_ms) {
  static const char kCancelled[] = "The request was cancelled";
  if (aborted_.load()) Fail(kCancelled);

  const bool tls = StartsWithHttps(url);
  const QByteArray address = url.toUtf8();
  const QByteArray body = FormEncode(fields);

  QByteArray extra_certificates;
  if (tls && !options_.extraCaFile.isEmpty()) {
    QFile file(options_.extraCaFile);
    if (!file.open(QIODevice::ReadOnly)) {
      Fail("Cannot read the certificate file \"" + options_.extraCaFile.toStdString() +
           "\": " + file.errorString().toStdString());
    }
    extra_certificates = file.readAll();
  }

  const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) Fail("Cannot create an HTTP client");
  CURL* const h = easy.get();

  curl_slist* list = nullptr;
  if (tls) {
    list = curl_slist_append(list, "Connection: close");
    list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  } else {
    list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
  }
  list = curl_slist_append(list, "Expect:");  // no 100-continue round trip
  // Libcurl keeps only the pointer to this list, so it must live until the transfer is over.
  const std::unique_ptr<curl_slist, SlistDeleter> headers(list);
  if (!headers) Fail("Cannot create an HTTP client");

  char error_text[CURL_ERROR_SIZE] = {};
  Received received;
  received.limit = options_.maxBodyBytes;

  Check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_URL, address.constData()), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L), "Setting up the request");
  // Keeps libcurl from using signals for its time-outs, which would be unsafe with posts on
  // several threads.
  Check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_ms)), "Setting up the request");
  // Counts from the start of the transfer, connecting included. Zero would mean no limit at all.
  Check(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms)), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_HTTP_VERSION, tls ? long{CURL_HTTP_VERSION_1_1} : long{CURL_HTTP_VERSION_1_0}),
        "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_POST, 1L), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())),
        "Setting up the request");
  // The bytes are not copied, so `body` has to stay unchanged until the transfer ends.
  Check(curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData()), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()), "Setting up the request");
  // Asks for gzip and also makes libcurl unpack it before WriteBody, so the size limit applies to
  // the unpacked bytes.
  Check(curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip"), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_WRITEDATA, &received), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L), "Setting up the request");
  Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L), "Setting up the request");
  if (!extra_certificates.isEmpty()) {
    // Added to the default store, which stays in use.
    curl_blob blob{};
    blob.data = extra_certificates.data();
    blob.len = static_cast<std::size_t>(extra_certificates.size());
    // Libcurl takes its own copy, so `blob` may go out of scope before the transfer starts.
    blob.flags = CURL_BLOB_COPY;
    Check(curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob), "Setting up the certificates");
  }

  // The transfer runs in a multi handle of its own so that abort() can wake
  // it from another thread at once.
  const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi) Fail("Cannot create an HTTP client");
  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) Fail("Cannot create an HTTP client");
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    active_.push_back(multi.get());
  }
  // Undoes the registration on every way out, including the exceptions thrown by Fail. Declared
  // after `multi` and `easy`, it is destroyed before them: the handle first leaves active_, so
  // abort() can no longer reach it, then the easy handle is detached, and only then are the two
  // freed.
  struct Detach {
    CurlTransport* self;
    CURLM* multi;
    CURL* easy;
    ~Detach() {
      {
        const std::lock_guard<std::mutex> lock(self->mutex_);
        std::erase(self->active_, static_cast<void*>(multi));
      }
      curl_multi_remove_handle(multi, easy);
    }
  } detach{this, multi.get(), h};

  CURLcode result = CURLE_OK;
  // Each turn moves the transfer on without blocking, then sleeps until there is socket activity,
  // a libcurl timer is due, abort() wakes it or a second has passed. A wake-up sent between the
  // flag check and the poll is not lost: it makes the next poll return at once.
  for (;;) {
    if (aborted_.load()) Fail(kCancelled);
    int running = 0;
    const CURLMcode step = curl_multi_perform(multi.get(), &running);
    if (step != CURLM_OK) Fail(std::string("HTTP client failure: ") + curl_multi_strerror(step));
    if (running == 0) break;
    const CURLMcode wait = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    if (wait != CURLM_OK) Fail(std::string("HTTP client failure: ") + curl_multi_strerror(wait));
  }
  int queued = 0;
  // curl_multi_perform reports only failures of the multi handle itself; how the transfer ended,
  // such as a time-out or a refused certificate, comes through this queue.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == h) result = message->data.result;
  }
  // Checked again because abort() may come during the last step, after the check in the loop; the
  // answer is then dropped.
  if (aborted_.load()) Fail(kCancelled);

  // Must come before the test of `result`, which is also an error in this case but would give only
  // a general write failure as the message.
  if (received.tooLong) {
    Fail("The answer is longer than " + std::to_string(options_.maxBodyBytes) + " bytes");
  }
  if (result != CURLE_OK) {
    std::string message = curl_easy_strerror(result);
    if (error_text[0] != '\0') message += std::string(": ") + error_text;
    Fail(message);
  }

  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300 && status < 400) {
    char* location = nullptr;
    // Stays null when the answer names no target, hence the empty string in the message.
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    Fail("The server answered with a redirect (HTTP status " + std::to_string(status) + ") to \"" +
         (location ? location : "") + "\", which is not followed");
  }
  if (status >= 400) Fail("The server answered with HTTP status " + std::to_string(status));

  char* content_type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &content_type);
  // The header text belongs to the easy handle and is copied here. A missing header becomes an
  // empty one, which leaves the choice of character set to `tls`.
  return DecodeResponseBody(received.body, QByteArray(content_type ? content_type : ""), tls);
}

}  // namespace runeweave
