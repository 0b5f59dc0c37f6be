#include "db/TlsSettings.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"

namespace {
[[noreturn]] void Fail(const std::string& what) {
  throw EDatabaseError(AnsiString::FromUtf8(what));
}

using TField = std::string TTlsSettings::*;

// The member that holds the setting of that name; null for a name it does not know.
TField FieldOf(const std::string& name) {
  static const TField fields[] = {&TTlsSettings::mode, &TTlsSettings::rootCert, &TTlsSettings::cert,
                                  &TTlsSettings::key, &TTlsSettings::crl};
  const auto& names = TTlsSettings::Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return fields[i];
  }
  return nullptr;
}

// A value with its %XX escapes undone; a '%' not followed by two hexadecimal digits is refused.
std::string Unescaped(const std::string& value, const std::string& name) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    const std::optional<long long> code =
        i + 2 < value.size() ? ParseInteger(value.substr(i + 1, 2), 0, 255, 16) : std::nullopt;
    if (!code) {
      Fail("O valor de " + name +
           " no endereço tem um % que não é seguido de dois algarismos hexadecimais.");
    }
    text += static_cast<char>(*code);
    i += 2;
  }
  return text;
}

// The characters that a value cannot carry as they are in a query.
std::string Escaped(const std::string& value) {
  std::string text;
  for (const char c : value) {
    if (c == '%' || c == '&') {
      static const char kHex[] = "0123456789ABCDEF";
      text += '%';
      text += kHex[static_cast<unsigned char>(c) >> 4];
      text += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      text += c;
    }
  }
  return text;
}

bool IsLoopback(std::string host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Whether every host of libpq's host setting is this computer: a socket folder, the loopback
// address (127.0.0.0/8, ::1) or the name localhost. A name that merely resolves to the loopback
// counts as another computer: what it resolves to can change.
bool IsLocalHost(const std::string& host) {
  std::size_t start = 0;
  while (start <= host.size()) {
    const std::size_t end = std::min(host.find(',', start), host.size());
    const std::string one = host.substr(start, end - start);
    // Empty: the default socket; a path or an abstract name: a socket of this computer.
    if (!one.empty() && one[0] != '/' && one[0] != '@' && !IsLoopback(one)) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

const std::array<const char*, 5>& TTlsSettings::Names() {
  static const std::array<const char*, 5> names = {"sslmode", "sslrootcert", "sslcert", "sslkey",
                                                   "sslcrl"};
  return names;
}

const std::array<const char*, 6>& TTlsSettings::Modes() {
  static const std::array<const char*, 6> modes = {"disable", "allow",     "prefer",
                                                   "require", "verify-ca", "verify-full"};
  return modes;
}

const std::string& TTlsSettings::Get(const std::string& name) const {
  static const std::string none;
  const TField field = FieldOf(name);
  return field ? this->*field : none;
}

void TTlsSettings::Set(const std::string& name, const std::string& value) {
  if (name == "password" || name == "sslpassword") {
    Fail(
        "O endereço do banco de dados não aceita senha; use BACKOFFICE_DB_PASSWORD ou um "
        "arquivo de senha.");
  }
  const TField field = FieldOf(name);
  if (!field) {
    Fail("A opção " + name +
         " não é aceita no endereço PostgreSQL (aceitas: sslmode, sslrootcert, sslcert, sslkey e "
         "sslcrl).");
  }
  if (value.empty()) Fail("A opção " + name + " está sem valor.");
  if (field == &TTlsSettings::mode) {
    if (std::none_of(Modes().begin(), Modes().end(), [&](const char* m) { return value == m; })) {
      Fail("O modo TLS '" + value +
           "' não existe (use disable, allow, prefer, require, verify-ca ou verify-full).");
    }
  } else if (value.find(';') != std::string::npos) {
    // The toolkit's driver takes ';' as the end of an option.
    Fail("O arquivo de " + name + " não pode ter ; no nome: " + value);
  }
  this->*field = value;
}

TTlsSettings TTlsSettings::FromQuery(const std::string& query) {
  TTlsSettings settings;
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string item = query.substr(start, end - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) {
      Fail(
          "A consulta do endereço PostgreSQL tem um item sem '=': escreva NOME=VALOR, como "
          "sslmode=verify-full.");
    }
    const std::string name = item.substr(0, equals);
    if (!settings.Get(name).empty()) Fail("A opção " + name + " aparece duas vezes no endereço.");
    settings.Set(name, Unescaped(item.substr(equals + 1), name));
    start = end + 1;
  }
  return settings;
}

std::string TTlsSettings::Query() const {
  std::string query;
  for (const char* name : Names()) {
    const std::string& value = Get(name);
    if (value.empty()) continue;
    query += (query.empty() ? "" : "&") + std::string(name) + "=" + Escaped(value);
  }
  return query;
}

std::string TTlsSettings::ModeFor(const std::string& host) const {
  if (!mode.empty()) return mode;
  if (std::getenv("PGSSLMODE") || IsLocalHost(host)) return {};
  return rootCert.empty() ? "require" : "verify-full";
}
