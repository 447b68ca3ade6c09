/*
 * Builds the windowless controller over the rig's bus, view and folder, recording each escaping
 * std::exception in errors instead of ending the run.
 */
#include "FlashingRig.h"

#include "FlasherTexts.h"

#include <exception>

FlashingRig::FlashingRig(const QStringList& arguments, korlune::ReplyBounds replyBounds)
{
    // Exceptions not derived from std::exception pass through.
    const auto keepError = [this](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            errors << QString::fromUtf8(error.what());
        }
    };
    flasher = std::make_unique<korlune::FlashingController>(bus, view, dir.path(), replyBounds, keepError);
    flasher->setLanguageIndex(korlune::FlasherTexts::LanguageIndexFor(arguments));
}

FlashingRig::~FlashingRig()
{
    flasher.reset();
}

bool FlashingRig::updateUntilError(const std::shared_ptr<sim::SimBootloader>& bootloader)
{
    bus.plug(bootloader);
    return runUntil([&] { return !errors.isEmpty(); });
}
