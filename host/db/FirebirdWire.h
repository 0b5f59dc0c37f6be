#pragma once
// Whether a Firebird server's connection is encrypted on the wire (the server's WireCrypt).
#include <QVariant>

// Whether the connection that the Firebird driver's handle names travels encrypted, as the
// attachment itself reports it. Throws EDatabaseError with the engine's reason when it cannot be
// asked.
bool FirebirdWireEncrypted(const QVariant& driverHandle);
