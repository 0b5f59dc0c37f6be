#pragma once
// The engine's own handle of a connection that the toolkit's driver opened, for calling the
// engine's client library on that same connection.
#include <ibase.h>

#include <QVariant>
#include <cstring>

// The handle when the driver's handle has that type, else none. typeName is the toolkit's name
// of the type: "sqlite3*", and "pg_conn*" for PGconn*.
template <class T>
T DriverHandleAs(const QVariant& handle, const char* typeName) {
  if (!handle.isValid() || std::strcmp(handle.typeName(), typeName) != 0) return T{};
  return *static_cast<const T*>(handle.constData());
}

// The Firebird driver gives its database handle as the number it is; 0 for a handle of another
// kind.
inline isc_db_handle FirebirdDriverHandle(const QVariant& handle) {
  if (handle.metaType() != QMetaType::fromType<isc_db_handle>()) return 0;
  return *static_cast<const isc_db_handle*>(handle.constData());
}
