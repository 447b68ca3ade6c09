#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <string>

// A hidapi library of our own for tests of the real controller: its hid_* functions take the
// place of the system library's, in a test program that links them (the program's own
// definitions win) or, built as a shared library of the system library's name, in the real
// programs run with it on their library path (FakeHidScenario.cpp). Interfaces are listed in
// the order plugged; each open handle gets its own copy of every input report, as a hidraw
// node gives each open file. Thread-safe, as hidapi is used from the reader threads too.
namespace fakehid {

void reset();
void plug(const std::string& path, unsigned short vendorId, unsigned short productId, const QString& product,
          const QString& manufacturer);
// Takes the interface off the list; reads and writes of its open handles fail from now on.
void unplug(const std::string& path);
// Makes the open handles fail but keeps the interface listed: the node left and came back
// under the same path between two scans.
void breakOpenHandles(const std::string& path);
// While denied, opening the interface fails as a node without rights for the user does
// (errno EACCES); it stays listed.
void denyAccess(const std::string& path, bool denied = true);
void sendReport(const std::string& path, const QByteArray& report);
// Called with every buffer written to the interface, after it is recorded, outside the
// library's lock (it may send reports or unplug); a device model answers from here.
void setResponder(const std::string& path, std::function<void(const QByteArray& written)> responder);
// The tester's bootloader at `path`: command reports 00 0F <code> [address LE32] [count LE16];
// each is answered with its code as the second data byte, a program command after the last of
// its data reports; reset restarts the tester, which leaves the bus. `onWrite` sees every
// report written to it first.
void plugBootloader(const std::string& path, std::function<void(const QByteArray& written)> onWrite = {});
// Every buffer written to the interface, whole.
QList<QByteArray> written(const std::string& path);
int openHandles(const std::string& path);
// Calls on a handle of the path that began while another call on the same handle had not yet
// returned (the system's library must not be used so).
int overlappingCalls(const std::string& path);
// Input reports of the path that open handles have not read yet.
int unreadReports(const std::string& path);

} // namespace fakehid
