#include "cli/piecewise.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/binary_codec.h"
#include "engine/byte_encoding.h"
#include "engine/char_codes.h"
#include "engine/errors.h"
#include "engine/html_encoding.h"
#include "engine/pipeline.h"
#include "engine/quoted_printable.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/text_helpers.h"
#include "engine/url_encoding.h"
#include "engine/url_path.h"
#include "engine/utf8.h"
#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// How the pieces of a text may be cut for one scheme's encoder.
enum class Cut {
  kAnywhere,          // code unit by code unit ("HTML Encoding", "Unicode Escaping")
  kCharacters,        // never inside a surrogate pair ("URL Encoding", "URL Path Encoding")
  kSeparated,         // anywhere, a space between the pieces' codes ("Binary", "ASCII Code")
};

// The schemes whose ENCODE works piece by piece on the text, and how.
// "Base64", "Quoted-Printable Encoding" and "Simple Encryption" work on the
// file's bytes instead.
std::optional<Cut> CutOf(std::u16string_view scheme) {
  if (scheme == u"HTML Encoding" || scheme == u"Unicode Escaping") return Cut::kAnywhere;
  // Decoded UTF-8 holds no unpaired surrogate, so "URL Path Encoding",
  // which fails only on one, never fails here.
  if (scheme == u"URL Encoding" || scheme == u"URL Path Encoding") return Cut::kCharacters;
  // Their codes are joined by single spaces: "A" and "B" give "65" and "66",
  // and "AB" gives "65 66".
  if (scheme == u"Binary" || scheme == u"ASCII Code") return Cut::kSeparated;
  return std::nullopt;
}

// How much of `pending` can be encoded now: all of it at the end of the
// text, else up to the last place the scheme may be cut.
std::size_t Ready(Cut cut, std::u16string_view pending, bool at_end) {
  if (at_end || cut != Cut::kCharacters) return pending.size();
  return !pending.empty() && IsHighSurrogate(pending.back()) ? pending.size() - 1 : pending.size();
}

// The input as text, a piece of whole UTF-8 sequences at a time: each call
// appends the next piece to `pending` and returns false once there is none.
class TextPieces {
 public:
  TextPieces(std::string_view body, std::size_t piece_bytes) : body_(body), piece_bytes_(piece_bytes) {}

  // Room for the whole text in `pending` (never more units than bytes):
  // should the text offer no place to cut, it grows to all of it without
  // being copied again and again. Room that is never written is never
  // touched, so this costs nothing when the pieces are cut as they come.
  void Reserve(std::u16string& pending) const { pending.reserve(body_.size()); }

  bool Next(std::u16string& pending) {
    if (body_.empty()) return false;
    std::size_t size = std::min(body_.size(), piece_bytes_);
    while (size < body_.size() && (static_cast<unsigned char>(body_[size]) & 0xC0) == 0x80) ++size;
    pending += DecodeUtf8Strict(body_.substr(0, size));
    body_.remove_prefix(size);
    return true;
  }

 private:
  std::string_view body_;
  std::size_t piece_bytes_;
};

// The body of a file that loads as UTF-8 (after any byte-order mark), or
// nothing.
std::optional<std::string_view> Utf8Body(std::string_view file_bytes, bool* ascii = nullptr) {
  const std::string_view body =
      file_bytes.starts_with(kUtf8Mark) ? file_bytes.substr(kUtf8Mark.size()) : file_bytes;
  // An ASCII prefix is well-formed and ends between two sequences, so only
  // the rest needs the full check.
  const std::size_t plain = simd::AsciiPrefix(reinterpret_cast<const unsigned char*>(body.data()), body.size());
  if (ascii != nullptr) *ascii = plain == body.size();
  if (plain < body.size() && !IsWellFormedUtf8(body.substr(plain))) return std::nullopt;
  return body;
}

// How a decoder's input may be cut: where no escape (or group) read by the
// decoder reaches across the cut.
enum class DecodeCut {
  kEscapeOf6,       // "Unicode Escaping" ("\uXXXX"), "URL Path Encoding" ("%uXXXX", "%XX")
  kEscapeOf3,       // "URL Encoding" ("%XX", "%%")
  kAfterSeparator,  // "ASCII Code", "Binary": codes between separators
  kHtml,            // "HTML Encoding": see HtmlCutAfter
  kQuotedPrintable, // "Quoted-Printable Encoding": see QuotedPrintableCut
};

// Whether "HTML Encoding" decoding may cut right after `c`: the decoder
// reads every reference that starts before it to the same end as in the
// whole text. A numeric reference "&#" reads up to the next ";" (or the
// end of the text) and is one only when everything before that may be part
// of a number; a named one is "&" and a fixed name ending in ";". So after
// a ";", every reference before has ended; after a character that is no
// part of any number or name (nor "&" or "#"), every one before has either
// ended or, in the piece as in the whole text, holds that character and is
// no reference.
bool HtmlCutAfter(char16_t c) {
  if (c == u';') return true;
  if (c == u'&' || c == u'#' || c == u' ' || c == u'+' || c == u'-' || c == u'$' || c == u'x' || c == u'X') {
    return false;
  }
  if (HexDigitValue(c) >= 0) return false;
  // The letters of "quot;", "amp;", "lt;" and "gt;".
  return std::u16string_view(u"quotamplg").find(c) == std::u16string_view::npos;
}

// The last place at or after `from` where "Quoted-Printable Encoding"
// decoding may cut `pending`, or 0. Every "=" starts a step of the decoder
// (no step reads past a "=" it did not start with), and a step reads at
// most "=XX" and two line-end bytes. The whole text's trailing white space
// is trimmed, so a piece must not end in white space. Two kinds of place:
// right after an escape "=XX" of a byte other than 00 (removed with "Remove
// Null Characters") and 20 (which looks at what follows); or after a
// character that is not white space with no "=" among the eight before the
// cut, which keeps the last five characters free of "=" even when "=00"
// codes before them are removed.
// Works on the text's units or, for an ASCII text, on its bytes.
template <typename CharT>
std::size_t QuotedPrintableCut(std::basic_string_view<CharT> pending, std::size_t from) {
  const auto unit = [](CharT c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c)); };
  const auto white = [](CharT c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
  for (std::size_t k = pending.size(); k > from; --k) {
    if (k >= 3 && pending[k - 3] == '=') {
      const int high = HexDigitValue(unit(pending[k - 2]));
      const int low = HexDigitValue(unit(pending[k - 1]));
      if (high >= 0 && low >= 0 && high * 16 + low != 0x00 && high * 16 + low != 0x20) return k;
    }
    const std::size_t window_start = k >= 8 ? k - 8 : 0;
    const CharT c = pending[k - 1];
    if (!white(c) && c != '=' && pending.substr(window_start, k - window_start).find('=') == pending.npos) {
      return k;
    }
  }
  return 0;
}

// Up to where `pending` can be decoded now (all of it at the end). `from`
// is where the search for a place to cut may stop: the caller has looked at
// what comes before it already (so a text without any place to cut is not
// searched again and again as it grows).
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
    case DecodeCut::kHtml: {
      for (std::size_t k = pending.size(); k > from; --k) {
        if (HtmlCutAfter(pending[k - 1])) return k;
      }
      return 0;
    }
    case DecodeCut::kQuotedPrintable:
      return QuotedPrintableCut(pending, from);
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

// The number of bytes at the end of `bytes` that begin a UTF-8 sequence
// without completing it, so that more bytes could still make it whole.
std::size_t IncompleteUtf8Tail(std::string_view bytes) {
  for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const auto lead = static_cast<unsigned char>(bytes[bytes.size() - k]);
    if (lead >= 0x80 && lead <= 0xBF) continue;  // a continuation byte
    const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length <= k) return 0;  // no lead byte, or its sequence is all there
    if (k >= 2) {
      // The second byte's range depends on the lead (no overlong forms, no
      // surrogates, nothing above U+10FFFF).
      const auto second = static_cast<unsigned char>(bytes[bytes.size() - k + 1]);
      const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (second < low || second > high) return 0;
    }
    return k;
  }
  return 0;
}

// Saves decoded bytes a piece at a time as the text their lenient reading
// gives would be saved: well-formed UTF-8 as it is, anything else with each
// ill-formed part as U+FFFD. A sequence cut at the end of a piece waits for
// the rest from the next, so it is read as in the whole.
class Utf8Saver {
 public:
  explicit Utf8Saver(const ByteSink& sink) : sink_(sink) {}
  int Save(std::string bytes, bool last) {
    bytes.insert(0, held_);
    held_.clear();
    if (!last) {
      const std::size_t keep = IncompleteUtf8Tail(bytes);
      held_.assign(bytes, bytes.size() - keep, keep);
      bytes.resize(bytes.size() - keep);
    }
    if (bytes.empty()) return 0;
    if (IsWellFormedUtf8(bytes)) return sink_(bytes);
    return sink_(EncodeForSave(DecodeUtf8Lenient(bytes)));
  }

 private:
  const ByteSink& sink_;
  std::string held_;
};

// Writes output a megabyte at a time, however small the pieces handed to it.
class BufferedSink {
 public:
  explicit BufferedSink(const ByteSink& sink) : sink_(sink) {}
  int Add(std::string_view bytes) {
    if (bytes.size() >= kFlushBytes) {
      // Large enough to go as it is.
      if (const int status = Flush()) return status;
      return sink_(bytes);
    }
    buffer_ += bytes;
    return buffer_.size() >= kFlushBytes ? Flush() : 0;
  }
  int Flush() {
    if (buffer_.empty()) return 0;
    const int status = sink_(buffer_);
    buffer_.clear();
    return status;
  }

 private:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  const ByteSink& sink_;
  std::string buffer_;
};

// The length of the next piece of `rest`: all of it when it is no longer
// than `piece_bytes`, else up to the last place `cut` (given a prefix of
// `rest`, it returns the end of the last place there, or 0) finds in the
// first `piece_bytes`, or, with none there, in twice as many, and so on.
template <typename CutFn>
std::size_t NextPiece(std::string_view rest, std::size_t piece_bytes, const CutFn& cut) {
  for (std::size_t window = piece_bytes; window < rest.size(); window *= 2) {
    if (const std::size_t k = cut(rest.substr(0, window))) return k;
  }
  return rest.size();
}

// "Quoted-Printable Encoding" ENCODE on the file's bytes, which are the
// text's UTF-8, a piece of whole lines at a time. Each line is encoded on
// its own (its soft breaks counted from its start) and followed by CR LF,
// and a line end at the end of the text starts no further line, so the
// lines of the pieces are the lines of the text as long as no piece ends
// inside a CR LF pair.
int EncodeQuotedPrintablePiecewise(std::string_view body, const ByteSink& sink, std::size_t piece_bytes) {
  const TIdEncoderQuotedPrintable encoder;
  while (!body.empty()) {
    const std::size_t size = NextPiece(body, piece_bytes, [&](std::string_view window) -> std::size_t {
      // After an LF, or after a CR that no LF follows.
      for (std::size_t k = window.size(); k > 0; --k) {
        if (window[k - 1] == '\n' || (window[k - 1] == '\r' && body[k] != '\n')) return k;
      }
      return 0;
    });
    if (const int status = sink(encoder.EncodeBytes(body.substr(0, size)))) return status;
    body.remove_prefix(size);
  }
  return 0;
}

// Where "=00" first stands in `bytes`, or bytes.size().
std::size_t FindNullCode(std::string_view bytes) {
  return simd::FindSequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            reinterpret_cast<const unsigned char*>("=00"), 3);
}

// `bytes` without its "=00" codes (left to right, as RemoveNullCodes).
std::string RemoveNullCodeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at; (at = FindNullCode(bytes)) < bytes.size();) {
    out.append(bytes.substr(0, at));
    bytes.remove_prefix(at + 3);
  }
  out.append(bytes);
  return out;
}

// "Quoted-Printable Encoding" DECODE of an ASCII file, whose bytes are the
// bytes the decoder reads (one per character), cut where
// QuotedPrintableCut allows.
int DecodeQuotedPrintablePiecewise(std::string_view body, bool remove_nulls, const ByteSink& sink,
                                   std::size_t piece_bytes) {
  const TIdDecoderQuotedPrintable decoder;
  Utf8Saver saver(sink);
  while (true) {
    const std::size_t size = NextPiece(body, piece_bytes, [](std::string_view window) {
      return QuotedPrintableCut(window, 0);
    });
    const bool last = size == body.size();
    std::string_view piece = body.substr(0, size);
    std::string removed;
    if (remove_nulls && FindNullCode(piece) < piece.size()) {
      removed = RemoveNullCodeBytes(piece);
      piece = removed;
    }
    if (const int status = saver.Save(decoder.DecodeBytes(piece), last)) return status;
    body.remove_prefix(size);
    if (last) return 0;
  }
}

// "Simple Encryption" ENCODE: the cipher runs on over the file's bytes,
// which are the text's UTF-8, a piece at a time.
int EncryptPiecewise(std::string_view body, std::uint16_t key, const ByteSink& sink, std::size_t piece_bytes) {
  std::uint16_t state = key;
  std::string hex;
  for (std::size_t at = 0; at < body.size(); at += piece_bytes) {
    const std::string_view piece = body.substr(at, piece_bytes);
    hex.resize(2 * piece.size());
    EncryptBytes(piece, state, hex.data());
    if (const int status = sink(hex)) return status;
  }
  return 0;
}

// The saved form of a decrypted line's bytes, read leniently as UTF-8.
int AddDecryptedLine(BufferedSink& out, std::string_view plain) {
  const int status = IsWellFormedUtf8(plain) ? out.Add(plain) : out.Add(EncodeForSave(DecodeUtf8Lenient(plain)));
  return status != 0 ? status : out.Add("\r\n");
}

// "Simple Encryption" DECODE of an ASCII file, straight from its bytes
// (each character is its byte), line by line as DecryptPiecewise. The text
// is read a block at a time, searched for line ends and decrypted while the
// block is in the cache; the bytes of a line are checked as UTF-8 in the
// same steps.
int DecryptAsciiLines(std::string_view body, std::uint16_t key, const ByteSink& sink, std::size_t piece_bytes) {
  const std::size_t block_bytes = std::max<std::size_t>(2, piece_bytes & ~std::size_t{1});  // a line's pairs stay whole
  BufferedSink out(sink);
  std::unique_ptr<char[]> plain;  // written before it is read, so never filled
  std::size_t room = 0;
  std::size_t length = 0;   // bytes of the current line so far
  std::size_t checked = 0;  // of them, the ones checked as UTF-8
  bool ill_formed = false;  // and found not to be UTF-8
  bool bad = false;         // a bad pair was met in the current line
  std::uint16_t state = key;
  // Decrypts the whole pairs of `hex`, the next part of the current line.
  const auto decrypt = [&](std::string_view hex) {
    const std::size_t count = hex.size() / 2;
    if (bad || count == 0) return;
    if (length + count > room) {
      // A line longer than a block may be most of the text: room for it
      // once (room never written costs nothing).
      const std::size_t grown = std::max(length + count, length == 0 ? count : body.size() / 2);
      std::unique_ptr<char[]> bigger(new char[grown]);
      if (length > 0) std::memcpy(bigger.get(), plain.get(), length);
      plain = std::move(bigger);
      room = grown;
    }
    bad = !DecryptPairs(hex, state, plain.get() + length);
    length += count;
    // Checked while in the cache, but for a sequence cut at the end.
    if (ill_formed) return;
    const std::string_view fresh(plain.get() + checked, length - checked);
    const std::size_t whole = fresh.size() - IncompleteUtf8Tail(fresh);
    ill_formed = !IsWellFormedUtf8(fresh.substr(0, whole));
    checked += whole;
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
  std::size_t pos = 0;
  while (pos < body.size()) {
    const std::size_t block = std::min(body.size() - pos, block_bytes);
    const std::size_t end = pos + simd::FindAnyOf(bytes + pos, block, '\r', '\n');
    if (end == pos + block && end < body.size()) {
      // No line end in the block, and more text after it.
      decrypt(body.substr(pos, block));
      pos = end;
      continue;
    }
    decrypt(body.substr(pos, end - pos));
    const std::string_view line = bad ? std::string_view() : std::string_view(plain.get(), length);
    const bool utf8 = !ill_formed && checked == length;
    const int status = utf8 ? out.Add(line) : out.Add(EncodeForSave(DecodeUtf8Lenient(line)));
    if (status != 0) return status;
    if (const int crlf = out.Add("\r\n")) return crlf;
    length = checked = 0;
    bad = ill_formed = false;
    state = key;
    if (end == body.size()) break;
    pos = end + (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n' ? 2 : 1);
  }
  return out.Flush();
}

// "Simple Encryption" DECODE: the text line by line (lines end at CR LF, a
// lone CR or a lone LF; an empty last line is not counted), each line
// decrypted from the key as it comes and followed by CR LF. A long line is
// decrypted a piece at a time; its bytes are kept until it ends, since a bad
// pair anywhere makes the whole line empty.
int DecryptPiecewise(std::string_view body, std::uint16_t key, const ByteSink& sink, std::size_t piece_bytes) {
  BufferedSink out(sink);
  std::uint16_t state = key;
  std::string plain;       // the current line's bytes so far
  bool bad = false;        // a bad pair was met in the current line
  bool started = false;    // some of the current line was decrypted already
  const auto end_line = [&]() {
    const int status = AddDecryptedLine(out, bad ? std::string_view() : std::string_view(plain));
    plain.clear();
    state = key;
    bad = started = false;
    return status;
  };
  const auto decrypt = [&](std::u16string_view hex) {
    if (bad || hex.size() < 2) return;
    const std::size_t at = plain.size();
    plain.resize(at + hex.size() / 2);
    bad = !DecryptPairs(hex, state, plain.data() + at);
  };

  TextPieces pieces(body, piece_bytes);
  std::u16string pending;
  while (true) {
    const bool at_end = !pieces.Next(pending);
    const std::u16string_view rest(pending);
    std::size_t pos = 0;
    while (true) {
      const std::size_t brk =
          pos + simd::FindAnyOf(rest.data() + pos, rest.size() - pos, u'\r', u'\n', u'\r', u'\n');
      // Without a line end in what is left, or with a CR at its very end
      // that may be the first half of CR LF: the whole pairs go now, and
      // an odd unit waits for the next piece.
      if (brk == rest.size() || (!at_end && rest[brk] == u'\r' && brk + 1 == rest.size())) {
        const std::size_t stop = brk;
        if (at_end) {
          if (started || stop > pos) {
            decrypt(rest.substr(pos, stop - pos));
            if (const int status = end_line()) return status;
          }
          pos = stop;
        } else {
          const std::size_t pairs = (stop - pos) & ~std::size_t{1};
          // A line longer than a piece may be most of the text: room for
          // its bytes once, rather than growing step by step (room never
          // written costs nothing).
          if (plain.capacity() < body.size() / 2) plain.reserve(body.size() / 2);
          decrypt(rest.substr(pos, pairs));
          started = started || pairs > 0;
          pos += pairs;
        }
        break;
      }
      decrypt(rest.substr(pos, brk - pos));
      if (const int status = end_line()) return status;
      pos = brk + (rest[brk] == u'\r' && brk + 1 < rest.size() && rest[brk + 1] == u'\n' ? 2 : 1);
    }
    pending.erase(0, pos);
    if (at_end) break;
  }
  return out.Flush();
}

}  // namespace

std::optional<int> EncodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink,
                                   std::size_t piece_bytes) {
  if (options.command != Command::kEncode || options.box) return std::nullopt;
  const bool cipher = options.scheme == u"Simple Encryption";
  const bool quoted_printable = options.scheme == u"Quoted-Printable Encoding";
  const std::optional<Cut> cut = CutOf(options.scheme);
  if (!cut && !cipher && !quoted_printable) return std::nullopt;
  // The first load attempt: UTF-8 after any byte-order mark. Other inputs
  // are loaded whole.
  const std::optional<std::string_view> body = Utf8Body(file_bytes);
  if (!body) return std::nullopt;
  if (cipher) return EncryptPiecewise(*body, options.key, sink, piece_bytes);
  if (quoted_printable) return EncodeQuotedPrintablePiecewise(*body, sink, piece_bytes);

  std::u16string pending;
  bool first = true;  // no piece's codes written yet
  TextPieces pieces(*body, piece_bytes);
  pieces.Reserve(pending);
  while (true) {
    const bool at_end = !pieces.Next(pending);
    const std::size_t ready = Ready(*cut, pending, at_end);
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
    if (at_end) return 0;
  }
}

std::optional<int> DecodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink,
                                   std::size_t piece_bytes) {
  if (options.command != Command::kDecode || options.box) return std::nullopt;
  DecodeCut cut;
  char16_t mark = 0;
  const std::u16string_view scheme = options.scheme;
  if (scheme == u"Simple Encryption") {
    bool ascii = false;
    const std::optional<std::string_view> body = Utf8Body(file_bytes, &ascii);
    if (!body) return std::nullopt;
    if (ascii) return DecryptAsciiLines(*body, options.key, sink, piece_bytes);
    return DecryptPiecewise(*body, options.key, sink, piece_bytes);
  }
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
  } else if (scheme == u"HTML Encoding") {
    cut = DecodeCut::kHtml;
  } else if (scheme == u"Quoted-Printable Encoding") {
    cut = DecodeCut::kQuotedPrintable;
  } else {
    return std::nullopt;
  }
  bool ascii = false;
  std::optional<std::string_view> body = Utf8Body(file_bytes, &ascii);
  if (!body) return std::nullopt;
  if (cut == DecodeCut::kQuotedPrintable && ascii) {
    return DecodeQuotedPrintablePiecewise(*body, options.remove_nulls, sink, piece_bytes);
  }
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
  const bool can_fail = cut == DecodeCut::kEscapeOf6 ? scheme != u"Unicode Escaping"
                                                     : cut != DecodeCut::kHtml && cut != DecodeCut::kQuotedPrintable;
  std::string collected;
  const ByteSink collect = [&](std::string_view piece) {
    collected += piece;
    return 0;
  };
  TextSaver saver(can_fail ? collect : sink);
  // Quoted-printable decodes to bytes read as UTF-8 (leniently) whole.
  Utf8Saver byte_saver(sink);

  TextPieces pieces(*body, piece_bytes);
  std::u16string pending;
  pieces.Reserve(pending);
  std::size_t searched = 0;  // no place to cut in pending before this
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
        } else if (cut == DecodeCut::kQuotedPrintable) {
          // "=00" codes removed as from the whole text: none is cut apart.
          std::u16string removed;
          std::u16string_view codes = head;
          if (options.remove_nulls && simd::FindSequence(head.data(), head.size(), u"=00", 3) < head.size()) {
            removed = RemoveNullCodes(head);
            codes = removed;
          }
          const std::string bytes = k8BitByteEncoding.ToBytes(codes);
          if (const int status = byte_saver.Save(TIdDecoderQuotedPrintable().DecodeBytes(bytes), at_end)) {
            return status;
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
