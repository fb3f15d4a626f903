/*
 * Parses INI text into an ordered list of sections and entries, answers lookups on it and turns it
 * back into bytes. Beside the contents runs a second list, the names of the keys written since the
 * last load or save. Saving loads the file afresh into a second store, replays those keys there,
 * writes the result and then takes it over, so both lists change only once the write has
 * succeeded. Lookups and writes search a section from its end, which makes them agree on duplicate
 * keys.
 */
#include "settings/settings_ini.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string_view>

#include "engine/text_helpers.h"
#include "engine/utf8.h"
#include "qt_text/qt_text.h"
#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Trims characters up to U+0020 from the start, the end, or both.
QString TrimStart(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i].unicode() <= 0x20) ++i;
  return s.mid(i);
}
QString TrimEnd(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].unicode() <= 0x20) --n;
  return s.left(n);
}
QString TrimBoth(const QString& s) { return TrimEnd(TrimStart(s)); }

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

SettingsIni::SettingsIni(QString path) : path_(std::move(path)) {}

bool SettingsIni::loadFromBytes(const QByteArray& bytes) {
  sections_.clear();
  changes_.clear();
  std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // substr() clamps to the length, so input shorter than three bytes, even empty, compares unequal
  // and stays whole.
  if (data.substr(0, 3) == kByteOrderMark) data.remove_prefix(3);
  // Both lists are already cleared here, so a refusal leaves an empty store.
  if (!IsWellFormedUtf8(data)) return false;
  const QString text = QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size()));

  Section* current = nullptr;
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start <= n) {
    qsizetype end = start;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString line = TrimBoth(text.mid(start, end - start));
    // Steps onto the LF of a CR LF pair: in "a=1\r\nb=2" end goes from 3 to 4 and the next line
    // starts at 5.
    if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
    start = end + 1;

    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
      const QString name = TrimBoth(line.mid(1, line.size() - 2));
      current = findSection(name);
      if (current == nullptr) {
        sections_.append(Section{name, {}});
        // Appending may move the sections in memory, so the pointer is taken again after each
        // append.
        current = &sections_.last();
      }
      continue;
    }
    if (current == nullptr) continue;  // before the first section
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      // Kept without a value because it still counts as the later duplicate: "Key" after "Key=1"
      // makes the key read as absent.
      current->entries.append(Entry{line, std::nullopt});
    } else {
      // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c". The line's
      // outer ends are trimmed already.
      current->entries.append(Entry{TrimEnd(line.left(eq)), TrimStart(line.mid(eq + 1))});
    }
  }
  return true;
}

bool SettingsIni::loadFile() {
  sections_.clear();
  changes_.clear();
  QFile file(path_);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  // One byte more than allowed tells a file that is too large, whatever
  // its size claims (it may grow while it is read).
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  // A file of exactly 1048576 bytes passes; one byte more is refused.
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes) return false;
  return loadFromBytes(bytes);
}

QByteArray SettingsIni::toBytes() const {
  QString text;
  for (const Section& section : sections_) {
    text += u'[' + section.name + QStringLiteral("]\r\n");
    for (const Entry& entry : section.entries) {
      if (!entry.value) continue;  // a stray line without "=" is not kept
      text += entry.key + u'=' + *entry.value + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
  }
  const std::string utf8 = EncodeUtf8(View(text));
  QByteArray bytes(kByteOrderMark);
  bytes.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return bytes;
}

void SettingsIni::save() {
  // What another program saved meanwhile, with this store's changes on top;
  // a file that cannot be read now is replaced by this store as it is.
  SettingsIni merged(path_);
  // loadFile() also returns true for a missing file. Without the second test a deleted file would
  // come back with the changed keys alone.
  if (merged.loadFile() && QFileInfo::exists(path_)) {
    for (const Change& change : changes_) {
      const Entry* entry = findEntry(change.section, change.key);
      if (entry != nullptr && entry->value) merged.writeString(change.section, change.key, *entry->value);
    }
  } else {
    merged.sections_ = sections_;
  }
  const QByteArray bytes = merged.toBytes();
  const QByteArray native = QFile::encodeName(QFileInfo(path_).absoluteFilePath());
  WriteFileAtomically(std::filesystem::path(native.toStdString()),
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // Reached only when the write did not throw. Later reads now also see what the other program had
  // saved.
  sections_ = std::move(merged.sections_);
  changes_.clear();
}

SettingsIni::Section* SettingsIni::findSection(const QString& name) {
  for (Section& section : sections_) {
    if (SameName(section.name, name)) return &section;
  }
  return nullptr;
}

const SettingsIni::Section* SettingsIni::findSection(const QString& name) const {
  return const_cast<SettingsIni*>(this)->findSection(name);
}

const SettingsIni::Entry* SettingsIni::findEntry(const QString& section, const QString& key) const {
  const Section* s = findSection(section);
  if (s == nullptr) return nullptr;
  // The later of two equal keys is the one that counts.
  for (qsizetype i = s->entries.size() - 1; i >= 0; --i) {
    if (SameName(s->entries[i].key, key)) return &s->entries[i];
  }
  return nullptr;
}

// "Key=" counts as a value, an empty one; a bare "Key" does not.
bool SettingsIni::hasValue(const QString& section, const QString& key) const {
  const Entry* entry = findEntry(section, key);
  return entry != nullptr && entry->value.has_value();
}

QString SettingsIni::readString(const QString& section, const QString& key, const QString& fallback) const {
  const Entry* entry = findEntry(section, key);
  return entry != nullptr && entry->value ? *entry->value : fallback;
}

int SettingsIni::readInteger(const QString& section, const QString& key, int fallback) const {
  QString value = readString(section, key, QString());
  // "0x1F" becomes "$1F"; a bare "0x" and "-0x1F" stay as they are.
  if (value.size() > 2 && (value.startsWith(u"0x") || value.startsWith(u"0X"))) {
    value = u'$' + value.mid(2);
  }
  const std::optional<std::int32_t> parsed = TryStrToInt(View(value));
  return parsed ? *parsed : fallback;
}

void SettingsIni::writeString(const QString& section, const QString& key, const QString& value) {
  bool listed = false;
  for (const Change& change : changes_)
    listed = listed || (SameName(change.section, section) && SameName(change.key, key));
  // Noted even when the value is unchanged, so the next save() puts it over the file's. The value
  // itself is looked up at that time.
  if (!listed) changes_.append(Change{section, key});
  Section* s = findSection(section);
  if (s == nullptr) {
    sections_.append(Section{section, {}});
    s = &sections_.last();
  }
  // Searches backwards like findEntry(), so a read returns what was just written.
  for (qsizetype i = s->entries.size() - 1; i >= 0; --i) {
    if (SameName(s->entries[i].key, key)) {
      s->entries[i].value = value;
      return;
    }
  }
  s->entries.append(Entry{key, value});
}

void SettingsIni::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

}  // namespace runeweave
