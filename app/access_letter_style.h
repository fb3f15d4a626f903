// The underlined access letters of menus, buttons and labels ("&Input"),
// shown as desktops show them: while Alt is held, in open menus, and while
// the menu bar has the keyboard. The styles Qt brings for Linux underline
// them all the time.

#ifndef RUNEWEAVE_APP_ACCESS_LETTER_STYLE_H_
#define RUNEWEAVE_APP_ACCESS_LETTER_STYLE_H_

#include <QProxyStyle>
#include <QString>
#include <QStringList>

namespace runeweave {

// A style that draws as `base` does (the application's style when none is
// given; it takes `base` over) but for when access letters show.
class AccessLetterStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit AccessLetterStyle(QStyle* base = nullptr);

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* data = nullptr) const override;

 protected:
  // Watches the application's keys for Alt, and the windows losing the
  // keyboard (Alt+Tab: the release goes elsewhere).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setAltHeld(bool held);

  bool alt_held_ = false;
};

// `texts` (translated captions, as they show) each with an access letter
// of its own, marked with an ampersand: in order, the first letter of one of
// its words that no text before it has taken, else any of its letters not
// taken; a text with none left goes without. `taken` holds letters already
// in use in the window. An ampersand already in a text stays one (doubled).
QStringList WithAccessLetters(const QStringList& texts, const QString& taken = QString());

// Makes the application's style an AccessLetterStyle over the style it has.
void InstallAccessLetterStyle();

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_ACCESS_LETTER_STYLE_H_
