#pragma once

class QObject;

// Qt's own texts in French: the standard buttons of the boxes ("Oui",
// "Non", "Annuler"), the file and print dialogs, the text fields' menus.
// The program and its companion programs load them the same way, at start.
namespace Traduction {

// Installs Qt's French translation (qtbase_fr, package
// qt6-translations-l10n) for as long as proprietaire lives. False when this
// system has none: Qt's texts then stay in English.
bool ChargeQt(QObject* proprietaire);

} // namespace Traduction
