// A text made ready for a text box, where it is made (off the user-interface
// thread for a large one): the box rules of engine/text_box.h, the box's
// capacity and the text it shows now applied to it, in box form, with the
// line index the view reads. The conversion's result, a loaded file and
// the box's own setConverted all come this way.

#ifndef RUNEWEAVE_EDITOR_BOX_TEXT_H_
#define RUNEWEAVE_EDITOR_BOX_TEXT_H_

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/text_buffer.h"

namespace runeweave {

// What a box that shows `shown` and takes at most `capacity` units is to
// show when it is set to `parts` joined: in box form, with its line index;
// nullopt when the box keeps its text (and reports no change). The parts
// are joined side by side on every core and checked as they are copied,
// each freed once copied. Raises EInvalidOperation(kMemoCapacityMessage)
// for a text the box cannot take, even cut at its first U+0000; setting
// `cancel` from another thread stops the work, which then raises
// ConversionCancelled (engine/parallel.h). The parts are joined in `room`
// when it is as long as they are together (a text kept from an earlier
// result, held by nothing else), otherwise in a new text.
std::optional<IndexedText> PrepareBoxText(std::vector<std::u16string> parts, const QString& shown, qsizetype capacity,
                                          const std::atomic<bool>* cancel = nullptr, QString room = QString());

// The same for a text put together already (a loaded file's), with its
// line starts when `box_form` says that it is in box form: such a text is
// taken as it is, without a copy.
std::optional<IndexedText> PrepareBoxText(QString text, bool box_form, std::vector<std::uint32_t> line_starts,
                                          const QString& shown, qsizetype capacity);

// A text of `units` units for a box, not yet written, with room for
// `room` units in all when that is more. For a large one the pages are
// asked to come in huge pages (2 MiB): a block of a gigabyte is otherwise
// faulted in a quarter of a million times, one 4 KiB page at a time, as it
// is first written.
QString NewBoxText(std::size_t units, std::size_t room = 0);

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_BOX_TEXT_H_
