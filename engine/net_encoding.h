// TNetEncoding: the common base of the Base64, URL and HTML codecs, and the
// one shared instance of each that the scheme table uses.

#ifndef RUNEWEAVE_ENGINE_NET_ENCODING_H_
#define RUNEWEAVE_ENGINE_NET_ENCODING_H_

#include <string>
#include <string_view>

namespace runeweave {

class TNetEncoding {
 public:
  virtual ~TNetEncoding() = default;

  // Encodes a whole text. The codecs built on this never fail to encode.
  virtual std::u16string Encode(std::u16string_view text) const = 0;
  // Decodes a whole text, or raises an NamedError (see each codec).
  virtual std::u16string Decode(std::u16string_view text) const = 0;

  // The shared instances, made on first use and kept until the process ends.
  // Each is published with an atomic compare-and-swap into an empty slot; a
  // thread that loses the race frees its own instance and uses the winner's.
  static const TNetEncoding& Base64();
  static const TNetEncoding& URL();
  static const TNetEncoding& HTML();
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_NET_ENCODING_H_
