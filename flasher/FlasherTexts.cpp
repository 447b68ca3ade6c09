/*
 * Holds the flasher's user messages as a fixed grid of UTF-8 literals, one row per FlasherMessage
 * and one column per language, and converts every cell to QString once when a FlasherTexts is
 * built. LanguageIndexFor maps the program's first argument to a column, and at() reads a cell by
 * message and column.
 */
#include "FlasherTexts.h"

#include <QtGlobal>

namespace korlune {

namespace {

// Column order of kTexts: LanguageIndexFor returns a position in this array, so "Spanish" gives 1
// and selects the second text of each row; reordering one without the other shows the wrong
// language.
constexpr std::array<const char*, FlasherTexts::LanguageCount> kLanguageNames = {
    "English", "Spanish", "Italian", "French", "Polish", "Dutch", "Portuguese", "German", "Hungarian",
};

// Seven languages show the English power-cycle sentence that says "device".
constexpr const char* kPowerCycleDevice =
    "Turn off the device, then press power button until device is detected.";

// UTF-8 source texts, one row per message in FlasherMessage order, columns in language order.
constexpr const char* kTexts[FlasherTexts::MessageCount][FlasherTexts::LanguageCount] = {
    // MsgPowerCycle
    {"Turn off the tester, then press power button until device is detected.",
     "Apague el tester, entonces presione el boton de puesta en marcha hasta que el tester sea detectado.",
     kPowerCycleDevice, kPowerCycleDevice, kPowerCycleDevice, kPowerCycleDevice, kPowerCycleDevice,
     kPowerCycleDevice, kPowerCycleDevice},
    // MsgWaiting
    {"Waiting for device...", "Esperando dispositivo...", "In attesa del dispositivo",
     "En train d'attendre dispositif", "Oczekiwanie na urządzenie", "In afwachting van het toestel",
     "À espera do dispositivo", "Auf Gerät warten", "Várakozás a műszerre"},
    // MsgProgress
    {"Progress", "Progreso", "in corso", "Progression", "W toku", "Bezig", "Em andamento", "Forschitts",
     "Folyamatban"},
    // MsgDeviceConnected
    {"Device Connected", "Dispositivo conectado", "Dispositivo collegato", "Dispositif connecté",
     "Podłączone urządzenie", "Toestel aangesloten", "Dispositivo conectado", "Angeschlossenes Gerät",
     "Műszer csatlakoztatva"},
    // MsgErasing (the Dutch column carries the German text)
    {"Erasing old program", "Borrando programa antiguo", "Cancellazione del programma precedente",
     "En train d'effacer ancien logiciel", "Usuwanie poprzedniego programu", "Altes Programm löschen",
     "Apagar programa anterior", "Altes Programm löschen", "Az előző program törlése"},
    // MsgSaving: each ends in one blank, the percent follows it
    {"Saving updated program ", "Grabando programa actualizado ", "Salvataggio del programma aggiornato ",
     "En tran d'enregsitrer logiciel actualisé ", "Zapisywanie zaktualizowanego programu ",
     "Het geüpdatete programma wordt opgeslagen ", "Salvar programa atualizado ",
     "Aktualisiertes Programm registrieren ", "A frissített program mentése "},
    // MsgUpdateFinished
    {"Update finished", "Actualización finalizada", "Aggiornamento terminato", "Actualisation terminée",
     "Aktualizacja zakończona", "Update klaar", "Atualização finalizada", "Aktualisierung beendet",
     "Frissítés befejeződött"},
};

} // namespace

// Every cell is converted once, so at() can hand out references into texts_ that stay valid as
// long as this object lives.
FlasherTexts::FlasherTexts()
{
    for (int m = 0; m < MessageCount; ++m)
        for (int l = 0; l < LanguageCount; ++l)
            texts_[m][l] = QString::fromUtf8(kTexts[m][l]);
}

int FlasherTexts::LanguageIndexFor(const QStringList& arguments)
{
    // An empty list gives a null string, which equals no name, so the loop falls through to
    // English.
    const QString first = arguments.isEmpty() ? QString() : arguments.first();
    for (int l = 0; l < LanguageCount; ++l)
        if (first == QLatin1String(kLanguageNames[l]))
            return l;
    // The comparison is exact, so "spanish" or "Spanish " also end here and give 0.
    return 0;
}

const std::array<const char*, FlasherTexts::LanguageCount>& FlasherTexts::languageNames()
{
    // A static array, so the returned reference stays valid for the whole program.
    return kLanguageNames;
}

const QString& FlasherTexts::at(FlasherMessage message, int languageIndex) const
{
    // Q_ASSERT checks only in debug builds; otherwise an index outside 0..8 is not caught here.
    Q_ASSERT(languageIndex >= 0 && languageIndex < LanguageCount);
    // The enum's value is the row: MsgSaving is 5, the sixth row of kTexts.
    return texts_[static_cast<int>(message)][languageIndex];
}

} // namespace korlune
