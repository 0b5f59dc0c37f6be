#include "EngineSql.h"

#include <stdexcept>

namespace sample {

Engine EngineOf(const QSqlDatabase& db) {
  if (db.driverName() == QLatin1String("QSQLITE")) return Engine::Sqlite;
  throw std::runtime_error("sample database: the driver " + db.driverName().toStdString() +
                           " is not supported (supported: QSQLITE)");
}

QString ColumnTypeSql(Engine engine, const Column& column) {
  switch (engine) {
    case Engine::Sqlite:
      switch (column.type) {
        case ColumnType::Text:
          return QStringLiteral("VARCHAR(%1)").arg(column.length);
        case ColumnType::FixedText:
          return QStringLiteral("CHAR(%1)").arg(column.length);
        case ColumnType::Integer:
          return QStringLiteral("INTEGER");
        case ColumnType::Date:
          return QStringLiteral("DATE");
        case ColumnType::Decimal:
          return QStringLiteral("NUMERIC(%1,%2)").arg(column.length).arg(column.scale);
      }
      break;
  }
  throw std::logic_error("sample schema: unknown column type");
}

QString CreateTableSql(Engine engine, const Table& table) {
  QStringList parts;
  for (const Column& column : table.columns) {
    parts << column.name + u' ' + ColumnTypeSql(engine, column) + QStringLiteral(" NOT NULL");
  }
  parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString CreateIndexSql(Engine engine, const Index& index) {
  switch (engine) {
    case Engine::Sqlite:
      return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
          .arg(index.name, index.table, index.columns.join(QStringLiteral(", ")));
  }
  throw std::logic_error("sample schema: unknown engine");
}

QStringList RoutineSql(Engine engine) {
  switch (engine) {
    case Engine::Sqlite:
      return {};
  }
  throw std::logic_error("sample schema: unknown engine");
}

}  // namespace sample
