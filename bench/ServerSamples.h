#pragma once
// The large sample's tables that the lookups read, copied from its SQLite file onto the server
// engines that the test script starts (scripts/test --run), and onto embedded Firebird.
#include <string>

// The account through which the host reads the samples, which may only read (the sample's
// reading set-up): the host refuses an administrator's.
constexpr const char* kSampleReader = "bench_reader";

struct TSampleAddress {
  std::string url;       // the host's address of it
  std::string password;  // of the URL's account
};

// The master tables on the test script's PostgreSQL cluster (BACKOFFICE_TEST_PG_SOCKET, _PORT,
// _USER), and the sales too when asked, in a database made anew, read through kSampleReader.
// Throws std::runtime_error.
TSampleAddress PostgreSqlSample(const std::string& sqliteFile, bool withSales = false);
// The master tables in a Firebird file made once beside the benchmark and kept, which
// kSampleReader may read.
std::string FirebirdSampleFile(const std::string& sqliteFile);
// That file on the test script's Firebird server (BACKOFFICE_TEST_FB_SERVER, _DIR, _USER,
// _PASSWORD), copied into its data folder, read through kSampleReader, a user of the server's.
TSampleAddress FirebirdServerSample(const std::string& firebirdFile);

// Whether the test script started the server: PostgreSQL, or the Firebird server.
bool PostgreSqlStarted();
bool FirebirdServerStarted();
