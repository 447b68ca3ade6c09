// The replies of the tester, the screen switch and the running values of the live screens.
#include "tester/TesterController.h"

#include "tester/TesterView.h"
#include "text/TextFormat.h"

#include <QtDebug>

#include <stdexcept>

namespace tester {

namespace {
// Formats one number with a Latin-1 pattern through text::Format; every label of the live and
// saved readings goes through here.
QString format(const char* pattern, long double value)
{
    return text::Format(QString::fromLatin1(pattern), {value});
}
} // namespace

// --- Replies -------------------------------------------------------------------------------

void TesterController::HidContDeviceData(const QByteArray& Data)
{
    // A held device that is not the tester (its bootloader) speaks another protocol: its
    // reports are traced and match no code.
    if (!testerConnected_)
        return view_.trace(replyText(Data));
    // The reply is parsed once and its text traced before dispatch, so even a reply that is later
    // dropped appears in the trace.
    const Reply reply = readReply(Data);
    view_.trace(reply.text);
    // std::visit calls the onReply overload for the content's alternative, passing the parse
    // complaint, which is empty when the reply was well formed.
    std::visit([&](const auto& content) { onReply(content, reply.malformed); }, reply.content);
}

// Every malformed reply ends here: the line always goes to the trace, while standard error gets it
// only when dropWarnings_ lets it through.
void TesterController::dropReply(const QString& why)
{
    const QString line = QStringLiteral("Reply dropped, ") + why;
    // A device that floods malformed replies must not flood standard error.
    if (const std::optional<QString> warning = dropWarnings_.take(line, clock_()))
        qWarning().noquote() << *warning;
    view_.trace(line);
}

void TesterController::onReply(const VersionReply& reply, const QString& malformed)
{
    // Both fields read before anything changes, so a malformed reply leaves the handshake and
    // its fall-backs running.
    if (!malformed.isEmpty())
        return dropReply(malformed);
    // The fall-back timers stop only for a well-formed version reply.
    Timer3.stop();
    Timer4.stop();
    view_.trace(QStringLiteral("Versión tester: ") + reply.firmwareText);
    view_.trace(QStringLiteral("Versión logotipo: ") + reply.logoText);
    logoNumber_ = reply.logo;
    // The logo is stored before the rule runs, because applyCompatibilityRule reads logoNumber_.
    applyCompatibilityRule();
    testerFirmwareVersion_ = reply.firmware;
    // The update is offered only when the server's version is strictly newer: server 105 against
    // tester 104 shows the button, 104 against 104 does not.
    if (serverFirmwareVersion_ > testerFirmwareVersion_) {
        view_.log(QStringLiteral("Actualizar tester !!!!"));
        view_.showUpdateButton(true);
    } else {
        view_.log(QStringLiteral("Actualización tester no necesaria !"));
    }
}

// Unlike the version reply, this one shows the update button without comparing any versions.
void TesterController::onReply(const LogoReply& reply, const QString& malformed)
{
    if (!malformed.isEmpty())
        return dropReply(malformed);
    Timer3.stop();
    Timer4.stop();
    view_.trace(QStringLiteral("Versión tester: No detectada, se asigna 1.0 "));
    view_.trace(QStringLiteral("Versión logotipo tester: ") + reply.logoText);
    logoNumber_ = reply.logo;
    applyCompatibilityRule();
    view_.log(QStringLiteral("Actualizar tester !!!!"));
    view_.showUpdateButton(true);
}

void TesterController::applyCompatibilityRule()
{
    // Only the Velko edition restricts testers, and it accepts logo 4 alone; every other edition
    // accepts any logo.
    if (edition_ == Edition::Velko && logoNumber_ != 4)
        view_.stopIncompatibleTester();
}

// The complaint is not used here: a function reply is always shown.
void TesterController::onReply(const FunctionReply& reply, const QString&)
{
    showFunction(reply.code);
}

void TesterController::showFunction(const QString& code)
{
    // The code stays as received ("OFF" comes with a NUL); what is shown ends at the NUL.
    currentFunction_ = code;
    view_.showFunction(untilNul(currentFunction_));
    view_.trace(currentFunction_);
    // The screen is switched only on a change, because ActivarPantalla resets the running values
    // of a live screen.
    if (activeScreen_ != currentFunction_)
        ActivarPantalla(currentFunction_);
}

void TesterController::onReply(const LiveValueReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    // A reading for a screen other than the active one is dropped silently, before the malformed
    // check, so it never reaches the trace line or the warning limit.
    if (activeScreen_ != row.codeText())
        return;
    if (!malformed.isEmpty())
        return dropReply(malformed);

    const LiveReading& live = row.live;
    const long double reading = scaled(live.scaling, reply.number);
    Running& running = runningOf(row);
    // The maximum is always tracked; the minimum only on rows whose live entry names one.
    if (reading > running.highest)
        running.highest = reading;
    if (live.lowest.name && reading < running.lowest)
        running.lowest = reading;

    // The minimum text stays empty unless the row has a minimum format.
    TesterView::LiveTexts texts{format(live.valueFormat, reading) + QString::fromLatin1(live.valueSuffix),
                                format(live.maximumFormat, running.highest), {}};
    if (live.minimumFormat)
        texts.minimum = format(live.minimumFormat, running.lowest);
    view_.showLiveReading(row, double(reading), texts);
    // pollReady_ is set only after a reading is shown; a stale or malformed reading leaves it as
    // it was.
    pollReady_ = true;
}

void TesterController::onReply(const SavedTestReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    const SavedTest& saved = row.saved;
    // The chart is emptied and the function shown before any field, in the order TesterView
    // expects.
    view_.clearSavedTest(row);
    showFunction(row.codeText());
    const struct {
        TesterView::SavedField field;
        const char* labelFormat;
    } fields[] = {{TesterView::SavedField::Value, saved.valueFormat},
                  {TesterView::SavedField::Maximum, saved.maximumFormat}};
    // Value i goes to fields[i], so index 0 is the value and 1 the maximum.
    for (qsizetype i = 0; i < reply.values.size(); ++i) {
        const double value = reply.values[i];
        view_.showSavedField(row, fields[i].field, value, format(fields[i].labelFormat, value),
                             format(saved.reportFormat, value));
    }
    // Unlike a live reading, a malformed saved test still shows the fields read before it is
    // dropped.
    if (!malformed.isEmpty())
        dropReply(malformed);
}

void TesterController::onReply(const CompressionReply& reply, const QString& malformed)
{
    const FunctionRow& row = *reply.row;
    showFunction(row.codeText());

    view_.trace(QStringLiteral(" "));
    view_.trace(QStringLiteral("Engine compression"));
    view_.trace(QStringLiteral(" "));
    // The characters as received, not read as numbers: the field 0123 is logged as 012,3.
    for (int n = 1; n <= 6; ++n) {
        const QString& field = reply.fields[size_t(n - 1)];
        // left(3) and mid(3, 1) split the field into the whole bars and the tenth; a field shorter
        // than four characters gives shorter pieces, not an error.
        view_.trace(QStringLiteral("Cylinder nº %1..: ").arg(n) + field.left(3) + QLatin1Char(',') + field.mid(3, 1) +
                    QStringLiteral(" Bar"));
    }
    view_.trace(QStringLiteral(" "));

    view_.clearCompression(row);
    for (qsizetype i = 0; i < reply.cylinders.size(); ++i) {
        // cylinderValues_ keeps the values across replies, and each report parameter is formatted
        // with the cylinder number and its value.
        cylinderValues_[size_t(i)] = reply.cylinders[i];
        view_.showCylinderParameter(row, int(i) + 1, text::Format(QString::fromLatin1(row.saved.reportFormat),
                                                             {qint64(i + 1), (long double)reply.cylinders[i]}));
    }
    // The bars are drawn only for a well-formed reply; a malformed one leaves the parameters shown
    // so far and no bars.
    if (!malformed.isEmpty())
        return dropReply(malformed);
    view_.showCylinders(row, cylinderValues_);
}

// --- Screens and running values ------------------------------------------------------------

void TesterController::ActivarPantalla(const QString& Funcion)
{
    // The saved-test buttons are hidden on every call, even when the screen stays the same, and
    // shown again only for a menu row.
    view_.showSavedTestButtons(false);
    // An unknown code, or the code of the active screen, changes nothing else.
    if (const FunctionRow* row = findFunction(Funcion); row && activeScreen_ != Funcion) {
        view_.hideScreens();
        view_.trace(QString::fromUtf8(row->switchLog));
        activeScreen_ = Funcion;
        if (row->hasScreen())
            view_.showScreen(*row);
        else if (row->kind == ScreenKind::Menu)
            view_.showSavedTestButtons(true);
        // Live rows restart from the row's start values on each switch.
        if (row->isLive())
            resetRunningValues(*row);
    }
    // pollReady_ is set even when nothing was switched.
    pollReady_ = true;
}

void TesterController::resetRunningValues(const FunctionRow& row)
{
    Running& running = runningOf(row);
    running.highest = row.live.highest.start;
    running.lowest = row.live.lowest.start;
}

TesterController::Running& TesterController::runningOf(const FunctionRow& row)
{
    // running_ is indexed by the row's position in the function table, one slot per row.
    return running_[size_t(indexOf(row))];
}

long double TesterController::RunningValue(QStringView name) const
{
    // Rows are searched in table order, and the first name that matches wins, with the highest
    // name checked before the lowest.
    for (const FunctionRow& row : functionTable()) {
        const Running& running = running_[size_t(indexOf(row))];
        if (row.live.highest.name && name == QLatin1StringView(row.live.highest.name))
            return running.highest;
        if (row.live.lowest.name && name == QLatin1StringView(row.live.lowest.name))
            return running.lowest;
    }
    // An unknown name throws std::out_of_range rather than giving a default.
    throw std::out_of_range("no running value " + name.toString().toStdString());
}

} // namespace tester
