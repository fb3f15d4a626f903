/*
 * A proxy style answers whether shortcut underlines are drawn, from an Alt flag that its
 * application-wide event filter keeps; a change of the flag repaints the visible windows. A
 * separate helper assigns distinct access letters to captions.
 */
#include "app/access_letter_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>

namespace runeweave {

AccessLetterStyle::AccessLetterStyle(QStyle* base) : QProxyStyle(base) {
  if (qApp) qApp->installEventFilter(this);
}

int AccessLetterStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* data) const {
  if (hint != SH_UnderlineShortcut) return QProxyStyle::styleHint(hint, option, widget, data);
  // An open menu shows the letters that choose its items; the menu bar
  // shows its own while a menu is open or it has the keyboard.
  if (alt_held_ || qobject_cast<const QMenu*>(widget)) return 1;
  if (qobject_cast<const QMenuBar*>(widget) && (widget->hasFocus() || QApplication::activePopupWidget())) return 1;
  return 0;
}

bool AccessLetterStyle::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Seen by whichever widget has the keyboard (and again by each it
      // passes the key on to).
      const auto* key = static_cast<QKeyEvent*>(event);
      // Other keys never set the flag; one arriving without the Alt modifier clears it, which
      // recovers from an Alt release that was not seen.
      if (key->key() == Qt::Key_Alt) {
        setAltHeld(event->type() == QEvent::KeyPress);
      } else if (!(key->modifiers() & Qt::AltModifier)) {
        setAltHeld(false);
      }
      break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
      setAltHeld(false);
      break;
    default:
      break;
  }
  return QProxyStyle::eventFilter(watched, event);
}

void AccessLetterStyle::setAltHeld(bool held) {
  // Repeated key events for the same state stop here, without a repaint.
  if (held == alt_held_) return;
  alt_held_ = held;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) window->update();
  }
}

// The first pass tries word starts, the second every letter. With nothing taken, "Save" and "Send"
// become "&Save" and "S&end". Case is folded, so "s" and "S" count as one letter.
QStringList WithAccessLetters(const QStringList& texts, const QString& taken) {
  QString used = taken.toCaseFolded();
  QStringList marked;
  for (const QString& text : texts) {
    auto free_letter = [&](qsizetype i) { return text[i].isLetter() && !used.contains(text.mid(i, 1).toCaseFolded()); };
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
      const bool word_start = i == 0 || !text[i - 1].isLetterOrNumber();
      if (word_start && free_letter(i)) chosen = i;
    }
    for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
      if (free_letter(i)) chosen = i;
    }
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (i == chosen) result += u'&';
      result += text[i];
      // Doubling keeps a literal ampersand from marking a letter: "R&D" becomes "&R&&D".
      if (text[i] == u'&') result += u'&';
    }
    if (chosen >= 0) used += text.mid(chosen, 1).toCaseFolded();
    marked.append(result);
  }
  return marked;
}

void InstallAccessLetterStyle() {
  QStyle* current = QApplication::style();
  // The base is a new instance of the same name, because setStyle deletes the application's style
  // that it replaces. An unknown name gives null, and the proxy falls back to the default style.
  QStyle* base = current ? QStyleFactory::create(current->name()) : nullptr;
  QApplication::setStyle(new AccessLetterStyle(base));
}

}  // namespace runeweave
