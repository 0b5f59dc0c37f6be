/*
 * Runs one statement on an already opened toolkit connection and turns what comes back into the
 * host's own values. Bound values go out through ToQVariant, typed by their declared field type;
 * each cell comes back through FromQVariant, typed by what the driver delivered. ReadDriverRows
 * fills the sink with the columns first, then row after row, and DescribeDriverStatement reuses it
 * with a limit of one row to learn the columns alone. A failure to prepare, run or fetch leaves as
 * EDatabaseError.
 */
#include "db/DriverRows.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "db/ColumnText.h"
#include "db/RowChannel.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
QDateTime ToQDateTime(TDateTime when) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  when.DecodeDate(year, month, day);
  when.DecodeTime(hour, minute, second);
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QMetaType MetaTypeOf(TFieldType dataType) {
  switch (dataType) {
    case TFieldType::ftString:
      return QMetaType::fromType<QString>();
    case TFieldType::ftInteger:
      return QMetaType::fromType<qlonglong>();
    case TFieldType::ftFloat:
      return QMetaType::fromType<double>();
    case TFieldType::ftBoolean:
      return QMetaType::fromType<bool>();
    case TFieldType::ftDate:
      return QMetaType::fromType<QDate>();
    case TFieldType::ftDateTime:
      return QMetaType::fromType<QDateTime>();
    case TFieldType::ftUnknown:
      break;
  }
  return QMetaType();
}

// A null keeps its declared type, so the driver binds a typed NULL; with ftUnknown the variant has
// no type at all.
QVariant ToQVariant(const TBoundValue& bound) {
  const Variant& v = bound.value;
  if (v.IsNull()) return QVariant(MetaTypeOf(bound.dataType));
  switch (bound.dataType) {
    case TFieldType::ftString: {
      // An empty text stays a text: a null QString would reach the engine as NULL.
      const QString text = ToQString(v.AsText());
      return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    }
    case TFieldType::ftInteger:
      // The cast drops any fraction: 2.9 is bound as 2.
      return QVariant(static_cast<qlonglong>(v.AsNumber()));
    case TFieldType::ftFloat:
      return QVariant(v.AsNumber());
    case TFieldType::ftBoolean:
      return QVariant(v.AsBool());
    case TFieldType::ftDate:
      return QVariant(ToQDateTime(v.AsDateTime()).date());
    case TFieldType::ftDateTime:
      return QVariant(ToQDateTime(v.AsDateTime()));
    case TFieldType::ftUnknown:
      break;
  }
  return QVariant(ToQString(v.AsText()));
}

TDateTime FromQDateTime(const QDateTime& when) {
  const QDate date = when.date();
  const QTime time = when.time();
  // Whole days plus the part of the day gone by: 18:00 is 64800000 ms, which adds 0.75.
  return TDateTime(TDateTime::EncodeDate(date.year(), date.month(), date.day()).Value() +
                   time.msecsSinceStartOfDay() / 86400000.0);
}

bool IsNumeric(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

Variant FromQVariant(const QVariant& value, const AnsiString& column) {
  // Tested before the type, since converting a null number or text would yield 0 or an empty text.
  if (value.isNull()) return Variant();
  const int typeId = value.typeId();
  if (typeId == QMetaType::QString) return Variant(ColumnText(value.toString(), column));
  if (IsNumeric(typeId)) return Variant(value.toDouble());
  if (typeId == QMetaType::Bool) return Variant(value.toBool());
  // Without a valid time the date stands at midnight, so the day fraction is 0.
  if (typeId == QMetaType::QDate) return Variant(FromQDateTime(QDateTime(value.toDate(), QTime())));
  if (typeId == QMetaType::QDateTime) return Variant(FromQDateTime(value.toDateTime()));
  if (typeId == QMetaType::QByteArray)
    return Variant(AnsiString(value.toByteArray().toStdString()));
  return Variant(ColumnText(value.toString(), column));
}

// Dates and booleans are declared ftString here, although FromQVariant still delivers their values
// as dates and booleans.
TFieldType ColumnType(const QSqlField& column) {
  return IsNumeric(column.metaType().id()) ? TFieldType::ftFloat : TFieldType::ftString;
}
}  // namespace

void ReadDriverRows(const std::string& connectionName, const AnsiString& sql,
                    const std::vector<TBoundValue>& values, int maxRecords, TRowSink& sink) {
  // The false keeps the lookup from opening a closed connection.
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connectionName), false));
  const auto fail = [&]() { return EDatabaseError(FromQString(query.lastError().text())); };
  query.setForwardOnly(true);
  if (!query.prepare(ToQString(sql))) throw fail();
  // Bound by position: the order of values must be that of the '?' places.
  for (const TBoundValue& bound : values) query.addBindValue(ToQVariant(bound));
  if (!query.exec()) throw fail();

  TResultRows& rows = sink.rows;
  // Taken before any row, so an empty result still has its columns, and each cell's conversion can
  // be given its column name.
  const QSqlRecord record = query.record();
  const int width = record.count();
  for (int i = 0; i < width; ++i) {
    rows.columns.push_back(FromQString(record.fieldName(i)));
    rows.columnTypes.push_back(ColumnType(record.field(i)));
  }
  int count = 0;
  // A maxRecords of 0 means no limit. The count is tested before next(), so a limit of 1 never
  // fetches a second row.
  while ((maxRecords == 0 || count < maxRecords) && query.next()) {
    for (int i = 0; i < width; ++i) {
      rows.values.Add(FromQVariant(query.value(i), rows.columns[static_cast<std::size_t>(i)]));
    }
    sink.RowDone();
    ++count;
  }
  // next() returns false at the end and on an error alike; only the error tells them apart. Rows
  // read before it have already gone to the sink.
  if (query.lastError().isValid()) throw fail();
}

TResultRows DescribeDriverStatement(const std::string& connectionName, const AnsiString& sql,
                                    const std::vector<TBoundValue>& values) {
  TRowSink sink;
  ReadDriverRows(connectionName, sql, values, 1, sink);
  // Dropping the one row's values leaves RowCount at 0 with the columns intact.
  sink.rows.values = TRowStore();
  return std::move(sink.rows);
}
