#include "db/AccountPowers.h"

#include <set>
#include <string>
#include <utility>

#include "db/EngineReader.h"
#include "rtl/Exceptions.h"

namespace {
// Of the superusers and the roles that read and write the server's files or run its programs, the
// first that the session's login or its current role is a member of, a superuser first. A member
// that does not inherit a role's rights counts: it may take the role.
constexpr const char* kPostgreSqlPowers =
    "SELECT session_user, s.rolname, CASE WHEN s.rolsuper THEN 'S' ELSE 'N' END FROM pg_roles s "
    "WHERE (s.rolsuper OR s.rolname IN ('pg_execute_server_program', 'pg_read_server_files', "
    "'pg_write_server_files')) AND (pg_has_role(session_user, s.oid, 'MEMBER') OR "
    "pg_has_role(current_user, s.oid, 'MEMBER')) ORDER BY s.rolsuper DESC, s.rolname LIMIT 1";

constexpr const char* kFirebirdAccount =
    "SELECT TRIM(CURRENT_USER), TRIM(CURRENT_ROLE), TRIM(MON$OWNER) FROM MON$DATABASE";

// Who may run what, who may select from which relation, and who may use which generator of the
// database's own: the grants that lead from the account to a generator.
constexpr const char* kFirebirdGrants =
    "SELECT TRIM(P.RDB$USER), P.RDB$USER_TYPE, TRIM(P.RDB$PRIVILEGE), TRIM(P.RDB$RELATION_NAME), "
    "P.RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES P WHERE P.RDB$PRIVILEGE IN ('X', 'S') OR "
    "(P.RDB$PRIVILEGE = 'G' AND P.RDB$OBJECT_TYPE = 14 AND EXISTS (SELECT 1 FROM RDB$GENERATORS G "
    "WHERE G.RDB$GENERATOR_NAME = P.RDB$RELATION_NAME AND G.RDB$SYSTEM_FLAG = 0))";

// The kinds of grantee and object in Firebird's catalogue.
enum : int {
  kRelation = 0,
  kView = 1,
  kProcedure = 5,
  kUser = 8,
  kRole = 13,
  kGenerator = 14,
  kFunction = 15,
  kPackage = 18,
};

[[noreturn]] void Refuse(const std::string& account, const char* engine, const std::string& what) {
  throw EDatabaseError(AnsiString::FromUtf8(
      "A conta " + account + " do " + engine + " " + what +
      ": o sistema só lê e não se conecta com uma conta que pode mais do que ler."));
}

Variant Cell(const TResultRows& rows, int row, int column) {
  return rows.values.Value(static_cast<std::size_t>(row) * rows.columns.size() +
                           static_cast<std::size_t>(column));
}

std::string Text(const TResultRows& rows, int row, int column) {
  return Cell(rows, row, column).AsText().ToUtf8();
}

int Number(const TResultRows& rows, int row, int column) {
  return static_cast<int>(Cell(rows, row, column).AsNumber());
}

void CheckPostgreSql(TEngineReader& reader) {
  const TResultRows found = reader.Read(kPostgreSqlPowers, {}, 0);
  if (found.RowCount() == 0) return;
  const std::string account = Text(found, 0, 0), role = Text(found, 0, 1);
  if (role == account) Refuse(account, "PostgreSQL", "é superusuário");
  Refuse(account, "PostgreSQL",
         "é membro de " + role + (Text(found, 0, 2) == "S" ? ", um superusuário" : ""));
}

// A grantee or an object that grants lead to: its name and kind.
using TPrincipal = std::pair<std::string, int>;

// The generator that the principals, or what they may use, may use; empty when none.
std::string ReachedGenerator(const TResultRows& grants, std::set<TPrincipal> reached) {
  for (bool grew = true; grew;) {
    grew = false;
    for (int row = 0; row < grants.RowCount(); ++row) {
      if (!reached.count({Text(grants, row, 0), Number(grants, row, 1)})) continue;
      const std::string privilege = Text(grants, row, 2);
      std::string object = Text(grants, row, 3);
      const int kind = Number(grants, row, 4);
      if (privilege == "G" && kind == kGenerator) return object;
      // What runs when the grantee calls a routine or reads a view uses the grants of its own.
      const bool routine =
          privilege == "X" && (kind == kProcedure || kind == kFunction || kind == kPackage);
      const bool view = privilege == "S" && kind == kRelation;
      if ((routine || view) && reached.insert({object, routine ? kind : kView}).second) grew = true;
    }
  }
  return {};
}

void CheckFirebird(TEngineReader& reader) {
  const TResultRows who = reader.Read(kFirebirdAccount, {}, 0);
  const std::string user = Text(who, 0, 0), role = Text(who, 0, 1);
  if (user == "SYSDBA") Refuse(user, "Firebird", "é o administrador do servidor (SYSDBA)");
  if (user == Text(who, 0, 2)) Refuse(user, "Firebird", "é a dona do banco de dados");
  if (role == "RDB$ADMIN") Refuse(user, "Firebird", "tem o papel de administrador RDB$ADMIN");
  std::set<TPrincipal> account = {{user, kUser}, {"PUBLIC", kUser}};
  if (role != "NONE") account.insert({role, kRole});
  const std::string generator = ReachedGenerator(reader.Read(kFirebirdGrants, {}, 0), account);
  if (!generator.empty()) Refuse(user, "Firebird", "pode avançar o gerador " + generator);
}
}  // namespace

void RefuseAccountThatMayDoMore(TDbEngine engine, TEngineReader& reader) {
  if (engine == TDbEngine::PostgreSQL) CheckPostgreSql(reader);
  if (engine == TDbEngine::Firebird) CheckFirebird(reader);
}
