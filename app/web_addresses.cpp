#include "app/web_addresses.h"

#ifndef RUNEWEAVE_WEB_HOST
#error "RUNEWEAVE_WEB_HOST must be defined by the build"
#endif

namespace runeweave {

QString WebHost() { return QStringLiteral(RUNEWEAVE_WEB_HOST); }

QUrl HelpAddress(const QString& product_name) {
  QString part = product_name;
  for (QChar& c : part) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    else if (c == u' ') c = u'-';
  }
  return QUrl(QStringLiteral("http://") + WebHost() + QStringLiteral("/help/") + part + u'/');
}

}  // namespace runeweave
