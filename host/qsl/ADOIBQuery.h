#pragma once
// The query of the component library: one component that runs over the host's general connection
// or over its InterBase-family database, whichever is open, with a default SQL text and a text of
// its own for each database dialect that needs one. Open reads every row into the working
// dataset `Query`, which data sources show and inside which the persistent fields are defined.
#include <memory>
#include <vector>

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "db/SqlDataSet.h"
#include "qsl/SqlParameters.h"

enum class TCursorLocation { clUseServer, clUseClient };
enum class TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum class TADOLockType {
  ltUnspecified,
  ltReadOnly,
  ltPessimistic,
  ltOptimistic,
  ltBatchOptimistic
};
enum class TMarshalOption { moMarshalAll, moMarshalModifiedOnly };

// The cursor settings a definition gives the query. The cursor is always the client-side one:
// Open reads the rows (at most MaxRecords of them when that is not 0) and the query never writes,
// so the other settings are kept as the definition gives them and change nothing.
struct TADOSettings {
  TCursorLocation cursorLocation = TCursorLocation::clUseClient;
  TCursorType cursorType = TCursorType::ctKeyset;
  TADOLockType lockType = TADOLockType::ltOptimistic;
  int cacheSize = 1;
  int maxRecords = 0;
  TMarshalOption marshalOptions = TMarshalOption::moMarshalAll;
  std::vector<AnsiString> executeOptions;
  bool enableBCD = true;
  bool filtered = false;
  bool prepared = false;
  bool cachedUpdates = false;
  bool autoCalcFields = true;
  bool objectView = false;
};

class TADOIBQuery : public TComponent, public TFieldsHolder {
  VCL_DECLARE_CLASS(TADOIBQuery)
 public:
  explicit TADOIBQuery(TComponent* owner);
  ~TADOIBQuery() override;

  // The texts, line by line: the default one and those of the four dialects that have their own.
  const std::vector<AnsiString>& SQL() const { return sql_; }
  void SetSQL(const std::vector<AnsiString>& lines) { SetText(sql_, lines); }
  const std::vector<AnsiString>& SQL_ORACLE() const { return sqlOracle_; }
  void SetSQL_ORACLE(const std::vector<AnsiString>& lines) { SetText(sqlOracle_, lines); }
  const std::vector<AnsiString>& SQL_MSSQL() const { return sqlMssql_; }
  void SetSQL_MSSQL(const std::vector<AnsiString>& lines) { SetText(sqlMssql_, lines); }
  const std::vector<AnsiString>& SQL_IB() const { return sqlIb_; }
  void SetSQL_IB(const std::vector<AnsiString>& lines) { SetText(sqlIb_, lines); }
  const std::vector<AnsiString>& SQL_PG() const { return sqlPg_; }
  void SetSQL_PG(const std::vector<AnsiString>& lines) { SetText(sqlPg_, lines); }
  // The text that runs in a dialect: its own, or the default text when it has none.
  const std::vector<AnsiString>& TextFor(TSqlDialect dialect) const;

  TADOConnection* ADOConnection() const { return adoConnection_; }
  void SetADOConnection(TADOConnection* connection) { adoConnection_ = connection; }
  TIBDatabase* DataBase() const { return database_; }
  void SetDataBase(TIBDatabase* database) { database_ = database; }
  TIBTransaction* Transaction() const { return transaction_; }
  void SetTransaction(TIBTransaction* transaction) { transaction_ = transaction; }
  // The data source that shows this query; the query takes no values from it.
  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* source) { dataSource_ = source; }

  const TADOSettings& Settings() const { return settings_; }
  TADOSettings& Settings() { return settings_; }
  // True: the parameter collection follows the ':NAME' occurrences of the texts.
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool value);

  // The one parameter collection that Open binds, whichever text runs.
  TParams* GetIBParams() { return &params_; }
  // Throws EDatabaseError naming the query when it has no parameter of that name.
  TParam* ParamByName(const AnsiString& name);

  // Runs the text of the dialect in use: each ':NAME' becomes a place for a value, bound to the
  // value of the parameter of that name. Throws EDatabaseError naming the query and the engine's
  // error; the query then stays closed.
  void Open();
  // The same for one walk from the first row to the last, the rows read as the walk goes on
  // (TDataSet::OpenForward); the errors of the rows read later name the query as well.
  void OpenForward();
  // The same for the result's columns alone, the statement prepared and not run
  // (TDataSet::OpenColumns).
  void OpenColumns();
  void Close() { query_->Close(); }
  bool Active() const { return query_->Active(); }
  void SetActive(bool value);
  bool IsEmpty() const { return query_->IsEmpty(); }
  TSqlDataSet* Query() const { return query_.get(); }
  // What the busy window says while Open runs long; when empty, it names what the query reads
  // after its name: "Consultando cliente..." for qryCliente.
  void SetBusyCaption(const AnsiString& caption) { busyCaption_ = caption; }

  TComponent* FindSubComponent(const AnsiString& name) const override;
  TDataSet* HeldDataSet() const override { return query_.get(); }
  void Loaded() override;

 private:
  std::unique_ptr<TSqlDataSet> query_;
  std::vector<AnsiString> sql_, sqlOracle_, sqlMssql_, sqlIb_, sqlPg_;
  TADOConnection* adoConnection_ = nullptr;
  TIBDatabase* database_ = nullptr;
  TIBTransaction* transaction_ = nullptr;
  TDataSource* dataSource_ = nullptr;
  TADOSettings settings_;
  bool paramCheck_ = true;
  bool openWhenLoaded_ = false;
  TParams params_;
  AnsiString busyCaption_;
  // What Open takes from the texts and the name, kept from one open to the next until they change.
  struct TOpenText {
    bool ready = false;
    TSqlDialect dialect = TSqlDialect::Default;
    AnsiString text;  // the dialect's text, its lines joined
    std::vector<TParameterPlace> places;
    AnsiString name;         // the name the caption was made from
    AnsiString nameCaption;  // the busy caption made from the name
  };
  TOpenText openText_;

  void SetText(std::vector<AnsiString>& text, const std::vector<AnsiString>& lines);
  // Binds the text of the dialect in use and opens the dataset through open.
  void OpenWith(void (TDataSet::*open)());
  // Makes the parameter collection follow the texts, when ParamCheck asks for it.
  void FollowTexts();
  TCustomConnection* ConnectionInUse() const;
  // The text of the dialect with its places, read again only after a text changed.
  const TOpenText& OpenText(TSqlDialect dialect);
  const AnsiString& BusyCaption();
};

// The persistent fields of the query's dataset.
class TADOIBStringField : public TStringField {
  VCL_DECLARE_CLASS(TADOIBStringField)
 public:
  explicit TADOIBStringField(TComponent* owner) : TStringField(owner) {}
};

class TADOIBFloatField : public TFloatField {
  VCL_DECLARE_CLASS(TADOIBFloatField)
 public:
  explicit TADOIBFloatField(TComponent* owner) : TFloatField(owner) {}
};
