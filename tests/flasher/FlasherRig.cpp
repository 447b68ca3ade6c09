/*
 * Builds the TPrincipal window under test over the rig's bus and folder. Message boxes are
 * recorded in `boxes` and answered IdOk instead of being shown, and each call to terminate is
 * counted rather than carried out. The accessors expose the window's progress bar and its two
 * lists of lines.
 */
#include "FlasherRig.h"

#include "ui/GradientProgress.h"
#include "ui/GuardedApplication.h"
#include "ui/MessageBox.h"

FlasherRig::FlasherRig(const QStringList& arguments, korlune::ReplyBounds replyBounds)
{
    ui::setApplicationTitle(TPrincipal::ApplicationTitle);
    ui::setMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
        boxes.append({text, caption, flags});
        return ui::IdOk;
    });
    window = std::make_unique<TPrincipal>(bus, dir.path(), arguments, replyBounds);
    window->setTerminate([this] { ++terminations; });
}

FlasherRig::~FlasherRig()
{
    // The window is destroyed first, so any box it raises while closing is still recorded.
    window.reset();
    ui::setMessageBoxHandler({});
}

bool FlasherRig::updateUntilBox(const std::shared_ptr<sim::SimBootloader>& bootloader)
{
    bus.plug(bootloader);
    // Waits, up to the default 20 s, for the first message box.
    return runUntil([&] { return !boxes.isEmpty(); });
}

ui::GradientProgress* FlasherRig::pb2() const
{
    return window->findChild<ui::GradientProgress*>(QStringLiteral("pb2"));
}

QStringList FlasherRig::memo1() const
{
    return window->logLines();
}

QStringList FlasherRig::memo2() const
{
    return window->statusLines();
}
