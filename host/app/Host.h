#pragma once
// Starting the host from its settings: the database, the session and the main window.
#include <memory>
#include <ostream>

#include "app/MainWindow.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "vcl/Forms.h"

class THost {
 public:
  // Opens the database and fills the session; throws Exception or std::exception with a message
  // fit for the user. reached, when given, follows the part of the options being checked.
  THost(const THostOptions& options, const std::string& packageDirectory,
        TStartPart* reached = nullptr);
  ~THost();
  TMainWindow& Window() { return *window_; }

 private:
  std::unique_ptr<TApplication> application_;
  TdtmDBGeral* data_ = nullptr;
  std::unique_ptr<TPackageLoader> loader_;
  std::unique_ptr<TMainWindow> window_;
};

// The connection window until a host starts on the connection chosen, with what given holds
// besides; a connection that fails says why in a message box and the window comes back with the
// focus on the field the message is about. With offerGiven the window first shows the connection
// that given names, else the last one. Null when the person cancels.
std::unique_ptr<THost> ConnectThroughWindow(const THostOptions& given,
                                            const std::string& packageDirectory,
                                            bool offerGiven = false);

// The host's whole run from the command line; returns the process's exit code.
int RunHost(int argc, char** argv);
