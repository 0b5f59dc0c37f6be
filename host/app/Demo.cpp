/*
 * Creates the demonstration's database and writes the shipped reports into the user's data folder.
 * SetUpDemo makes the database once, then fills the options that are still empty;
 * ShippedReportsCopy makes a separate report folder for other connections. Both write the reports
 * through InstallShippedReports, which skips files that exist.
 */
#include "app/Demo.h"

#include <unistd.h>

#include <QDir>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "qr/WholeFile.h"
#include "rtl/ReplacedFile.h"
#include "sample/SampleDatabase.h"
#include "vcl/Resources.h"

namespace {
struct TShippedReport {
  const char* resource;
  const char* file;
};
constexpr TShippedReport kShipped[] = {
    {"REPORT_SVC471_01", "Svc471_01_loja.rep"},
    {"REPORT_SVC471_02", "Svc471_02_caixa.rep"},
    {"REPORT_SVC471_03", "Svc471_03_cliente.rep"},
    {"REPORT_LOGO", "logo.svg"},
};

// Made under a temporary name and renamed only when complete, so an interrupted set-up starts
// over.
void CreateDemoDatabase(const std::string& path) {
  TReplacedFile database(path, "do banco de demonstração");
  {
    // The handle lives in its own block because Qt wants no QSqlDatabase left on a connection when
    // removeDatabase drops it.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backoffice-demo-setup");
    db.setDatabaseName(QString::fromStdString(database.TemporaryPath()));
    if (!db.open()) {
      throw std::runtime_error("Não foi possível criar o banco de demonstração " +
                               database.TemporaryPath());
    }
    sample::MakeSample(db, sample::SampleSize::Demo, 1);
    db.close();
  }
  QSqlDatabase::removeDatabase("backoffice-demo-setup");
  database.Commit();
}
}  // namespace

void InstallShippedReports(const std::string& directory) {
  std::filesystem::create_directories(directory);
  for (const TShippedReport& report : kShipped) {
    const std::string target = directory + "/" + report.file;
    if (std::filesystem::exists(target)) continue;
    const auto text = FindResource(report.resource);
    if (!text)
      throw std::runtime_error(std::string("Falta o relatório de exemplo ") + report.file + ".");
    WriteWholeFile(target, *text);
  }
}

std::string ShippedReportsCopy() {
  std::string folder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/reports";
  std::error_code error;
  if (std::filesystem::exists(folder, error)) return folder;
  // Made beside it and renamed whole, so that a copy cut short is never taken for the person's;
  // when another start made it first, that one stays.
  const std::string making = folder + ".making-" + std::to_string(getpid());
  try {
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(making);
    InstallShippedReports(making);
  } catch (const std::exception&) {
    std::filesystem::remove_all(making, error);
    return {};
  }
  // Renaming onto a folder that already has files fails without throwing, so another start's copy
  // survives. The next line then removes this one, and finds nothing to remove if the rename
  // worked.
  std::filesystem::rename(making, folder, error);
  std::filesystem::remove_all(making, error);
  // Looks at the folder, not at the rename's result, so a copy made by another start counts as
  // well.
  return std::filesystem::is_directory(folder, error) ? folder : std::string();
}

// Options already filled are respected: a given report folder receives no shipped files. The
// demonstration database is created if missing even when the options name another.
void SetUpDemo(THostOptions& options) {
  const std::string folder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/demo";
  std::filesystem::create_directories(folder);
  const std::string database = folder + "/demo.sqlite";
  if (!std::filesystem::exists(database)) CreateDemoDatabase(database);
  if (options.db.empty()) options.db = "sqlite:" + database;
  if (options.reports.empty()) {
    options.reports = folder + "/reports";
    InstallShippedReports(options.reports);
  }
  if (options.branch.empty()) options.branch = "0001";
  if (options.user.empty()) options.user = "demo";
}
