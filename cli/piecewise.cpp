#include "piecewise.h"

#include <cstring>
#include <string>

#include "binary_codec.h"
#include "char_codes.h"
#include "errors.h"
#include "pipeline.h"
#include "text_file.h"
#include "text_helpers.h"
#include "url_encoding.h"
#include "url_path.h"
#include "utf8.h"

namespace runeweave::cli {
namespace {

// Input bytes decoded per piece: small enough that each piece's buffers
// (up to 17 units per character for "Binary") are reused from the heap.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// How the pieces of a text may be cut for one scheme's encoder.
enum class Cut {
  kAnywhere,          // code unit by code unit ("HTML Encoding", "Unicode Escaping")
  kCharacters,        // never inside a surrogate pair ("URL Encoding", "URL Path Encoding")
  kSeparated,         // anywhere, a space between the pieces' codes ("Binary", "ASCII Code")
  kLines,             // after a line end ("Quoted-Printable Encoding")
};

// The schemes whose ENCODE works piece by piece, and how. "Base64" has a
// path of its own, and "Simple Encryption" carries its state from byte to
// byte, so it is encoded whole.
std::optional<Cut> CutOf(std::u16string_view scheme) {
  if (scheme == u"HTML Encoding" || scheme == u"Unicode Escaping") return Cut::kAnywhere;
  // Decoded UTF-8 holds no unpaired surrogate, so "URL Path Encoding",
  // which fails only on one, never fails here.
  if (scheme == u"URL Encoding" || scheme == u"URL Path Encoding") return Cut::kCharacters;
  // Their codes are joined by single spaces: "A" and "B" give "65" and "66",
  // and "AB" gives "65 66".
  if (scheme == u"Binary" || scheme == u"ASCII Code") return Cut::kSeparated;
  // Each line is encoded on its own (its soft breaks counted from its
  // start) and followed by CR LF, and a line end at the end of the text
  // starts no further line: the lines of the pieces are the lines of the
  // text as long as no piece ends inside a CR LF pair.
  if (scheme == u"Quoted-Printable Encoding") return Cut::kLines;
  return std::nullopt;
}

// How much of `pending` can be encoded now: all of it at the end of the
// text, else up to the last place the scheme may be cut. `from` is where the
// search for that place may stop: the caller has looked at what comes
// before it already (so a text without any place to cut is not searched
// again and again as it grows).
std::size_t Ready(Cut cut, std::u16string_view pending, std::size_t from, bool at_end) {
  if (at_end) return pending.size();
  switch (cut) {
    case Cut::kAnywhere:
    case Cut::kSeparated:
      return pending.size();
    case Cut::kCharacters:
      return !pending.empty() && IsHighSurrogate(pending.back()) ? pending.size() - 1 : pending.size();
    case Cut::kLines: {
      // After the last LF, or after the last CR that is known not to be
      // followed by an LF (so not a CR at the very end).
      for (std::size_t k = pending.size(); k > from; --k) {
        const char16_t c = pending[k - 1];
        if (c == u'\n' || (c == u'\r' && k < pending.size())) return k;
      }
      return 0;
    }
  }
  return 0;
}

// The input as text, a piece of whole UTF-8 sequences at a time: each call
// appends the next piece to `pending` and returns false once there is none.
class TextPieces {
 public:
  explicit TextPieces(std::string_view body) : body_(body) {}

  // Room for the whole text in `pending` (never more units than bytes):
  // should the text offer no place to cut, it grows to all of it without
  // being copied again and again. Room that is never written is never
  // touched, so this costs nothing when the pieces are cut as they come.
  void Reserve(std::u16string& pending) const { pending.reserve(body_.size()); }

  bool Next(std::u16string& pending) {
    if (body_.empty()) return false;
    std::size_t size = std::min(body_.size(), kPieceBytes);
    while (size < body_.size() && (static_cast<unsigned char>(body_[size]) & 0xC0) == 0x80) ++size;
    pending += DecodeUtf8Strict(body_.substr(0, size));
    body_.remove_prefix(size);
    return true;
  }

 private:
  std::string_view body_;
};

// The body of a file that loads as UTF-8 (after any byte-order mark), or
// nothing.
std::optional<std::string_view> Utf8Body(std::string_view file_bytes) {
  const std::string_view body =
      file_bytes.starts_with(kUtf8Mark) ? file_bytes.substr(kUtf8Mark.size()) : file_bytes;
  if (!IsWellFormedUtf8(body)) return std::nullopt;
  return body;
}

// How a decoder's input may be cut: where no escape (or group) read by the
// decoder reaches across the cut.
enum class DecodeCut {
  kEscapeOf6,       // "Unicode Escaping" ("\uXXXX"), "URL Path Encoding" ("%uXXXX", "%XX")
  kEscapeOf3,       // "URL Encoding" ("%XX", "%%")
  kAfterSeparator,  // "ASCII Code", "Binary": codes between separators
};

// Up to where `pending` can be decoded now (all of it at the end); `from`
// as for Ready.
std::size_t DecodeReady(DecodeCut cut, std::u16string_view pending, std::size_t from, char16_t mark,
                        bool at_end) {
  if (at_end) return pending.size();
  switch (cut) {
    case DecodeCut::kEscapeOf6:
    case DecodeCut::kEscapeOf3: {
      // No `mark` among the last 5 (or 2) units before the cut: an escape
      // starting before it then ends before it too.
      const std::size_t reach = cut == DecodeCut::kEscapeOf6 ? 5 : 2;
      std::size_t c = pending.size();
      for (std::size_t i = c; i > 0 && c - i < reach;) {
        if (pending[--i] == mark) c = i;
      }
      return c;
    }
    case DecodeCut::kAfterSeparator: {
      for (std::size_t k = pending.size(); k > from; --k) {
        if (pending[k - 1] == mark) return k;
      }
      return 0;
    }
  }
  return 0;
}

// Saves decoded text a piece at a time: a high surrogate at the end of a
// piece waits for the next, so that a pair split between two pieces is
// saved as the pair.
class TextSaver {
 public:
  explicit TextSaver(const ByteSink& sink) : sink_(sink) {}
  int Save(std::u16string text, bool last) {
    text.insert(0, held_);
    held_.clear();
    if (!last && !text.empty() && IsHighSurrogate(text.back())) {
      held_ = text.back();
      text.pop_back();
    }
    return text.empty() ? 0 : sink_(EncodeForSave(text));
  }

 private:
  const ByteSink& sink_;
  std::u16string held_;
};

}  // namespace

std::optional<int> EncodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink) {
  if (options.command != Command::kEncode || options.box) return std::nullopt;
  const std::optional<Cut> cut = CutOf(options.scheme);
  if (!cut) return std::nullopt;
  // The first load attempt: UTF-8 after any byte-order mark. Other inputs
  // are loaded whole.
  const std::optional<std::string_view> body = Utf8Body(file_bytes);
  if (!body) return std::nullopt;

  std::u16string pending;
  std::size_t searched = 0;  // no place to cut in pending before this
  bool first = true;         // no piece's codes written yet
  TextPieces pieces(*body);
  pieces.Reserve(pending);
  while (true) {
    const bool at_end = !pieces.Next(pending);
    const std::size_t ready = Ready(*cut, pending, searched, at_end);
    if (ready > 0) {
      // None of these encoders fails on decoded UTF-8.
      std::u16string result = ConvertText(options.scheme, Direction::kEncode,
                                          std::u16string_view(pending).substr(0, ready), options.remove_nulls,
                                          options.key);
      if (*cut == Cut::kSeparated && !first) result.insert(result.begin(), u' ');
      first = false;
      if (const int status = sink(EncodeForSave(result))) return status;
      pending.erase(0, ready);
    }
    // Nothing before the last unit is a place to cut (a CR at the end may
    // still turn out to be one).
    searched = pending.empty() ? 0 : pending.size() - 1;
    if (at_end) return 0;
  }
}

std::optional<int> DecodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink) {
  if (options.command != Command::kDecode || options.box) return std::nullopt;
  DecodeCut cut;
  char16_t mark = 0;
  const std::u16string_view scheme = options.scheme;
  // "Simple Encryption" would go line by line, but its cipher text is one
  // line (the whole input is encrypted at once), so it is decoded whole.
  if (scheme == u"Unicode Escaping") {
    cut = DecodeCut::kEscapeOf6;
    mark = u'\\';
  } else if (scheme == u"URL Path Encoding") {
    cut = DecodeCut::kEscapeOf6;
    mark = u'%';
  } else if (scheme == u"URL Encoding") {
    cut = DecodeCut::kEscapeOf3;
    mark = u'%';
  } else if (scheme == u"ASCII Code" || scheme == u"Binary") {
    cut = DecodeCut::kAfterSeparator;
  } else {
    return std::nullopt;
  }
  std::optional<std::string_view> body = Utf8Body(file_bytes);
  if (!body) return std::nullopt;
  if (scheme == u"ASCII Code") {
    // The separator is "-" when the whole text holds one (in UTF-8 the byte
    // 2D is only ever that character), else a space.
    mark = std::memchr(body->data(), '-', body->size()) != nullptr ? u'-' : u' ';
  } else if (scheme == u"Binary") {
    // The whole text is trimmed first; its characters up to U+0020 are
    // single bytes.
    while (!body->empty() && static_cast<unsigned char>(body->front()) <= 0x20) body->remove_prefix(1);
    while (!body->empty() && static_cast<unsigned char>(body->back()) <= 0x20) body->remove_suffix(1);
    mark = u' ';
  }

  // Decoders that can fail collect their result and hand it over at the
  // end; the URL decoders collect bytes, read as UTF-8 only at the end,
  // since a character's escapes may be cut apart.
  const bool bytes_out = scheme == u"URL Encoding" || scheme == u"URL Path Encoding";
  const bool can_fail = scheme != u"Unicode Escaping";
  std::string collected;
  const ByteSink collect = [&](std::string_view piece) {
    collected += piece;
    return 0;
  };
  TextSaver saver(can_fail ? collect : sink);

  TextPieces pieces(*body);
  std::u16string pending;
  pieces.Reserve(pending);
  std::size_t searched = 0;  // as in EncodePiecewise
  try {
    while (true) {
      const bool at_end = !pieces.Next(pending);
      const std::size_t ready = DecodeReady(cut, pending, searched, mark, at_end);
      const std::u16string_view head = std::u16string_view(pending).substr(0, ready);
      if (ready > 0 || at_end) {
        if (bytes_out) {
          collected += scheme == u"URL Encoding"
                           ? static_cast<const TURLEncoding&>(TNetEncoding::URL()).DecodeToBytes(head)
                           : TIdURI::URLDecodeToBytes(head);
        } else if (cut == DecodeCut::kAfterSeparator) {
          // The piece without the separator that ends it; an empty piece
          // (two separators in a row) is for the whole text to refuse.
          const std::u16string_view codes = at_end ? head : head.substr(0, head.empty() ? 0 : head.size() - 1);
          if (codes.empty() && !(at_end && pending.empty())) return std::nullopt;
          if (!codes.empty()) {
            std::u16string text = scheme == u"Binary" ? BinaryToText(codes) : AsciiCodesToText(codes, mark);
            if (const int status = saver.Save(std::move(text), at_end)) return status;
          }
        } else {
          std::u16string text = ConvertText(scheme, Direction::kDecode, head, options.remove_nulls, options.key);
          if (const int status = saver.Save(std::move(text), at_end)) return status;
        }
        pending.erase(0, ready);
      }
      searched = pending.empty() ? 0 : pending.size() - 1;
      if (at_end) break;
    }
  } catch (const EngineError&) {
    return std::nullopt;
  }
  // A high surrogate held back from the last piece.
  if (const int status = saver.Save(std::u16string(), true)) return status;
  if (bytes_out) {
    if (IsWellFormedUtf8(collected)) return sink(collected);
    // Not UTF-8: the strict decoder fails as the whole text would; the
    // lenient one repairs.
    if (scheme == u"URL Encoding") return std::nullopt;
    return sink(EncodeForSave(DecodeUtf8Lenient(collected)));
  }
  return can_fail ? sink(collected) : 0;
}

}  // namespace runeweave::cli
