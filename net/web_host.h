// The maker's web host and the addresses on it that every window shares.
//
// The host is a setting of the build (the CMake cache variable
// RUNEWEAVE_WEB_HOST). For trying the program against a local server, the
// environment variable of the same name overrides it at run time for every
// address: a host name or address with an optional port ("localhost:8443",
// "127.0.0.1:8443", "[::1]:8443"). A value with any other character (a
// path, a user name, a blank) is ignored.

#ifndef RUNEWEAVE_NET_WEB_HOST_H_
#define RUNEWEAVE_NET_WEB_HOST_H_

#include <QString>

namespace runeweave {

// The maker's web host, e.g. "www.example.com", or the run-time override.
QString WebHost();

// The host the build was made with, whatever the environment says.
QString BuiltInWebHost();

// True when `host` is a usable override: letters, digits, ".", "-", ":",
// "[" and "]" only, and not empty.
bool IsPlainHostText(const QString& host);

// The maker's home page: "http://" + WebHost() + "/".
QString HomePageAddress();

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_WEB_HOST_H_
