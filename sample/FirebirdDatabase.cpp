/*
 * Creates and drops Firebird databases through the engine's C interface, whose calls return
 * nonzero on failure and leave the details in a status vector. Creation turns that vector into an
 * exception with the engine's text, while dropping only reports false. Neither function keeps a
 * connection for its caller.
 */
#include "FirebirdDatabase.h"

#include <ibase.h>

#include <stdexcept>

namespace sample {
namespace {

// A text inside single quotes, its quotes doubled.
std::string Quoted(const std::string& text) {
  // The text a'b becomes 'a''b', so a quote in a path or password does not end the literal early.
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string EngineMessage(const ISC_STATUS* status) {
  std::string message;
  char line[512];
  const ISC_STATUS* cursor = status;
  // Each call writes one message and moves the cursor to the next, until it returns 0.
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    if (!message.empty()) message += "; ";
    message += line;
  }
  return message;
}

}  // namespace

void CreateFirebirdDatabase(const std::string& target, const std::string& user,
                            const std::string& password) {
  std::string statement = "CREATE DATABASE " + Quoted(target);
  if (!user.empty()) statement += " USER " + Quoted(user);
  if (!password.empty()) statement += " PASSWORD " + Quoted(password);
  statement += " DEFAULT CHARACTER SET WIN1252";
  ISC_STATUS_ARRAY status{};
  isc_db_handle database = 0;
  isc_tr_handle transaction = 0;
  // Both handles must start at zero: the statement runs without a connection and fills in the
  // database handle itself. The length 0 says that the text ends with a null character.
  if (isc_dsql_execute_immediate(status, &database, &transaction, 0, statement.c_str(),
                                 SQL_DIALECT_V6, nullptr)) {
    throw std::runtime_error("Não foi possível criar o banco Firebird " + target + ": " +
                             EngineMessage(status));
  }
  isc_detach_database(status, &database);
}

bool DropFirebirdDatabase(const std::string& target, const std::string& user,
                          const std::string& password) {
  // The attachment's parameters: each a tag, a length byte and the value.
  std::string parameters(1, static_cast<char>(isc_dpb_version1));
  for (const auto& [tag, value] :
       {std::pair{isc_dpb_user_name, &user}, std::pair{isc_dpb_password, &password}}) {
    // The length has to fit one byte, so a longer value is left out, as an empty one is.
    if (value->empty() || value->size() > 255) continue;
    parameters += static_cast<char>(tag);
    parameters += static_cast<char>(value->size());
    parameters += *value;
  }
  ISC_STATUS_ARRAY status{};
  isc_db_handle database = 0;
  if (isc_attach_database(status, 0, target.c_str(), &database,
                          static_cast<short>(parameters.size()), parameters.data())) {
    return false;
  }
  // A successful drop also ends the attachment; after a failed one it is still open and has to be
  // detached.
  if (isc_drop_database(status, &database)) {
    isc_detach_database(status, &database);
    return false;
  }
  return true;
}

}  // namespace sample
