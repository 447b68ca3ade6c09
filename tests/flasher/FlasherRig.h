#pragma once

#include "FlasherBusRig.h"
#include "TPrincipal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace ui {
class GradientProgress;
}

// The flasher's window over a simulated bus, with the message boxes recorded instead of shown
// and the program's end counted.
class FlasherRig : public FlasherBusRig {
public:
    struct Box {
        QString text;
        QString caption;
        unsigned flags = 0;
    };

    // By default every reply wait has a bound of 10 s.
    explicit FlasherRig(const QStringList& arguments = {},
                        korlune::ReplyBounds replyBounds = {.command = std::chrono::seconds(10), .erasePage = {}});
    ~FlasherRig();

    // Plugs the bootloader and runs until a message box is shown; false when none comes.
    bool updateUntilBox(const std::shared_ptr<sim::SimBootloader>& bootloader);

    // The window's progress bar, and the lines of its log and of its status box.
    ui::GradientProgress* pb2() const;
    QStringList memo1() const;
    QStringList memo2() const;

    std::unique_ptr<TPrincipal> window;
    QList<Box> boxes;
    int terminations = 0;
};
