/*
 * Runs one query whose text depends on the dialect of the database in use. A definition fills the
 * component through the properties that StaticClass registers; a changed text closes the dataset,
 * drops the parsed text and makes the parameters follow. Open, OpenForward and OpenColumns all go
 * through OpenWith, which picks the connection, swaps each named place for the engine's
 * placeholder and hands statement and values to the inner dataset. During loading, the matching of
 * parameters and the opening wait for Loaded, when the texts and the collection have been read.
 */
#include "qsl/ADOIBQuery.h"

#include <algorithm>

#include "lib/DataModule.h"
#include "qsl/SqlParameters.h"
#include "rtl/Ascii.h"
#include "vcl/Properties.h"

namespace {
// "Consultando cliente..." for qryCliente: what the query reads, after its name.
AnsiString BusyCaptionOf(const AnsiString& name) {
  std::string what = name.bytes();
  // The prefix goes only when something is left after it: qryCliente gives "cliente", while a
  // query named just qry keeps "qry".
  if (what.size() > 3 && SameText(AnsiString(what.substr(0, 3)), "qry")) what = what.substr(3);
  // A component's name is an identifier, in ASCII letters.
  for (char& c : what) c = Ascii::ToLower(c);
  return AnsiString::FromUtf8("Consultando ") + AnsiString(what) + "...";
}

// A pointer to a member of TADOSettings, so that one builder below serves every setting of the
// same type.
template <class T>
using TSetting = T TADOSettings::*;

// The cast is unchecked. It holds because the properties that use it are registered on
// TADOIBQuery's own class.
TADOSettings& SettingsOf(TComponent& c) {
  return static_cast<TADOIBQuery&>(c).Settings();
}
const TADOSettings& SettingsOf(const TComponent& c) {
  return static_cast<const TADOIBQuery&>(c).Settings();
}

// A name's position in names is the value stored, so the list must follow the enumeration's
// declaration order: ctKeyset stands at index 2 and becomes TCursorType::ctKeyset. The second
// function goes the same way back, and at() throws for a value beyond the list.
template <class E>
TPropertyInfo EnumSetting(TSetting<E> member, const std::vector<const char*>& names) {
  return {[member, names](TComponent& c, const TDfmValue& v, TReader&) {
            const AnsiString ident = v.AsIdentifier();
            for (std::size_t i = 0; i < names.size(); ++i) {
              if (SameText(ident, names[i])) {
                SettingsOf(c).*member = static_cast<E>(i);
                return;
              }
            }
            throw EReadError("Unknown value " + ident);
          },
          [member, names](const TComponent& c) {
            return AnsiString(names.at(static_cast<std::size_t>(SettingsOf(c).*member)));
          }};
}

TPropertyInfo IntSetting(TSetting<int> member) {
  return {
      [member](TComponent& c, const TDfmValue& v, TReader&) { SettingsOf(c).*member = v.AsInt(); },
      [member](const TComponent& c) { return IntToStr(SettingsOf(c).*member); }};
}

TPropertyInfo BoolSetting(TSetting<bool> member) {
  return {[member](TComponent& c, const TDfmValue& v, TReader&) {
            SettingsOf(c).*member = v.AsBoolean();
          },
          [member](const TComponent& c) { return props::BoolText(SettingsOf(c).*member); }};
}

const std::vector<const char*> kExecuteOptions = {"eoAsyncExecute", "eoAsyncFetch",
                                                  "eoAsyncFetchNonBlocking", "eoExecuteNoRecords"};

// Every line gets a line break, the last one too, so line numbers in the joined text match those
// of the list. No lines give an empty text.
AnsiString JoinLines(const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += line + "\n";
  return text;
}

// Also true for an empty list, so a text that was not given and one of only blank lines are
// treated alike.
bool IsBlank(const std::vector<AnsiString>& lines) {
  return std::all_of(lines.begin(), lines.end(),
                     [](const AnsiString& l) { return l.Trim().IsEmpty(); });
}

// The index is the value, so kNames must keep the order of TParamType.
TParamType ParamTypeNamed(const AnsiString& name) {
  static const char* const kNames[] = {"ptUnknown", "ptInput", "ptOutput", "ptInputOutput",
                                       "ptResult"};
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (SameText(name, kNames[i])) return static_cast<TParamType>(i);
  }
  throw EReadError("Unknown parameter kind " + name);
}

// Relies on kFieldTypeNames having the order of TFieldType.
TFieldType FieldTypeNamed(const AnsiString& name) {
  for (std::size_t i = 0; i < std::size(kFieldTypeNames); ++i) {
    if (SameText(name, kFieldTypeNames[i])) return static_cast<TFieldType>(i);
  }
  throw EReadError("Unknown data type " + name);
}

// A parameter collection as definitions write it: <item DataType = .. Name = '..' ParamType = ..
// [Value = ..] end>.
void ReadParams(TParams& params, const TDfmValue& value) {
  if (value.kind != TDfmValue::Kind::Collection) throw EReadError("a collection was expected");
  // The collection read replaces the parameters already there instead of adding to them.
  params.Clear();
  for (const std::vector<TDfmProperty>& item : value.items) {
    AnsiString name;
    TFieldType dataType = TFieldType::ftUnknown;
    TParamType paramType = TParamType::ptUnknown;
    Variant initial;
    // The properties of an item may come in any order, so they are gathered first and the
    // parameter is created after the loop.
    for (const TDfmProperty& p : item) {
      if (SameText(p.name, "Name")) {
        name = p.value.AsString();
      } else if (SameText(p.name, "Value")) {
        // Whatever is not a string is read as a number, so Value = 5 becomes the floating-point 5.
        initial = p.value.kind == TDfmValue::Kind::String ? Variant(p.value.AsString())
                                                          : Variant(p.value.AsFloat());
      } else if (SameText(p.name, "DataType")) {
        dataType = FieldTypeNamed(p.value.AsIdentifier());
      } else if (SameText(p.name, "ParamType")) {
        paramType = ParamTypeNamed(p.value.AsIdentifier());
      } else {
        throw EReadError("Unknown parameter property " + p.name);
      }
    }
    if (name.IsEmpty()) throw EReadError("A parameter has no name");
    // Binding goes by name, so a second parameter of the same name could not be told from the
    // first.
    if (params.FindParam(name)) throw EReadError("The parameter " + name + " is declared twice");
    TParam* param = params.CreateParam(dataType, name, paramType);
    // Without a Value the parameter stays as CreateParam made it.
    if (!initial.IsNull()) param->SetValue(initial);
  }
}

// Takes the setter as a member pointer, so that the five texts share one reader and each still
// passes through SetText.
TPropertyInfo Lines(void (TADOIBQuery::*set)(const std::vector<AnsiString>&)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader&) {
            (static_cast<TADOIBQuery&>(c).*set)(v.AsStrings());
          },
          nullptr};
}
}  // namespace

// The class description is built once, on the first call, and shared from then on.
const TMetaClass& TADOIBQuery::StaticClass() {
  static const TMetaClass meta(
      "TADOIBQuery", &TComponent::StaticClass(), &CreateComponent<TADOIBQuery>, [](TMetaClass& m) {
        m.Property("SQL.Strings", Lines(&TADOIBQuery::SetSQL));
        m.Property("SQL_ORACLE.Strings", Lines(&TADOIBQuery::SetSQL_ORACLE));
        m.Property("SQL_MSSQL.Strings", Lines(&TADOIBQuery::SetSQL_MSSQL));
        m.Property("SQL_IB.Strings", Lines(&TADOIBQuery::SetSQL_IB));
        m.Property("SQL_PG.Strings", Lines(&TADOIBQuery::SetSQL_PG));
        m.Property(
            "Params",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              ReadParams(static_cast<TADOIBQuery&>(c).params_, v);
            },
            nullptr);
        m.Property("ADOConnection",
                   props::Ref(&TADOIBQuery::ADOConnection, &TADOIBQuery::SetADOConnection));
        m.Property("DataBase", props::Ref(&TADOIBQuery::DataBase, &TADOIBQuery::SetDataBase));
        m.Property("Transaction",
                   props::Ref(&TADOIBQuery::Transaction, &TADOIBQuery::SetTransaction));
        m.Property("DataSource", props::Ref(&TADOIBQuery::DataSource, &TADOIBQuery::SetDataSource));
        // Goes through SetActive, which only notes the wish while the component is loading, since
        // the texts and parameters may still be to come.
        m.Property("Active", props::Bool(&TADOIBQuery::Active, &TADOIBQuery::SetActive));
        m.Property("ParamCheck",
                   props::Bool(&TADOIBQuery::ParamCheck, &TADOIBQuery::SetParamCheck));
        m.Property("ADOCursorLocation",
                   EnumSetting(&TADOSettings::cursorLocation, {"clUseServer", "clUseClient"}));
        m.Property("ADOCursorType",
                   EnumSetting(&TADOSettings::cursorType, {"ctUnspecified", "ctOpenForwardOnly",
                                                           "ctKeyset", "ctDynamic", "ctStatic"}));
        m.Property("ADOLockType", EnumSetting(&TADOSettings::lockType,
                                              {"ltUnspecified", "ltReadOnly", "ltPessimistic",
                                               "ltOptimistic", "ltBatchOptimistic"}));
        m.Property("ADOCacheSize", IntSetting(&TADOSettings::cacheSize));
        m.Property("ADOMaxRecords", IntSetting(&TADOSettings::maxRecords));
        m.Property("ADOMarshalOptions", EnumSetting(&TADOSettings::marshalOptions,
                                                    {"moMarshalAll", "moMarshalModifiedOnly"}));
        m.Property(
            "ADOExecuteOptions",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              if (v.kind != TDfmValue::Kind::Set) throw EReadError("a set was expected");
              // Every name is checked before any is stored, so an unknown option leaves the
              // earlier settings in place.
              for (const AnsiString& option : v.names) {
                const bool known = std::any_of(kExecuteOptions.begin(), kExecuteOptions.end(),
                                               [&](const char* o) { return SameText(option, o); });
                if (!known) throw EReadError("Unknown execute option " + option);
              }
              SettingsOf(c).executeOptions = v.names;
            },
            nullptr);
        m.Property("ADOEnableBCD", BoolSetting(&TADOSettings::enableBCD));
        m.Property("ADOFiltered", BoolSetting(&TADOSettings::filtered));
        m.Property("ADOPrepared", BoolSetting(&TADOSettings::prepared));
        m.Property("CachedUpdates", BoolSetting(&TADOSettings::cachedUpdates));
        m.Property("AutoCalcFields", BoolSetting(&TADOSettings::autoCalcFields));
        m.Property("ObjectView", BoolSetting(&TADOSettings::objectView));
        // An empty collection is accepted and nothing is kept of it; one with items is refused
        // instead of being dropped silently.
        m.Property(
            "Constraints",
            [](TComponent&, const TDfmValue& v, TReader&) {
              if (v.kind != TDfmValue::Kind::Collection)
                throw EReadError("a collection was expected");
              if (!v.items.empty()) throw EReadError("Record constraints are not supported");
            },
            nullptr);
      });
  return meta;
}

// The dataset gets no owner, because query_ alone frees it. Its name is what FindSubComponent
// compares with.
TADOIBQuery::TADOIBQuery(TComponent* owner)
    : TComponent(owner), query_(std::make_unique<TSqlDataSet>(nullptr)) {
  query_->SetName("Query");
}

TADOIBQuery::~TADOIBQuery() = default;

// text is one of the five members. The dataset is closed first, as its rows belong to the old
// statement, and clearing ready makes OpenText join and parse again. During loading the parameters
// are left to Loaded.
void TADOIBQuery::SetText(std::vector<AnsiString>& text, const std::vector<AnsiString>& lines) {
  if (query_->Active()) Close();
  text = lines;
  openText_.ready = false;
  if (!Loading()) FollowTexts();
}

// A blank text of its own counts as none: with only spaces in sqlOracle_, Oracle runs sql_. The
// result refers to a member and changes with the next set of that text.
const std::vector<AnsiString>& TADOIBQuery::TextFor(TSqlDialect dialect) const {
  const std::vector<AnsiString>* own = nullptr;
  switch (dialect) {
    case TSqlDialect::Oracle:
      own = &sqlOracle_;
      break;
    case TSqlDialect::MSSQL:
      own = &sqlMssql_;
      break;
    case TSqlDialect::InterBase:
      own = &sqlIb_;
      break;
    case TSqlDialect::PostgreSQL:
      own = &sqlPg_;
      break;
    case TSqlDialect::Default:
      break;
  }
  return own && !IsBlank(*own) ? *own : sql_;
}

// Turning it off leaves the collection as it stands; turning it on matches it to the texts at
// once.
void TADOIBQuery::SetParamCheck(bool value) {
  paramCheck_ = value;
  if (!Loading()) FollowTexts();
}

// Gathers the names of all five texts and not just the one in use, so the collection is the same
// whichever database is open. A name counts once, in its first spelling and place: ":Ini :Fim" in
// sql_ and ":ini :Cli" in sqlOracle_ give Ini, Fim, Cli.
void TADOIBQuery::FollowTexts() {
  if (!paramCheck_) return;
  std::vector<AnsiString> names;
  for (const auto* text : {&sql_, &sqlOracle_, &sqlMssql_, &sqlIb_, &sqlPg_}) {
    for (const AnsiString& name : ParameterNames(JoinLines(*text))) {
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&name](const AnsiString& n) { return SameText(n, name); });
      if (!known) names.push_back(name);
    }
  }
  params_.MatchNames(names);
}

// Throws instead of returning null, so callers can use the result without a test.
TParam* TADOIBQuery::ParamByName(const AnsiString& name) {
  TParam* param = params_.FindParam(name);
  if (!param)
    throw EDatabaseError(Name() + AnsiString::FromUtf8(": parâmetro '") + name +
                         AnsiString::FromUtf8("' não encontrado."));
  return param;
}

// The InterBase-family database wins when both are connected. A connection that is not set is
// passed over like a closed one.
TCustomConnection* TADOIBQuery::ConnectionInUse() const {
  if (database_ && database_->Connected()) return database_;
  if (adoConnection_ && adoConnection_->Connected()) return adoConnection_;
  throw EDatabaseError(Name() + AnsiString::FromUtf8(": nenhum banco de dados está aberto."));
}

// The places are offsets into the joined text, so both are always renewed together. The result
// refers to openText_, and a call for another dialect overwrites it.
const TADOIBQuery::TOpenText& TADOIBQuery::OpenText(TSqlDialect dialect) {
  if (!openText_.ready || openText_.dialect != dialect) {
    openText_.text = JoinLines(TextFor(dialect));
    openText_.places = FindParameterPlaces(openText_.text);
    openText_.dialect = dialect;
    openText_.ready = true;
  }
  return openText_;
}

// A caption that was set wins. Otherwise the one made from the name is kept, and made again only
// after the component is renamed.
const AnsiString& TADOIBQuery::BusyCaption() {
  if (!busyCaption_.IsEmpty()) return busyCaption_;
  if (openText_.nameCaption.IsEmpty() || openText_.name != Name()) {
    openText_.name = Name();
    openText_.nameCaption = BusyCaptionOf(Name());
  }
  return openText_.nameCaption;
}

void TADOIBQuery::Open() {
  OpenWith(&TDataSet::Open);
}

void TADOIBQuery::OpenForward() {
  OpenWith(&TDataSet::OpenForward);
}

void TADOIBQuery::OpenColumns() {
  OpenWith(&TDataSet::OpenColumns);
}

void TADOIBQuery::OpenWith(void (TDataSet::*open)()) {
  // Opening an open query does nothing, so new parameter values take effect only after a Close.
  if (query_->Active()) return;
  TCustomConnection* connection = ConnectionInUse();
  // Without the data module there is no dialect to ask for, and the default text runs.
  const TOpenText& parsed = OpenText(dtmDBGeral ? dtmDBGeral->Dialect() : TSqlDialect::Default);
  const AnsiString& text = parsed.text;
  // Each place takes the value of the parameter of its own name, wherever it stands.
  std::string sql;
  std::vector<TBoundValue> values;
  values.reserve(parsed.places.size());
  // The offset of the first byte not yet copied. In "a=:X or b=:X" the places start at 2 and 10,
  // each 2 long: "a=" is copied and done becomes 4, then the 6 bytes " or b=" and done becomes 12.
  // X is bound twice, as values 1 and 2. The places must come in ascending order, or the unsigned
  // difference would wrap.
  std::size_t done = 0;
  for (const TParameterPlace& place : parsed.places) {
    const TParam* param = ParamByName(place.name);
    sql.append(text.bytes(), done, place.start - done);
    // Added before the placeholder is made, so size() counts this value and the numbering starts
    // at 1.
    values.push_back({param->DataType(), param->Value()});
    try {
      sql += ValuePlaceholder(connection->Engine(), values.back(), static_cast<int>(values.size()))
                 .bytes();
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(Name() + ": " + e.Message());
    }
    done = place.start + place.length;
  }
  // Copies what follows the last place, or the whole text when it has no parameters.
  sql.append(text.bytes(), done);
  query_->SetConnection(connection);
  query_->SetStatement(AnsiString(std::move(sql)), std::move(values));
  query_->SetMaxRecords(settings_.maxRecords);
  query_->SetBusyCaption(BusyCaption());
  // Rows of a forward walk are read after this method has returned, out of reach of the catch
  // below, so the dataset is given the query's name for its own messages.
  query_->SetErrorPrefix(Name() + ": ");
  try {
    (query_.get()->*open)();
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(Name() + ": " + e.Message());
  }
}

// While loading, the wish is only noted in openWhenLoaded_, and Loaded acts on it.
void TADOIBQuery::SetActive(bool value) {
  if (Loading()) {
    openWhenLoaded_ = value;
  } else if (value) {
    Open();
  } else {
    Close();
  }
}

void TADOIBQuery::Loaded() {
  TComponent::Loaded();
  // Must come before Open, which looks up a parameter for each place in the text and throws when
  // one is lacking.
  FollowTexts();
  if (openWhenLoaded_) Open();
}

TComponent* TADOIBQuery::FindSubComponent(const AnsiString& name) const {
  // The inner dataset has no owner, so it is matched here by its own name; any other name gives
  // null.
  return SameText(name, query_->Name()) ? query_.get() : nullptr;
}

// Adds no properties of its own; the class is registered under this name so that a definition can
// create it, with TStringField as its ancestor.
const TMetaClass& TADOIBStringField::StaticClass() {
  static const TMetaClass meta("TADOIBStringField", &TStringField::StaticClass(),
                               &CreateComponent<TADOIBStringField>, nullptr);
  return meta;
}

// Registered in the same way, with TFloatField as its ancestor.
const TMetaClass& TADOIBFloatField::StaticClass() {
  static const TMetaClass meta("TADOIBFloatField", &TFloatField::StaticClass(),
                               &CreateComponent<TADOIBFloatField>, nullptr);
  return meta;
}
