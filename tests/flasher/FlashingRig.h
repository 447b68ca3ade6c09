#pragma once

#include "FlasherBusRig.h"
#include "FlashingController.h"
#include "RecordingFlasherView.h"

#include <QStringList>

#include <chrono>
#include <memory>

// The flashing controller without a window, over the simulated bus, with a recording view.
// The errors that escape its handlers are kept as the window's guard gets them.
class FlashingRig : public FlasherBusRig {
public:
    // `arguments` choose the language as the program's do. By default every reply wait has a
    // bound of 10 s.
    explicit FlashingRig(const QStringList& arguments = {},
                         korlune::ReplyBounds replyBounds = {.command = std::chrono::seconds(10), .erasePage = {}});
    ~FlashingRig();

    // Plugs the bootloader and runs until an error has escaped; false when none does.
    bool updateUntilError(const std::shared_ptr<sim::SimBootloader>& bootloader);

    // The lines of the log and of the status box.
    const QStringList& memo1() const { return view.logLines; }
    const QStringList& memo2() const { return view.statusLines; }

    RecordingFlasherView view;
    QStringList errors; // the texts of the errors that escaped a handler, in order
    std::unique_ptr<korlune::FlashingController> flasher;
};
