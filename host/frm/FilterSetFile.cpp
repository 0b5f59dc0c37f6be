/*
 * Keeps the saved filter sets of a screen in one JSON file, an object whose "sets" array holds one
 * object for each set. Reading parses the whole file and turns each entry into a TFilterSet
 * through SetOf; a fault inside an entry travels as TContentFault and leaves ReadFilterSets as an
 * EReadError that names the file. Writing goes the other way through ObjectOf and replaces the
 * whole contents. SaveFilterSet joins the two under a file lock, so what ObjectOf writes has to be
 * something SetOf accepts.
 */
#include "frm/FilterSetFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>

#include "qr/WholeFile.h"
#include "rtl/Exceptions.h"
#include "rtl/FileLock.h"

namespace {
// Limit handed to ReadWholeFile, 64 MiB. It also keeps offsets into the text well within an int,
// which LineAt relies on.
constexpr std::size_t kLargestFile = std::size_t{64} * 1024 * 1024;
constexpr int kLongestName = 60;

// A fault of the file's contents: its place, then what is wrong.
struct TContentFault {
  std::string text;
};

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// A key that is absent reads as empty, but one that holds another type, null included, is a fault.
std::string TextOf(const QJsonObject& object, const char* key, const std::string& where) {
  const QJsonValue value = object.value(key);
  if (value.isUndefined()) return {};
  if (!value.isString()) throw TContentFault{where + ": \"" + key + "\" não é um texto"};
  return value.toString().toStdString();
}

// A text that the object must hold, not empty.
std::string RequiredTextOf(const QJsonObject& object, const char* key, const std::string& where) {
  std::string text = TextOf(object, key, where);
  if (text.empty()) throw TContentFault{where + ": falta \"" + key + "\""};
  return text;
}

std::vector<std::string> TextsOf(const QJsonValue& value, const std::string& where) {
  if (!value.isArray()) throw TContentFault{where + " não é uma lista de textos"};
  const QJsonArray array = value.toArray();
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(array.size()));
  for (const auto& item : array) {
    if (!item.isString()) throw TContentFault{where + " não é uma lista de textos"};
    texts.push_back(item.toString().toStdString());
  }
  return texts;
}

QJsonArray ArrayOf(const std::vector<std::string>& texts) {
  QJsonArray array;
  for (const std::string& text : texts) array.append(Q(text));
  return array;
}

// Until the name is known to serve, faults give the position counted from 1, so index 0 is
// "conjunto 1"; after that they give the name.
TFilterSet SetOf(const QJsonValue& value, std::size_t index) {
  const std::string where = "conjunto " + std::to_string(index + 1);
  if (!value.isObject()) throw TContentFault{where + " não é um objeto"};
  const QJsonObject object = value.toObject();
  TFilterSet set;
  set.name = TextOf(object, "name", where);
  // The same check as the save prompt makes, so a name accepted there reads back. A missing name
  // arrives here as an empty text and is refused as such.
  const std::string fault = FilterSetNameFault(set.name);
  if (!fault.empty()) throw TContentFault{where + ": " + fault};
  const std::string named = "conjunto \"" + set.name + "\"";
  set.saved = TextOf(object, "saved", named);
  set.database = TextOf(object, "database", named);
  set.report = TextOf(object, "report", named);
  const QJsonValue fields = object.value("fields");
  if (!fields.isUndefined() && !fields.isObject()) {
    throw TContentFault{named + ": \"fields\" não é um objeto"};
  }
  // An absent "fields" gives an empty object here, so the loop does nothing. QJsonObject walks its
  // keys in sorted order, so the fields come back by name and not in the order they were saved.
  const QJsonObject fieldObject = fields.toObject();
  for (auto it = fieldObject.begin(); it != fieldObject.end(); ++it) {
    if (!it.value().isString()) {
      throw TContentFault{named + ": o campo " + it.key().toStdString() + " não é um texto"};
    }
    set.fields.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
  }
  if (object.contains("radios"))
    set.radios = TextsOf(object.value("radios"), named + ": \"radios\"");
  const QJsonValue lists = object.value("lists");
  if (!lists.isUndefined() && !lists.isObject()) {
    throw TContentFault{named + ": \"lists\" não é um objeto"};
  }
  const QJsonObject listObject = lists.toObject();
  for (auto it = listObject.begin(); it != listObject.end(); ++it) {
    set.lists.emplace_back(it.key().toStdString(),
                           TextsOf(it.value(), named + ": a lista " + it.key().toStdString()));
  }
  const QJsonValue period = object.value("period");
  if (!period.isUndefined()) {
    if (!period.isObject()) throw TContentFault{named + ": \"period\" não é um objeto"};
    // A period that lacks a part would be written back without its dates.
    const QJsonObject p = period.toObject();
    const std::string inPeriod = named + ": \"period\"";
    // Unknown keys are refused because TFilterSet has no place for them, and the next save, which
    // rewrites each set, would drop them.
    for (const QString& key : p.keys()) {
      if (key != "relative" && key != "start" && key != "end") {
        throw TContentFault{inPeriod + ": a chave \"" + key.toStdString() + "\" não é conhecida"};
      }
    }
    set.period = RequiredTextOf(p, "relative", inPeriod);
    set.periodStart = RequiredTextOf(p, "start", inPeriod);
    set.periodEnd = RequiredTextOf(p, "end", inPeriod);
  }
  return set;
}

// The inverse of SetOf. A field or list name that occurs twice in the set is written once, with
// its last value.
QJsonObject ObjectOf(const TFilterSet& set) {
  QJsonObject object;
  object["name"] = Q(set.name);
  object["saved"] = Q(set.saved);
  object["database"] = Q(set.database);
  object["report"] = Q(set.report);
  QJsonObject fields;
  for (const auto& [field, text] : set.fields) fields[Q(field)] = Q(text);
  object["fields"] = fields;
  object["radios"] = ArrayOf(set.radios);
  QJsonObject lists;
  for (const auto& [button, keys] : set.lists) lists[Q(button)] = ArrayOf(keys);
  object["lists"] = lists;
  // The key is left out for a set without a period, since SetOf refuses a "period" with empty
  // parts. For the same reason a set that has one must carry both dates.
  if (!set.period.empty()) {
    object["period"] = QJsonObject{
        {"relative", Q(set.period)}, {"start", Q(set.periodStart)}, {"end", Q(set.periodEnd)}};
  }
  return object;
}

int LineAt(const std::string& text, int offset) {
  const auto end = text.begin() + std::clamp(offset, 0, static_cast<int>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}
}  // namespace

// The code becomes a file name, so only ASCII letters and digits pass; a separator or a dot could
// lead out of the filters directory. Code "12" gives "/backoffice/filters/12.json" under the
// user's configuration directory. An empty code throws too.
std::string FilterSetFile(const std::string& screenCode) {
  const bool plain =
      !screenCode.empty() && std::all_of(screenCode.begin(), screenCode.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      });
  if (!plain) {
    throw EInvalidOperation(AnsiString::FromUtf8("O código de tela '" + screenCode +
                                                 "' não serve de nome de arquivo de filtros."));
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
         "/backoffice/filters/" + screenCode + ".json";
}

std::vector<TFilterSet> ReadFilterSets(const std::string& file) {
  // No file yet means no saved sets. A file that exists but does not read throws instead of
  // counting as empty; otherwise SaveFilterSet would overwrite it with just the new set.
  if (!QFileInfo::exists(Q(file))) return {};
  const std::string text = ReadWholeFile(file, kLargestFile);
  auto refuse = [&](const std::string& fault) -> EReadError {
    return EReadError(AnsiString::FromUtf8("O arquivo de filtros " + file +
                                           " não pôde ser lido: " + fault + "."));
  };
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parse);
  if (parse.error != QJsonParseError::NoError) {
    throw refuse("linha " + std::to_string(LineAt(text, parse.offset)) + ": " +
                 parse.errorString().toStdString());
  }
  // object() on a document that is not an object gives an empty one, so this lookup is harmless
  // before the check below.
  const QJsonValue sets = document.object().value("sets");
  if (!document.isObject() || !sets.isArray()) throw refuse("falta a lista \"sets\"");
  std::vector<TFilterSet> read;
  try {
    const QJsonArray array = sets.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
      read.push_back(SetOf(array.at(i), static_cast<std::size_t>(i)));
    }
  } catch (const TContentFault& fault) {
    throw refuse(fault.text);
  }
  return read;
}

// Takes no lock itself. A caller that writes back what it has read must hold the lock across both
// steps, as SaveFilterSet does.
void WriteFilterSets(const std::string& file, const std::vector<TFilterSet>& sets) {
  QDir().mkpath(QFileInfo(Q(file)).absolutePath());
  QJsonArray array;
  for (const TFilterSet& set : sets) array.append(ObjectOf(set));
  const QJsonDocument document(QJsonObject{{"sets", array}});
  WriteWholeFile(file, document.toJson(QJsonDocument::Indented).toStdString());
}

void SaveFilterSet(const std::string& file, TFilterSet set) {
  // Comes before the lock because on the first save the directory may not exist yet.
  QDir().mkpath(QFileInfo(Q(file)).absolutePath());
  // Held from the read to the write. If two saves overlapped without it, both could read the same
  // list and the later write would lose the other's set.
  const TFileLock lock(file);
  std::vector<TFilterSet> sets = ReadFilterSets(file);
  auto same = std::find_if(sets.begin(), sets.end(),
                           [&](const TFilterSet& saved) { return saved.name == set.name; });
  // A set with the same name is replaced where it stands, so the order of the list is kept; a new
  // one goes to the end.
  if (same != sets.end()) {
    *same = std::move(set);
  } else {
    sets.push_back(std::move(set));
  }
  WriteFilterSets(file, sets);
}

// Returns the first fault found, or an empty text when the name serves.
std::string FilterSetNameFault(const std::string& name) {
  const QString text = Q(name);
  if (text.trimmed().isEmpty()) return "o nome dos filtros está vazio";
  // QString counts UTF-16 units, so an accented letter in composed form counts as one and most
  // emoji as two.
  if (text.size() > kLongestName) {
    return "o nome dos filtros tem " + std::to_string(text.size()) + " caracteres, mais que " +
           std::to_string(kLongestName);
  }
  // Runs before the check for outer spaces, so a name that ends in a tab is reported for its
  // control character.
  for (QChar c : text) {
    if (c.category() == QChar::Other_Control) {
      return "o nome dos filtros tem um caractere de controle";
    }
  }
  if (text.trimmed() != text) return "o nome dos filtros começa ou termina com espaço";
  return {};
}
