#include "engine/net_encoding.h"

#include <atomic>
#include <memory>

#include "engine/base64.h"
#include "engine/html_encoding.h"
#include "engine/url_encoding.h"

namespace runeweave {
namespace {

// Publishes a new T into `slot` unless another thread got there first; the
// loser frees its own instance and uses the one already stored.
template <typename T>
const TNetEncoding& Shared(std::atomic<const TNetEncoding*>& slot) {
  const TNetEncoding* current = slot.load(std::memory_order_acquire);
  if (current != nullptr) return *current;
  auto fresh = std::make_unique<T>();
  const TNetEncoding* expected = nullptr;
  if (slot.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
    return *fresh.release();  // lives until the process ends
  }
  return *expected;
}

std::atomic<const TNetEncoding*> base64_slot{nullptr};
std::atomic<const TNetEncoding*> url_slot{nullptr};
std::atomic<const TNetEncoding*> html_slot{nullptr};

}  // namespace

const TNetEncoding& TNetEncoding::Base64() { return Shared<TBase64Encoding>(base64_slot); }
const TNetEncoding& TNetEncoding::URL() { return Shared<TURLEncoding>(url_slot); }
const TNetEncoding& TNetEncoding::HTML() { return Shared<THTMLEncoding>(html_slot); }

}  // namespace runeweave
