/*
 * Probes loopback TCP ports and runs programs to completion for fixtures that start servers. Each
 * socket is closed before its function returns, so a port that was found is not reserved: another
 * process can take it before the caller's server binds it.
 */
#include "ServerTools.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // The port is still zero here, which lets the system choose a free one; getsockname then writes
  // the chosen number into address.
  const bool bound = s >= 0 && bind(s, generic, size) == 0 && getsockname(s, generic, &size) == 0;
  if (s >= 0) close(s);
  if (!bound) throw std::runtime_error("no free port on the loopback");
  return ntohs(address.sin_port);
}

bool LoopbackListens(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected =
      s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (s >= 0) close(s);
  return connected;
}

QByteArray RunProgram(QProcess& process, const QString& program, const QStringList& arguments,
                      const QByteArray& input) {
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  process.write(input);
  // Without this end of input, a program that reads to the end would wait until the timeout.
  process.closeWriteChannel();
  const bool ended = process.waitForFinished(60000);
  QByteArray output = process.readAll();
  if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (!ended) process.kill();
    throw std::runtime_error((program + " " + arguments.join(' ')).toStdString() +
                             " failed: " + output.toStdString());
  }
  return output;
}
