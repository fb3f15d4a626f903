#include "app/web_addresses.h"

namespace runeweave {

QUrl HelpAddress(const QString& product_name) {
  QString part = product_name;
  for (QChar& c : part) {
    if (c >= u'A' && c <= u'Z')
      c = QChar(c.unicode() + (u'a' - u'A'));
    else if (c == u' ')
      c = u'-';
  }
  return QUrl(QStringLiteral("http://") + WebHost() + QStringLiteral("/help/") + part + u'/');
}

}  // namespace runeweave
