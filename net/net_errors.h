// The error a form post raises: the address could not be resolved or
// reached, TLS could not be negotiated or the peer not verified, the answer
// did not come within the time-out, was too long, or carried an HTTP status
// of 400 or above. The message says which.

#ifndef RUNEWEAVE_NET_NET_ERRORS_H_
#define RUNEWEAVE_NET_NET_ERRORS_H_

#include "engine/errors.h"

namespace runeweave {

RUNEWEAVE_ERROR_CLASS(ENetHTTPClientException);

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_NET_ERRORS_H_
