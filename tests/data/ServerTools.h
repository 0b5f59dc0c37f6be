#pragma once
// What the fixtures that start servers of their own share: a free port and running a program.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A TCP port on the loopback that nothing listens on now.
int FreeLoopbackPort();
// Whether something accepts connections on the port of the loopback.
bool LoopbackListens(int port);
// Runs the program in the process set up by the caller (its folder, its account), with input on
// its standard input, and returns what it wrote. Throws std::runtime_error with that when it does
// not end within a minute or ends with an error.
QByteArray RunProgram(QProcess& process, const QString& program, const QStringList& arguments,
                      const QByteArray& input = {});
