#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace korlune {

// The user messages of the flasher; every user text comes from this table.
enum class FlasherMessage {
    MsgPowerCycle,
    MsgWaiting,
    MsgProgress,
    MsgDeviceConnected,
    MsgErasing,
    MsgSaving,
    MsgUpdateFinished,
};

// The table of the seven user messages in nine languages, read as
// FlasherTexts::at(message, LanguageIndex). Filled once at construction, read-only afterwards.
class FlasherTexts {
public:
    static constexpr int LanguageCount = 9;
    static constexpr int MessageCount = 7;

    FlasherTexts();

    // The language column for the program's arguments (without the program name): the index
    // of the language whose name equals the first argument exactly (case and blanks count),
    // 0 (English) for anything else or no argument.
    static int LanguageIndexFor(const QStringList& arguments);
    // The language names in column order, "English" first.
    static const std::array<const char*, LanguageCount>& languageNames();

    // `languageIndex` must lie in 0..8.
    const QString& at(FlasherMessage message, int languageIndex) const;

private:
    std::array<std::array<QString, LanguageCount>, MessageCount> texts_;
};

} // namespace korlune
