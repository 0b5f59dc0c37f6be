# The Firebird client library, found once for every target that reads a Firebird database.
find_library(FBCLIENT_LIBRARY fbclient REQUIRED)
find_path(FBCLIENT_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird REQUIRED)
add_library(Firebird::Client UNKNOWN IMPORTED)
set_target_properties(Firebird::Client PROPERTIES IMPORTED_LOCATION ${FBCLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FBCLIENT_INCLUDE_DIR})
