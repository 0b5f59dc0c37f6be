#include "db/SqlDataSet.h"

#include <memory>
#include <string>

#include "db/DbThread.h"
#include "db/DriverRows.h"
#include "db/EngineReader.h"
#include "db/RowChannel.h"
#include "rtl/Exceptions.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TSqlDataSet::StaticClass() {
  static const TMetaClass meta("TSqlDataSet", &TDataSet::StaticClass(), nullptr, nullptr);
  return meta;
}

void TSqlDataSet::SetStatement(const AnsiString& sql, std::vector<TBoundValue> values) {
  sql_ = sql;
  values_ = std::move(values);
}

TSqlDataSet::TReading TSqlDataSet::Reading() const {
  if (!connection_ || !connection_->Connected())
    throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados está aberto."));
  return {connection_, sql_, values_, maxRecords_};
}

void TSqlDataSet::TReading::operator()(const std::string& name, TRowSink& sink) const {
  if (TEngineReader* reader = connection->Reader()) {
    reader->Read(sql, values, maxRecords, sink);
  } else {
    ReadDriverRows(name, sql, values, maxRecords, sink);
  }
}

TResultRows TSqlDataSet::ReadRows() {
  auto sink = std::make_shared<TRowSink>();
  connection_->Run(busyCaption_,
                   [sink, read = Reading()](const std::string& name) { read(name, *sink); });
  return std::move(sink->rows);
}

TResultRows TSqlDataSet::ReadColumns() {
  auto columns = std::make_shared<TResultRows>();
  connection_->Run(busyCaption_, [columns, read = Reading()](const std::string& name) {
    if (TEngineReader* reader = read.connection->Reader()) {
      *columns = reader->Describe(read.sql, read.values);
    } else {
      *columns = DescribeDriverStatement(name, read.sql, read.values);
    }
  });
  return std::move(*columns);
}

namespace {
// The rows of a statement as the connection's thread reads them: the first wait is the
// statement's, the later ones go on with the walk's step and keep what its busy window says.
// Leaving before the end stops the statement.
class TStatementFeed final : public TRowFeed {
 public:
  TStatementFeed(TCustomConnection& connection, AnsiString caption, AnsiString errorPrefix)
      : connection_(connection),
        caption_(std::move(caption)),
        errorPrefix_(std::move(errorPrefix)),
        call_(std::make_shared<TDbCall>()),
        channel_(std::make_shared<TRowChannel>(call_, [&connection] {
          // The walk may wait for the work behind; an engine that times the statement itself
          // would count the walk's time as the statement's.
          return connection.WorkWaiting() || connection.EngineTimesStatements();
        })) {}
  ~TStatementFeed() override {
    channel_->Leave();
    connection_.Abandon(call_);
  }
  TStatementFeed(const TStatementFeed&) = delete;
  TStatementFeed& operator=(const TStatementFeed&) = delete;

  // read(name, sink) reads the rows into sink.
  template <class TRead>
  void Start(const TRead& read) {
    connection_.Start(call_, caption_, [channel = channel_, read](const std::string& name) {
      TRowSink sink(*channel);
      read(name, sink);
      sink.Finish();
    });
  }

  bool Next(TResultRows& rows) override {
    for (;;) {
      const bool ended = call_->done;
      if (channel_->Take(rows)) {
        taken_ = true;
        return true;
      }
      if (ended && !call_->error) return false;
      try {
        connection_.Await(call_, caption_, !taken_, [this] { return channel_->ChunkWaits(); });
      } catch (const EDatabaseError& e) {
        if (!taken_) throw;
        throw EDatabaseError(errorPrefix_ + e.Message());
      }
    }
  }

 private:
  TCustomConnection& connection_;
  AnsiString caption_;
  AnsiString errorPrefix_;
  std::shared_ptr<TDbCall> call_;
  std::shared_ptr<TRowChannel> channel_;
  bool taken_ = false;  // the first chunk, which opened the walk, is taken
};
}  // namespace

std::unique_ptr<TRowFeed> TSqlDataSet::ReadForward() {
  const auto read = Reading();
  auto feed = std::make_unique<TStatementFeed>(*connection_, busyCaption_, errorPrefix_);
  feed->Start(read);
  return feed;
}

AnsiString ValuePlaceholder(TDbEngine engine, const TBoundValue& bound, int place) {
  const bool text = bound.dataType == TFieldType::ftString;
  switch (engine) {
    case TDbEngine::PostgreSQL: {
      const std::string number = "$" + std::to_string(place);
      return AnsiString(text ? "CAST(" + number + " AS VARCHAR)" : number);
    }
    case TDbEngine::Firebird: {
      if (!text) return "?";
      const int length = bound.value.AsText().Length();
      if (length <= kFirebirdVarcharLimit)
        return "CAST(? AS VARCHAR(" + std::to_string(kFirebirdVarcharLimit) + "))";
      // Refused before it runs: the engine would stop it with "string right truncation".
      if (length > kFirebirdLongTextLimit)
        throw EDatabaseError(AnsiString::FromUtf8(
            "A seleção é longa demais para este banco: " + std::to_string(length) +
            " caracteres, o máximo é " + std::to_string(kFirebirdLongTextLimit) + "."));
      // Its bytes as the host holds them, read as the host's code page: a parameter of the
      // connection's UTF-8 would carry no more than kFirebirdVarcharLimit characters.
      const std::string varchar = "VARCHAR(" + std::to_string(kFirebirdLongTextLimit) + ")";
      return "CAST(CAST(? AS " + varchar + " CHARACTER SET OCTETS) AS " + varchar +
             " CHARACTER SET WIN1252)";
    }
    default:
      return "?";
  }
}
