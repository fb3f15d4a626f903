// Addresses on the maker's web host. The host is a setting of the build
// (the CMake cache variable RUNEWEAVE_WEB_HOST), never written in code; see
// net/web_host.h, which also declares WebHost().

#ifndef RUNEWEAVE_APP_WEB_ADDRESSES_H_
#define RUNEWEAVE_APP_WEB_ADDRESSES_H_

#include <QString>
#include <QUrl>

#include "net/web_host.h"

namespace runeweave {

// The online help: "http://" + host + "/help/" + the product name with "A" to
// "Z" lower-cased (nothing else) and every space made "-", + "/".
QUrl HelpAddress(const QString& product_name);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_WEB_ADDRESSES_H_
