/*
 * Chooses the web host, with a well-formed environment value taking precedence over the built-in
 * one, and forms the home page address from it.
 */
#include "net/web_host.h"

#ifndef RUNEWEAVE_WEB_HOST
#error "RUNEWEAVE_WEB_HOST must be defined by the build"
#endif

namespace runeweave {

QString BuiltInWebHost() { return QStringLiteral(RUNEWEAVE_WEB_HOST); }

bool IsPlainHostText(const QString& host) {
  if (host.isEmpty()) return false;
  for (const QChar c : host) {
    const char16_t u = c.unicode();
    const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                         u == u'.' || u == u'-' || u == u':' || u == u'[' || u == u']';
    if (!allowed) return false;
  }
  return true;
}

QString WebHost() {
  const QString override_host = qEnvironmentVariable("RUNEWEAVE_WEB_HOST");
  // An unset variable reads as an empty string, which IsPlainHostText refuses, so the built-in
  // host is used.
  return IsPlainHostText(override_host) ? override_host : BuiltInWebHost();
}

QString HomePageAddress() { return QStringLiteral("http://") + WebHost() + u'/'; }

}  // namespace runeweave
