// The sample database: its schema, the consistency and variety of its data, and that a seed always
// gives the same data. Runs on a real in-memory SQLite database.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample/Codes.h"
#include "sample/SampleDatabase.h"
#include "sample/Schema.h"
#include "sample/SizeProfile.h"

namespace sample {

// Names the size in test names and failure messages.
void PrintTo(SampleSize size, std::ostream* out) {
  *out << (size == SampleSize::Tiny ? "Tiny" : size == SampleSize::Demo ? "Demo" : "Large");
}

}  // namespace sample

namespace {

using sample::MakeSample;
using sample::SampleSize;

// An open in-memory SQLite connection of its own, removed again at the end of the test.
class MemoryDatabase {
 public:
  // The counter is raised before use, so the names run sample-test-1, sample-test-2 and so on.
  // They must differ because addDatabase replaces an existing connection of the same name, and
  // some tests hold or create several databases.
  MemoryDatabase() : name_(QStringLiteral("sample-test-%1").arg(++counter_)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // SQLite gives each connection to :memory: a private database that vanishes on close, so
    // samples cannot see each other's tables.
    db_.setDatabaseName(QStringLiteral(":memory:"));
    if (!db_.open()) throw std::runtime_error(db_.lastError().text().toStdString());
  }
  ~MemoryDatabase() {
    db_.close();
    // removeDatabase expects that nothing refers to the connection any more, so the member's own
    // handle is dropped first. Queries on this database must also be gone by then; in the tests
    // they are locals that die before it.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  // A copy would close and remove the same named connection a second time.
  MemoryDatabase(const MemoryDatabase&) = delete;
  MemoryDatabase& operator=(const MemoryDatabase&) = delete;

  // The reference is good only while this object lives, so callers keep the owner in a variable or
  // use it within one expression.
  QSqlDatabase& db() { return db_; }

 private:
  static int counter_;
  QString name_;
  QSqlDatabase db_;
};
int MemoryDatabase::counter_ = 0;

// Returned through a pointer because MemoryDatabase can be neither copied nor moved. An exception
// from MakeSample passes through to the test and fails it, and the database is released on the
// way.
std::unique_ptr<MemoryDatabase> Sample(SampleSize size, unsigned seed) {
  auto database = std::make_unique<MemoryDatabase>();
  MakeSample(database->db(), size, seed);
  return database;
}

QSqlQuery Exec(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  if (!query.exec(sql)) {
    // The failure is recorded but does not stop the test. The failed query is still returned, and
    // its next() yields false, so callers see it as an empty result.
    ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
  }
  return query;
}

qlonglong Scalar(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query = Exec(db, sql);
  if (!query.next()) {
    ADD_FAILURE() << "no row from " << sql.toStdString();
    // Matches none of the expected counts, which are zero or more, so the caller's own check fails
    // as well.
    return -1;
  }
  return query.value(0).toLongLong();
}

// A failed query and one without rows both give an empty list, so a test that loops over the
// values must first check that there are some, or it would pass without checking anything.
QStringList Column(QSqlDatabase& db, const QString& sql) {
  QStringList values;
  QSqlQuery query = Exec(db, sql);
  while (query.next()) values << query.value(0).toString();
  return values;
}

// The expected set of tables, written out apart from the schema. A table added to the schema fails
// the size check in the schema test until it is listed here, and from then on it is digested as
// well.
const QStringList& AllTables() {
  static const QStringList kTables = {
      QStringLiteral("FILIAL"),   QStringLiteral("LOJA"),        QStringLiteral("CAIXA"),
      QStringLiteral("CLIENTE"),  QStringLiteral("CLIENFILIAL"), QStringLiteral("SERVICO"),
      QStringLiteral("TIPOCONS"), QStringLiteral("TIPOCONSCLI"), QStringLiteral("TIPOCONSFILI"),
      QStringLiteral("VENDA"),    QStringLiteral("ITVENDA"),
  };
  return kTables;
}

// A digest of each table's content, every row and column, in a fixed order.
std::map<QString, QByteArray> Digests(QSqlDatabase& db) {
  std::map<QString, QByteArray> digests;
  for (const QString& table : AllTables()) {
    // The column count is read from the live table, so a new column enters the digest without an
    // edit here.
    const int columns = db.record(table).count();
    QStringList order;
    // Sorting by every column position, for example "ORDER BY 1,2" for a table of two columns,
    // leaves only identical rows tied. The digest therefore depends on the content and not on the
    // order in which the engine returns the rows.
    for (int i = 1; i <= columns; ++i) order << QString::number(i);
    QSqlQuery query =
        Exec(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order.join(u',')));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (query.next()) {
      for (int i = 0; i < columns; ++i) {
        hash.addData(query.value(i).toString().toUtf8());
        // A separator byte after each value keeps neighbours apart: "ab","c" and "a","bc" would
        // otherwise feed the same bytes to the hash. The other separator below does the same for
        // rows.
        hash.addData(QByteArrayView("\x1f"));
      }
      hash.addData(QByteArrayView("\x1e"));
    }
    // Hex keeps the digest readable when a comparison fails and prints it.
    digests[table] = hash.result().toHex();
  }
  return digests;
}

// Brazilian registration check digits, computed here independently of the generator.
bool HasValidCheckDigits(const QString& number) {
  const int length = static_cast<int>(number.size());
  // Computes the check digit that belongs at index digits from all the digits before it, walking
  // from right to left with weights that start at 2. For 123456789 the sum is 210, the rest 1 and
  // the digit 0. For 1234567890 the sum is 255, the rest 2 and the digit 9, so 12345678909 is
  // valid.
  auto checkDigit = [&](int digits) {
    int sum = 0;
    int weight = 2;
    for (int i = digits - 1; i >= 0; --i) {
      sum += number[i].digitValue() * weight;
      // CNPJ weights run 2..9 and start again; CPF weights keep growing.
      weight = (length == 14 && weight == 9) ? 2 : weight + 1;
    }
    // A rest of 0 or 1 would give 11 or 10, which is no single digit, so both become 0.
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
  };
  // The second check digit also covers the first: the two cover 9 and 10 digits for a CPF, 12 and
  // 13 for a CNPJ. The text needs at least two characters for these indexes.
  return checkDigit(length - 2) == number[length - 2].digitValue() &&
         checkDigit(length - 1) == number[length - 1].digitValue();
}

bool AllDigits(const QString& text) {
  for (QChar c : text) {
    // Compares with the ASCII range because QChar::isDigit also accepts the digits of other
    // scripts.
    if (c < u'0' || c > u'9') return false;
  }
  // An empty text never enters the loop, so it is refused here.
  return !text.isEmpty();
}

// PrintToString finds PrintTo through the namespace of SampleSize, so the test names end in Tiny
// or Demo instead of an index or raw bytes.
std::string SizeName(const testing::TestParamInfo<SampleSize>& info) {
  return testing::PrintToString(info.param);
}

// ---------------------------------------------------------------------------------------------
// Schema

TEST(SampleSchema, CreatesEveryTableAndFillsIt) {
  auto sample = Sample(SampleSize::Tiny, 1);
  // SQLite's own tables (its statistics, sqlite_stat1) are not the schema's.
  QStringList tables = sample->db().tables();
  tables.removeIf([](const QString& table) { return table.startsWith(QStringLiteral("sqlite_")); });
  for (const QString& table : AllTables()) {
    SCOPED_TRACE(table.toStdString());
    EXPECT_TRUE(tables.contains(table));
    EXPECT_GT(Scalar(sample->db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
  }
  // Every expected table was found above, so equal sizes also rule out a table that nobody listed.
  EXPECT_EQ(tables.size(), AllTables().size());
}

TEST(SampleSchema, HasEveryColumnThatTheScreensLookupsRead) {
  // A lower bound, not the full schema: columns beyond these are allowed, but renaming or dropping
  // one of these fails.
  const std::map<QString, QStringList> expected = {
      {QStringLiteral("FILIAL"), {"CDFILIAL", "NMFILIAL"}},
      {QStringLiteral("LOJA"), {"CDFILIAL", "CDLOJA", "NMLOJA"}},
      {QStringLiteral("CAIXA"), {"CDFILIAL", "CDCAIXA", "NMCAIXA", "CDLOJA", "IDCONFVENDA"}},
      {QStringLiteral("CLIENTE"), {"CDCLIENTE", "NRINSJURCLIE", "NMFANTCLIE", "IDTPIJURCLIE"}},
      {QStringLiteral("CLIENFILIAL"), {"CDFILIAL", "CDCLIENTE"}},
      {QStringLiteral("SERVICO"), {"CDFILIAL", "CDSERVFILI", "NMSERVICO"}},
      {QStringLiteral("TIPOCONS"), {"CDTIPOCONS", "NMTIPOCONS"}},
      {QStringLiteral("TIPOCONSCLI"), {"CDCLIENTE", "CDTIPOCONS", "NMTIPOCONSCLI"}},
      {QStringLiteral("TIPOCONSFILI"), {"CDFILIAL", "CDTIPOCONS"}},
      {QStringLiteral("VENDA"),
       {"CDFILIAL", "CDLOJA", "CDCAIXA", "NRVENDA", "DTVENDA", "CDCLIENTE", "CDTIPOCONS"}},
      {QStringLiteral("ITVENDA"),
       {"CDFILIAL", "CDCAIXA", "NRVENDA", "NRSEQITEM", "CDSERVFILI", "QTITEM", "VRUNITITEM",
        "VRTOTITEM"}},
  };
  auto sample = Sample(SampleSize::Tiny, 1);
  for (const auto& [table, columns] : expected) {
    const QSqlRecord record = sample->db().record(table);
    for (const QString& column : columns) {
      // indexOf gives -1 for a column that is not there, and also when the whole table is missing,
      // since its record is then empty.
      EXPECT_GE(record.indexOf(column), 0) << table.toStdString() << "." << column.toStdString();
    }
  }
}

TEST(SampleSchema, LookupStyleQueriesRunOnIt) {
  // The membership test and the register key of the screen's lookups, on the generated data.
  auto sample = Sample(SampleSize::Tiny, 1);
  QSqlDatabase& db = sample->db();
  // Joins at most two store codes of one branch into a list such as "01,02". The comma keeps INSTR
  // honest: in "0102" it would also find a store "10" that is not in the list.
  const QString someStores = Column(db, QStringLiteral("SELECT CDLOJA FROM LOJA WHERE CDFILIAL = "
                                                       "'0001' ORDER BY CDLOJA"))
                                 .mid(0, 2)
                                 .join(u',');
  QSqlQuery query(db);
  // INSTR gives 0 when the store code is not in the list. The length of 7 comes from a four-digit
  // branch and a three-digit register code. The placeholders are filled by position, so the branch
  // must be bound before the list.
  ASSERT_TRUE(query.prepare(
      QStringLiteral("SELECT COUNT(*) FROM CAIXA C WHERE C.CDFILIAL = ? AND C.IDCONFVENDA = 1 AND "
                     "INSTR(?, C.CDLOJA) <> 0 AND LENGTH(C.CDFILIAL || C.CDCAIXA) = 7")));
  query.addBindValue(QStringLiteral("0001"));
  query.addBindValue(someStores);
  ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
  ASSERT_TRUE(query.next());
  // Counts the same registers with a plain IN list, turning 01,02 into '01','02'. The replacement
  // works on a copy because QString::replace changes its object, and someStores was bound above as
  // the plain list.
  const qlonglong expected = Scalar(
      db, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CDFILIAL = '0001' AND IDCONFVENDA = 1 "
                         "AND CDLOJA IN ('%1')")
              .arg(QString(someStores).replace(u',', QStringLiteral("','"))));
  // Without this, two counts of zero would agree and prove nothing.
  EXPECT_GT(expected, 0);
  EXPECT_EQ(query.value(0).toLongLong(), expected);
}

TEST(SampleSchema, ATableThatExistsAlreadyFailsAndLeavesNothingBehind) {
  MemoryDatabase database;
  // A table that comes late in the creation order, so that earlier work must be rolled back.
  Exec(database.db(), QStringLiteral("CREATE TABLE VENDA (X INTEGER)"));
  // A try block rather than EXPECT_THROW, so that the message can be examined: it has to name the
  // table that was in the way.
  try {
    MakeSample(database.db(), SampleSize::Tiny, 1);
    FAIL() << "MakeSample succeeded over an existing table";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("VENDA"), std::string::npos) << error.what();
  }
  // Only the table made before the call may remain. SQLite rolls back CREATE TABLE like other
  // changes, so tables created earlier in the failed run must be gone.
  EXPECT_EQ(database.db().tables(), QStringList{QStringLiteral("VENDA")});
}

TEST(SampleSchema, AClosedConnectionIsRefused) {
  MemoryDatabase database;
  database.db().close();
  EXPECT_THROW(MakeSample(database.db(), SampleSize::Tiny, 1), std::runtime_error);
}

// ---------------------------------------------------------------------------------------------
// Determinism

class SampleDeterminism : public testing::TestWithParam<SampleSize> {};

TEST_P(SampleDeterminism, SameSeedGivesTheSameDataAndAnotherSeedOtherData) {
  // The temporary sample lives until the end of the full expression, long enough for Digests to
  // read it. Each line generates its own database, so first and again share nothing but size and
  // seed.
  const auto first = Digests(Sample(GetParam(), 7)->db());
  const auto again = Digests(Sample(GetParam(), 7)->db());
  const auto other = Digests(Sample(GetParam(), 8)->db());
  // Both sides come from the same build and no digest is stored, so a deliberate change to the
  // generator or its word lists does not break this test.
  EXPECT_EQ(first, again);
  // Another seed has to change these four tables; the remaining ones may coincide.
  for (const QString& table : {QStringLiteral("CLIENTE"), QStringLiteral("CAIXA"),
                               QStringLiteral("VENDA"), QStringLiteral("ITVENDA")}) {
    EXPECT_NE(first.at(table), other.at(table)) << table.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SampleDeterminism,
                         testing::Values(SampleSize::Tiny, SampleSize::Demo), SizeName);

// ---------------------------------------------------------------------------------------------
// Content, for each size that tests and the demo use

class SampleContent : public testing::TestWithParam<SampleSize> {
 protected:
  // Runs before each test and for each size, so every test gets a freshly generated sample and
  // cannot disturb another.
  void SetUp() override { sample_ = Sample(GetParam(), 42); }
  QSqlDatabase& db() { return sample_->db(); }

 private:
  std::unique_ptr<MemoryDatabase> sample_;
};

TEST_P(SampleContent, CodesOfOneKindHaveOneWidthAndNoneOccursInAnother) {
  struct Case {
    const char* what;
    const char* sql;
    int width;
  };
  // DISTINCT stands where a code is unique only within its branch and may return in another. The
  // queries without it also prove uniqueness, since the pair loop below reports a repeated code as
  // contained in its twin.
  const Case cases[] = {
      {"branch", "SELECT CDFILIAL FROM FILIAL", 4},
      {"store", "SELECT DISTINCT CDLOJA FROM LOJA", 2},
      {"register", "SELECT DISTINCT CDCAIXA FROM CAIXA", 3},
      {"register key", "SELECT CDFILIAL || CDCAIXA FROM CAIXA", 7},
      {"customer", "SELECT CDCLIENTE FROM CLIENTE", 6},
      {"service", "SELECT DISTINCT CDSERVFILI FROM SERVICO", 5},
      {"consumer type", "SELECT CDTIPOCONS FROM TIPOCONS", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList codes = Column(db(), QString::fromLatin1(c.sql));
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& code : codes) {
      EXPECT_EQ(code.size(), c.width) << code.toStdString();
      EXPECT_TRUE(AllDigits(code)) << code.toStdString();
    }
    for (int i = 0; i < codes.size(); ++i) {
      for (int j = 0; j < codes.size(); ++j) {
        // Compares ordered pairs, so containment is tested in both directions. Lookups that search
        // a joined list by substring rely on it: a code "12" would be found inside "112" and
        // select the wrong row.
        if (i != j) {
          EXPECT_FALSE(codes[j].contains(codes[i]))
              << codes[i].toStdString() << " in " << codes[j].toStdString();
        }
      }
    }
  }
}

TEST_P(SampleContent, DocumentNumbersAreDigitsOfTheLengthOfTheirPersonKind) {
  QSqlQuery query = Exec(db(), QStringLiteral("SELECT IDTPIJURCLIE, NRINSJURCLIE FROM CLIENTE"));
  std::map<QString, int> kinds;
  QStringList numbers;
  while (query.next()) {
    const QString kind = query.value(0).toString();
    const QString number = query.value(1).toString();
    SCOPED_TRACE(kind.toStdString() + " " + number.toStdString());
    ++kinds[kind];
    numbers << number;
    // Stops the test at an unknown kind, because the expected length below knows only two: J with
    // 14 digits, and everything else with 11.
    ASSERT_TRUE(kind == u"J" || kind == u"F");
    EXPECT_EQ(number.size(), kind == u"J" ? 14 : 11);
    EXPECT_TRUE(AllDigits(number));
    EXPECT_TRUE(HasValidCheckDigits(number));
  }
  // Reading a missing key from the map creates it with 0, so a kind that never occurred fails
  // here.
  EXPECT_GT(kinds[QStringLiteral("J")], 0);
  EXPECT_GT(kinds[QStringLiteral("F")], 0);
  // The two counters add up to the number of customers, so the list keeps that size only if no
  // document number occurs twice.
  numbers.removeDuplicates();
  EXPECT_EQ(numbers.size(), kinds[QStringLiteral("J")] + kinds[QStringLiteral("F")]);
}

TEST_P(SampleContent, TextsFitTheirDeclaredColumns) {
  // Walks the schema definition itself, so new text columns are covered without an edit here.
  for (const sample::Table& table : sample::Tables()) {
    for (const sample::Column& column : table.columns) {
      if (column.type != sample::ColumnType::Text && column.type != sample::ColumnType::FixedText) {
        continue;
      }
      SCOPED_TRACE((table.name + u'.' + column.name).toStdString());
      // SQLite does not enforce declared lengths, so an overlong text would go in unnoticed. Its
      // LENGTH counts characters, not bytes: "São Paulo" is 9 long although it takes 10 bytes in
      // UTF-8. A NULL is not counted, since its length is NULL.
      EXPECT_EQ(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(%2) > %3 OR "
                                            "LENGTH(%2) = 0")
                                 .arg(table.name, column.name)
                                 .arg(column.length)),
                0);
    }
  }
}

TEST_P(SampleContent, NamesKeepTheirAccentedLetters) {
  const QStringList names =
      Column(db(), QStringLiteral("SELECT NMSERVICO FROM SERVICO UNION ALL SELECT NMTIPOCONS FROM "
                                  "TIPOCONS UNION ALL SELECT NMFANTCLIE FROM CLIENTE"));
  int accented = 0;
  for (const QString& name : names) {
    // A replacement character or a question mark is what a failed text conversion leaves behind.
    EXPECT_FALSE(name.contains(QChar::ReplacementCharacter) || name.contains(u'?'))
        << name.toStdString();
    for (QChar c : name) {
      if (c.unicode() > 0x7f) {
        // Catches UTF-8 read as Latin-1, where "ã" turns into "Ã£" and the pound sign is not a
        // letter.
        EXPECT_TRUE(c.isLetter()) << name.toStdString();
        ++accented;
      }
    }
  }
  // Plain ASCII names would pass the loop without testing any accent.
  EXPECT_GT(accented, 0);
}

TEST_P(SampleContent, EveryReferenceFindsItsRow) {
  struct Case {
    const char* what;
    const char* sql;  // counts the rows that break the rule
  };
  // Several rules run in both directions: a line needs its sale and a sale needs a line. Sales are
  // matched by branch, register and number together, because register codes and sale numbers can
  // repeat elsewhere.
  const Case cases[] = {
      {"store of an unknown branch",
       "SELECT COUNT(*) FROM LOJA L WHERE NOT EXISTS "
       "(SELECT 1 FROM FILIAL F WHERE F.CDFILIAL = L.CDFILIAL)"},
      {"register of an unknown store",
       "SELECT COUNT(*) FROM CAIXA C WHERE NOT EXISTS "
       "(SELECT 1 FROM LOJA L WHERE L.CDFILIAL = C.CDFILIAL AND L.CDLOJA = C.CDLOJA)"},
      {"service of an unknown branch",
       "SELECT COUNT(*) FROM SERVICO S WHERE NOT EXISTS "
       "(SELECT 1 FROM FILIAL F WHERE F.CDFILIAL = S.CDFILIAL)"},
      {"branch link of an unknown customer",
       "SELECT COUNT(*) FROM CLIENFILIAL X WHERE NOT EXISTS "
       "(SELECT 1 FROM CLIENTE C WHERE C.CDCLIENTE = X.CDCLIENTE)"},
      {"customer link to an unknown branch",
       "SELECT COUNT(*) FROM CLIENFILIAL X WHERE NOT EXISTS "
       "(SELECT 1 FROM FILIAL F WHERE F.CDFILIAL = X.CDFILIAL)"},
      {"customer in no branch",
       "SELECT COUNT(*) FROM CLIENTE C WHERE NOT EXISTS "
       "(SELECT 1 FROM CLIENFILIAL X WHERE X.CDCLIENTE = C.CDCLIENTE)"},
      {"branch without customers",
       "SELECT COUNT(*) FROM FILIAL F WHERE NOT EXISTS "
       "(SELECT 1 FROM CLIENFILIAL X WHERE X.CDFILIAL = F.CDFILIAL)"},
      {"own consumer type of an unknown customer",
       "SELECT COUNT(*) FROM TIPOCONSCLI T WHERE NOT EXISTS "
       "(SELECT 1 FROM CLIENTE C WHERE C.CDCLIENTE = T.CDCLIENTE)"},
      {"own consumer type that is unknown",
       "SELECT COUNT(*) FROM TIPOCONSCLI T WHERE NOT EXISTS "
       "(SELECT 1 FROM TIPOCONS C WHERE C.CDTIPOCONS = T.CDTIPOCONS)"},
      {"branch consumer type of an unknown branch",
       "SELECT COUNT(*) FROM TIPOCONSFILI T WHERE NOT EXISTS "
       "(SELECT 1 FROM FILIAL F WHERE F.CDFILIAL = T.CDFILIAL)"},
      {"branch consumer type that is unknown",
       "SELECT COUNT(*) FROM TIPOCONSFILI T WHERE NOT EXISTS "
       "(SELECT 1 FROM TIPOCONS C WHERE C.CDTIPOCONS = T.CDTIPOCONS)"},
      {"sale on an unknown register or the wrong store",
       "SELECT COUNT(*) FROM VENDA V WHERE NOT EXISTS (SELECT 1 FROM CAIXA C WHERE "
       "C.CDFILIAL = V.CDFILIAL AND C.CDCAIXA = V.CDCAIXA AND C.CDLOJA = V.CDLOJA)"},
      {"sale on a register closed for sales",
       "SELECT COUNT(*) FROM VENDA V, CAIXA C WHERE C.CDFILIAL = V.CDFILIAL AND "
       "C.CDCAIXA = V.CDCAIXA AND C.IDCONFVENDA <> 1"},
      {"sale to a customer of another branch",
       "SELECT COUNT(*) FROM VENDA V WHERE NOT EXISTS (SELECT 1 FROM CLIENFILIAL X WHERE "
       "X.CDFILIAL = V.CDFILIAL AND X.CDCLIENTE = V.CDCLIENTE)"},
      {"sale of an unknown consumer type",
       "SELECT COUNT(*) FROM VENDA V WHERE NOT EXISTS "
       "(SELECT 1 FROM TIPOCONS T WHERE T.CDTIPOCONS = V.CDTIPOCONS)"},
      {"sale without lines",
       "SELECT COUNT(*) FROM VENDA V WHERE NOT EXISTS (SELECT 1 FROM ITVENDA I WHERE "
       "I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND I.NRVENDA = V.NRVENDA)"},
      {"line of an unknown sale",
       "SELECT COUNT(*) FROM ITVENDA I WHERE NOT EXISTS (SELECT 1 FROM VENDA V WHERE "
       "I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND I.NRVENDA = V.NRVENDA)"},
      {"line of a service the branch does not offer",
       "SELECT COUNT(*) FROM ITVENDA I WHERE NOT EXISTS (SELECT 1 FROM SERVICO S WHERE "
       "S.CDFILIAL = I.CDFILIAL AND S.CDSERVFILI = I.CDSERVFILI)"},
  };
  // The checks are not fatal, so one run reports all the broken rules.
  for (const Case& c : cases) {
    EXPECT_EQ(Scalar(db(), QString::fromLatin1(c.sql)), 0) << c.what;
  }
}

TEST_P(SampleContent, SalesAreConsistent) {
  struct Case {
    const char* what;
    const char* sql;  // counts the rows that break the rule
  };
  // The 0.0051 allows half a cent of rounding plus a little floating-point noise: 1.5 * 3.33 =
  // 4.995 may be stored as 5.00, but a total a whole cent off fails. Dates compare correctly as
  // text because year, month and day come in that order. A gap shows as a highest number above the
  // count: 1, 2, 4 has maximum 4 but count 3. A customer's own consumer types take precedence over
  // the branch's; where neither exists, this rule accepts the sale.
  const Case cases[] = {
      {"line total other than quantity times unit price, to the cent",
       "SELECT COUNT(*) FROM ITVENDA WHERE ABS(VRTOTITEM - QTITEM * VRUNITITEM) > 0.0051"},
      {"line with a quantity or price not above zero",
       "SELECT COUNT(*) FROM ITVENDA WHERE QTITEM <= 0 OR VRUNITITEM <= 0"},
      {"sale outside 2025 and 2026",
       "SELECT COUNT(*) FROM VENDA WHERE DTVENDA < '2025-01-01' OR DTVENDA > '2026-12-31'"},
      {"later sale of a register with a smaller number",
       "SELECT COUNT(*) FROM VENDA A, VENDA B WHERE A.CDFILIAL = B.CDFILIAL AND "
       "A.CDCAIXA = B.CDCAIXA AND A.NRVENDA < B.NRVENDA AND A.DTVENDA > B.DTVENDA"},
      {"register whose sale numbers do not run from 1 without gaps",
       "SELECT COUNT(*) FROM (SELECT CDFILIAL, CDCAIXA FROM VENDA GROUP BY CDFILIAL, CDCAIXA "
       "HAVING MIN(NRVENDA) <> 1 OR MAX(NRVENDA) <> COUNT(*)) AS R"},
      {"sale whose line numbers do not run from 1 without gaps",
       "SELECT COUNT(*) FROM (SELECT CDFILIAL, CDCAIXA, NRVENDA FROM ITVENDA "
       "GROUP BY CDFILIAL, CDCAIXA, NRVENDA "
       "HAVING MIN(NRSEQITEM) <> 1 OR MAX(NRSEQITEM) <> COUNT(*)) AS S"},
      {"sale of a type that is neither the customer's own nor, lacking those, the branch's",
       "SELECT COUNT(*) FROM VENDA V WHERE "
       "(EXISTS (SELECT 1 FROM TIPOCONSCLI T WHERE T.CDCLIENTE = V.CDCLIENTE) AND NOT EXISTS "
       " (SELECT 1 FROM TIPOCONSCLI T WHERE T.CDCLIENTE = V.CDCLIENTE AND "
       "  T.CDTIPOCONS = V.CDTIPOCONS)) OR "
       "(NOT EXISTS (SELECT 1 FROM TIPOCONSCLI T WHERE T.CDCLIENTE = V.CDCLIENTE) AND "
       " EXISTS (SELECT 1 FROM TIPOCONSFILI F WHERE F.CDFILIAL = V.CDFILIAL) AND NOT EXISTS "
       " (SELECT 1 FROM TIPOCONSFILI F WHERE F.CDFILIAL = V.CDFILIAL AND "
       "  F.CDTIPOCONS = V.CDTIPOCONS))"},
      {"register indicator other than 0 and 1",
       "SELECT COUNT(*) FROM CAIXA WHERE IDCONFVENDA NOT IN (0, 1)"},
      {"store without a register open for sales",
       "SELECT COUNT(*) FROM LOJA L WHERE NOT EXISTS (SELECT 1 FROM CAIXA C WHERE "
       "C.CDFILIAL = L.CDFILIAL AND C.CDLOJA = L.CDLOJA AND C.IDCONFVENDA = 1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scalar(db(), QString::fromLatin1(c.sql)), 0) << c.what;
  }
}

TEST_P(SampleContent, HoldsTheVarietyThatTheLookupsMeet) {
  struct Case {
    const char* what;
    const char* sql;  // counts the rows that show the variety
  };
  // Here a count above zero is the success. Line numbers run from 1 without gaps, so a line
  // numbered 2 exists exactly when some sale has several lines.
  const Case cases[] = {
      {"branch with a register closed for sales",
       "SELECT COUNT(DISTINCT CDFILIAL) FROM CAIXA WHERE IDCONFVENDA = 0"},
      {"branch with consumer types", "SELECT COUNT(DISTINCT CDFILIAL) FROM TIPOCONSFILI"},
      {"branch without consumer types",
       "SELECT COUNT(*) FROM FILIAL F WHERE NOT EXISTS "
       "(SELECT 1 FROM TIPOCONSFILI T WHERE T.CDFILIAL = F.CDFILIAL)"},
      {"customer with consumer types", "SELECT COUNT(DISTINCT CDCLIENTE) FROM TIPOCONSCLI"},
      {"customer without consumer types",
       "SELECT COUNT(*) FROM CLIENTE C WHERE NOT EXISTS "
       "(SELECT 1 FROM TIPOCONSCLI T WHERE T.CDCLIENTE = C.CDCLIENTE)"},
      {"customer of more than one branch",
       "SELECT COUNT(*) FROM (SELECT CDCLIENTE FROM CLIENFILIAL GROUP BY CDCLIENTE "
       "HAVING COUNT(*) > 1) AS M"},
      {"customer of one branch only",
       "SELECT COUNT(*) FROM (SELECT CDCLIENTE FROM CLIENFILIAL GROUP BY CDCLIENTE "
       "HAVING COUNT(*) = 1) AS O"},
      {"sale in 2025", "SELECT COUNT(*) FROM VENDA WHERE DTVENDA < '2026-01-01'"},
      {"sale in 2026", "SELECT COUNT(*) FROM VENDA WHERE DTVENDA >= '2026-01-01'"},
      {"sale of several lines", "SELECT COUNT(*) FROM ITVENDA WHERE NRSEQITEM = 2"},
      {"line with a fractional quantity",
       "SELECT COUNT(*) FROM ITVENDA WHERE QTITEM <> ROUND(QTITEM, 0)"},
  };
  // The small size is the one where chance alone could leave a kind out, so try many seeds.
  const unsigned seeds = GetParam() == SampleSize::Tiny ? 16 : 1;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    // Uses its own samples, one per seed, rather than the fixture's, so for Tiny each kind must
    // turn up under all 16 seeds and not just in one of them.
    auto other = Sample(GetParam(), seed);
    for (const Case& c : cases) {
      EXPECT_GT(Scalar(other->db(), QString::fromLatin1(c.sql)), 0) << c.what << ", seed " << seed;
    }
  }
}

TEST_P(SampleContent, HasTheSizeItPromises) {
  struct Case {
    const char* what;
    const char* sql;
    int tinyLow, tinyHigh, demoLow, demoHigh;
  };
  // Equal low and high bounds demand an exact number. The grouped queries return one row per
  // branch or store, so each group has to stay within the bounds by itself and an average cannot
  // hide an outlier.
  const Case cases[] = {
      {"branches", "SELECT COUNT(*) FROM FILIAL", 2, 2, 4, 4},
      {"stores per branch", "SELECT COUNT(*) FROM LOJA GROUP BY CDFILIAL", 3, 3, 3, 5},
      {"registers per store", "SELECT COUNT(*) FROM CAIXA GROUP BY CDFILIAL, CDLOJA", 2, 3, 2, 4},
      {"customers", "SELECT COUNT(*) FROM CLIENTE", 12, 12, 300, 300},
      {"services per branch", "SELECT COUNT(*) FROM SERVICO GROUP BY CDFILIAL", 5, 5, 10, 10},
      {"consumer types", "SELECT COUNT(*) FROM TIPOCONS", 5, 5, 8, 8},
      {"sales lines", "SELECT COUNT(*) FROM ITVENDA", 200, 200, 20000, 20000},
  };
  // The suite runs for two sizes only, so whatever is not Tiny is Demo.
  const bool tiny = GetParam() == SampleSize::Tiny;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList counts = Column(db(), QString::fromLatin1(c.sql));
    ASSERT_FALSE(counts.isEmpty());
    for (const QString& count : counts) {
      EXPECT_GE(count.toInt(), tiny ? c.tinyLow : c.demoLow);
      EXPECT_LE(count.toInt(), tiny ? c.tinyHigh : c.demoHigh);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SampleContent, testing::Values(SampleSize::Tiny, SampleSize::Demo),
                         SizeName);

// ---------------------------------------------------------------------------------------------
// A customer count of one's own

TEST(SampleCustomers, ACountOfItsOwnGrowsTheSalesWithTheCustomers) {
  MemoryDatabase database;
  MakeSample(database.db(), sample::WithCustomers(sample::ProfileOf(SampleSize::Tiny), 30), 7);
  EXPECT_EQ(Scalar(database.db(), QStringLiteral("SELECT COUNT(*) FROM CLIENTE")), 30);
  // Tiny has 200 sales lines for 12 customers, so 30 customers need 200 * 30 / 12 = 500. Dividing
  // first in integers would give 16 * 30 = 480. The branch count below stays at Tiny's 2.
  EXPECT_EQ(Scalar(database.db(), QStringLiteral("SELECT COUNT(*) FROM ITVENDA")), 500);
  EXPECT_EQ(Scalar(database.db(), QStringLiteral("SELECT COUNT(*) FROM FILIAL")), 2);
}

TEST(SampleCustomers, ASizesOwnCountGivesThatSizesData) {
  MemoryDatabase database;
  // 12 is Tiny's own customer count, so the scaling must change nothing and, with the same seed,
  // every table must come out identical.
  MakeSample(database.db(), sample::WithCustomers(sample::ProfileOf(SampleSize::Tiny), 12), 7);
  EXPECT_EQ(Digests(database.db()), Digests(Sample(SampleSize::Tiny, 7)->db()));
}

TEST(SampleCustomers, CodesWidenPastAMillionCustomers) {
  struct Case {
    int customers;
    int width;
  };
  // Tests both sides of the step: 999999 still fits six digits and 1000000 needs a seventh. Small
  // counts keep the minimum of six. Only the width function is called, so no sample of this size
  // is generated.
  for (const Case c : {Case{12, 6}, Case{999999, 6}, Case{1000000, 7}, Case{9999999, 7},
                       Case{sample::kMostCustomers, 8}}) {
    EXPECT_EQ(sample::CustomerCodeWidth(c.customers), c.width) << c.customers;
  }
}

TEST(SampleCustomers, ACountOutsideWhatTheSampleHoldsIsRefused) {
  const sample::SizeProfile large = sample::ProfileOf(SampleSize::Large);
  // One customer fewer than there are branches is refused, as is one more than the maximum.
  EXPECT_THROW(sample::WithCustomers(large, large.branches - 1), std::invalid_argument);
  EXPECT_THROW(sample::WithCustomers(large, sample::kMostCustomers + 1), std::invalid_argument);
  // The maximum itself is accepted and keeps Large's number of sales lines per customer.
  EXPECT_EQ(sample::WithCustomers(large, sample::kMostCustomers).salesLines,
            large.salesLines / large.customers * sample::kMostCustomers);
}

}  // namespace
