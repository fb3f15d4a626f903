// SettingsIni: the in-memory INI store behind "settings.ini".
//
// Reading (for files edited by hand):
//  * UTF-8; a leading byte-order mark is skipped, its absence accepted; any
//    ill-formed byte makes loading fail.
//  * Lines end at CR LF, lone CR or lone LF, and are trimmed of characters
//    up to U+0020. Empty lines and lines starting with ";" are ignored, and so
//    is everything before the first section.
//  * "[name]" opens a section (name trimmed); a repeated section continues the
//    first. "key=value" is an entry (key trimmed at its end, value at its
//    start); a line without "=" reads as absent.
//  * Section and key names are compared without regard to case. When a key
//    occurs twice in a section, the later one is read and is the one a write
//    replaces.
//  * Integers follow the integer text rule after a leading "0x"/"0X" of a
//    value longer than two characters has become "$".
// Writing:
//  * Byte-order mark, then per section "[name]", its entries as "key=value"
//    in the order first added, and an empty line; every line ends with CR LF.
//  * Writing a key that exists keeps its letters and place; a new key goes to
//    the end of its section, a new section to the end of the file. Unknown
//    sections and keys are kept; comments and stray lines are not.
// Two programs may share the file: save() writes the keys this store has
// changed since its last load or save over what the file holds by then, so
// a key the other program changed meanwhile keeps its new value. The last
// change of each key wins.

#ifndef RUNEWEAVE_APP_SETTINGS_INI_H_
#define RUNEWEAVE_APP_SETTINGS_INI_H_

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace runeweave {

class SettingsIni {
 public:
  // An empty store bound to `path` (nothing is read).
  explicit SettingsIni(QString path = {});

  const QString& fileName() const { return path_; }

  // Replaces the contents with those of `bytes`. Returns false, leaving the
  // store empty, when the bytes are not UTF-8.
  bool loadFromBytes(const QByteArray& bytes);

  // Reads the bound file; a missing file gives an empty store. Returns false
  // (store empty) when the file exists but cannot be read, is not UTF-8 or
  // is larger than kMaxFileBytes (a settings file is a few hundred bytes;
  // one that large is damaged, and reading it whole would stall the start).
  bool loadFile();
  static constexpr qint64 kMaxFileBytes = qint64{1} << 20;

  // The file's bytes as written by save().
  QByteArray toBytes() const;

  // Writes the store to the bound file, atomically (a temporary file in the
  // same folder renamed over it): the file as it is now (when it can be
  // read) with this store's changes since the last load or save on top;
  // the store then holds what was written. Raises EFCreateError
  // ("Cannot create file \"<path>\". <system message>") on failure; the store
  // keeps its contents and its changes.
  void save();

  QString readString(const QString& section, const QString& key, const QString& fallback) const;
  int readInteger(const QString& section, const QString& key, int fallback) const;
  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);

  // True when the key is present with a value.
  bool hasValue(const QString& section, const QString& key) const;

 private:
  struct Entry {
    QString key;
    std::optional<QString> value;  // nullopt: a line without "="
  };
  struct Section {
    QString name;
    QList<Entry> entries;
  };

  Section* findSection(const QString& name);
  const Section* findSection(const QString& name) const;
  const Entry* findEntry(const QString& section, const QString& key) const;

  struct Change {
    QString section;
    QString key;
  };

  QString path_;
  QList<Section> sections_;
  QList<Change> changes_;  // keys written since the last load or save
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_SETTINGS_INI_H_
