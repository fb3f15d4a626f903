// ICU converters as the text-file code opens them. Internal to textfiles/.

#ifndef RUNEWEAVE_TEXTFILES_ICU_CONVERTER_H_
#define RUNEWEAVE_TEXTFILES_ICU_CONVERTER_H_

#include <unicode/ucnv.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "textfiles/file_errors.h"

namespace runeweave::icu {

struct ConverterCloser {
  void operator()(UConverter* cnv) const noexcept { ucnv_close(cnv); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The converter of that name, or nullptr. ICU reads an empty name as "the
// default converter"; we do not.
inline Converter TryOpenConverter(std::string_view codepage) noexcept {
  if (codepage.empty() || codepage.find('\0') != std::string_view::npos) return nullptr;
  const std::string name(codepage);
  UErrorCode err = U_ZERO_ERROR;
  Converter cnv(ucnv_open(name.c_str(), &err));
  if (U_FAILURE(err)) return nullptr;
  return cnv;
}

// The same, or ECodePageError("Unknown code page \"<name>\"").
inline Converter OpenConverter(std::string_view codepage) {
  Converter cnv = TryOpenConverter(codepage);
  if (!cnv) throw ECodePageError("Unknown code page \"" + std::string(codepage) + "\"");
  return cnv;
}

// A conversion that failed otherwise: out of memory, or EEncodingError.
[[noreturn]] inline void ThrowIcuFailure(UErrorCode err) {
  if (err == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  throw EEncodingError(std::string("Code page conversion failed: ") + u_errorName(err));
}

}  // namespace runeweave::icu

#endif  // RUNEWEAVE_TEXTFILES_ICU_CONVERTER_H_
